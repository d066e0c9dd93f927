// The search between two values, entries [2] and [3] of the concatenation
// menu: the N that have a cutting into prime pieces, or the prime N that have
// at least two, listed with their counts of cuttings or only counted.
//
// Reads `choix0`; writes `compter`, `S` (each N given to `prem`), `xn` (1 just
// for the reading of each bound), `message`, `debu`, `fin` and `w2` (set to 0
// before the range is examined); reads `w1` and the enumeration's `k1` and
// `stop2`.
#include "concat/concat.h"

#include "concat/decoupages.h"
#include "shell/controle.h"
#include "shell/ecran.h"
#include "shell/registres.h"
#include "table/prem.h"

namespace {

RegistresConcat& c = concatenation;

NTL::ZZ lireBorne(const char* question) {
  saisie.message = question;
  saisie.xn = 1;
  controle(9, saisie.message);
  saisie.xn = 0;
  return saisie.valeur0;
}

// A lower bound above the upper one asks for both again, without a word.
void lireBornes() {
  c.debu = 1;
  c.fin = 0;
  while (c.debu > c.fin) {
    c.debu = lireBorne("\n \t Limite inferieure ? : ");
    ecran << " \n  ";
    c.fin = lireBorne("\n \t Limite superieure ? : ");
  }
}

// Cuttings a found N must have: one for any N, two for a prime N (itself and
// at least one into several primes).
int32_t seuil() { return partage.choix0 == 3 ? 1 : 0; }

// Whether N = `debu` is found; `w1` then holds its count of cuttings (all of
// them unless the count-only answer stopped the walk early).
bool convient() {
  decoupe.stop2 = 0;
  if (partage.choix0 == 3) {
    partage.S = c.debu;
    if (premRetenu() != 1) return false;
  }
  piecespremieres(c.debu);
  const bool compteSeul = partage.compter == 1;
  decoupages({}, [compteSeul] { return compteSeul && partage.w1 > seuil(); });
  return decoupe.stop2 == 1 || (decoupe.k1 == 0 && partage.w1 > seuil());
}

void ecrireConclusion() {
  ecran << " \n \n \t Il y a  " << c.w2 << "  nombres ";
  if (partage.choix0 == 3)
    ecran << " premiers de ce type, chacun etant la concatenation d'au moins 2 autres.\n ";
  else
    ecran << "de ce type. \n ";
  if (partage.compter == 0)
    ecran << " \n \t Entre crochet apres chaque nombre : l'effectif des concanetations differentes possibles. "
          << " \n \t Un nombre premier etant comptabilise comme une concanetation de lui meme. \n \n  ";
}

}  // namespace

int Nconcat() {
  lireBornes();
  saisie.message = "\n \n \t  Afficher,  [1] L'effectif seulement / [0] Toute la liste : ? ";
  controle(1, saisie.message);
  partage.compter = saisie.valeur2;

  // No N of the range has more digits than the upper bound.
  fairetables(nombreDeChiffres(c.fin));
  if (partage.compter == 0)
    ecran << " \n \n \t Entre " << c.debu << " et " << c.fin << "   les  nombres qui convienent sont : ";

  c.w2 = 0;
  retenirVerdicts(true);
  for (; c.debu <= c.fin; ++c.debu) {
    if (!convient()) continue;
    ++c.w2;
    if (partage.compter == 0) ecran << c.debu << "[" << partage.w1 << "]  ";
  }
  retenirVerdicts(false);
  ecrireConclusion();
  return 1;
}
