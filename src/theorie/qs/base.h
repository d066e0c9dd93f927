// The factor base of the quadratic sieve: -1, 2, the primes of the
// multiplier and the odd primes p modulo which kN is a square, with a square
// root t of kN modulo each (t^2 = kN mod p), and the logarithms the sieve
// adds.
//
// Sources: R. D. Silverman, "The multiple polynomial quadratic sieve" (Math.
// Comp. 48, 1987), for the base and its roots; the roots by Tonelli and
// Shanks' method.
#pragma once

#include "theorie/arith64.h"

#include <NTL/ZZ.h>

#include <cstdint>
#include <vector>

namespace qs {

struct Base {
  NTL::ZZ n;       // the number to factor
  uint32_t k = 1;  // its multiplier
  NTL::ZZ kn;      // k n
  // Entry 0 stands for -1, entry 1 for 2; the others are odd and
  // increasing. Primes that divide k have the root 0.
  std::vector<uint32_t> premiers;
  std::vector<uint32_t> racines;
  // round(log2(p) * echelle), what a sieve hit of p adds.
  std::vector<uint8_t> logs;
  // Sieve units per bit: 1, or less when the sieve values are too long
  // for a threshold below 100 units.
  double echelle = 1;
  // A prime of the base's range that divides n itself (then the base is
  // of no use: n has a factor at hand), or 0.
  uint32_t diviseur = 0;

  // floor((2^64 - 1) / p), for reductions modulo p without a division.
  std::vector<uint64_t> barrett;

  uint32_t taille() const { return static_cast<uint32_t>(premiers.size()); }
  // x mod p_i, by Barrett's method: the quotient from x (2^64 / p) is at
  // most one short.
  uint32_t modulo(uint64_t x, uint32_t i) const {
    const uint64_t p = premiers[i];
    const uint64_t r = x - static_cast<uint64_t>((static_cast<u128>(x) * barrett[i]) >> 64) * p;
    return static_cast<uint32_t>(r >= p ? r - p : r);
  }
  uint32_t plusGrand() const { return premiers.back(); }
};

// The base of `premiers` entries (at least 3) for the odd n > 0 and the
// multiplier k; `echelle` as above.
Base construireBase(const NTL::ZZ& n, uint32_t k, uint32_t premiers, double echelle);

// A square root of the square a modulo the odd prime p (a < p).
uint32_t racineModulaire(uint32_t a, uint32_t p);

// The inverse of a modulo m (a and m coprime, m > 1).
uint32_t inverseModulaire(uint32_t a, uint32_t m);

}  // namespace qs
