// Blocks of 64 vectors over GF(2), one word a coordinate, and the 64 x 64
// matrices that combine them: the arithmetic of block Lanczos.
#pragma once

#include <cstdint>
#include <vector>

namespace commun {

// 64 vectors of n coordinates over GF(2), word j holding coordinate j of
// each.
using Bloc = std::vector<uint64_t>;

// A 64 x 64 matrix over GF(2): word i is row i, bit j its entry in column j.
// A block V of n words is an n x 64 matrix the same way, so that the row of
// V M at j is V[j] times M.
struct Carre {
  uint64_t l[64] = {};

  static Carre identite() {
    Carre i;
    for (int k = 0; k < 64; ++k) i.l[k] = uint64_t{1} << k;
    return i;
  }
  bool nul() const {
    uint64_t ou = 0;
    for (uint64_t x : l) ou |= x;
    return ou == 0;
  }
  // This matrix times diag(masque): the columns outside masque cleared.
  Carre colonnes(uint64_t masque) const {
    Carre r;
    for (int k = 0; k < 64; ++k) r.l[k] = l[k] & masque;
    return r;
  }
  friend bool operator==(const Carre&, const Carre&) = default;
};

// The row vector v times m.
inline uint64_t fois(uint64_t v, const Carre& m) {
  uint64_t r = 0;
  for (; v; v &= v - 1) r ^= m.l[__builtin_ctzll(v)];
  return r;
}

inline Carre operator*(const Carre& a, const Carre& b) {
  Carre r;
  for (int k = 0; k < 64; ++k) r.l[k] = fois(a.l[k], b);
  return r;
}

inline Carre operator+(const Carre& a, const Carre& b) {
  Carre r;
  for (int k = 0; k < 64; ++k) r.l[k] = a.l[k] ^ b.l[k];
  return r;
}

// A matrix ready to multiply many words: the sums of each byte's rows.
class Multiplieur {
 public:
  explicit Multiplieur(const Carre& m) {
    for (int o = 0; o < 8; ++o) {
      t_[o][0] = 0;
      for (int b = 1; b < 256; ++b) {
        const int bas = __builtin_ctz(b);
        t_[o][b] = t_[o][b & (b - 1)] ^ m.l[8 * o + bas];
      }
    }
  }
  uint64_t operator()(uint64_t v) const {
    uint64_t r = 0;
    for (int o = 0; o < 8; ++o) r ^= t_[o][(v >> (8 * o)) & 255];
    return r;
  }

 private:
  uint64_t t_[8][256];
};

// The product U^T W of two blocks, summed a pair of rows at a time: each
// row of W added once per byte of U's row, to the sum of the rows of W with
// that byte.
class ProduitScalaire {
 public:
  void ajouter(uint64_t u, uint64_t w) {
    for (int o = 0; o < 8; ++o) s_[o][(u >> (8 * o)) & 255] ^= w;
  }
  // Adds the sums of autre, which is left empty.
  void prendre(ProduitScalaire& autre) {
    for (int o = 0; o < 8; ++o)
      for (int b = 0; b < 256; ++b) {
        s_[o][b] ^= autre.s_[o][b];
        autre.s_[o][b] = 0;
      }
  }
  // Row 8o + k of U^T W is the sum of the rows whose byte o holds bit k.
  Carre resultat() const {
    Carre r;
    for (int o = 0; o < 8; ++o)
      for (int b = 1; b < 256; ++b)
        for (int v = b; v; v &= v - 1) r.l[8 * o + __builtin_ctz(v)] ^= s_[o][b];
    return r;
  }

 private:
  uint64_t s_[8][256] = {};
};

}  // namespace commun
