// The count of the primes of a range: both ways exact against the oracle on
// small ranges, against each other across 2^32, the sieve against single
// tests near 2^63; and the choice between them where the measures make it
// plain.
#include "listing/effectif.h"

#include "support/oracle.h"
#include "theorie/primalite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr uint64_t max63 = 9223372036854775807ULL;

// The oracle's count of [a, b] from its primes up to some bound >= b.
uint64_t compteOracle(const std::vector<int64_t>& premiers, uint64_t a, uint64_t b) {
  const auto debut = std::lower_bound(premiers.begin(), premiers.end(), static_cast<int64_t>(a));
  const auto fin = std::upper_bound(premiers.begin(), premiers.end(), static_cast<int64_t>(b));
  return static_cast<uint64_t>(fin - debut);
}

TEST(Effectif, LesDeuxManieresContreLOracle) {
  const std::vector<int64_t> premiers = oracle::premiersJusqua(3000000);
  std::mt19937_64 hasard(1414);
  for (int tour = 0; tour < 400; ++tour) {
    const uint64_t a = 1 + hasard() % (tour % 2 ? 3000000 : 3000);
    const uint64_t b = std::min<uint64_t>(a + hasard() % (tour % 3 ? 100000 : 3000000), 3000000);
    const uint64_t attendu = compteOracle(premiers, a, b);
    ASSERT_EQ(compterPremiers(Methode::crible, a, b), attendu) << a << " " << b;
    ASSERT_EQ(compterPremiers(Methode::pi, a, b), attendu) << a << " " << b;
  }
  for (uint64_t a = 1; a < 40; ++a)
    for (uint64_t b = a; b < 40; ++b) ASSERT_EQ(compterPremiers(Methode::pi, a, b), compteOracle(premiers, a, b));
}

// Around 2^32, where 32-bit sieving gives way to 64-bit: the two ways agree,
// and the oracle's divisions confirm the narrow ranges.
TEST(Effectif, AutourDe2Puissance32) {
  const uint64_t p32 = uint64_t{1} << 32;
  std::mt19937_64 hasard(3232);
  for (int tour = 0; tour < 60; ++tour) {
    const bool etroit = tour % 3 == 0;
    const uint64_t a = p32 - hasard() % (etroit ? 2000 : 300000000);
    const uint64_t b = p32 + hasard() % (etroit ? 2000 : 300000000);
    const uint64_t parPi = compterPremiers(Methode::pi, a, b);
    ASSERT_EQ(compterPremiers(Methode::crible, a, b), parPi) << a << " " << b;
    if (!etroit) continue;
    uint64_t attendu = 0;
    for (uint64_t c = a; c <= b; ++c) attendu += oracle::parDivisions(c);
    ASSERT_EQ(parPi, attendu) << a << " " << b;
  }
}

// Near 2^63 pi(x) takes a minute, and the sieve's setup a second: ranges
// narrower than about 3 million are tested number by number (the dialogue's
// narrow case), wider ones go to the sieve, held here to single primality
// tests.
TEST(Effectif, PresDe2Puissance63) {
  std::mt19937_64 hasard(6363);
  const uint64_t largeur = 3000000;
  for (const uint64_t b : {max63, max63 - static_cast<uint64_t>(hasard() % 1000000000000ULL)}) {
    const uint64_t a = b - largeur - hasard() % 1000;
    ASSERT_EQ(methodePour(a, b), Methode::crible);
    uint64_t attendu = 0;
    for (uint64_t c = a | 1; c <= b; c += 2) attendu += estPremier64(c);
    ASSERT_EQ(compterPremiers(Methode::crible, a, b), attendu) << a << " " << b;
  }
  // The last prime below 2^63 is 2^63 - 25.
  EXPECT_EQ(compterPremiers(Methode::crible, max63 - 23, max63), 0u);
  EXPECT_EQ(compterPremiers(Methode::crible, max63 - 24, max63), 1u);
}

// Where one way is many times faster than the other, the choice takes it.
TEST(Effectif, ChoixDuPlusRapide) {
  const uint64_t e12 = 1000000000000ULL, e18 = 1000000000000000000ULL;
  struct Cas {
    uint64_t a, b;
    Methode attendue;
  } cas[] = {
      {5, 3000000, Methode::pi},               // the dialogue's tests of the count by pi(x)
      {2000001, 4000000, Methode::pi},
      {1, 10000000000ULL, Methode::pi},        // 1 to 10^10: milliseconds against 0.15 s
      {1, 10 * e12, Methode::pi},              // to 10^13
      {1, 100000 * e12, Methode::pi},          // to 10^17
      {1, max63, Methode::pi},                 // to 2^63 - 1: a minute against years
      {e12, e12 + 1000000, Methode::crible},   // a million at 10^12
      {e18, e18 + 1000000000, Methode::crible},  // a billion at 10^18
      {e18, e18 + 1000 * e12, Methode::pi},    // 10^15 at 10^18: hours of sieving
      {max63 - 1000000, max63, Methode::crible},
  };
  for (const Cas& c : cas) EXPECT_EQ(methodePour(c.a, c.b), c.attendue) << c.a << " " << c.b;
}

}  // namespace
