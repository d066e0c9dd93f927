// The count alone of the primes of a range, by the faster of two ways: the
// sieve of the range (libprimesieve), whose cost grows with its width, or
// pi(b) - pi(a - 1) (libprimecount), whose cost grows with b alone, about
// as b^(2/3). Both run on every core. Which one is faster was measured on
// this machine, for ranges of every width and position up to 2^63
// (bench/croisement.cpp): the choice follows those measures.
#pragma once

#include <cstdint>

enum class Methode {
  crible,  // count_primes(a, b)
  pi,      // pi(b) - pi(a - 1)
};

// The faster way for the primes of [a, b], 1 <= a <= b < 2^63.
Methode methodePour(uint64_t a, uint64_t b);

// Its expected duration in seconds, on this machine's cores.
double dureeEstimee(Methode methode, uint64_t a, uint64_t b);

// The number of primes of [a, b], 1 <= a <= b < 2^63, the way asked.
uint64_t compterPremiers(Methode methode, uint64_t a, uint64_t b);
