// Arithmetic shared by the fast paths of the dialogues: primality decided
// without the table, and the bounds at which the table's trial divisions
// stop, so that the table can be extended exactly as those divisions would
// extend it.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>

// Beyond this prime the table is not extended toward a stopping point that
// a dialogue derives instead of reaching it by division: getting there would
// take hours of computing and tens of gigabytes of liste2.txt (the table
// holds 203 million primes below it).
inline constexpr int64_t porteeDesDivisions = int64_t{1} << 32;

// Unsigned 128-bit integers, for products of two 64-bit values.
__extension__ typedef unsigned __int128 u128;

// a * b mod m, without overflow.
inline uint64_t mulmod(uint64_t a, uint64_t b, uint64_t m) {
  return static_cast<uint64_t>(static_cast<u128>(a) * b % m);
}

// Deterministic primality of a 64-bit value (Miller-Rabin with a base set
// proven for every n below 2^64).
bool estPremier64(uint64_t n);

// Primality of a ZZ: deterministic below 3.3 * 10^24 (Miller-Rabin with the
// first 13 primes as bases), a strong probable-prime test above.
bool estPremier(const NTL::ZZ& n);

// The smallest prime above `x` (x < 2^63 - 25), from the sieve.
int64_t premierApres(int64_t x);

// Integer square root of a 64-bit value.
uint64_t racine64(uint64_t n);
