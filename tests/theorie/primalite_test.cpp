// The table-free primality tests against trial division, and the helpers
// that place the stopping points of trial divisions.
#include "console/interruption.h"
#include "theorie/arith64.h"
#include "theorie/zz_gmp.h"
#include "theorie/primalite.h"

#include "support/oracle.h"

#include <flint/fmpz.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using oracle::parDivisions;

TEST(Arith, MillerRabinEgaleLesDivisionsJusqua200000) {
  for (uint64_t n = 0; n < 200000; ++n) ASSERT_EQ(estPremier64(n), parDivisions(n)) << n;
  for (uint64_t n = 0; n < 3000; ++n) ASSERT_EQ(estPremier(NTL::conv<NTL::ZZ>(static_cast<long>(n))), parDivisions(n)) << n;
}

TEST(Arith, CasDifficiles) {
  // Strong pseudoprimes to several small bases, Carmichael numbers, squares
  // of primes and the largest primes of each width.
  const uint64_t composes[] = {3215031751ULL, 2152302898747ULL, 3474749660383ULL, 341550071728321ULL,
                               3825123056546413051ULL, 561ULL, 1105ULL, 4294967311ULL * 4294967311ULL,
                               18446744073709551615ULL, 9223372036854775807ULL};
  for (uint64_t n : composes) EXPECT_FALSE(estPremier64(n)) << n;
  const uint64_t premiers[] = {2147483647ULL, 4294967291ULL, 4294967311ULL, 9223372036854775783ULL,
                               18446744073709551557ULL, 1000000000000000003ULL};
  for (uint64_t n : premiers) EXPECT_TRUE(estPremier64(n)) << n;
  // Above 64 bits: a prime, a product of two primes, and a strong
  // pseudoprime to the first 12 prime bases (caught by the 13th).
  EXPECT_TRUE(estPremier(NTL::conv<NTL::ZZ>("170141183460469231731687303715884105727")));
  EXPECT_FALSE(estPremier(NTL::conv<NTL::ZZ>("18446744073709551557") * NTL::conv<NTL::ZZ>("18446744073709551533")));
  EXPECT_FALSE(estPremier(NTL::conv<NTL::ZZ>("318665857834031151167461")));
}

TEST(Arith, PremierApresEtRacine) {
  EXPECT_EQ(premierApres(1), 2);
  EXPECT_EQ(premierApres(2), 3);
  EXPECT_EQ(premierApres(100), 101);
  EXPECT_EQ(premierApres(4294967291LL), 4294967311LL);
  EXPECT_EQ(racine64(0), 0u);
  EXPECT_EQ(racine64(99), 9u);
  EXPECT_EQ(racine64(100), 10u);
  EXPECT_EQ(racine64(18446744073709551615ULL), 4294967295u);
  EXPECT_EQ(racine64(4294967295ULL * 4294967295ULL), 4294967295u);
  EXPECT_EQ(racine64(4294967295ULL * 4294967295ULL - 1), 4294967294u);
}

}  // namespace

namespace {

// Above 64 bits: Baillie-PSW and the proof agree with each other and with
// the construction on primes and composites of the shapes that fool weaker
// tests (Carmichael numbers, strong pseudoprimes to many bases, products of
// two close primes, prime squares), and each size gets the test it says.
TEST(Primalite, AuDelaDe64Bits) {
  const char* premiers[] = {"18446744073709551629", "170141183460469231731687303715884105727",
                            "1000000000000000000000007", "5704689200685129054721",
                            "6864797660130609714981900799081393217269435300143305409394463459185543183397656052122559640661454554977296311391480858037121987999716643812574028291115057151"};
  for (const char* p : premiers) {
    EXPECT_TRUE(estPremier(NTL::conv<NTL::ZZ>(p))) << p;
    EXPECT_TRUE(estPremierCertifie(NTL::conv<NTL::ZZ>(p))) << p;
  }
  const char* composes[] = {
      "318665857834031151167461",                    // strong pseudoprime to the first 12 prime bases
      "3317044064679887385961981",                   // ... to the first 13
      "85070602471838789696608415445743299963",      // two primes near 2^63
      "340282366920938463463374607431768211457",     // 2^128 + 1
      "28948022309329048855892746252171976963209391069768726095651290785379540373584",  // even
      "1000000000000000000000000000000122000000000000000000000000000003721",  // p^2, p of 34 digits
      "173032371289", "999999999999999999999999999999999999999999999999999999999999"};
  for (const char* c : composes) {
    EXPECT_FALSE(estPremier(NTL::conv<NTL::ZZ>(c))) << c;
    EXPECT_FALSE(estPremierCertifie(NTL::conv<NTL::ZZ>(c))) << c;
  }
  EXPECT_EQ(certitude(NTL::conv<NTL::ZZ>("18446744073709551557")), Certitude::exacte);
  EXPECT_EQ(certitude(NTL::conv<NTL::ZZ>("18446744073709551629")), Certitude::preuve);
  EXPECT_EQ(certitude(NTL::power2_ZZ(bitsDePreuve - 1) + 1), Certitude::preuve);
  EXPECT_EQ(certitude(NTL::power2_ZZ(bitsDePreuve) + 1), Certitude::bpsw);
}

// Baillie-PSW and the proof against NTL's own Miller-Rabin (50 random
// bases, another implementation) on the odd numbers just above 2^64 and
// 2^200.
TEST(Primalite, EgaleMillerRabinDeNTLAuDessusDe64Bits) {
  for (long bits : {64L, 200L}) {
    const NTL::ZZ base = NTL::power2_ZZ(bits);
    for (long i = 1; i < 6000; i += 2) {
      const NTL::ZZ n = base + i;
      const bool attendu = NTL::ProbPrime(n, 50) == 1;
      ASSERT_EQ(estPremier(n), attendu) << n;
      ASSERT_EQ(estPremierCertifie(n), attendu) << n;
    }
  }
}

}  // namespace

