// The prime factors of N found without the table, for the factorization:
// small primes first, then Pollard-Brent rho with Miller-Rabin on what is
// left, in native 64-bit Montgomery arithmetic while it fits, on ZZ beyond.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <vector>

// One prime power of a decomposition.
struct Facteur {
  NTL::ZZ premier;
  long exposant = 0;
};

// The prime powers of n >= 1 in increasing order of the primes (none for 1).
void factoriser(const NTL::ZZ& n, std::vector<Facteur>& facteurs);
