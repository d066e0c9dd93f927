// Primality without the table.
//
// Below 2^64 every verdict is exact: Miller-Rabin with bases proven for
// every such n. Above, `estPremier` is the Baillie-PSW test (a strong
// probable-prime test to base 2 and a strong Lucas test; no composite is
// known to pass it), and `estPremierCertifie` proves the verdict where a
// proof costs little next to the factorization that asks it.
//
// Sources: the strong probable-prime test of G. L. Miller, "Riemann's
// hypothesis and tests for primality", J. Comput. System Sci. 13 (1976),
// and M. O. Rabin, "Probabilistic algorithm for testing primality",
// J. Number Theory 12 (1980); below 2^32 the bases 2, 7 and 61 of
// G. Jaeschke, "On strong pseudoprimes to several bases", Math. Comp. 61
// (1993); below 2^64 the seven bases found by Jim Sinclair (2011), which
// J. Feitsma's list of the base-2 pseudoprimes below 2^64 proves. Baillie-PSW
// as R. Baillie and S. S. Wagstaff, Jr., "Lucas pseudoprimes", Math. Comp. 35
// (1980), set it out: base 2, then the strong Lucas test with Selfridge's
// choice of D (their Method A). Past bitsParEtapes, its products are reduced
// by P. Barrett's method ("Implementing the Rivest Shamir and Adleman public
// key encryption algorithm on a standard digital signal processor",
// CRYPTO '86).
//
// Baillie-PSW costs about four products modulo n for each bit of n, so its
// time grows as the cube of the digits below a few thousand and as their
// square times a logarithm beyond, where GMP multiplies by FFT: 0.03 s at
// 1,000 digits, 10 s at 10,000, hours at a million. Beyond
// bitsParEtapes it goes one product at a time (`bpswParEtapes`): between
// two, Ctrl-C abandons it and its progress is reported.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>

class Progression;

// Exact primality of a 64-bit value.
bool estPremier64(uint64_t n);

// Primality of n (any sign; below 2 is not prime): exact below 2^64,
// Baillie-PSW above. Beyond bitsParEtapes, throws CommandeInterrompue when
// the command is abandoned, and reports to `suivi` when one is given (on the
// thread that shows it).
bool estPremier(const NTL::ZZ& n, Progression* suivi = nullptr);

// FLINT's Baillie-PSW up to this many bits, one call of 0.03 s at most.
inline constexpr long bitsParEtapes = 3300;

// Baillie-PSW by steps, for odd n > 2^64 without a factor below 50, whatever
// its size (see estPremier): a strong probable-prime test to base 2, then
// the strong Lucas test with Selfridge's parameters (the first D of 5, -7, 9,
// -11, ... with Jacobi symbol (D/n) = -1, P = 1, Q = (1 - D)/4).
bool bpswParEtapes(const NTL::ZZ& n, Progression* suivi = nullptr);
// Its two halves, for odd n > 2^64.
bool fortEnBase2(const NTL::ZZ& n, Progression* suivi = nullptr);
bool lucasFort(const NTL::ZZ& n, Progression* suivi = nullptr);

// Up to this many bits, `estPremierCertifie` proves the primes it accepts.
inline constexpr long bitsDePreuve = 400;

// How the verdict of `estPremierCertifie` on a value is reached.
enum class Certitude {
  exacte,  // below 2^64: Miller-Rabin with proven bases
  preuve,  // up to bitsDePreuve: FLINT's fmpz_is_prime, a proof
  bpsw,    // beyond: Baillie-PSW
};
Certitude certitude(const NTL::ZZ& n);

// Primality of n, proven up to bitsDePreuve bits, Baillie-PSW beyond (see
// estPremier for `suivi`). A long value found prime is remembered on its
// thread: the factorization asks again of its factors when it checks them.
bool estPremierCertifie(const NTL::ZZ& n, Progression* suivi = nullptr);

// The smallest prime above x (0 <= x < 2^63 - 25), from the sieve.
int64_t premierApres(int64_t x);
