// The primes between two bounds, entry [3] of the main menu: listed on one
// line or only counted, each odd candidate tested by trial division against
// the table, which grows only by the divisors the tests need.
#pragma once

#include <cstdint>

// Registers of the primes between two bounds.
struct RegistresListe {
  // The lower bound, then the candidate being examined, advanced in place.
  int64_t debu1 = 0;
  // The upper bound.
  int64_t fin1 = 0;
};

extern RegistresListe bornes;

// Runs the dialogue and returns 1, which the main menu ignores.
int liste();
