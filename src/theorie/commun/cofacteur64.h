// The cofactors of the sieves, on one machine word: what is left of a sieve
// value once the factor base is divided out, to be told prime or split into
// large primes, millions of times a factorization. A base-2 strong
// probable-prime test first (one exponentiation: a prime passes, and the
// sieve gives it up), then ECM with small bounds on a word (micro-ECM),
// faster than rho on composites of 40 bits and more.
//
// Sources: G. L. Miller and M. O. Rabin's strong probable-prime test (see
// primalite.h); H. W. Lenstra, Jr., "Factoring integers with elliptic
// curves", Annals of Math. 126 (1987); P. L. Montgomery, "Speeding the
// Pollard and elliptic curve methods of factorization", Math. Comp. 48
// (1987): the curves By^2 = x^3 + Ax^2 + x, their points (X : Z) and the
// ladder, the second stage by baby and giant steps; H. Suyama's curves
// (as R. P. Brent gives them, "Some integer factorization algorithms using
// elliptic curves", 1986); B. Buhrow's notes on micro-ECM in YAFU: the
// bounds by size.
#pragma once

#include <cstdint>

// Whether the odd n > 2 is a strong probable prime to base 2: every prime
// is, and a composite seldom (none below 2047).
bool premierProbable64(uint64_t n);

// A proper divisor of the odd composite n < 2^64 with no factor below 50,
// found by micro-ECM: a few dozen curves at most, with bounds that suit
// its size; 0 when none of them split n (a prime's square splits as any
// composite). The same divisor for the same n, on any thread.
uint64_t diviseurECM64(uint64_t n);
