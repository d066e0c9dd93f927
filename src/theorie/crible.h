// The quadratic sieves of the libraries at hand, which the factorization no
// longer takes (its own, theorie/qs/siqs.h, ends 4 to 7 times sooner from 60
// digits on every core): they stay as the tests' peers. Each wins at its own
// sizes (measured side by side by the bench's "crible"): up to
// chiffresMaxPari digits PARI's factorization (its MPQS, on one thread, after
// a short ECM of its own) ends two to three times sooner than FLINT's qsieve,
// which gains nothing there from more threads; beyond, FLINT's
// self-initialising sieve on filsDeCalcul() threads ends sooner.
#pragma once

#include <NTL/ZZ.h>

#include <vector>

// The number of decimal digits of n >= 1, which chooses the method.
long chiffresDecimaux(const NTL::ZZ& n);

// Up to this many digits the child asks PARI, beyond it FLINT.
inline constexpr long chiffresMaxPari = 55;

// Divisors of the composite n (no perfect power) whose product is n, at
// least two: PARI's prime factors up to chiffresMaxPari digits, FLINT's
// sieve's factors beyond (odd n with no factor below 2^16 then). The library call cannot be
// stopped, so it runs in a child process that an abandoned command ends;
// throws CommandeInterrompue then. An empty result means the sieve failed.
std::vector<NTL::ZZ> diviseursCrible(const NTL::ZZ& n);
