// The analysis of one number, entry [1] of the concatenation menu: every
// cutting of N into prime pieces, on the header's line, and their count.
//
// Writes `recalc` (set to 1 on entry), `xn` (1 just for the reading of N)
// and `message`; reads `w1` and the enumeration's tables and `k1`.
#include "concat/concat.h"

#include "concat/decoupages.h"
#include "console/controle.h"
#include "console/dialogue.h"
#include "console/ecran.h"
#include "console/interruption.h"
#include "table/verdicts/retenus.h"

#include <new>

namespace {

const char* const memoireInsuffisante =
    "Memoire insuffisante pour analyser ce nombre : analyse abandonnee, la table des nombres premiers "
    "et ses fichiers restent intacts.";

// The cutting whose levels 1 to k1 are in place: " ( ", each piece followed
// by a space, ") ".
void montrerDecoupage() {
  ecran << " ( ";
  ecrirePieces();
  ecran << " ) ";
}

void analyser(const NTL::ZZ& N) {
  releverPieces(N);
  ecran << "\n  Pour  " << N << " : ";
  decoupages(montrerDecoupage);
  ecran << " \n \n \t  Effectif des concanetations differentes possibles = " << partage.w1
        << " \n \n \t  Un nombre premier est comptabilise comme une concanetation de lui meme. \n \n ";
}

}  // namespace

void releverPieces(const NTL::ZZ& N) {
  // Within one analysis, a piece whose table pass would change nothing is
  // answered without one, and a long value met again without a new search.
  VerdictsRetenus retenus(VerdictsRetenus::Valeurs::grandes);
  piecespremieres(N, retenus);
}

void ecrirePieces() {
  for (int32_t niveau = 1; niveau <= decoupe.k1; ++niveau) {
    const auto ligne = static_cast<size_t>(decoupe.Nlig[static_cast<size_t>(niveau)]);
    const auto colonne = static_cast<size_t>(decoupe.Ncol[static_cast<size_t>(niveau)]);
    const int32_t debut = decoupe.Ndeb[ligne];
    const int32_t longueur = decoupe.Nlong[ligne][colonne];
    if (niveau > 1) ecran << ' ';
    for (int32_t p = debut; p < debut + longueur; ++p) ecran << decoupe.Nchif[static_cast<size_t>(p)];
  }
}

int concatN() {
  partage.recalc = 1;
  while (partage.recalc == 1) {
    try {
      analyser(demanderGrandNonNul(" \n \n \n \t N ? : "));
    } catch (const CommandeInterrompue&) {
      interruption::annoncer();  // then the question of another N
    } catch (const std::bad_alloc&) {
      // The number's tables did not fit: they are given back, and the table
      // of primes, whose passes are closed, keeps all it had.
      libererTables();
      interruption::abandonner(memoireInsuffisante);
    }

    saisie.message = "\n \n \t Nouvelle valeur de N ? Oui [1] , Non [0] : ";
    controle(Mode::zeroOuUn, saisie.message);
    partage.recalc = saisie.valeur2;
  }
  return 1;
}
