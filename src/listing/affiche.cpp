// The selection browser (see affiche.h). Every bound accepts equality, and
// every number is read as a natural number with 0 refused, so no rank or value below 1
// reaches the table's index; only the upper bounds need checking here.
//
// Shared registers: writes `t` (the rank listed or examined). Of the reader
// it fills `message`, sets and resets `xn` and reads `valeur2` and `valeur`.
#include "listing/affiche.h"

#include "console/controle.h"
#include "console/dialogue.h"
#include "console/ecran.h"
#include "console/interruption.h"
#include "listing/items.h"
#include "table/table.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

RegistresAffiche selection;

namespace {

// A single result, on a line of its own.
void ecrireResultat(int64_t rang) {
  ecran << " \n \n \t [ " << rang << " : " << premierDeRang(rang) << " ] ";
}

// The last rank from `depuis` on whose prime is at most `majorant`, or
// `depuis` - 1 when there is none.
int64_t dernierRangJusqua(int64_t depuis, int64_t majorant) {
  return std::max(depuis, table.rangAuMoins(majorant + 1)) - 1;
}

void ecrireMenu() {
  ecran << " \n \n \n \t AFFICHAGE DE SELECTIONS DES NOMBRES PREMIERS DEJA CHARGES OU CALCULES. "
        << " \n \n \t Le dernier nombre premier charge/calcule est \t [ " << table.npmax << " : "
        << table.Npremmax << " ] ."
        << " \n \n \t Voulez vous faire : "
        << " \n \n \t \t [1] - Voir un nombre premier dont le rang donne est inferieur a "
        << table.npmax << " ? "
        << " \n \n \t \t [2] - Voir le plus grand nombre premier majore par un nombre inferieur a "
        << table.Npremmax << " ? "
        << " \n \n \t \t [3] - Voir tous les nombres premiers dont les rangs sont compris entre deux limites inferieures a "
        << table.npmax << " ? "
        << " \n \n \t \t [4] - Voir tous les nombres premiers compris entre deux bornes inferieures a "
        << table.Npremmax << " ? "
        << " \n \n \t \t [5] - Chercher les nombres premiers consecutifs de difference fixee, compris entre deux bornes inferieures a "
        << table.Npremmax << " ? "
        << " \n \n \t \t [0] - Reprendre les calculs des nombres premiers superieurs a "
        << table.Npremmax << " de rang  " << table.npmax << " ? ";
}

void voirRang() {
  selection.r = demanderAuPlus(" \n \n \t Rang du nombre ? : ", table.npmax);
  ecrireResultat(selection.r);
}

// With the majorant 1 no prime qualifies: rank 0 and the 0 held at index 0.
void voirPlusGrandSous() {
  selection.maj = demanderAuPlus("\n \n \t Majorant du nombre ? : ", table.Npremmax);
  selection.r = dernierRangJusqua(1, selection.maj);
  ecrireResultat(selection.r);
}

void voirEntreRangs() {
  std::tie(selection.r1, selection.r) =
      demanderBornes("\n \n \t Plus petit rang ? : ", "\n \t Plus grand rang ? : ", table.npmax);
  ecran << " \n \n ";
  for (partage.t = selection.r1; partage.t <= selection.r; ++partage.t) {
    interruption::verifier();
    ecrireItemGroupe(partage.t);
  }
}

// Minorant then majorant, both asked again while the minorant is the larger.
void lireBornes() {
  std::tie(selection.maj1, selection.maj) =
      demanderBornes("\n \n \t Minorant ? : ", "\n \n \t Majorant ? : ", table.Npremmax);
}

void voirEntreValeurs() {
  lireBornes();
  selection.r1 = table.rangAuMoins(selection.maj1);
  ecran << " \n \n ";
  for (partage.t = selection.r1;
       partage.t <= table.npmax && premierDeRang(partage.t) <= selection.maj; ++partage.t) {
    interruption::verifier();
    ecrireItemGroupe(partage.t);
  }
}

// Prints the run of `doub` primes ending at rank t, headed by the ordinal of
// its first pair among all the pairs at the sought gap met in the range.
void ecrireDebutDeSerie() {
  ecran << " \n    " << selection.v - selection.doub + 2 << "  :  ";
  for (int64_t avant = selection.doub - 1; avant >= 0; --avant) ecrireItem(partage.t - avant);
}

void chercherSeries() {
  lireBornes();
  selection.dif = demanderNonNul("\n \n \t Difference entre les nombres premiers consecutifs cherches ? : ");
  do {
    selection.doub =
        demanderNonNul(" \n \n \t Minimum de nombres premiers consecutifs pour que l'affichage ait lieu ? : ");
  } while (selection.doub < 2);
  selection.r1 = table.rangAuMoins(selection.maj1);
  selection.r = dernierRangJusqua(selection.r1, selection.maj);
  ecran << " \n \n ";
  selection.v = 0;
  selection.db = 1;
  for (partage.t = selection.r1 + 1; partage.t <= selection.r; ++partage.t) {
    interruption::verifier();
    if (premierDeRang(partage.t) - premierDeRang(partage.t - 1) != selection.dif) {
      selection.db = 1;
      continue;
    }
    ++selection.db;
    ++selection.v;
    if (selection.db == selection.doub) ecrireDebutDeSerie();
    else if (selection.db > selection.doub) ecrireItem(partage.t);
  }
}

void voirSelection(int choix) {
  switch (choix) {
    case 1: voirRang(); break;
    case 2: voirPlusGrandSous(); break;
    case 3: voirEntreRangs(); break;
    case 4: voirEntreValeurs(); break;
    case 5: chercherSeries(); break;
    default: break;
  }
}

}  // namespace

int affiche() {
  for (;;) {
    ecrireMenu();
    saisie.message = "\n \n \n \t Quel est votre choix ? : ";
    controle(Mode::chiffreDe0a5, saisie.message);
    if (saisie.valeur2 == 0) return 1;
    try {
      voirSelection(saisie.valeur2);
    } catch (const CommandeInterrompue&) {
      interruption::annoncer();  // then the browser's menu again
    }
  }
}
