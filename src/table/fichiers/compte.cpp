// NN2.txt, the commit record (see compte.h).
#include "table/fichiers/compte.h"

#include "console/disque.h"
#include "console/ecriture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace fichiers {

Compte lireCompte() {
  if (disque::autreQuOrdinaire(compte)) return {EtatCompte::pasOrdinaire, 0};
  bool autre = false;
  const int fd = disque::ouvrirOrdinaire(compte, O_RDONLY, autre);
  if (autre) return {EtatCompte::pasOrdinaire, 0};
  if (fd < 0) return {disque::existe(compte) ? EtatCompte::illisible : EtatCompte::absent, 0};
  // As formatted extraction reads it: white space, then a decimal integer.
  char texte[64];
  ssize_t n;
  while ((n = ::read(fd, texte, sizeof texte - 1)) < 0 && errno == EINTR) {
  }
  ::close(fd);
  if (n <= 0) return {EtatCompte::illisible, 0};
  const char* p = texte;
  const char* fin = texte + n;
  while (p < fin && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  if (p < fin && *p == '+') ++p;
  int64_t valeur = 0;
  auto [arret, erreur] = std::from_chars(p, fin, valeur);
  if (erreur != std::errc() || arret == p || valeur < 0) return {EtatCompte::illisible, 0};
  return {EtatCompte::lu, valeur};
}

bool compteExiste() { return disque::existe(compte); }

namespace {

// NN2.txt, or the file its link points to: the count is replaced there.
std::string cheminDuCompte() {
  std::error_code erreur;
  const auto chemin = std::filesystem::weakly_canonical(compte, erreur);
  return erreur ? std::string(compte) : chemin.string();
}

bool remplacerParRenommage(const std::string& cible, std::string_view texte) {
  const std::string provisoire = cible + ".nouveau";
  const int fd = ::open(provisoire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ecrit = ecrireTout(fd, texte);
  ::close(fd);
  if (!ecrit || std::rename(provisoire.c_str(), cible.c_str()) != 0) {
    ::unlink(provisoire.c_str());
    return false;
  }
  return true;
}

// Overwrites the count where it stands, in blocks it already has. A longer
// or equal text covers the old one in one write; before a shorter one the
// file is emptied first, so that an interruption leaves no count (which is
// counted again at the next start) rather than a mixture of both.
bool remplacerSurPlace(const std::string& cible, std::string_view texte) {
  bool autre = false;
  const int fd = disque::ouvrirOrdinaire(cible.c_str(), O_WRONLY, autre);
  if (fd < 0) return false;
  struct stat etat;
  bool ecrit = ::fstat(fd, &etat) == 0;
  if (ecrit && etat.st_size > static_cast<off_t>(texte.size())) ecrit = ::ftruncate(fd, 0) == 0;
  ecrit = ecrit && ::pwrite(fd, texte.data(), texte.size(), 0) == static_cast<ssize_t>(texte.size());
  ::close(fd);
  return ecrit;
}

}  // namespace

bool ecrireCompte(int64_t n) {
  const std::string cible = cheminDuCompte();
  if (disque::autreQuOrdinaire(cible.c_str())) return false;
  char chiffres[24];
  auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, n).ptr;
  const std::string_view texte(chiffres, static_cast<size_t>(fin - chiffres));
  return remplacerParRenommage(cible, texte) || remplacerSurPlace(cible, texte);
}

}  // namespace fichiers
