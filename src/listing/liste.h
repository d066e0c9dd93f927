// The primes between two bounds, entry [3] of the main menu: listed on one
// line or only counted. The primes come from the sieve (or, counted only,
// from pi(x)); the table grows exactly as far as dividing each odd candidate
// by its primes would extend it, and no further (arrets.h).
#pragma once

#include <cstdint>
#include <functional>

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

// The primes of [a, b] (1 <= a <= b <= 2^63 - 1) found as the dialogue finds
// them, in its one table pass (the table brought as far as the trial
// divisions would bring it): each handed to `montrer`, in increasing order,
// unless `compter` asks for their count alone (the sieve or pi(x), apart).
// Returns their count, also left in `w1`. Ctrl-C abandons it
// (CommandeInterrompue, the pass recorded).
int64_t premiersEntre(int64_t a, int64_t b, bool compter, const std::function<void(int64_t)>& montrer);
