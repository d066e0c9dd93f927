// The stopping points of the divisions between two bounds, against the
// divisions themselves: on every small range, on random ones, and on the
// double-precision roots of the largest candidates.
#include "listing/arrets.h"

#include "support/divisions_litterales.h"
#include "theorie/factorisation.h"

#include <NTL/ZZ.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

// The stop of the odd candidate c >= 5 by the literal division.
uint64_t arretLitteral(const DivisionsLitterales& modele, uint64_t c) {
  const auto racine = static_cast<uint64_t>(std::sqrt(static_cast<double>(c)));
  for (int64_t k = 1;; ++k) {
    const auto p = static_cast<uint64_t>(modele.premier(k));
    if (c % p == 0 || p > racine) return p;
  }
}

uint64_t maximumLitteral(const DivisionsLitterales& modele, uint64_t a, uint64_t b) {
  uint64_t m = 0;
  for (uint64_t c = a; c <= b; c += 2) m = std::max(m, arretLitteral(modele, c));
  return m;
}

uint64_t premierAuDelaLitteral(const DivisionsLitterales& modele, uint64_t a, uint64_t b, uint64_t seuil) {
  for (uint64_t c = a; c <= b; c += 2)
    if (arretLitteral(modele, c) > seuil) return c;
  return 0;
}

TEST(Arrets, TousLesPetitsIntervalles) {
  const DivisionsLitterales modele(1000);
  for (uint64_t a = 5; a < 700; a += 2)
    for (uint64_t b = a; b < 700; ++b) ASSERT_EQ(arretMaximal(a, b), maximumLitteral(modele, a, b)) << a << " " << b;
}

TEST(Arrets, PremierAuDelaDUnSeuilSurLesPetitsIntervalles) {
  const DivisionsLitterales modele(1000);
  for (uint64_t seuil : {3, 5, 7, 11, 13, 23})
    for (uint64_t a = 5; a < 700; a += 2)
      for (uint64_t b = a; b < 700; b += 7)
        ASSERT_EQ(premierArretAuDela(a, b, seuil), premierAuDelaLitteral(modele, a, b, seuil))
            << a << " " << b << " " << seuil;
}

TEST(Arrets, IntervallesAuHasard) {
  const DivisionsLitterales modele(200000);
  std::mt19937_64 hasard(7331);
  for (int tour = 0; tour < 300; ++tour) {
    const uint64_t a = (hasard() % 10000000000ULL) | 1 | 4;  // odd, >= 5
    const uint64_t b = a + hasard() % (tour % 3 == 0 ? 40 : 3000);
    ASSERT_EQ(arretMaximal(a, b), maximumLitteral(modele, a, b)) << a << " " << b;
    const uint64_t seuil = static_cast<uint64_t>(modele.premier(1 + static_cast<int64_t>(hasard() % 9000)));
    ASSERT_EQ(premierArretAuDela(a, b, seuil), premierAuDelaLitteral(modele, a, b, seuil))
        << a << " " << b << " " << seuil;
  }
}

// Around squares r^2 up to 2^63 the truncated double root is the integer root
// or one more, never less: a composite always meets its smallest factor.
TEST(Arrets, RacineDoubleJamaisSousLaRacineEntiere) {
  std::mt19937_64 hasard(99);
  const uint64_t rMax = 3037000499;  // the integer root of 2^63 - 1
  int auDessus = 0;
  for (int tour = 0; tour < 20000; ++tour) {
    const uint64_t r = tour < 100 ? rMax - static_cast<uint64_t>(tour) : 1 + hasard() % rMax;
    for (int64_t d = -3000; d <= 3000; d += 1 + static_cast<int64_t>(hasard() % 97)) {
      const uint64_t c = r * r + static_cast<uint64_t>(d);
      if (c > uint64_t{INT64_MAX} || c < 2) continue;
      const uint64_t entiere = d < 0 ? r - 1 : r;  // (r-1)^2 < r^2 - 3000 for these r
      if (r < 2000) continue;
      const uint64_t racine = racineDouble(c);
      ASSERT_TRUE(racine == entiere || racine == entiere + 1) << c;
      auDessus += racine == entiere + 1;
    }
  }
  EXPECT_GT(auDessus, 0);  // the case the tables' stops must follow
}

TEST(Arrets, PlusPetitFacteurDesGrandsComposes) {
  // Two primes near 2^31, 2^21 and 2^16, and powers.
  const uint64_t p31 = 2147483647, q31 = 2147483629, p21 = 2097143, p16 = 65521;
  struct Cas {
    uint64_t n, facteur;
  } cas[] = {{p31 * q31, q31}, {p21 * p21 * p21, p21}, {p16 * p31, p16}, {q31 * q31, q31},
             {9223372036854775807ULL, 7}, {9223372036854775801ULL, 157}, {1000003ULL * 999983ULL, 999983},
             {p21 * 3037000493ULL, p21}, {9223372036854775783ULL, 9223372036854775783ULL}};
  for (const Cas& c : cas) EXPECT_EQ(plusPetitFacteur64(c.n), c.facteur) << c.n;
  std::mt19937_64 hasard(5);
  for (int tour = 0; tour < 2000; ++tour) {
    const uint64_t n = 2 + hasard() % 4000000000000ULL;
    ASSERT_EQ(plusPetitFacteur64(n), oracle::plusPetitFacteurParDivisions(n)) << n;
  }
}

// The largest candidates: the last prime below 2^63 stops at the first prime
// above its truncated root.
TEST(Arrets, PresDe2Puissance63) {
  const uint64_t plusGrandPremier = 9223372036854775783ULL;
  NTL::ZZ racine(static_cast<long>(std::sqrt(static_cast<double>(plusGrandPremier))));
  const uint64_t attendu = NTL::conv<unsigned long>(NTL::NextPrime(racine + 1));
  EXPECT_EQ(arretMaximal(9223372036854775001ULL, 9223372036854775807ULL), attendu);
  EXPECT_EQ(arretMaximal(plusGrandPremier, plusGrandPremier), attendu);
  // After it, only composites: 157 is the largest smallest factor there.
  EXPECT_EQ(arretMaximal(9223372036854775785ULL, 9223372036854775807ULL), 157u);
}

}  // namespace
