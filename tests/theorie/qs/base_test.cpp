// The factor base of the quadratic sieve against the literal definitions:
// every prime below its largest where kN is a square, or that divides k, and
// no other; each root squared gives kN; the multiplier squarefree.
#include "theorie/qs/base.h"

#include "support/nombres.h"

#include "support/oracle.h"
#include "theorie/qs/parametres.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using NTL::ZZ;

using nombres::zz;

// kN is a nonzero square modulo the odd prime p, by Euler's criterion.
bool carreModulo(const ZZ& kn, uint32_t p) {
  const ZZ r = kn % NTL::conv<ZZ>(p);
  return r != 0 && NTL::PowerMod(r, (p - 1) / 2, NTL::conv<ZZ>(p)) == 1;
}

const char* const nombres[] = {
    "1000000016000000063",                              // 19 digits
    "340282366920938463463374607431768211457",          // 2^128 + 1, 39 digits
    "85070602471838789696608415445743299963",           // two 19-digit primes
    "371152319391620632205354899752920612361179601891091545976817",  // 60 digits
};

TEST(BaseDuCrible, LesPremiersOuKNEstUnCarreEtLeursRacines) {
  for (const char* texte : nombres) {
    const ZZ n = zz(texte);
    const uint32_t k = qs::multiplicateur(n);
    const qs::Base b = qs::construireBase(n, k, 600, 1.0);
    ASSERT_EQ(b.taille(), 600u);
    ASSERT_EQ(b.diviseur, 0u);
    const ZZ kn = n * k;
    std::vector<uint32_t> attendus{1, 2};
    for (int64_t p : oracle::premiersJusqua(b.plusGrand()))
      if (p > 2 && (k % p == 0 || carreModulo(kn, static_cast<uint32_t>(p))))
        attendus.push_back(static_cast<uint32_t>(p));
    EXPECT_EQ(b.premiers, attendus) << texte;
    for (uint32_t i = 1; i < b.taille(); ++i) {
      const uint32_t p = b.premiers[i], t = b.racines[i];
      ASSERT_LT(t, std::max(p, 2u)) << texte << " " << p;
      EXPECT_EQ((NTL::conv<ZZ>(t) * t - kn) % p, 0) << texte << " p = " << p << " t = " << t;
      EXPECT_EQ(b.logs[i], std::lround(std::log2(p))) << p;
    }
  }
}

TEST(BaseDuCrible, UnPremierDeLaBaseQuiDiviseN) {
  // 1000003 * (2^61 - 1): the base of 50000 primes reaches past 1000003.
  const ZZ n = NTL::conv<ZZ>(1000003) * (NTL::power2_ZZ(61) - 1);
  const qs::Base b = qs::construireBase(n, 1, 50000, 1.0);
  EXPECT_EQ(b.diviseur, 1000003u);
}

TEST(BaseDuCrible, RacinesEtInversesModulairesSurDesPremiersDeToutesFormes) {
  // p = 3 mod 4, 5 mod 8 and 1 mod 8 (Tonelli-Shanks' long walk: 2^16 + 1
  // and 7 * 2^20 + 1 have many factors 2 in p - 1).
  for (uint32_t p : {3u, 7u, 13u, 17u, 97u, 65537u, 7340033u, 998244353u}) {
    for (uint32_t x = 1; x < std::min(p, 3000u); ++x) {
      const uint32_t carre = static_cast<uint32_t>(static_cast<uint64_t>(x) * x % p);
      const uint32_t t = qs::racineModulaire(carre, p);
      ASSERT_EQ(static_cast<uint64_t>(t) * t % p, carre) << p << " " << x;
      const uint32_t inverse = qs::inverseModulaire(x, p);
      ASSERT_EQ(static_cast<uint64_t>(inverse) * x % p, 1u) << p << " " << x;
    }
  }
}

// Knuth's function, literally: the Jacobi symbol of kN itself modulo each
// odd prime up to 2000; kN = 1 mod 8 counts the bit that the polynomials
// over 4a save besides the factors 2.
uint32_t multiplicateurLitteral(const ZZ& n) {
  uint32_t meilleur = 1;
  double meilleure = -1e300;
  for (uint32_t k = 1; k < 100; ++k) {
    bool sansCarre = true;
    for (uint32_t d = 2; d * d <= k; ++d) sansCarre = sansCarre && k % (d * d) != 0;
    if (!sansCarre) continue;
    const ZZ kn = n * k;
    const long mod8 = NTL::rem(kn, 8);
    double f = -0.5 * std::log(k) + (mod8 == 1 ? 2.0 + 1.0 : mod8 == 5 ? 1.0 : 0.5) * std::log(2.0);
    for (int64_t p : oracle::premiersJusqua(2000)) {
      if (p == 2) continue;
      if (k % p == 0) f += std::log(p) / p;
      else if (NTL::Jacobi(kn % NTL::conv<ZZ>(p), NTL::conv<ZZ>(p)) == 1) f += 2 * std::log(p) / (p - 1);
    }
    if (f > meilleure) {
      meilleure = f;
      meilleur = k;
    }
  }
  return meilleur;
}

TEST(BaseDuCrible, MultiplicateurCommeLaFonctionDeKnuth) {
  std::mt19937_64 alea(99);
  for (int i = 0; i < 20; ++i) {
    // Odd: an odd product plus 2.
    const ZZ n = NTL::conv<ZZ>(static_cast<unsigned long>(alea() | 1)) *
                     NTL::conv<ZZ>(static_cast<unsigned long>(alea() | 1)) + 2;
    EXPECT_EQ(qs::multiplicateur(n), multiplicateurLitteral(n)) << n;
  }
  // Odd numbers of the sieve's sizes, 40 to 100 digits, every residue of
  // the small primes met.
  for (int i = 0; i < 120; ++i) {
    ZZ n(1);
    for (int mot = 0; mot < 6; ++mot) n = (n << 64) + NTL::conv<ZZ>(static_cast<unsigned long>(alea()));
    n >>= 384 - 133 - static_cast<long>(alea() % 200);
    if (!NTL::IsOdd(n)) n += 1;
    EXPECT_EQ(qs::multiplicateur(n), multiplicateurLitteral(n)) << n;
  }
}

TEST(BaseDuCrible, MultiplicateurSansCarre) {
  for (const char* texte : nombres) {
    const uint32_t k = qs::multiplicateur(zz(texte));
    ASSERT_GE(k, 1u);
    ASSERT_LT(k, 100u);
    for (uint32_t d = 2; d * d <= k; ++d) EXPECT_NE(k % (d * d), 0u) << texte;
  }
}

}  // namespace
