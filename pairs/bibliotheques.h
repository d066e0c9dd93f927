// The factorizations of the libraries at hand, PARI's and FLINT's quadratic
// sieve, which the program no longer takes (its own sieve,
// theorie/qs/siqs.h, ends 4 to 7 times sooner from 60 digits on every
// core): the peers of the tests, in a library of their own that only the
// tests and the bench link, so that the program loads neither. Each wins at
// its own sizes (measured side by side by the bench's "crible"): up to
// chiffresMaxPari digits PARI's factorization (its MPQS, on one thread, after
// a short ECM of its own) ends two to three times sooner than FLINT's qsieve,
// which gains nothing there from more threads; beyond, FLINT's
// self-initialising sieve on filsDeCalcul() threads ends sooner.
#pragma once

#include <NTL/ZZ.h>

#include <vector>

// Up to this many digits the child asks PARI, beyond it FLINT.
inline constexpr long chiffresMaxPari = 55;

// Divisors of the composite n (no perfect power) whose product is n, at
// least two: PARI's prime factors up to chiffresMaxPari digits, FLINT's
// sieve's factors beyond (odd n with no factor below 2^16 then). The library call cannot be
// stopped, so it runs in a child process that an abandoned command ends;
// throws CommandeInterrompue then. An empty result means the sieve failed.
std::vector<NTL::ZZ> diviseursBibliotheques(const NTL::ZZ& n);
