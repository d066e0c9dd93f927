// The ranked listing, entry [2] (see premier.h). Each command runs one table
// pass with the placement `reprise`, so loading goes on from where the last
// reading of liste2.txt stopped, whichever dialogue did it.
//
// Shared registers: writes `t` (the rank being listed). Of the reader it
// fills `message`, reads `valeur`, `voir` and `un`, and clears `un` and `voir`
// after every command that runs and `un` on every refused number.
#include "listing/premier.h"

#include "console/controle.h"
#include "console/dialogue.h"
#include "console/ecran.h"
#include "console/interruption.h"
#include "listing/affiche.h"
#include "listing/items.h"
#include "table/parcours.h"
#include "table/table.h"
#include "table/verdicts/garde.h"

#include <cstdint>
#include <limits>
#include <string>

RegistresPremier listage;

namespace {

constexpr int64_t plusGrand64 = std::numeric_limits<int64_t>::max();
constexpr int64_t plusPetit64 = std::numeric_limits<int64_t>::min();

void ecrireEntete() {
  ecrireRegle();
  ecran << " \n  \t  *****  CALCUL DE NOMBRES PREMIERS  ***** : "
        << " \n \n \t  Le dernier nombre premier charge/calcule est  :    [ " << table.npmax
        << " : " << table.Npremmax << " ] ."
        << " \n \n \t  K etant un entier positif, vous pouvez saisir au debut et en cours d'utilisation : "
        << " \n \n \t \t [K] :   Pour afficher les K nombres premiers suivants le dernier charge/calcule. "
        << " \n \n \t \t [=K] :  Pour afficher le nombre premier de rang K. Ce rang, doit etre superieur a :  "
        << table.npmax
        << " \n \n \t \t [-K] :  Pour afficher tous les nombres premiers superieurs a  " << table.Npremmax
        << "  jusqu'a la valeur K . "
        << " \n \n \t \t [=-K] : Pour afficher le plus grand nombre premier superieur a  " << table.Npremmax
        << " et inferieur a K "
        << " \n \n \t \t [*] :   Cette option permet d'afficher des nombres premiers isoles ou des sequences de nombres premiers, tous inferieurs au dernier deja charge/calcule."
        << " \n \t \t         Ce dernier nombre etant celui charge/calcule depuis le premier lancement d'un des deux programmes : Decomposition et Liste.  "
        << " \n \t \t         En fin de consultation on peut reprendre le calcul, a partir du dernier nombre premier charge/calcule. "
        << " \n \n \t \t [0] :   Pour arreter les calculs. \n ";
}

// The prompt; once more than two primes are loaded it offers "*", which the
// reader then accepts, and comes after the status line.
void preparerInvite() {
  saisie.etoile = table.np > 2 ? 1 : 0;
  if (table.np == 2) {
    saisie.message = "\n \n \n \t [K]  ou  [-K]  ou  [=K]  ou   [=-K]  ou   [0]   ? : ";
    return;
  }
  ecran << " \n \n \t  Dernier nombre charge/calcule  :    [ " << table.npmax << " : "
        << table.Npremmax << " ] .";
  saisie.message = "\n \n \n \t [K]  ou  [-K]  ou  [=K]  ou  [=-K]   ou   [*]  ou   [0]  ? : ";
}

// A rank or value asked for that lies behind the last loaded prime is
// refused, and so is a target beyond the 64-bit range: the rank np + m of a
// plain m, or the value -K when K is the smallest 64-bit number.
bool refuse(int64_t K) {
  if (saisie.un == 1 && 0 < K && K < table.npmax) return true;
  if (-table.Npremmax < K && K < 0) return true;
  if (K == plusPetit64) return true;
  if (saisie.un == 0 && K > plusGrand64 - table.np) return true;
  return false;
}

// Asks until a command is accepted: the reader's grammar first, then the
// rank or value checked against the last loaded prime.
void lireCommande() {
  for (;;) {
    preparerInvite();
    controle(Mode::rangOuCommande, saisie.message);
    listage.K = saisie.valeur;
    if (saisie.voir == 1 || !refuse(listage.K)) return;
    saisie.un = 0;
  }
}

// Brings primes in until the command's target: the rank K, or the first
// prime above -K; short of it when the table cannot grow any more.
void chargerJusquaCible() {
  if (listage.K > 0) amenerJusquAuRang(listage.K);
  else amenerAuDelaDe(-listage.K);
  table.fermertable();
}

void ecrireResultat() {
  if (saisie.un == 1) {
    ecran << " \n \n \t " << listage.np1 << " eme nombre premier : ";
    ecrireItem(listage.np1);
    return;
  }
  if (listage.np0 == 2)
    ecran << " \n \n \t Liste des nombres premiers : " << "  [ 1 : 2 ]   [ 2 : 3 ] ";
  else
    ecran << " \n \n \t Nombres premiers suivants :  ";
  for (partage.t = listage.np0 + 1; partage.t <= listage.np1; ++partage.t) {
    interruption::verifier();
    ecrireItemGroupe(partage.t);
  }
}

// Runs the accepted command: the target made a rank or a value, one table
// pass that brings primes in up to it, the listing, and the reader's flags
// cleared.
void executerCommande() {
  if (saisie.un == 0 && listage.K > 0) listage.K += table.np;
  listage.np0 = table.np;
  table.ouvrirtable(Placement::reprise);
  GardePasse garde;
  chargerJusquaCible();
  // After a search by value the last prime brought in is the first one
  // above it, which is not shown.
  const bool auDela = listage.K < 0 && premierDeRang(table.np) > -listage.K;
  listage.np1 = auDela ? table.np - 1 : table.np;
  ecrireResultat();
  saisie.un = 0;
  saisie.voir = 0;
  table.fermerpasse();
}

}  // namespace

int64_t premierAuRang(int64_t rang) {
  table.ouvrirtable(Placement::reprise);
  GardePasse garde;
  amenerJusquAuRang(rang);
  table.fermertable();
  table.fermerpasse();
  return table.npmax >= rang ? premierDeRang(rang) : 0;
}

// Until the command 0 or =0 has run; the browser asks for a command again.
int premier() {
  listage.K = 0;
  saisie.voir = 0;
  ecrireEntete();
  for (;;) {
    lireCommande();
    if (saisie.voir == 1) {
      affiche();
      saisie.voir = 2;
      continue;
    }
    try {
      executerCommande();
    } catch (const CommandeInterrompue&) {
      // The next command, with the primes loaded so far.
      saisie.un = 0;
      saisie.voir = 0;
      interruption::annoncer();
    }
    if (listage.K == 0) return 1;
  }
}
