// The dialogues' common questions (see dialogue.h). Every question that must
// refuse 0 sets `xn` just around its reading, as the reader expects.
#include "console/dialogue.h"

#include "console/controle.h"
#include "console/ecran.h"

RegistresPartages partage;

void ecrireRegle(bool sautFinal) {
  ecran << '\n' << std::string(107, '_');
  if (sautFinal) ecran << '\n';
}

namespace {

void demanderSansZero(Mode mode, const std::string& invite) {
  saisie.message = invite;
  saisie.xn = 1;
  controle(mode, saisie.message);
  saisie.xn = 0;
}

}  // namespace

int64_t demanderNonNul(const std::string& invite) {
  demanderSansZero(Mode::naturel, invite);
  return saisie.valeur;
}

int64_t demanderAuPlus(const std::string& invite, int64_t plafond) {
  int64_t n;
  do n = demanderNonNul(invite);
  while (n > plafond);
  return n;
}

NTL::ZZ demanderGrandNonNul(const std::string& invite) {
  demanderSansZero(Mode::grandNaturel, invite);
  return saisie.valeur0;
}

std::pair<int64_t, int64_t> demanderBornes(const std::string& inviteBas, const std::string& inviteHaut,
                                           int64_t plafond) {
  int64_t bas, haut;
  do {
    bas = demanderAuPlus(inviteBas, plafond);
    ecran << " \n  ";
    haut = demanderAuPlus(inviteHaut, plafond);
  } while (bas > haut);
  return {bas, haut};
}

std::pair<NTL::ZZ, NTL::ZZ> demanderGrandesBornes(const std::string& inviteBas, const std::string& inviteHaut) {
  NTL::ZZ bas, haut;
  do {
    bas = demanderGrandNonNul(inviteBas);
    ecran << " \n  ";
    haut = demanderGrandNonNul(inviteHaut);
  } while (bas > haut);
  return {bas, haut};
}

void demanderCompter(std::string_view avant) {
  saisie.message = avant;
  saisie.message += "Afficher,  [1] L'effectif seulement / [0] Toute la liste : ? ";
  controle(Mode::zeroOuUn, saisie.message);
  partage.compter = saisie.valeur2;
}
