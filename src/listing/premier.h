// The ranked listing, entry [2] of the main menu: the primes with their
// ranks, always continuing from the last prime loaded or computed, and the
// door to the selection browser ("*").
#pragma once

#include <cstdint>

// Registers of the ranked listing.
struct RegistresPremier {
  // The number of the command typed; after a plain K command, the rank to reach.
  int64_t K = 0;
  // `np` when the command started.
  int64_t np0 = 0;
  // The last rank the command shows.
  int64_t np1 = 0;
};

extern RegistresPremier listage;

// Runs the dialogue until the command 0 or =0 and returns 1, which the main
// menu ignores.
int premier();

// The prime of rank `rang` (at least 1), the table brought to that rank as
// the command =rang brings it: one pass of the placement `reprise`, Ctrl-C
// abandoning it (CommandeInterrompue, the pass recorded). 0 when the table
// could not grow that far (memory or disk exhausted, said on standard error).
int64_t premierAuRang(int64_t rang);
