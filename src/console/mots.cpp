// The words of standard input (see mots.h).
#include "console/mots.h"

#include "console/ecran.h"
#include "console/interruption.h"
#include "console/longueur.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr size_t tailleTampon = 1 << 16;

bool blanc(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Something can be read from standard input without waiting.
bool enAttente() {
  pollfd entree{STDIN_FILENO, POLLIN, 0};
  return ::poll(&entree, 1, 0) > 0;
}

}  // namespace

LecteurMots::Mot LecteurMots::lire(std::string& mot) {
  // The room of a long word read before goes back: this one may need it.
  if (mot.capacity() > tailleTampon) std::string().swap(mot);
  mot.clear();
  LongueurPermise limite;
  bool commence = false, tropLong = false;
  for (;;) {
    if (debut_ == fin_ && !remplir()) break;
    const char* octets = tampon_.data();
    if (!commence) {
      while (debut_ < fin_ && blanc(octets[debut_])) ++debut_;
      if (debut_ == fin_) continue;
      commence = true;
    }
    size_t fin = debut_;
    while (fin < fin_ && !blanc(octets[fin])) ++fin;
    if (!tropLong) tropLong = !limite.ajouter(mot, octets + debut_, fin - debut_);
    const bool complet = fin < fin_;
    debut_ = fin;
    if (complet) break;
  }
  if (!commence) return Mot::fin;
  if (!tropLong) return Mot::lu;
  longueurMax_ = limite.valeur();
  return Mot::tropLong;
}

bool LecteurMots::remplir() {
  if (tampon_.empty()) tampon_.resize(tailleTampon);
  debut_ = fin_ = 0;
  if (!enAttente()) ecran.vider();
  interruption::AttenteReponse attente;
  for (;;) {
    const ssize_t lu = ::read(STDIN_FILENO, tampon_.data(), tampon_.size());
    if (lu < 0 && errno == EINTR) continue;
    if (lu <= 0) return false;
    fin_ = static_cast<size_t>(lu);
    return true;
  }
}
