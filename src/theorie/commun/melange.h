// The sieves' random stream: the quadratic sieve's a's drawn from their
// number, the hash of a relation, the algebra's random blocks. The same seed gives the
// same stream on every compiler, so that a seed names one result everywhere
// and the factorization depends on the number alone.
//
// Source: G. L. Steele, D. Lea and C. H. Flood, "Fast splittable
// pseudorandom number generators" (OOPSLA 2014): splitmix64.
#pragma once

#include <cstdint>

namespace commun {

// The next word of the stream whose state is `etat`, which it advances.
inline uint64_t melange(uint64_t& etat) {
  uint64_t z = (etat += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace commun
