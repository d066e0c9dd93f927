// Pollard's rho in Brent's form: the differences of the walk multiplied
// together between two gcds. It finds a prime factor p in about sqrt(p)
// steps, whatever the size of n: the search for small factors.
//
// Sources: J. M. Pollard, "A Monte Carlo method for factorization", BIT 15
// (1975); R. P. Brent, "An improved Monte Carlo factorization algorithm",
// BIT 20 (1980): the cycle found by powers of two, the gcd taken once per
// lot of products, and the walk taken back one step at a time from the last
// lot when that gcd is n. The products modulo n are Montgomery's (see
// arith64.h).
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>

// A proper divisor of the odd composite n < 2^64 (a perfect square gives
// its root), or 0 when none of the walks tried found one.
uint64_t diviseurRho64(uint64_t n);

// A proper divisor of the odd composite n, found within about `pas` steps
// of the walk, or 0 when none was. Reports its steps to the progress
// display and asks interruption::verifier() as it goes. The walk is that of
// x -> x^2 + c from 2, c = 1, 2, ..., taken in Montgomery's form on GMP's
// limbs: the same divisor after the same steps as the walk on residues.
NTL::ZZ diviseurRho(const NTL::ZZ& n, long pas);

// diviseurRho without a progress display of its own, for the computing
// threads: only the thread that waits for them reports. It still asks
// interruption::verifier().
NTL::ZZ diviseurRhoMuet(const NTL::ZZ& n, long pas);

// Steps of the walk after which a prime factor below `borne` has escaped
// with probability below 10^-12: the walk of a factor p meets its cycle
// after t steps with probability about 1 - exp(-t^2 / 2p).
long pasPourBorne(double borne);
