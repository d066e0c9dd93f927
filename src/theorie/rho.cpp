// Pollard-Brent rho (see rho.h).
#include "theorie/rho.h"

#include "console/interruption.h"
#include "console/progres.h"
#include "theorie/arith64.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr uint64_t lot = 128;  // differences multiplied between two gcds

}  // namespace

uint64_t diviseurRho64(uint64_t n) {
  const uint64_t racine = racine64(n);
  if (racine * racine == n) return racine;
  const Montgomery m(n);
  for (uint64_t c = 1; c < 200; ++c) {
    const uint64_t cm = m.forme(c);
    auto suivant = [&](uint64_t x) { return m.somme(m.produit(x, x), cm); };
    uint64_t y = m.forme(2), x = y, ys = y, q = m.un(), g = 1;
    for (uint64_t r = 1; g == 1; r <<= 1) {
      x = y;
      for (uint64_t i = 0; i < r; ++i) y = suivant(y);
      for (uint64_t k = 0; k < r && g == 1; k += lot) {
        ys = y;
        const uint64_t fin = std::min(lot, r - k);
        for (uint64_t i = 0; i < fin; ++i) {
          y = suivant(y);
          q = m.produit(q, m.difference(x, y));
        }
        g = std::gcd(q, n);
      }
    }
    if (g == n) {
      // The batch overshot: walk it again one step at a time.
      do {
        ys = suivant(ys);
        g = std::gcd(m.difference(x, ys), n);
      } while (g == 1);
    }
    if (g != n) return g;
  }
  return 0;
}

NTL::ZZ diviseurRho(const NTL::ZZ& n, long pas) {
  Progression suivi("Rho, pas");
  long restant = pas;
  for (long c = 1; restant > 0; ++c) {
    auto avancer = [&](NTL::ZZ& v) {
      NTL::SqrMod(v, v, n);
      v += c;
      if (v >= n) v -= n;
    };
    NTL::ZZ y(2), x(2), ys(2), q(1), g(1), d;
    for (long r = 1; g == 1 && restant > 0; r <<= 1) {
      x = y;
      for (long i = 0; i < r; ++i) avancer(y);
      for (long k = 0; k < r && g == 1; k += static_cast<long>(lot)) {
        interruption::verifier();
        if (Progression::due()) suivi.avancer(static_cast<double>(pas - restant + k), static_cast<double>(pas));
        ys = y;
        const long fin = std::min(static_cast<long>(lot), r - k);
        for (long i = 0; i < fin; ++i) {
          avancer(y);
          NTL::SubMod(d, x, y, n);
          NTL::MulMod(q, q, d, n);
        }
        NTL::GCD(g, q, n);
      }
      restant -= 2 * r;
    }
    if (g == 1) break;
    if (g == n) {
      do {
        avancer(ys);
        NTL::SubMod(d, x, ys, n);
        NTL::GCD(g, d, n);
      } while (g == 1);
    }
    if (g != n) return g;
  }
  return NTL::ZZ(0);
}

long pasPourBorne(double borne) {
  // t = sqrt(2 p ln(10^12)), doubled for the steps Brent's search spends
  // before the cycle is entered, at least a few batches.
  const double t = 2 * std::sqrt(2 * std::max(borne, 2.0) * 27.7);
  return std::max(4096L, static_cast<long>(t));
}
