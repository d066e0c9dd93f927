// The number field sieve's parameters (see parametres.h).
#include "theorie/nfs/parametres.h"

#include <algorithm>
#include <iterator>

namespace nfs {

namespace {

struct Entree {
  long chiffres;
  int degre;
  uint32_t borneR, borneA;
  int grandsR, grandsA, cofacteurR, cofacteurA;
  uint32_t logI;
  double fraction;
  uint64_t essais;
};

const Entree table[] = {
    // digits, degree, bases, large primes, cofactors, logI, relations, polynomials
    {30, 3, 8000, 8000, 17, 17, 34, 34, 8, 0.8, 50},
    {40, 3, 20000, 20000, 18, 18, 36, 36, 9, 0.8, 100},
    {50, 3, 40000, 40000, 19, 19, 38, 38, 9, 0.8, 200},
    {60, 4, 80000, 80000, 20, 20, 40, 40, 10, 0.8, 300},
};

}  // namespace

Parametres parametresPour(long chiffres) {
  const Entree* e = std::begin(table);
  for (const Entree& x : table)
    if (x.chiffres <= chiffres) e = &x;
  Parametres p;
  p.selection.degre = e->degre;
  p.bornes[rationnel] = e->borneR;
  p.bornes[algebrique] = e->borneA;
  p.crible.logI = e->logI;
  p.crible.bornes.grands[rationnel] = e->grandsR;
  p.crible.bornes.grands[algebrique] = e->grandsA;
  p.crible.bornes.cofacteur[rationnel] = e->cofacteurR;
  p.crible.bornes.cofacteur[algebrique] = e->cofacteurA;
  p.qMin = e->borneA;
  p.fractionRelations = e->fraction;
  p.selection.coefficients = e->essais;
  return p;
}

}  // namespace nfs
