// The table-free primality tests against trial division, and the helpers
// that place the stopping points of trial divisions.
#include "theorie/arith64.h"
#include "theorie/primalite.h"

#include "support/oracle.h"

#include <gtest/gtest.h>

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
