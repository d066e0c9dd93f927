// The prime table's data files (see fichiers.h).
#include "table/fichiers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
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
  fermer();
  fd_ = ::open(fichiers::liste, O_RDWR | O_CLOEXEC);
  return fd_ >= 0;
}

FichierListe& FichierListe::operator=(FichierListe&& autre) noexcept {
  if (this == &autre) return *this;
  fermer();
  fd_ = std::exchange(autre.fd_, -1);
  bloc_ = std::move(autre.bloc_);
  debutBloc_ = autre.debutBloc_;
  curseur_ = autre.curseur_;
  finBloc_ = autre.finBloc_;
  ajouts_ = std::move(autre.ajouts_);
  finFichier_ = autre.finFichier_;
  return *this;
}

void FichierListe::fermer() {
  if (fd_ < 0) return;
  vider();
  ::close(fd_);
  fd_ = -1;
  debutBloc_ = 0;
  curseur_ = finBloc_ = 0;
  finFichier_ = -1;
}

void FichierListe::placerLecture(int64_t octet) {
  // Within the block in hand, only the cursor moves.
  if (octet >= debutBloc_ && octet <= debutBloc_ + static_cast<int64_t>(finBloc_)) {
    curseur_ = static_cast<size_t>(octet - debutBloc_);
    return;
  }
  debutBloc_ = octet;
  curseur_ = finBloc_ = 0;
}

bool FichierListe::octetDisponible() {
  if (curseur_ < finBloc_) return true;
  if (fd_ < 0) return false;
  if (bloc_.empty()) bloc_.resize(tailleBloc);
  debutBloc_ += static_cast<int64_t>(curseur_);
  curseur_ = finBloc_ = 0;
  for (;;) {
    ssize_t lu = ::pread(fd_, bloc_.data(), bloc_.size(), debutBloc_);
    if (lu < 0 && errno == EINTR) continue;
    if (lu <= 0) return false;
    finBloc_ = static_cast<size_t>(lu);
    return true;
  }
}

namespace {

bool estChiffre(char c) { return c >= '0' && c <= '9'; }

// An optional sign and at least one digit, all of [debut, fin), in range.
bool convertir(const char* debut, const char* fin, int64_t& valeur) {
  if (debut < fin && *debut == '+') ++debut;
  int64_t v;
  auto [arret, erreur] = std::from_chars(debut, fin, v);
  if (erreur != std::errc() || arret != fin) return false;
  valeur = v;
  return true;
}

}  // namespace

// As formatted extraction does: skip white space, take an optional sign and
// the digits that follow, and stop just after the last digit.
bool FichierListe::lire(int64_t& valeur) {
  while (octetDisponible() && std::isspace(static_cast<unsigned char>(bloc_[curseur_]))) ++curseur_;
  if (!octetDisponible()) return false;
  const size_t debut = curseur_;
  size_t a = debut;
  if (bloc_[a] == '+' || bloc_[a] == '-') ++a;
  while (a < finBloc_ && estChiffre(bloc_[a])) ++a;
  if (a < finBloc_) {  // the usual case: the numeral ends inside the block
    curseur_ = a;
    return convertir(bloc_.data() + debut, bloc_.data() + a, valeur);
  }
  // The numeral runs on into the next block.
  std::string texte(bloc_.data() + debut, a - debut);
  curseur_ = a;
  while (octetDisponible() && estChiffre(bloc_[curseur_])) texte.push_back(bloc_[curseur_++]);
  return convertir(texte.data(), texte.data() + texte.size(), valeur);
}

void FichierListe::vider() {
  if (fd_ < 0 || ajouts_.empty()) return;
  if (finFichier_ < 0) finFichier_ = ::lseek(fd_, 0, SEEK_END);
  const char* p = ajouts_.data();
  size_t reste = ajouts_.size();
  while (reste > 0) {
    ssize_t ecrit = ::pwrite(fd_, p, reste, finFichier_);
    if (ecrit < 0 && errno == EINTR) continue;
    if (ecrit <= 0) break;
    p += ecrit;
    reste -= static_cast<size_t>(ecrit);
    finFichier_ += ecrit;
  }
  ajouts_.clear();
}
