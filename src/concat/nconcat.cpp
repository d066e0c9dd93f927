// The search between two values, entries [2] and [3] of the concatenation
// menu: the N that have a cutting into prime pieces, or the prime N that have
// at least two, listed with their counts of cuttings or only counted.
//
// Reads `choix0`; writes `compter`, `xn` (1 just for the reading of each
// bound), `message`, `debu`, `fin` and `w2` (set to 0 before the range is
// examined); reads `w1` and the enumeration's `k1` and `stop2`. The search
// is one run of the verdicts kept (table/verdicts/retenus.h).
#include "concat/concat.h"

#include "concat/decoupages.h"
#include "console/controle.h"
#include "console/decimal.h"
#include "console/dialogue.h"
#include "console/ecran.h"
#include "console/interruption.h"
#include "console/progres.h"
#include "table/verdicts/retenus.h"

#include <new>
#include <string>
#include <tuple>

namespace {

RegistresConcat& c = concatenation;

// A lower bound above the upper one asks for both again, without a word.
void lireBornes() {
  std::tie(c.debu, c.fin) = demanderGrandesBornes("\n \t Limite inferieure ? : ", "\n \t Limite superieure ? : ");
}

// Cuttings a found N must have: one for any N, two for a prime N (itself and
// at least one into several primes).
int32_t seuil() { return concatenation.choix0 == 3 ? 1 : 0; }

// N = `debu` reached, counted from `depart`.
void avancer(Progression& suivi, const NTL::ZZ& depart, double etendue) {
  suivi.avancer(NTL::conv<double>(c.debu - depart), etendue,
                "N = " + decimal::texte(c.debu) + ", " + std::to_string(c.w2) + " trouves");
}

// Whether N = `debu` is found; `w1` then holds its count of cuttings (all of
// them unless the count-only answer stopped the walk early).
bool convient(VerdictsRetenus& retenus) {
  decoupe.stop2 = 0;
  if (concatenation.choix0 == 3 && retenus.prem(c.debu) != 1) return false;
  piecespremieres(c.debu, retenus);
  const bool compteSeul = partage.compter == 1;
  decoupages({}, [compteSeul] { return compteSeul && partage.w1 > seuil(); });
  return decoupe.stop2 == 1 || (decoupe.k1 == 0 && partage.w1 > seuil());
}

// Every N from debu to fin, the found ones listed or counted.
void chercher() {
  VerdictsRetenus retenus;
  const NTL::ZZ depart = c.debu;
  const double etendue = NTL::conv<double>(c.fin - depart);
  Progression suivi("Recherche entre les deux valeurs");
  for (; c.debu <= c.fin; ++c.debu) {
    interruption::verifier();
    if (Progression::due()) avancer(suivi, depart, etendue);
    if (!convient(retenus)) continue;
    ++c.w2;
    if (partage.compter == 0) ecran << c.debu << "[" << partage.w1 << "]  ";
  }
}

void ecrireConclusion() {
  ecran << " \n \n \t Il y a  " << c.w2 << "  nombres ";
  if (concatenation.choix0 == 3)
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
  demanderCompter("\n \n \t  ");

  try {
    // No N of the range has more digits than the upper bound.
    fairetables(decimal::chiffres(c.fin));
    if (partage.compter == 0)
      ecran << " \n \n \t Entre " << c.debu << " et " << c.fin << "   les  nombres qui convienent sont : ";
    c.w2 = 0;
    chercher();
  } catch (const CommandeInterrompue&) {
    interruption::annoncer();  // back to the concatenation menu
    return 1;
  } catch (const std::bad_alloc&) {
    libererTables();
    interruption::abandonner(
        "Memoire insuffisante pour ces nombres : recherche abandonnee, la table des nombres premiers "
        "et ses fichiers restent intacts.");
    return 1;
  }
  ecrireConclusion();
  return 1;
}
