// Primality without the table.
//
// Below 2^64 every verdict is exact: Miller-Rabin with bases proven for
// every such n. Above, `estPremier` is the Baillie-PSW test (a strong
// probable-prime test to base 2 and a strong Lucas test; no composite is
// known to pass it), and `estPremierCertifie` proves the verdict where a
// proof costs little next to the factorization that asks it.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>

// Exact primality of a 64-bit value.
bool estPremier64(uint64_t n);

// Primality of n (any sign; below 2 is not prime): exact below 2^64,
// Baillie-PSW above.
bool estPremier(const NTL::ZZ& n);

// Up to this many bits, `estPremierCertifie` proves the primes it accepts.
inline constexpr long bitsDePreuve = 400;

// How the verdict of `estPremierCertifie` on a value is reached.
enum class Certitude {
  exacte,  // below 2^64: Miller-Rabin with proven bases
  preuve,  // up to bitsDePreuve: FLINT's fmpz_is_prime, a proof
  bpsw,    // beyond: Baillie-PSW
};
Certitude certitude(const NTL::ZZ& n);

// Primality of n, proven up to bitsDePreuve bits, Baillie-PSW beyond.
bool estPremierCertifie(const NTL::ZZ& n);

// The smallest prime above x (0 <= x < 2^63 - 25), from the sieve.
int64_t premierApres(int64_t x);
