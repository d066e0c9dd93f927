// Primality without the table (see primalite.h).
#include "theorie/primalite.h"

#include "theorie/arith64.h"
#include "theorie/gmp.h"

#include <flint/fmpz.h>
#include <primesieve.hpp>

namespace {

// One strong probable-prime round to base a (in Montgomery form): false
// when a proves n composite. n - 1 = d * 2^s, d odd.
bool temoinPasse(const Montgomery& m, uint64_t a, uint64_t d, int s) {
  const uint64_t un = m.un();
  const uint64_t moinsUn = m.module() - un;
  uint64_t x = m.puissance(m.forme(a), d);
  if (x == un || x == moinsUn) return true;
  for (int r = 1; r < s; ++r) {
    x = m.produit(x, x);
    if (x == moinsUn) return true;
  }
  return false;
}

// Composites with a factor below 50 are sorted out by division first.
bool aUnPetitFacteur(const NTL::ZZ& n) {
  for (long p : {3L, 5L, 7L, 11L, 13L, 17L, 19L, 23L, 29L, 31L, 37L, 41L, 43L, 47L})
    if (NTL::divide(n, p)) return true;
  return false;
}

}  // namespace

bool estPremier64(uint64_t n) {
  if (n < 2) return false;
  for (uint64_t p : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}) {
    if (n % p == 0) return n == p;
  }
  if (n < 1369) return true;  // 37^2
  uint64_t d = n - 1;
  const int s = __builtin_ctzll(d);
  d >>= s;
  const Montgomery m(n);
  // Below 2^32 the bases 2, 7 and 61 decide; Jim Sinclair's seven bases
  // decide every n below 2^64.
  if (n < (uint64_t{1} << 32)) {
    for (uint64_t a : {2ULL, 7ULL, 61ULL})
      if (a % n && !temoinPasse(m, a, d, s)) return false;
    return true;
  }
  for (uint64_t a : {2ULL, 325ULL, 9375ULL, 28178ULL, 450775ULL, 9780504ULL, 1795265022ULL}) {
    if (a % n == 0) continue;
    if (!temoinPasse(m, a, d, s)) return false;
  }
  return true;
}

bool estPremier(const NTL::ZZ& n) {
  if (n < 2) return false;
  if (NTL::NumBits(n) <= 64) return estPremier64(NTL::conv<unsigned long>(n));
  if (!NTL::IsOdd(n) || aUnPetitFacteur(n)) return false;
  const Fmpz f(n);
  return fmpz_is_probabprime_BPSW(f.get()) == 1;
}

Certitude certitude(const NTL::ZZ& n) {
  const long bits = NTL::NumBits(n);
  if (bits <= 64) return Certitude::exacte;
  return bits <= bitsDePreuve ? Certitude::preuve : Certitude::bpsw;
}

bool estPremierCertifie(const NTL::ZZ& n) {
  if (certitude(n) != Certitude::preuve) return estPremier(n);
  if (!estPremier(n)) return false;
  const Fmpz f(n);
  return fmpz_is_prime(f.get()) == 1;
}

int64_t premierApres(int64_t x) {
  primesieve::iterator it(static_cast<uint64_t>(x) + 1);
  return static_cast<int64_t>(it.next_prime());
}
