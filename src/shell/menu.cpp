// The main menu and the program's lifecycle (see menu.h).
//
// Reads `valeur2`; writes `message`. The dialogues of the entries [1] to [4]
// leave the table as their passes left it: nothing of it is reset here after
// start-up.
#include "shell/menu.h"

#include "concat/concat.h"
#include "console/controle.h"
#include "console/dialogue.h"
#include "console/ecran.h"
#include "console/epuisement.h"
#include "console/interruption.h"
#include "factor/decomp.h"
#include "listing/liste.h"
#include "listing/premier.h"
#include "shell/demarrage.h"


#include <new>
#include <string>

namespace {

// Shows the choices, reads one digit into the shared `saisie` and runs the matching dialogue, over
// and over until 0 is chosen or input ends. menu() enters this loop only after demarrer() has
// succeeded. Each turn goes through ecrireMenu, controle and lancerChoix, the last of which turns
// an interruption or a lack of memory that escapes a dialogue into a message, so the loop goes on.
// FinDeSaisie is not caught there: it crosses the loop up to menu(), which ends normally.
void ecrireMenu() {
  ecran << " \n   POUR MODIFIER LA TAILLE DU TEXTE ET DE LA FENETRE : [TOUCHE CTRL] + [MOLETTE DE LA SOURIS]. \n ";
  ecrireRegle();
  ecran << std::string(107, '*') << '\n'
        << " \n  \t  *****  CALCUL DE NOMBRES PREMIERS  ***** : "
        << "\n \n \t Que voulez-vous faire ? : \n "
        << "\n \n \t \t [1] - Decomposer un nombre en facteurs premiers ? "
        << "\n \n \t \t [2] - Lister les nombres premiers avec leurs rangs ? "
        << "\n \n \t \t [3] - Afficher les nombres premiers compris entre deux bornes (sans leurs rangs) ? "
        << "\n \n \t \t [4] - Concatenation de nombres premiers ? "
        << "\n \n \t \t [5] - Afficher des explications ? "
        << "\n \n \t \t [0] - Fermer le programme ? ";
}

// Runs the dialogue of the choice. Each dialogue catches Ctrl-C where its
// command ends; one that would escape it ends the dialogue only, and so
// does memory that runs out where the dialogue does not catch it.
void lancerChoix(int choix) {
  // The try stands inside the turn, not around the loop: what a dialogue throws costs that
  // dialogue alone, and the return leads back to a fresh menu. Exceptions other than the two
  // caught here go on to the caller, which FinDeSaisie needs in order to reach menu().
  try {
    switch (choix) {
      case 1: decomp(); break;
      case 2: premier(); break;
      case 3: liste(); break;
      case 4: concat(); break;
      case 5: explications(); break;
      default: break;
    }
  } catch (const CommandeInterrompue&) {
    interruption::annoncer();
  } catch (const std::bad_alloc&) {
    epuisement::signaler();
  }
}

// Until [0]: after each entry, the menu is shown again and a choice read.
void boucleMenu() {
  for (;;) {
    ecrireMenu();
    // The prompt lives in the same shared object that receives the answer, so it is set again on
    // every turn, whatever a dialogue left in it.
    saisie.message = "\n \n \n \t Quel est votre choix ? : ";
    controle(Mode::chiffreDe0a5, saisie.message);
    // Tested before the dispatch, so 0 never reaches the switch in lancerChoix, whose default does
    // nothing.
    if (saisie.valeur2 == 0) return;
    // The choice is passed by value: a dialogue that reads its own answers into `saisie` cannot
    // change which entry is being run.
    lancerChoix(saisie.valeur2);
  }
}

}  // namespace

void explications() {
  // The adjacent literals are joined by the compiler into one string, so the whole page enters the
  // buffer in a single call. A line added here needs its own " \n" in front, since nothing is put
  // between the pieces.
  ecran << " \n \n \t  NOMBRES PREMIERS : "
        << " \n \n \t  Ce programme utilise en lecture et ecriture les fichiers NN2.txt et liste2.txt qui doivent etre place dans le meme repertoire que lui. "
        << " \n \t  Liste.txt contient les nombres premiers jusqu'au cent cinquante millionieme "
        << " \n \t  Au dela de cette limite, les nombres sont calcules et memorises en memoire vive et le fichier liste.txt est complete "
        << " \n \t  En dessous de cette limite les nombres sont seulement charges en memoire depuis liste2.txt  vive pour un acces direct. "
        << " \n \n \t  La presente version permet de calculer des nombres premiers inferieurs a (2^63 - 1), soit environ 9 milliards de milliards. "
        << " \n \t  Quand un nombre premier sera affiche, il le sera apres son rang."
        << " \n \n \t  Si au debut un des deux fichiers ou les deux sont absents, le programme les initialise (vides). Il les remplira en cours d'utilisation."
        << " \n \t  En cas d'interruption d'un calcul en cours avec corruption des fichiers, il suffit d'en supprimer un et de recommencer. "
        << " \n  \n \t  Une option permet d'afficher rapidement tous les nombres premiers entre deux bornes, mais sans leurs rangs."
        << " \n  \t  Dans ce cas, pour afficher les rangs, il faut se servir de 'lister les nombres premiers'. "
        << " \n \n \t  Lancer 'lister les nombres premiers' pour voir les details du fonctionement. "
        << " \n \n \n \t  DECOMPOSITION EN FACTEURS PREMIERS : "
        << " \n  \n \t  En entree, un nombre N entier positif quelconque convient. "
        << " \n \t  Ces programmes utilisent la librairie NTL du C++. Cela permet de factoriser des nombres superieurs a (2^63 - 1). "
        << " \n \t  Neanmoins les facteurs premiers doivent etre inferieurs a (2^63 - 1). "
        << " \n \t  La decomposition est tres rapide si ces facteurs ne sont pas trop grands."
        << " \n \n \t  Les nombres premiers charges ou calcules a chaque etape restent en memoire vive tant qu'on ne ferme pas le programme. "
        << " \n \t  A la fermeture du programme, tous les nombres premiers utilises sont conserves dans le fichier liste2.txt, meme au dela du cent millionieme. "
        << " \n \n \n \t  NOMBRES PREMIERS JUMEAUX et GENERALISATION: "
        << " \n \n \t  On peut afficher parmi les nombres deja calcules, tous les couples de nombres jumeaux ou ceux ayant un ecart choisi."
        << " \n \n \n \t  CONCATENATION DE NOMBRES PREMIERS : "
        << " \n \n \t  Cette option permet de determiner si un nombre est la concatenation de nombres premiers et d'afficher toutes les possibilites."
        << " \n \t  Elle permet egalement de determiner tous les nombres de ce type entre 2 valeurs."
        << " \n \t  On peut aussi determiner uniquement les nombres premiers de ce type entre 2 bornes. \n \n";
  ecran << '\n';
  // Sends the page out now; otherwise it would stay in the buffer until that fills or the next
  // keyboard read flushes it.
  ecran.vider();
  ecran << "\t  Explorateur de nombres premiers, programme libre ecrit en C++ avec la librairie NTL.";
  ecran << '\n';
  ecran.vider();
  ecran << '\n';
  ecran.vider();
}

int menu() {
  // A failed start has already said its line on standard error and nothing is waiting on the
  // screen, so there is nothing to flush.
  if (!demarrer()) return 1;
  try {
    boucleMenu();
  } catch (const FinDeSaisie&) {
    // No further answer can come: end as [0] does.
  }
  // Both endings, [0] and the end of input, meet here: text still buffered, such as the last
  // prompt, is written before the return.
  ecran.vider();
  return 1;
}
