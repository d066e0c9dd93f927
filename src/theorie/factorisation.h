// Factorization of integers of any size, and the search for smallest prime
// factors, without the prime table.
//
// The full factorization takes, in turn: the small primes; below 2^64,
// Pollard-Brent rho in Montgomery arithmetic; above, the perfect powers by
// an integer root test, a short rho, ECM with a rising B1 on several
// threads, and a sieve of our own on every core for a cofactor that ECM did
// not split quickly: the quadratic sieve up to 100 digits (see qs/siqs.h),
// the number field sieve beyond (nfs/gnfs.h; nfs/parametres.h holds the
// crossover); PREMIERS_METHODE=qs or nfs asks for one of them whatever the
// size, and is said once on standard error when it serves. Every factor it
// gives is prime (proven up to
// bitsDePreuve bits, Baillie-PSW beyond: see primalite.h), and their product
// is checked against n before they are given.
#pragma once

#include "theorie/facteur.h"

#include <NTL/ZZ.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

// A factorization that did not check (a factor not prime, or a product
// other than n): a fault, never an answer.
struct FactorisationEnDefaut : std::logic_error {
  using std::logic_error::logic_error;
};

// The prime powers of n >= 1, in increasing order of the primes (none for
// 1). Reports its phases to the progress display and throws
// CommandeInterrompue when the command is abandoned; throws
// FactorisationEnDefaut rather than give factors that do not check.
void factoriser(const NTL::ZZ& n, std::vector<Facteur>& facteurs);

// The same for n below 2^64, in words: trial division and rho, without one
// allocation once `facteurs` has room, for a stream of small numbers.
void factoriser64(uint64_t n, std::vector<FacteurMot>& facteurs);

// Throws FactorisationEnDefaut unless every prime of `facteurs` is prime
// (the table of the small primes, estPremier64 above: both exact) and their
// powers multiply back to n.
void verifierFactorisation64(uint64_t n, const std::vector<FacteurMot>& facteurs);

// Throws FactorisationEnDefaut unless every prime of `facteurs` is prime
// (as estPremierCertifie says) and their powers multiply back to n.
void verifierFactorisation(const NTL::ZZ& n, const std::vector<Facteur>& facteurs);

// The smallest prime factor of n >= 2 (n itself when it is prime). Exact.
uint64_t plusPetitFacteur64(uint64_t n);

// The smallest prime factor of n >= 2 when it is at most `borne`, else 0.
// Exact below 2^64 and for factors below 2^16. Above 2^64, each part with no
// factor below 2^16 is searched by rho for as many steps as a factor up to
// `borne` needs to escape with probability below 10^-12 (sized for at most
// 2^40: a larger bound is searched as far as 2^40); a part that is prime or
// a perfect power is told at once. Shows no progress of its own: it runs on
// the computing threads, for the thread that waits for them to report.
int64_t plusPetitFacteur(const NTL::ZZ& n, int64_t borne);
