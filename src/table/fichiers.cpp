// The prime table's data files (see fichiers.h).
#include "table/fichiers.h"

#include <cstdio>
#include <string>

namespace fichiers {

bool presents() {
  std::ifstream l(liste), c(compte);
  return l.is_open() && c.is_open();
}

void creer() {
  std::ofstream(liste, std::ios::binary | std::ios::trunc) << "2 3 ";
  std::ofstream(compte, std::ios::binary | std::ios::trunc) << "2";
}

std::optional<int64_t> lireCompte() {
  std::ifstream c(compte, std::ios::binary);
  int64_t n;
  if (c >> n) return n;
  return std::nullopt;
}

void ecrireCompte(int64_t n) {
  const std::string provisoire = std::string(compte) + ".nouveau";
  {
    std::ofstream c(provisoire, std::ios::binary | std::ios::trunc);
    c << n;
    if (!c.flush()) return;
  }
  std::rename(provisoire.c_str(), compte);
}

}  // namespace fichiers

bool FichierListe::ouvrir() {
  flux_.open(fichiers::liste, std::ios::in | std::ios::out | std::ios::binary);
  return flux_.is_open();
}

void FichierListe::fermer() {
  if (flux_.is_open()) flux_.close();
  flux_.clear();
}

void FichierListe::placerLecture(int64_t octet) {
  flux_.clear();
  flux_.seekg(octet);
}

bool FichierListe::lire(int64_t& valeur) {
  int64_t v;
  if (!(flux_ >> v)) return false;
  valeur = v;
  return true;
}

int64_t FichierListe::positionLecture() { return static_cast<int64_t>(flux_.tellg()); }

void FichierListe::ajouter(int64_t valeur) {
  flux_.clear();
  flux_.seekp(0, std::ios::end);
  flux_ << valeur << ' ';
}

void FichierListe::vider() { flux_.flush(); }
