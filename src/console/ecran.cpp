// Buffered console output (see ecran.h).
#include "console/ecran.h"

#include "console/progres.h"

#include <unistd.h>

#include <cerrno>
#include <sstream>

Ecran ecran;

namespace {

void ecrireSortie(const char* debut, size_t reste) {
  while (reste > 0) {
    ssize_t ecrit = ::write(STDOUT_FILENO, debut, reste);
    if (ecrit < 0) {
      if (errno == EINTR) continue;
      return;  // a closed console: nothing more can be shown
    }
    debut += ecrit;
    reste -= static_cast<size_t>(ecrit);
  }
}

}  // namespace

Ecran& Ecran::operator<<(const NTL::ZZ& n) {
  // Most values printed fit a machine word; only the others need NTL's stream.
  if (NTL::NumBits(n) < 63) return *this << NTL::conv<long>(n);
  std::ostringstream texte;
  texte << n;
  return *this << texte.view();
}

// A text longer than the room left: what is buffered goes first, then the
// text, straight when it would not fit the buffer at all.
Ecran& Ecran::ecrireLong(const char* texte, size_t longueur) {
  vider();
  if (longueur > capacite) {
    sortir(texte, longueur);
    return *this;
  }
  return ecrire(texte, longueur);
}

void Ecran::vider() {
  sortir(tampon_.get(), n_);
  n_ = 0;
}

void Ecran::sortir(const char* texte, size_t longueur) {
  if (longueur == 0) return;
  Progression::effacer();
  ecrireSortie(texte, longueur);
  debutDeLigne_.store(texte[longueur - 1] == '\n', std::memory_order_relaxed);
}
