// Where the trial divisions of the primes between two bounds stop, found
// without dividing: the sieve gives the verdicts, and these stopping points
// say how far those divisions would have extended the table.
//
// The division of an odd candidate c >= 5 tries the table's primes p in rank
// order, the remainder first: it stops at the first p that divides c or
// exceeds r, the integer part of the double-precision root of c. So a prime
// candidate stops at the first prime above r, and a composite one at its
// smallest prime factor (which never exceeds r: see racineDouble).
#pragma once

#include <cstdint>

// Integer part of the double-precision square root of c, as the divisions
// take it. Below 2^63 it is the integer root of c or one more, never less.
uint64_t racineDouble(uint64_t c);

// The largest stopping prime over the odd candidates of [a, b], a odd >= 5
// and b < 2^63; 0 when a > b.
uint64_t arretMaximal(uint64_t a, uint64_t b);

// The first odd candidate of [a, b] (a odd >= 5, b < 2^63) whose division
// stops beyond the prime `seuil`; 0 when there is none.
uint64_t premierArretAuDela(uint64_t a, uint64_t b, uint64_t seuil);
