// Smallest prime factors found without dividing by every prime before them,
// so that the table can be extended to the prime at which a trial division
// would stop without making that division.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>

// The smallest prime factor of `n` >= 2 (n itself when it is prime). Exact:
// small primes first, then Pollard-Brent rho, recursively, down to primes.
uint64_t plusPetitFacteur64(uint64_t n);

// The smallest prime factor of `n` >= 2 when it is at most `borne`, else 0.
// Below 2^64 it is exact. Above, a part whose rho search finds no factor
// within a budget several times the expected work for a factor of 2^32 is
// taken to have none up to `borne`: a factor below 2^32 escapes such a search
// only with a vanishing probability, one above 2^32 may escape it.
int64_t plusPetitFacteur(const NTL::ZZ& n, int64_t borne);
