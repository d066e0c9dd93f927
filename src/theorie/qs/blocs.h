// Blocks of 64 vectors over GF(2), one word a coordinate: the shared tools
// of the dense elimination and of block Lanczos.
#pragma once

#include <cstdint>
#include <vector>

namespace qs {

using Bloc = std::vector<uint64_t>;

// A 64 x 64 matrix over GF(2): word i is row i, bit j its entry in column j.
struct Carre {
  uint64_t l[64] = {};
};

// Steele, Lea and Flood's splitmix64: a seeded stream that is the same on
// every compiler, so that a seed names one result everywhere.
inline uint64_t melange(uint64_t& etat) {
  uint64_t z = (etat += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace qs
