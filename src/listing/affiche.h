// The selection browser, opened by the command "*" of the ranked listing:
// selections of the primes already in memory, by rank, by value, by range of
// ranks or of values, and runs of consecutive primes with a fixed gap. It
// reads the table between two passes and changes nothing in it or its files.
#pragma once

#include <cstdint>

// Registers of the selection browser.
struct RegistresAffiche {
  // Rank asked for, rank found, larger rank, or last rank of a value range.
  int64_t r = 0;
  // Smaller rank, or first rank of a value range.
  int64_t r1 = 0;
  // Majorant: the upper value bound.
  int64_t maj = 0;
  // Minorant: the lower value bound.
  int64_t maj1 = 0;
  // Gap sought between consecutive primes.
  int64_t dif = 0;
  // Minimum number of primes in a run for it to be shown.
  int64_t doub = 0;
  // Pairs of consecutive primes at the sought gap met so far in the range.
  int64_t v = 0;
  // Number of primes in the current run.
  int32_t db = 0;
};

extern RegistresAffiche selection;

// Runs the browser until its choice 0 and returns 1. Only called between two
// table passes, with more than two primes in memory.
int affiche();
