// The quality of a pair of polynomials, by which the selection ranks its
// candidates: the size of F's values over the region the sieve would take
// (Murphy's L2 norm at the best skewness), how often the small primes
// divide them (alpha, from the mean valuation of each prime), and both
// together with the rational side's, as the chance that a pair of the
// region is smooth on both sides: Murphy's E.
//
// Sources: B. A. Murphy, "Polynomial selection for the number field sieve
// integer factorisation algorithm" (thesis, 1999), sections 3.2, 5.1 and
// 5.3 (E); K. Dickman, "On the frequency of numbers containing prime
// factors of a certain relative magnitude" (Ark. Mat. Astr. Fys. 22,
// 1930): rho, from its equation u rho'(u) = -rho(u - 1), by power series as
// G. Marsaglia, A. Zaman, J. C. W. Marsaglia, "Numerical solution of some
// classical differential-difference equations" (Math. Comp. 53, 1989).
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <vector>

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

// Dickman's rho: the proportion of the integers up to x whose prime factors
// are all below x^(1/u). From its power series on each [k, k + 1] up to u =
// 30 (Marsaglia, Zaman and Marsaglia's method); 0 beyond.
double dickman(double u);

// Murphy's E of the pair f, g (g linear) at the skewness s: the mean over
// theta in [0, pi] of rho(u_F) rho(u_G), u_F = (log |F(x, y)| + alpha(f)) /
// log bornes[1] at (x, y) = (sqrt(aire s) cos theta, sqrt(aire / s) sin
// theta), and the same for G with bornes[0]; by an adaptive Simpson's rule
// to 10^-5 of each piece. The larger, the more relations the sieve finds.
double murphyE(const std::vector<NTL::ZZ>& f, const NTL::ZZ& g1, const NTL::ZZ& g0, double s,
               const double bornes[2], double aire);

}  // namespace nfs
