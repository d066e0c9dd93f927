// Arithmetic shared by the fast paths (see arith.h).
#include "table/arith.h"

#include <primesieve.hpp>

#include <cmath>

namespace {

// Square-and-multiply from the lowest bit: for exponent 13 (1101 in binary), r gathers base^1,
// base^4 and base^8.
uint64_t puissancemod(uint64_t base, uint64_t exposant, uint64_t m) {
  uint64_t r = 1;
  base %= m;
  for (; exposant; exposant >>= 1) {
    if (exposant & 1) r = mulmod(r, base, m);
    base = mulmod(base, base, m);
  }
  return r;
}

// One round of Miller-Rabin: false when `a` proves n composite.
bool temoinPasse(uint64_t n, uint64_t a, uint64_t d, int s) {
  a %= n;
  // A base that is a multiple of n tells nothing about it; kept at 0, it would condemn even a
  // prime.
  if (a == 0) return true;
  uint64_t x = puissancemod(a, d, n);
  if (x == 1 || x == n - 1) return true;
  for (int r = 1; r < s; ++r) {
    // x becomes a^(d * 2^r); when a^d was not 1, a prime n must show n - 1 at one of these
    // squarings.
    x = mulmod(x, x, n);
    if (x == n - 1) return true;
  }
  return false;
}

bool temoinPasse(const NTL::ZZ& n, long a, const NTL::ZZ& d, long s) {
  NTL::ZZ x = NTL::PowerMod(NTL::ZZ(a) % n, d, n);
  const NTL::ZZ moinsUn = n - 1;
  if (x == 1 || x == moinsUn) return true;
  for (long r = 1; r < s; ++r) {
    x = NTL::MulMod(x, x, n);
    if (x == moinsUn) return true;
  }
  return false;
}

}  // namespace

bool estPremier64(uint64_t n) {
  if (n < 2) return false;
  for (uint64_t p : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}) {
    if (n % p == 0) return n == p;
  }
  // With no factor up to 37, a composite would be at least 41^2 = 1681.
  if (n < 1369) return true;  // 37^2
  // n is odd here, so s ends at 1 or more: 1373 gives 1372 = 343 * 2^2.
  uint64_t d = n - 1;
  int s = 0;
  while ((d & 1) == 0) {
    d >>= 1;
    ++s;
  }
  // Jim Sinclair's seven bases decide every n < 2^64.
  for (uint64_t a : {2ULL, 325ULL, 9375ULL, 28178ULL, 450775ULL, 9780504ULL, 1795265022ULL})
    if (!temoinPasse(n, a, d, s)) return false;
  return true;
}

bool estPremier(const NTL::ZZ& n) {
  if (n < 2) return false;
  if (NTL::NumBits(n) <= 64) return estPremier64(NTL::conv<unsigned long>(n));
  static const long bases[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41};
  for (long p : bases)
    if (NTL::divide(n, p)) return false;
  NTL::ZZ d = n - 1;
  // MakeOdd strips the factors of two from d in place and returns their number.
  const long s = NTL::MakeOdd(d);
  for (long a : bases)
    if (!temoinPasse(n, a, d, s)) return false;
  // The first 13 primes as bases are proven below 3.3170440 * 10^24.
  static const NTL::ZZ borne = NTL::conv<NTL::ZZ>("3317044064679887385961981");
  if (n < borne) return true;
  return NTL::ProbPrime(n, 40);
}

int64_t premierApres(int64_t x) {
  primesieve::iterator it(static_cast<uint64_t>(x) + 1);
  return static_cast<int64_t>(it.next_prime());
}

uint64_t racine64(uint64_t n) {
  // The double may round up: 2^64 - 1 gives 2^32, whose square wraps to 0, so the range is tested
  // before the product.
  auto r = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
  while (r > 0 && (r > UINT32_MAX || r * r > n)) --r;
  while (r + 1 <= UINT32_MAX && (r + 1) * (r + 1) <= n) ++r;
  return r;
}
