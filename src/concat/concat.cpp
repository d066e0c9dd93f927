// The concatenation menu, entry [4] of the main menu.
//
// Writes `choix0` (read by `Nconcat`) and `message`.
#include "concat/concat.h"

#include "console/controle.h"
#include "console/dialogue.h"
#include "console/ecran.h"

// Holds the menu's choice across the calls below: the search takes no argument and reads `choix0`
// here to tell [2] from [3].
RegistresConcat concatenation;

namespace {

void ecrireMenuConcat() {
  ecran << " \n \n \t  *****  CONCATENATIONS DE NOMBRES PREMIERS  ***** : "
        << "\n \n \t Que voulez-vous faire ? : \n "
        << "\n \n \t \t [1] - Savoir si un nombre N est une concatenation de nombres premiers "
        << "\n \n \t \t [2] - Trouver tous ces nombres N quelconques, compris entre 2 valeurs ? "
        << "\n \n \t \t [3] - Trouver tous ces nombres N premiers, compris entre 2 valeurs ? "
        << "\n \n \t \t [0] - Revenir au debut du programme ? ";
}

}  // namespace

int concat() {
  do {
    ecrireMenuConcat();
    saisie.message = "\n \n \n \t Quel est votre choix ? : ";
    controle(Mode::chiffreDe0a3, saisie.message);
    // Copied because the dialogues reuse `saisie.valeur2`: a 0 answered to concatN's "another N"
    // question would otherwise end this loop too.
    concatenation.choix0 = saisie.valeur2;
    if (concatenation.choix0 == 1) concatN();
    // With 3, N must be prime and have at least two cuttings; with 2, one cutting is enough.
    if (concatenation.choix0 == 2 || concatenation.choix0 == 3) Nconcat();
  } while (concatenation.choix0 != 0);
  return 1;
}
