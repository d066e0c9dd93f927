// Perfect powers (see puissance.h).
#include "theorie/puissance.h"

#include "theorie/zz_gmp.h"
#include "theorie/primalite.h"

#include <cmath>

namespace {

// The k-th root of n when n is a k-th power.
bool racineExacte(const Mpz& n, unsigned long k, Mpz& racine) {
  return mpz_root(racine.get(), n.get(), k) != 0;
}

}  // namespace

long puissanceParfaite(const NTL::ZZ& n, NTL::ZZ& racine, long racineMin) {
  racine = n;
  if (n < 4) return 1;
  Mpz m(n);
  if (!mpz_perfect_power_p(m.get())) return 1;
  const double bitsMin = std::log2(static_cast<double>(std::max(racineMin, 2L)));
  long exposant = 1;
  Mpz r;
  // A prime exponent at a time: n = r^(k1 k2 ...), each taken as often as it goes.
  for (unsigned long k = 2; static_cast<double>(mpz_sizeinbase(m.get(), 2)) >= k * bitsMin; ++k) {
    if (!estPremier64(k)) continue;
    while (mpz_cmp_ui(m.get(), 1) > 0 && racineExacte(m, k, r)) {
      mpz_swap(m.get(), r.get());
      exposant *= static_cast<long>(k);
    }
  }
  racine = depuisMpz(m.get());
  return exposant;
}
