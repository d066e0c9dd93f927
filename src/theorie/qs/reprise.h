// The quadratic sieve's relations on disk (theorie/commun/depot.h), so that
// a factorization cut short goes on from the relations it had found: each
// relation as one line that names its polynomial and its place in the
// interval, written as the lots of polynomials are taken in order, and
// read back at the next start of the same number with the same
// parameters, each line recomputed and checked before it is used.
//
// The lines after the file's first:
//
//     r P X L1 L2 i_1 ... i_t     a relation
//     f U                         every relation of the lots up to U is above
//
// P is the polynomial's number among all (its a's number times the
// polynomials of an a, plus the index of its b), X its position in the
// interval (x = X - M), L1 <= L2 its large primes (1 where there is none),
// i_1 < ... < i_t the indices in the base of its primes past the first
// `petits`, each once, those of a left out. Read back, the relation is
// made again from P and X alone: a from its number, b from its index,
// u = |a x + b| as the sieve makes it, then u^2 - kN divided by L1, L2, the primes of the line
// and those of a, each at least once and as often as it divides, and by
// the first primes of the base as often as they divide, must leave 1 (the
// large primes prime, above the base, below 2^32). A line that does not
// check is dropped and counted; so is one of a lot already closed.
//
// The relations of a lot go to the sieve once the lot's "f" line is read,
// or that of a lot after it (the lots are written in order): the file read
// gives the sieve the same lots, in the same order, as the run that wrote
// it took, and the sieve goes on from the first lot it lacks. What follows
// the last "f" line (a batch that a kill cut short) is cut away; those lots
// are sieved again.
//
// The file is named from the number and the parameters, in the directory
// given (the working directory, for the program): "relations_qs_", 16
// hexadecimal digits of a hash of its first line, ".txt".
//
// Sources: msieve's and CADO-NFS's files of relations (one relation a line
// of text, appended as the sieve goes, each checked again before it is
// used); S. Contini's thesis (1997) for the a's and b's a relation is made
// again from (polynomes.h).
#pragma once

#include "theorie/commun/depot.h"
#include "theorie/commun/relecture.h"
#include "theorie/qs/base.h"
#include "theorie/qs/parametres.h"
#include "theorie/qs/polynomes.h"
#include "theorie/qs/relations.h"

#include <NTL/ZZ.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// The first line of the file of n: the line form and what the relations
// depend on (n, its multiplier, the parameters, the seed of the a's).
std::string enteteDesRelations(const NTL::ZZ& n, uint32_t k, const Parametres& p, uint64_t graine);

// The file's name for that first line.
std::string nomDesRelations(const std::string& entete);

// The primes of the base, from the first, that a line leaves out.
inline constexpr uint32_t petits = 64;

// How the polynomials are cut into lots: lot u holds the polynomials
// [r * parLot, (r + 1) * parLot) of the a whose number is u / lotsParA,
// r = u % lotsParA.
struct Lots {
  uint32_t parLot = 1, lotsParA = 1;
  uint64_t polynomesParA() const { return uint64_t{parLot} * lotsParA; }
};

class Sauvegarde {
public:
  // The file of n in `dossier`, for the base, the a's drawn by `choix` and
  // `graine` over [-m, m), cut in `lots`. Nothing is opened yet.
  Sauvegarde(const std::string& dossier, const Base& base, const ChoixA& choix, const Parametres& p, uint64_t graine,
             uint32_t m, Lots lots);

  using Reprise = commun::Reprise;
  // Reads the file of an earlier run, when there is one: gives `prendre`
  // every lot it holds whole, in order from 0, with its relations checked,
  // and keeps the file up to the last of them. Shows its progress; throws
  // CommandeInterrompue, within a tenth of a second, at Ctrl-C.
  Reprise reprendre(const std::function<void(uint64_t lot, std::vector<Relation> relations)>& prendre);

  // True while the relations given are written.
  bool enregistre() const { return depot_.enregistre(); }
  // The lines of the relations of lot `lot`, found by the sieve on its
  // polynomials (the a `a`), and the line that closes it; `lignes` is set
  // to their number. For the sieve's threads, while others write.
  std::string lignesDuLot(uint64_t lot, const CoefficientA& a, const std::vector<Relation>& relations,
                          size_t& lignes) const;
  // The lines of lot `lot`, the lots given in order; those of the lots the
  // file holds already are not written again.
  void ajouter(uint64_t lot, std::string lignes, size_t combien);
  // n is factored: the file goes.
  void effacer() { depot_.effacer(); }

  // The relation of a line's content, made again from its polynomial and
  // position and checked; false when the line is not a true relation of
  // this calculation. `lot` is set to its lot.
  bool relationDe(std::string_view contenu, Relation& r, uint64_t& lot);

private:
  // The a of number `numero`, drawn once for all the lines that name it.
  const CoefficientA& coefficient(uint64_t numero);
  // u^2 - kN = v over the base, L1 and L2: the indices of its primes, as
  // the sieve gives them, the listed ones and those of a dividing it.
  bool factoriser(NTL::ZZ v, const std::vector<uint32_t>& listes, const CoefficientA& a, Relation& r) const;

  const Base& base_;
  const ChoixA& choix_;
  const uint64_t graine_;
  const uint32_t m_;
  const Lots lots_;
  const std::string entete_;
  commun::Depot depot_;
  uint64_t dejaLa_ = 0;  // the lots that the file holds whole
  // The first primes of the base in products below 2^63, for one remainder
  // of a long integer each: [debut, fin) of the indices and their product.
  struct Groupe {
    uint32_t debut, fin;
    long produit;
  };
  std::vector<Groupe> groupes_;
  uint64_t numeroA_ = UINT64_MAX;  // the a drawn last
  CoefficientA a_;
};

}  // namespace qs
