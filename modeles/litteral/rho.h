// The rho of long values in its literal form, on NTL's residues: the walk
// that the fast rho on GMP's limbs must follow step for step, kept for the
// tests that hold it to that and for the bench that times it (bench/longs),
// out of tests/ so that the bench, which stands apart from the tests, may take
// it.
#pragma once

#include <NTL/ZZ.h>

#include <algorithm>

namespace litteral {

// Brent's walk x -> x^2 + c from 2, c = 1, 2, ..., on NTL's residues, the
// differences multiplied 128 at a time between two gcds: the literal form.
inline NTL::ZZ rho(const NTL::ZZ& n, long pas) {
  const long lot = 128;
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
      for (long k = 0; k < r && g == 1; k += lot) {
        ys = y;
        const long fin = std::min(lot, r - k);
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

}  // namespace litteral
