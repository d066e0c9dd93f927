// The choice of the polynomials: the base-m expansion of n for each of a
// range of leading coefficients, each pair weighed by the size of its
// norms over the region it would be sieved on and by how often small primes
// divide them, the best pair kept.
//
// For a leading coefficient c, m is the nearest integer to (n / c)^(1/d)
// and n is written in base m with digits of either sign: n = f(m), f_d = c,
// g = x - m. That m makes f_(d-1) small (at most d c / 2), the others about
// m. The norms' size is Murphy's: the L2 norm of F(x s^(1/2), y s^(-1/2))
// over the square [-1, 1]^2, at the skewness s that minimises it; the
// primes' weight is Murphy's alpha, the logarithm by which the small primes
// make F's values smaller on average than random integers of their size.
//
// Sources: J. P. Buhler, H. W. Lenstra, Jr., C. Pomerance, "Factoring
// integers with the number field sieve" (LNM 1554, 1993), section 3, the
// base-m method; B. A. Murphy, "Polynomial selection for the number field
// sieve integer factorisation algorithm" (thesis, 1999), sections 3.2 and
// 5.1: size and root properties, skewness, alpha.
#pragma once

#include "theorie/nfs/polynome.h"

#include <NTL/ZZ.h>

#include <cstdint>

namespace nfs {

// The natural logarithm of Murphy's L2 norm of f at the skewness s, over
// the square: (1/2) log of the integral of F(x s^(1/2), y s^(-1/2))^2.
double logNormeL2(const std::vector<double>& f, double s);

// The skewness that minimises logNormeL2, with the norm it gives.
double meilleurBiais(const std::vector<double>& f, double* norme = nullptr);

// The mean of the valuation at p of F(a, b) over the coprime pairs: p / (p
// + 1) times the mean of v_p(f(x)) over the p-adic integers x, plus 1 / (p
// + 1) times that of v_p(f~(p y)), f~ the reversed polynomial (the pairs
// where p divides b). A simple root of f modulo p gives 1 / (p - 1) to the
// first mean; a multiple one is followed up p-adically, as Murphy does, to
// a depth past which what is left is below p^-8.
double valuationMoyenne(const std::vector<NTL::ZZ>& f, uint32_t p);

// Murphy's alpha of f over the primes below `borne`: the sum of log p
// times (1 / (p - 1) - valuationMoyenne(f, p)), 1 / (p - 1) being the
// mean valuation of a random integer. Negative when small primes divide
// F's values more often than random integers. For a prime that divides
// neither f_d nor the discriminant, the term is log p (1 / (p - 1) - n_p p
// / (p^2 - 1)), n_p the roots of f modulo p.
double alpha(const std::vector<NTL::ZZ>& f, uint32_t borne = 2000);

// The score of a pair by which the candidates are ranked: the log norm at
// its best skewness plus alpha, smaller better.
double score(const std::vector<NTL::ZZ>& f);

// The base-m expansion of n with the leading coefficient c > 0: f with
// f(m) = n, f_d = c, the other digits balanced; g = x - m.
Polynomes baseM(const NTL::ZZ& n, int degre, uint64_t c);

// The best pair of degree `degre` (at least 2) among the leading
// coefficients 1 to `essais`: f irreducible, of content 1, its skewness set.
// Throws CommandeInterrompue when the command is abandoned.
Polynomes choisirPolynomes(const NTL::ZZ& n, int degre, uint64_t essais);

}  // namespace nfs
