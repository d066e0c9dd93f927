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
// edges - vertices + components, here with a union-find as the edges come.
#pragma once

#include "theorie/qs/base.h"

#include <NTL/ZZ.h>

#include <cstdint>
#include <algorithm>
#include <deque>
#include <memory>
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

// What the cofactor of a sieve value may be: 1, a large prime, or the
// product of two.
struct BornesCofacteur {
  uint64_t grand = 0;     // a large prime is at most this, below `premier`
  uint64_t premier = 0;   // a cofactor below this (the square of the base's largest prime) is prime
  uint64_t deux = 0;      // two large primes: their product at most this; 0 for one at most
};

// Splits the cofactor c of a sieve value, which has no prime of the base:
// true when c is 1, a prime up to bornes.grand, or the product of two such
// primes within bornes.deux, given in l1 <= l2 (1 where there is none).
// Two are looked for only in a c that is no base-2 probable prime, by
// micro-ECM (theorie/commun/cofacteur64.h).
bool grandsPremiers(uint64_t c, const BornesCofacteur& bornes, uint64_t& l1, uint64_t& l2);

// Values kept by runs in chunks that never move, so that the store grows
// without copying what it holds (a vector's doubling would want twice the
// memory for a moment).
template <class T>
class Reserve {
public:
  static constexpr size_t paquet = size_t{1} << 20;

  // Appends the n (at most `paquet`) values of v; returns where they are.
  uint64_t ajouter(const T* v, size_t n) {
    if (paquets_.empty() || plein_ + n > paquet) {
      paquets_.emplace_back(new T[paquet]);
      plein_ = 0;
    }
    std::copy(v, v + n, paquets_.back().get() + plein_);
    const uint64_t ici = (paquets_.size() - 1) * paquet + plein_;
    plein_ += n;
    return ici;
  }
  const T* lire(uint64_t ici) const { return paquets_[ici / paquet].get() + ici % paquet; }

private:
  std::vector<std::unique_ptr<T[]>> paquets_;
  size_t plein_ = paquet;
};

// A table of 64-bit keys (never 0) to 32-bit values, by open addressing:
// 12 bytes a slot, half of them free at most.
class Dictionnaire {
public:
  // The value of `cle`, given `nouvelle` when it had none; `ajoutee` says.
  uint32_t obtenir(uint64_t cle, uint32_t nouvelle, bool& ajoutee);
  // The value of a key it holds.
  uint32_t valeur(uint64_t cle) const;
  size_t taille() const { return taille_; }

private:
  void agrandir();
  std::vector<uint64_t> cles_;
  std::vector<uint32_t> valeurs_;
  size_t taille_ = 0;
};

// The relations found so far, in the order they were given, and the count
// of the full relations they make up. They are kept packed: about 80 bytes
// a relation of 100 digits.
class Collection {
public:
  // Keeps r unless it repeats one kept (the same u).
  void ajouter(const Relation& r);

  // Full relations and cycles: the columns that the relations make.
  uint64_t colonnes() const { return pleines_ + cycles_; }
  uint64_t pleines() const { return pleines_; }
  uint64_t cycles() const { return cycles_; }
  uint64_t partielles() const { return fiches_.size() - pleines_; }
  uint32_t taille() const { return static_cast<uint32_t>(fiches_.size()); }

  // Relation i as it was given, and its u alone.
  Relation relation(uint32_t i) const;
  NTL::ZZ u(uint32_t i) const;
  // Appends the indices of its primes of the base to `sortie`.
  void facteurs(uint32_t i, std::vector<uint32_t>& sortie) const;
  // Its large primes.
  uint64_t grand1(uint32_t i) const { return fiches_[i].grand1; }
  uint64_t grand2(uint32_t i) const { return fiches_[i].grand2; }

  // The columns: each the indices of the relations whose product is a
  // full relation times the square of its large primes. Throws
  // CommandeInterrompue when the command is abandoned.
  std::vector<std::vector<uint32_t>> combiner() const;

private:
  // The indices of a relation's primes are kept as their differences, 7
  // bits a byte, the high bit set on all bytes of one but the last: most
  // take one or two bytes.
  struct Fiche {
    uint64_t facteurs;  // where in facteurs_
    uint64_t u;         // where in limbes_
    uint32_t grand1, grand2;
    uint16_t octets;    // of the primes
    uint8_t limbes;
  };
  // The vertex of a large prime (1 for none) in the union-find, made when
  // new.
  uint32_t sommet(uint64_t grand);
  uint32_t racine(uint32_t s);

  std::deque<Fiche> fiches_;
  Reserve<uint8_t> facteurs_;
  Reserve<uint64_t> limbes_;
  Dictionnaire vus_;  // a hash of each u
  uint64_t pleines_ = 0, cycles_ = 0;
  // The union-find of the large primes; vertex 0 is 1.
  Dictionnaire sommets_;
  std::vector<uint32_t> parents_;
};

}  // namespace qs
