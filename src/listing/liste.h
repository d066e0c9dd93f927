// The primes between two bounds, entry [3] of the main menu: listed on one
// line or only counted. The primes come from the sieve (or, counted only,
// from pi(x)); the table grows exactly as far as dividing each odd candidate
// by its primes would extend it, and no further (arrets.h).
#pragma once

#include <cstdint>

// Registers of the primes between two bounds.
struct RegistresListe {
  // The lower bound, then the first odd candidate above 3 (1, 2 and 3 are
  // taken without a division).
  int64_t debu1 = 0;
  // The upper bound.
  int64_t fin1 = 0;
};

extern RegistresListe bornes;

// Runs the dialogue and returns 1, which the main menu ignores.
int liste();
