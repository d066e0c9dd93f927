// The methods for the sieves' word-sized cofactors against the exact ones:
// the base-2 probable-prime test against FLINT's on odd words of 30 to 64
// bits and against exact primality below 10^5 (every prime passes, and of
// the composites only the known strong pseudoprimes); micro-ECM's divisors
// against the primes they were made of and rho's divisors, on products of
// two primes of 30 to 64 bits, unbalanced ones, squares of primes and
// products of three, and no divisor of a prime.
#include "theorie/commun/cofacteur64.h"

#include "theorie/primalite.h"
#include "theorie/rho.h"

#include <flint/ulong_extras.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

namespace {

// A prime of exactly `bits` bits.
uint64_t premier(std::mt19937_64& alea, int bits) {
  for (;;) {
    const uint64_t x = (alea() >> (64 - bits)) | (uint64_t{1} << (bits - 1)) | 1;
    if (estPremier64(x)) return x;
  }
}

TEST(Cofacteur64, ProbablePremierEnBase2CommeLesPremiersEtLesPseudopremiers) {
  // The strong pseudoprimes to base 2 below 10^5 (OEIS A001262).
  const std::set<uint64_t> pseudopremiers = {2047,  3277,  4033,  4681,  8321,  15841, 29341, 42799,
                                             49141, 52633, 65281, 74665, 80581, 85489, 88357, 90751};
  for (uint64_t n = 3; n < 100000; n += 2)
    ASSERT_EQ(premierProbable64(n), estPremier64(n) || pseudopremiers.count(n) > 0) << n;
}

TEST(Cofacteur64, ProbablePremierEnBase2CommeFLINT) {
  std::mt19937_64 alea(29);
  for (int bits = 30; bits <= 64; ++bits) {
    for (int i = 0; i < 2000; ++i) {
      const uint64_t n = (alea() >> (64 - bits)) | (uint64_t{1} << (bits - 1)) | 1;
      uint64_t d = n - 1;
      while (d % 2 == 0) d /= 2;
      const bool flint = n_is_strong_probabprime2_preinv(n, n_preinvert_limb(n), 2, d) != 0;
      ASSERT_EQ(premierProbable64(n), flint) << n;
    }
    const uint64_t p = premier(alea, bits);
    EXPECT_TRUE(premierProbable64(p)) << p;
    if (bits <= 32) {
      EXPECT_FALSE(premierProbable64(p * p)) << p << "^2";
    }
  }
}

// A divisor d of n: 1 < d < n and d divides n.
bool diviseurPropre(uint64_t d, uint64_t n) { return d > 1 && d < n && n % d == 0; }

TEST(Cofacteur64, ECMDonneUnDesPremiersDuProduit) {
  std::mt19937_64 alea(64);
  for (int bits = 30; bits <= 64; bits += 2) {
    SCOPED_TRACE(bits);
    // Balanced, as the sieve meets them, and one factor of 16 bits.
    for (int petit : {bits / 2, 16}) {
      for (int i = 0; i < 200; ++i) {
        const uint64_t p = premier(alea, petit), q = premier(alea, bits - petit);
        const uint64_t n = p * q;
        const uint64_t d = diviseurECM64(n);
        ASSERT_TRUE(d == p || d == q) << n << " = " << p << " x " << q << ": " << d;
        const uint64_t r = diviseurRho64(n);
        EXPECT_EQ(std::minmax(d, n / d), std::minmax(r, n / r)) << n;
      }
    }
  }
}

TEST(Cofacteur64, ECMSurLesCarresLesProduitsDeTroisEtLesPremiers) {
  std::mt19937_64 alea(3);
  for (int bits = 15; bits <= 32; ++bits) {
    const uint64_t p = premier(alea, bits);
    EXPECT_EQ(diviseurECM64(p * p), p) << p << "^2";
  }
  for (int i = 0; i < 300; ++i) {
    const uint64_t n = premier(alea, 12 + i % 8) * premier(alea, 14 + i % 5) * premier(alea, 16 + i % 7);
    EXPECT_TRUE(diviseurPropre(diviseurECM64(n), n)) << n;
  }
  for (int bits = 30; bits <= 64; ++bits) {
    const uint64_t p = premier(alea, bits);
    EXPECT_EQ(diviseurECM64(p), 0u) << p;
  }
}

}  // namespace
