// The small primes, and trial division by them: most integers have one of
// them as their smallest factor, and dividing by them costs less than any
// search.
//
// Source of the word-sized test: T. Granlund and P. L. Montgomery,
// "Division by invariant integers using multiplication", PLDI 1994, §9: an
// odd p divides n exactly when n times the inverse of p modulo 2^64 is at
// most (2^64 - 1) / p.
#pragma once

#include "theorie/facteur.h"

#include <NTL/ZZ.h>

#include <cstdint>
#include <vector>

// The small primes are those below this bound.
inline constexpr uint32_t bornePetits = 1u << 16;

// An odd small prime with its inverse modulo 2^64: a 64-bit n is a multiple
// of p exactly when n * inverse, taken modulo 2^64, does not exceed limite.
struct PetitPremier {
  uint64_t inverse;
  uint64_t limite;
  uint32_t p;

  bool divise(uint64_t n) const { return n * inverse <= limite; }
};

// The odd primes below bornePetits, increasing.
const std::vector<PetitPremier>& petitsPremiersImpairs();

// Whether n (below bornePetits) is prime, by a table of them: the check of
// a small factor costs no test.
bool estPetitPremier(uint32_t n);

// Divides n (>= 1) by the primes below `borne` (at most bornePetits), each
// prime's whole power at once, appending the primes that divide n with their
// exponents to `facteurs`, in increasing order; returns what is left, which
// has no prime factor below `borne`.
//
// Above 64 bits the exponent of 2 is the count of low zero bits; a value
// longer than the product P of the odd primes below 2^16 (94,000 bits) is
// reduced modulo P once, which stands for it at every one of them; that
// remainder is divided by products of consecutive primes that fit a word,
// and each prime tried on the word left. So a value of a million digits
// meets the small primes in one division by P and about 1,500 passes over
// P's 1,470 words, and a prime's whole power comes out in one call.
uint64_t retirerPetits64(uint64_t n, uint32_t borne, std::vector<Facteur>& facteurs);
uint64_t retirerPetitsMot(uint64_t n, uint32_t borne, std::vector<FacteurMot>& facteurs);
NTL::ZZ retirerPetits(const NTL::ZZ& n, uint32_t borne, std::vector<Facteur>& facteurs);

// The smallest prime factor of n (>= 2) below `borne` (at most
// bornePetits), or 0 when it has none there. n itself counts when prime.
// Above 64 bits, as retirerPetits finds them: the first group of primes on n
// itself (most values have one of them as a factor), the others on n modulo
// P when n is longer.
uint32_t petitFacteur(const NTL::ZZ& n, uint32_t borne);
uint32_t petitFacteur64(uint64_t n, uint32_t borne);
