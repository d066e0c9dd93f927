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

void demanderSansZero(int mode, const std::string& invite) {
  saisie.message = invite;
  saisie.xn = 1;
  controle(mode, saisie.message);
  saisie.xn = 0;
}

}  // namespace

int64_t demanderNonNul(int mode, const std::string& invite) {
  demanderSansZero(mode, invite);
  return saisie.valeur;
}

int64_t demanderAuPlus(int mode, const std::string& invite, int64_t plafond) {
  int64_t n;
  do n = demanderNonNul(mode, invite);
  while (n > plafond);
  return n;
}

NTL::ZZ demanderGrandNonNul(const std::string& invite) {
  demanderSansZero(9, invite);
  return saisie.valeur0;
}

std::pair<int64_t, int64_t> demanderBornes(int mode, const std::string& inviteBas, const std::string& inviteHaut,
                                           int64_t plafond) {
  int64_t bas, haut;
  do {
    bas = demanderAuPlus(mode, inviteBas, plafond);
    ecran << " \n  ";
    haut = demanderAuPlus(mode, inviteHaut, plafond);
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
