// The pieces that a sieve's dependencies split n into: each square
// congruence gives a divisor, and the pieces found so far are refined by it,
// so that the factors come out whole however many dependencies it takes.
#pragma once

#include <NTL/ZZ.h>

#include <utility>
#include <vector>

namespace commun {

// The pieces of n, refined by the divisor d: each piece that d splits is
// replaced by its two parts.
inline void raffiner(std::vector<NTL::ZZ>& pieces, const NTL::ZZ& d) {
  std::vector<NTL::ZZ> suite;
  for (const NTL::ZZ& m : pieces) {
    const NTL::ZZ g = NTL::GCD(m, d);
    if (g == 1 || g == m) {
      suite.push_back(m);
    } else {
      suite.push_back(g);
      suite.push_back(m / g);
    }
  }
  pieces = std::move(suite);
}

}  // namespace commun
