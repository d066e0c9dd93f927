// Relations of the number field sieve gathered here for the tests of the
// stages after the sieve: a semiprime of a few dozen digits, its
// polynomials and small bases, and the relations of its first special
// ideals, enough for the filtering to leave more relations than ideals.
#pragma once

#include "theorie/nfs/base.h"
#include "theorie/nfs/crible.h"
#include "theorie/nfs/filtrage.h"
#include "theorie/nfs/selection.h"
#include "support/nombres.h"

#include <random>

namespace jeu {

struct Jeu {
  NTL::ZZ p1, p2;
  nfs::Polynomes polynomes;
  nfs::Releve relations;  // without duplicates
};

// `chiffres` digits (25 or 30 suit), bases below `borne`, large primes of
// `grands` bits, until `voulues` relations.
inline Jeu relever(int chiffres, uint32_t borne, int grands, size_t voulues) {
  Jeu r;
  std::mt19937_64 alea(static_cast<uint64_t>(chiffres));
  r.p1 = nombres::premierDe(alea, chiffres / 2);
  r.p2 = nombres::premierDe(alea, chiffres - chiffres / 2);
  // A leading coefficient with the small primes 2 and 3 in it: roots at
  // infinity, and a ring other than Z[alpha]'s monic one.
  r.polynomes = nfs::baseM(r.p1 * r.p2, 3, 12);
  const nfs::Base rationnelle = nfs::baseRationnelle(r.polynomes, borne);
  const nfs::Base algebrique = nfs::baseAlgebrique(r.polynomes, borne);
  nfs::ReglagesCrible reglages;
  reglages.logI = 8;
  for (nfs::Cote c : {nfs::rationnel, nfs::algebrique}) {
    reglages.bornes.grands[c] = grands;
    reglages.bornes.cofacteur[c] = 2 * grands;
  }
  reglages.qMax = 4 * borne;
  nfs::Crible crible(r.polynomes, rationnelle, algebrique, reglages);
  const std::atomic<bool> arret{false};
  std::vector<nfs::Relation> toutes;
  for (uint32_t q = borne; toutes.size() < voulues; ++q) {
    if (!NTL::ProbPrime(q)) continue;
    for (uint32_t racine : nfs::racinesAlgebriques(r.polynomes.f, q)) crible.cribler(q, racine, toutes, arret);
  }
  r.relations = nfs::sansDoublons(nfs::Releve(toutes));
  return r;
}

}  // namespace jeu