namespace {

// Baillie-PSW by steps, each half against FLINT's own (another
// implementation of the same tests) on odd values of 65 to 3,400 bits with
// no factor below 50: random ones, primes, products of two primes, and the
// shapes that pass one half alone (strong pseudoprimes to base 2 as products
// (k + 1)(2k + 1), Carmichael numbers of Chernick's form (6k + 1)(12k +
// 1)(18k + 1)).
TEST(Primalite, ParEtapesEgaleFLINT) {
  std::mt19937_64 alea(22);
  std::vector<NTL::ZZ> valeurs;
  auto hasard = [&](long bits) {
    NTL::ZZ n;
    for (long b = 0; b < bits; b += 64) n = (n << 64) + NTL::conv<NTL::ZZ>(alea());
    n = n % NTL::power2_ZZ(bits);
    NTL::SetBit(n, bits - 1);
    return n | 1;
  };
  for (long bits : {65L, 100L, 300L, 1000L, 3400L}) {
    const int combien = bits < 1000 ? 200 : bits < 3000 ? 8 : 2;
    for (int i = 0; i < combien; ++i) {
      valeurs.push_back(hasard(bits));
      valeurs.push_back(NTL::NextPrime(hasard(bits)));
      valeurs.push_back(NTL::NextPrime(hasard(bits / 2)) * NTL::NextPrime(hasard(bits / 2)));
    }
  }
  for (int i = 0; i < 300; ++i) {
    const NTL::ZZ k = hasard(40 + static_cast<long>(alea() % 60));
    const NTL::ZZ p = k + 1, q = 2 * k + 1;
    if (NTL::ProbPrime(p) && NTL::ProbPrime(q)) valeurs.push_back(p * q);
    const NTL::ZZ a = 6 * k + 1, b = 12 * k + 1, c = 18 * k + 1;
    if (NTL::ProbPrime(a) && NTL::ProbPrime(b) && NTL::ProbPrime(c)) valeurs.push_back(a * b * c);
  }
  fmpz_t deux;
  fmpz_init_set_ui(deux, 2);
  long premiers = 0;
  for (const NTL::ZZ& n : valeurs) {
    if (NTL::NumBits(n) <= 64 || NTL::GCD(n, NTL::conv<NTL::ZZ>("614889782588491410")) != 1) continue;
    const Fmpz f(n);
    ASSERT_EQ(fortEnBase2(n), fmpz_is_strong_probabprime(f.get(), deux) == 1) << n;
    ASSERT_EQ(lucasFort(n), fmpz_is_probabprime_lucas(f.get()) == 1) << n;
    ASSERT_EQ(bpswParEtapes(n), fmpz_is_probabprime_BPSW(f.get()) == 1) << n;
    premiers += bpswParEtapes(n);
  }
  fmpz_clear(deux);
  EXPECT_GT(premiers, 500);
}

// Each half alone lets through the composites made to pass it, which the
// other half stops: Arnault's strong pseudoprime to every prime base below
// 307 and the strong Lucas pseudoprimes of Selfridge's parameters, taken as
// they are and times a prime above 2^64 for the long path.
TEST(Primalite, ParEtapesChaqueMoitieEtSesPseudopremiers) {
  const NTL::ZZ arnault = NTL::conv<NTL::ZZ>(
      "2887148238050771212671429597130393991977609459279722700926516024197432303799152733116328983144639225"
      "941977803110929349655578418949441740933805615113979999421542416933972905423711002751042080134966731755"
      "152859226962916775325475044445856101949404200039904432116776619949629539250452698719329070373564032273"
      "701278453899126120309244841494728976885406024976768122077071687938121709811322297802059565867");
  EXPECT_TRUE(fortEnBase2(arnault));
  EXPECT_FALSE(lucasFort(arnault));
  EXPECT_FALSE(bpswParEtapes(arnault));
  const NTL::ZZ grand = NTL::conv<NTL::ZZ>("18446744073709551629");
  for (long n : {5459L, 5777L, 10877L, 16109L, 18971L, 22499L, 24569L, 25199L, 40309L, 58519L}) {
    EXPECT_TRUE(lucasFort(NTL::ZZ(n))) << n;
    EXPECT_FALSE(fortEnBase2(NTL::ZZ(n))) << n;
  }
  for (long n : {2047L, 3277L, 4033L, 4681L, 8321L, 15841L, 29341L, 42799L, 49141L, 52633L})
    EXPECT_TRUE(fortEnBase2(NTL::ZZ(n))) << n;
  EXPECT_TRUE(bpswParEtapes(grand));
  EXPECT_FALSE(bpswParEtapes(grand * grand));
  EXPECT_FALSE(lucasFort(grand * grand));  // a square: no D of symbol -1
}

// A long test stops at the next step once the command is abandoned, and the
// verdict of a long prime comes again at once.
TEST(Primalite, ParEtapesSArreteAuPasSuivant) {
  const NTL::ZZ n = NTL::NextPrime(NTL::power2_ZZ(4000) + 12345);
  interruption::etat::demande.store(true);
  EXPECT_THROW(estPremier(n), CommandeInterrompue);
  interruption::effacer();
  EXPECT_TRUE(estPremier(n));
  interruption::etat::demande.store(true);
  EXPECT_TRUE(estPremier(n));  // remembered: no step to stop at
  interruption::effacer();
}

}  // namespace
