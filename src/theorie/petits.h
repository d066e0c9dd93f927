// The small primes, and trial division by them: most integers have one of
// them as their smallest factor, and dividing by them costs less than any
// search.
#pragma once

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

// Divides n (>= 1) by the primes below `borne` (at most bornePetits), each
// as often as it goes, appending each prime taken once per division to
// `premiers`; returns what is left, which has no prime factor below
// `borne`.
uint64_t retirerPetits64(uint64_t n, uint32_t borne, std::vector<NTL::ZZ>& premiers);
NTL::ZZ retirerPetits(const NTL::ZZ& n, uint32_t borne, std::vector<NTL::ZZ>& premiers);

// The smallest prime factor of n (>= 2) below `borne` (at most
// bornePetits), or 0 when it has none there. n itself counts when prime.
// Above 64 bits, n is divided by products of consecutive primes that fit a
// word, and the remainder tried by each of them.
uint32_t petitFacteur(const NTL::ZZ& n, uint32_t borne);
uint32_t petitFacteur64(uint64_t n, uint32_t borne);
