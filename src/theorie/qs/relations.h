// The relations of the quadratic sieve and their large primes. A relation
// is u with u^2 - kN = (-1)^e p_1 ... p_r L_1 L_2: the p_i from the factor
// base, at most two large primes L above it. A full relation (no L) is a
// column of the matrix at once; partial ones count when they close cycles
// in the graph whose vertices are 1 and the large primes and whose edges
// are the partial relations (L_1 - L_2, or 1 - L for one large prime): the
// relations of a cycle multiply to a full relation times a square.
//
// Sources: A. K. Lenstra and M. S. Manasse, "Factoring with two large
// primes" (Eurocrypt 1990): the graph, and its cycles counted as
// edges - vertices + components, here with a union-find as the edges come;
// the cofactor of two large primes split by Pollard-Brent rho on a word
// (theorie/rho.h).
#pragma once

#include "theorie/qs/base.h"

#include <NTL/ZZ.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qs {

struct Relation {
  NTL::ZZ u;  // a x + b, at least 0
  // The indices in the base of the primes of u^2 - kN, each as often as it
  // divides it (0 for the sign), increasing.
  std::vector<uint32_t> facteurs;
  // The large primes, L_1 <= L_2; 1 where there is none.
  uint64_t grand1 = 1, grand2 = 1;

  bool pleine() const { return grand2 == 1; }
};

// True when u^2 - kN is the product the relation claims, its large primes
// prime.
bool verifierRelation(const Base& base, const Relation& r);

// Splits the cofactor c of a sieve value, which has no prime of the base:
// true when c is 1, a prime up to `borne`, or (with `deux`) the product of
// two such primes, given in l1 <= l2 (1 where there is none).
bool grandsPremiers(uint64_t c, uint64_t borne, uint64_t borneCarre, bool deux, uint64_t& l1, uint64_t& l2);

// The relations found so far, in the order they were given, and the count
// of the full relations they make up.
class Collection {
public:
  // Keeps r unless it repeats one kept (the same u).
  void ajouter(Relation r);

  // Full relations and cycles: the columns that the relations make.
  uint64_t colonnes() const { return pleines_ + cycles_; }
  uint64_t pleines() const { return pleines_; }
  uint64_t cycles() const { return cycles_; }
  uint64_t partielles() const { return relations_.size() - pleines_; }

  // The columns: each the indices, in `relations()`, of the relations whose
  // product is a full relation times the square of its large primes.
  std::vector<std::vector<uint32_t>> combiner() const;

  const std::vector<Relation>& relations() const { return relations_; }

private:
  uint32_t sommet(uint64_t grand);
  uint32_t racine(uint32_t s);

  std::vector<Relation> relations_;
  std::unordered_map<uint64_t, uint32_t> vus_;  // a hash of u -> 1
  uint64_t pleines_ = 0, cycles_ = 0;
  // The union-find of the large primes; vertex 0 is 1.
  std::unordered_map<uint64_t, uint32_t> sommets_;
  std::vector<uint32_t> parents_;
};

}  // namespace qs
