// The pair made better by the changes that keep its common root m modulo n
// and its resultant: translations x -> x + t of both polynomials (the same
// field, the sieve's region moved along a) and rotations f + (j2 x^2 + j1 x
// + j0) g (f unchanged modulo g). The first ones make the norms smaller,
// the skewness free; the rotations by j0 and j1, searched over a box by
// Murphy's root sieve, give f more roots modulo the small primes and their
// powers (a more negative alpha) for a norm a little larger.
//
// The root sieve: for j1 fixed, a root x of f + (j1 x + j0) g modulo p^k
// (g(x) prime to p) holds exactly for the j0 = -(f + j1 x g)(x) / g(x)
// (mod p^k), an arithmetic progression; each adds its share of the mean
// valuation of p, log p (p / (p + 1)) / p^k, to those j0, and the j0 with
// the largest sums have the most negative alpha (the roots at infinity are
// those of f_d, which rotations by j0 and j1 leave as they are).
//
// Sources: B. A. Murphy, "Polynomial selection for the number field sieve
// integer factorisation algorithm" (thesis, 1999), section 5.1 (root
// sieve) and 5.2 (size optimisation by translation and rotation); T.
// Kleinjung, "On polynomial selection for the number field sieve" (Math.
// Comp. 75, 2006), section 4.
#pragma once

#include "theorie/nfs/polynome.h"

#include <NTL/ZZ.h>

#include <cstdint>
#include <vector>

namespace nfs {

// f(x + t) and g(x + t).
Polynomes translater(const Polynomes& p, const NTL::ZZ& t);

// f + (j2 x^2 + j1 x + j0) g; g unchanged.
Polynomes tourner(const Polynomes& p, const NTL::ZZ& j2, const NTL::ZZ& j1, const NTL::ZZ& j0);

// The pair after a local search over translations and the rotations by x g
// (and x^2 g from degree 5 on) that lowers its L2 norm at the best skewness
// until no step of these does; its skewness set.
Polynomes optimiserTaille(const Polynomes& p);

// A rotation of the root sieve and its alpha over the primes of the sieve,
// roots at infinity left out and the roots where g's value is divisible by
// p counted as none: a ranking, not alpha itself.
struct Rotation {
  long j1 = 0, j0 = 0;
  double alpha = 0;
};

// The `garder` rotations (j1, j0) of |j1| <= R1, |j0| <= R0 with the most
// negative alpha over the primes below `borne` and their powers below
// 2000, best first.
std::vector<Rotation> criblerRacines(const Polynomes& p, long R1, long R0, uint32_t borne, size_t garder);

// The best of the rotations of the root sieve by Murphy's score (the log
// norm at its skewness plus alpha): the box as wide as keeps the norm
// within about `ampleur` times its size, at most `points` pairs (j1, j0)
// sieved, the best `garder` of them weighed exactly. Throws
// CommandeInterrompue when the command is abandoned.
Polynomes optimiserRacines(const Polynomes& p, double ampleur, double points, size_t garder);

}  // namespace nfs
