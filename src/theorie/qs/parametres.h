// The quadratic sieve's choices for one number: the multiplier k that makes
// kN a square modulo many small primes, and the sizes (factor base, sieve
// interval, large-prime bounds, threshold) that suit its number of digits.
//
// Sources: D. E. Knuth's multiplier function (The Art of Computer
// Programming 2, 4.5.4, exercise 28), in the form R. D. Silverman gives it
// for the quadratic sieve ("The multiple polynomial quadratic sieve", Math.
// Comp. 48, 1987); the sizes from S. Contini's thesis ("Factoring integers
// with the self-initializing quadratic sieve", 1997), measured again on this
// machine (parametres.cpp holds the table with its measures).
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>

namespace qs {

// Bytes of one sieve block: the first-level data cache of one core.
inline constexpr uint32_t octetsBloc = 32768;

struct Parametres {
  // Primes of the factor base, -1 and 2 included.
  uint32_t premiers = 0;
  // Sieve blocks on each side of x = 0: the interval is [-M, M) with
  // M = blocs * octetsBloc.
  uint32_t blocs = 0;
  // The large-prime bound, as a multiple of the factor base's largest prime.
  uint32_t multipleGrand = 0;
  // Large primes allowed in one relation: 0, 1 or 2.
  int grands = 0;
  // Bits below log2 |g(x)| at which a sieve value is tried: they make room
  // for the large primes and for the small primes that are not sieved.
  double tolerance = 0;
  // Primes below this bound are not sieved (the small-prime variation);
  // the candidates are divided by them all the same.
  uint32_t petitCrible = 0;
  // Two large primes are looked for in a cofactor up to the large-prime
  // bound to this power (at most 2): above it they are seldom both within
  // the bound.
  double exposant = 2;
};

// The parameters for a number of `chiffres` decimal digits
// (decimal::chiffres), interpolated between the measured entries of the
// table.
Parametres parametresPour(long chiffres);

// Knuth's choice of a squarefree multiplier k < 100 for the odd n: the one
// that maximises the expected contribution of the small primes to the
// sieve values of kn, less half the logarithm of k that kn costs.
uint32_t multiplicateur(const NTL::ZZ& n);

}  // namespace qs
