// Smallest prime factors (see facteur.h).
#include "table/facteur.h"

#include "table/arith.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The primes below 1000, tried before any rho search: most composites have
// one of them as their smallest factor.
const std::vector<uint32_t>& petitsPremiers() {
  static const std::vector<uint32_t> premiers = [] {
    std::vector<uint32_t> p;
    for (uint32_t c = 2; c < 1000; ++c)
      if (estPremier64(c)) p.push_back(c);
    return p;
  }();
  return premiers;
}
constexpr uint64_t carreDesPetits = 1000ULL * 1000ULL;

uint64_t ecart(uint64_t a, uint64_t b) { return a > b ? a - b : b - a; }

// x^2 + c mod n, with c < n.
uint64_t pas(uint64_t x, uint64_t c, uint64_t n) {
  const uint64_t carre = mulmod(x, x, n);
  return carre >= n - c ? carre - (n - c) : carre + c;
}

// A proper factor of the odd composite `n` (Brent's cycle search, products
// of differences taken 128 at a time before each gcd).
uint64_t rho64(uint64_t n) {
  constexpr uint64_t lot = 128;
  for (uint64_t c = 1;; ++c) {
    uint64_t y = 2, x = 2, ys = 2, q = 1, g = 1;
    for (uint64_t r = 1; g == 1; r <<= 1) {
      x = y;
      for (uint64_t i = 0; i < r; ++i) y = pas(y, c, n);
      for (uint64_t fait = 0; fait < r && g == 1; fait += lot) {
        ys = y;
        for (uint64_t i = 0; i < std::min(lot, r - fait); ++i) {
          y = pas(y, c, n);
          q = mulmod(q, ecart(x, y), n);
        }
        g = std::gcd(q, n);
      }
    }
    if (g == n) {  // the batch overshot: go back over it one step at a time
      do {
        ys = pas(ys, c, n);
        g = std::gcd(ecart(x, ys), n);
      } while (g == 1);
    }
    if (g != n) return g;
  }
}

// Smallest prime factor of `n`, which has none below 1000.
uint64_t sansPetitFacteur64(uint64_t n) {
  if (n < carreDesPetits || estPremier64(n)) return n;
  const uint64_t d = rho64(n);
  return std::min(sansPetitFacteur64(d), sansPetitFacteur64(n / d));
}

// Rho iterations allowed to one ZZ part: about 25 times the expected work
// for a factor of 2^32.
constexpr long budgetZZ = 1L << 21;

// A proper factor of the odd composite `n` (above 2^64), or 0 when the
// budget runs out.
NTL::ZZ rhoZZ(const NTL::ZZ& n) {
  constexpr long lot = 128;
  long restant = budgetZZ;
  for (long c = 1; restant > 0; ++c) {
    NTL::ZZ y(2), x(2), ys(2), q(1), g(1), diff;
    const NTL::ZZ cc(c);
    auto avancer = [&](NTL::ZZ& v) {
      NTL::SqrMod(v, v, n);
      NTL::AddMod(v, v, cc, n);
    };
    for (long r = 1; g == 1 && restant > 0; r <<= 1) {
      x = y;
      for (long i = 0; i < r; ++i) avancer(y);
      for (long fait = 0; fait < r && g == 1; fait += lot) {
        ys = y;
        for (long i = 0; i < std::min(lot, r - fait); ++i) {
          avancer(y);
          NTL::sub(diff, x, y);
          NTL::MulMod(q, q, NTL::abs(diff), n);
        }
        NTL::GCD(g, q, n);
      }
      restant -= 2 * r;
    }
    if (g == 1) break;
    if (g == n) {
      do {
        avancer(ys);
        NTL::sub(diff, x, ys);
        NTL::GCD(g, diff, n);
      } while (g == 1);
    }
    if (g != n) return g;
  }
  return NTL::ZZ(0);
}

// The smallest prime factor of `n` (no factor below 1000) when at most
// `borne`, else 0.
int64_t sansPetitFacteur(const NTL::ZZ& n, int64_t borne) {
  if (NTL::NumBits(n) <= 64) {
    const uint64_t f = sansPetitFacteur64(NTL::conv<unsigned long>(n));
    return f <= static_cast<uint64_t>(borne) ? static_cast<int64_t>(f) : 0;
  }
  if (estPremier(n)) return 0;  // above 2^64, so above any table prime
  const NTL::ZZ d = rhoZZ(n);
  if (d == 0) return 0;
  const int64_t a = sansPetitFacteur(d, borne);
  const int64_t b = sansPetitFacteur(n / d, borne);
  if (a == 0 || b == 0) return std::max(a, b);
  return std::min(a, b);
}

}  // namespace

uint64_t plusPetitFacteur64(uint64_t n) {
  for (uint32_t p : petitsPremiers())
    if (n % p == 0) return p;
  return sansPetitFacteur64(n);
}

int64_t plusPetitFacteur(const NTL::ZZ& n, int64_t borne) {
  for (uint32_t p : petitsPremiers()) {
    if (p > borne) return 0;
    if (NTL::divide(n, static_cast<long>(p))) return p;
  }
  return sansPetitFacteur(n, borne);
}
