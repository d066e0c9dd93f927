// The cofactorisation of the lattice siever's candidates: the two norms of
// a pair computed exactly, divided by the primes the sieve found in them
// (and by the special prime on the algebraic side), and what is left of
// each, the cofactor, split into large primes within the side's bound.
// A pair whose cofactors both split is a relation.
//
// A cofactor of more bits than the side's bound for it is not tried: its
// chance of splitting into large primes is too small for the time it would
// take. Those that fit are split by the word-sized methods: a primality
// test exact below 2^64, then Pollard-Brent rho (theorie/rho.h).
//
// Sources: A. K. Lenstra, M. S. Manasse, "Factoring with two large
// primes" (Eurocrypt 1990), for the cofactor bound; J. M. Pollard, "The
// lattice sieve" (LNM 1554, 1993), for the candidates of the lattice.
#pragma once

#include "theorie/nfs/polynome.h"
#include "theorie/nfs/relations.h"

#include <gmp.h>

#include <cstdint>
#include <vector>

namespace nfs {

// The two sides, in the order of every pair of arrays of this room.
enum Cote { rationnel = 0, algebrique = 1 };

// The bounds of each side: large primes below 2^grands, cofactors of at
// most `cofacteur` bits; every prime below `base` is in the side's factor
// base, so that a cofactor below base^2 is prime.
struct BornesCofacteurs {
  int grands[2] = {0, 0};
  int cofacteur[2] = {0, 0};
  uint32_t base[2] = {0, 0};
};

// The prime factors of c (< 2^64, no prime factor below `base`), each
// below `borne`, appended to `premiers` (unsorted); false when one is not,
// and when c is composite and not below borne^2 (three large primes are
// not looked for). Below base^2, c is prime without a test.
bool scinderCofacteur(uint64_t c, uint64_t borne, std::vector<uint32_t>& premiers, uint32_t base = 0);

class Cofactorisation {
public:
  Cofactorisation(const Polynomes& p, const BornesCofacteurs& bornes);
  ~Cofactorisation();
  Cofactorisation(const Cofactorisation&) = delete;
  Cofactorisation& operator=(const Cofactorisation&) = delete;

  // The primes of the side's norm at (a, b), sorted, into `sortie` when
  // what is left once `premiers` (the primes the sieve found in it, each
  // once whatever its power) and q (the special prime, when not 0) are
  // divided out splits. A pair both of whose sides do is a relation.
  bool cote(Cote cote, int64_t a, uint64_t b, const std::vector<uint32_t>& premiers, uint32_t q,
            std::vector<uint32_t>& sortie);

private:
  // The norm of one side at (a, b) into norme_.
  void norme(Cote cote, int64_t a, uint64_t b);
  // Divides norme_ by the primes given (each to its whole power) and splits
  // what is left; the primes of the side, sorted, into `sortie`.
  bool diviser(Cote cote, const std::vector<uint32_t>& premiers, uint32_t q, std::vector<uint32_t>& sortie);

  const Polynomes& polynomes_;
  BornesCofacteurs bornes_;
  std::vector<__mpz_struct> f_;  // f's coefficients
  mpz_t g0_, g1_, norme_, t_, u_;
};

}  // namespace nfs
