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

// Two bounds, each read by `demander` with its prompt, " \n  " between
// them; both asked again while the lower is the larger.
template <class Demander>
auto deuxBornes(const std::string& inviteBas, const std::string& inviteHaut, Demander demander) {
  for (;;) {
    auto bas = demander(inviteBas);
    ecran << " \n  ";
    auto haut = demander(inviteHaut);
    if (!(bas > haut)) return std::pair{std::move(bas), std::move(haut)};
  }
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
  return deuxBornes(inviteBas, inviteHaut, [plafond](const std::string& invite) {
    return demanderAuPlus(invite, plafond);
  });
}

std::pair<NTL::ZZ, NTL::ZZ> demanderGrandesBornes(const std::string& inviteBas, const std::string& inviteHaut) {
  return deuxBornes(inviteBas, inviteHaut, demanderGrandNonNul);
}

void demanderCompter(std::string_view avant) {
  saisie.message = avant;
  saisie.message += "Afficher,  [1] L'effectif seulement / [0] Toute la liste : ? ";
  controle(Mode::zeroOuUn, saisie.message);
  partage.compter = saisie.valeur2;
}
