// Arithmetic on machine words for the number theory: products modulo a
// 64-bit value, integer roots, and Montgomery's form, in which a product
// modulo an odd n costs two multiplications and no division.
//
// Source: P. L. Montgomery, "Modular multiplication without trial
// division", Math. Comp. 44 (1985), the reduction REDC with R = 2^64; the
// inverse of n modulo 2^64 by Newton's iteration x <- x (2 - n x), which
// doubles the correct low bits at each step.
#pragma once

#include <cstdint>

// Unsigned 128-bit integers, for products of two 64-bit values.
__extension__ typedef unsigned __int128 u128;

// a * b mod m, without overflow.
inline uint64_t mulmod(uint64_t a, uint64_t b, uint64_t m) {
  return static_cast<uint64_t>(static_cast<u128>(a) * b % m);
}

// The inverse of an odd n modulo 2^64 (Newton's iteration doubles the
// number of correct low bits at each step, from 3).
constexpr uint64_t inverseModulo64(uint64_t n) {
  uint64_t inv = n;
  for (int i = 0; i < 5; ++i) inv *= 2 - n * inv;
  return inv;
}

// Integer square root of a 64-bit value: the largest r with r^2 <= n.
uint64_t racine64(uint64_t n);

// Arithmetic modulo an odd n > 1 in Montgomery form (x stands for
// x * 2^64 mod n). Values stay below n.
class Montgomery {
public:
  explicit Montgomery(uint64_t n)
      : n_(n), inverse_(inverseModulo64(n)), un_((0 - n) % n),
        r2_(static_cast<uint64_t>(static_cast<u128>(un_) * un_ % n)) {}

  uint64_t produit(uint64_t a, uint64_t b) const {
    const u128 t = static_cast<u128>(a) * b;
    const auto bas = static_cast<uint64_t>(t);
    const auto haut = static_cast<uint64_t>(t >> 64);
    const uint64_t m = bas * inverse_;
    const auto mn = static_cast<uint64_t>((static_cast<u128>(m) * n_) >> 64);
    return haut >= mn ? haut - mn : haut - mn + n_;
  }
  uint64_t somme(uint64_t a, uint64_t b) const {
    uint64_t s = a + b;
    if (s < a || s >= n_) s -= n_;
    return s;
  }
  uint64_t difference(uint64_t a, uint64_t b) const { return a >= b ? a - b : a - b + n_; }
  // x (any value) into the form.
  uint64_t forme(uint64_t x) const { return produit(x % n_, r2_); }
  // Back from the form.
  uint64_t valeur(uint64_t x) const { return produit(x, 1); }
  uint64_t un() const { return un_; }
  uint64_t module() const { return n_; }

  // a^e in the form, a in the form.
  uint64_t puissance(uint64_t a, uint64_t e) const {
    uint64_t r = un_;
    for (; e; e >>= 1) {
      if (e & 1) r = produit(r, a);
      a = produit(a, a);
    }
    return r;
  }

private:
  uint64_t n_, inverse_, un_, r2_;
};
