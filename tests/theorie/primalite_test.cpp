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
