// The table-backed primality test: trial division of the ZZ in `S` by the
// primes of the table, from 2, extending the table and its files as it goes.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>

// The remainder of `n` by the table prime `p`, the divisor taken at its full
// 64-bit width.
NTL::ZZ resteDivision(const NTL::ZZ& n, int64_t p);

// 1 when `S` (at least 0) is prime, 0 otherwise. One table pass, placement
// `depart`, for every value above 2; no pass may be open at the call.
int prem();
