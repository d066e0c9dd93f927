// Buffered console output (see ecran.h).
#include "console/ecran.h"

#include "console/decimal.h"
#include "console/ecriture.h"
#include "console/erreur.h"
#include "console/interruption.h"

#include <unistd.h>

#include <cerrno>
#include <memory>

Ecran ecran;

Ecran& Ecran::operator<<(const NTL::ZZ& n) {
  // Most values printed fit a machine word.
  if (NTL::NumBits(n) < 63) return *this << NTL::conv<long>(n);
  // A long one is written in the buffer where it fits, else apart, and goes
  // out in one piece.
  const size_t place = decimal::longueurMax(n) + 1;
  if (place > capacite - n_) vider();
  if (place <= capacite) {
    n_ += decimal::ecrire(n, tampon_ + n_);
    return *this;
  }
  const std::unique_ptr<char[]> texte(new char[place]);
  return ecrireLong(texte.get(), decimal::ecrire(n, texte.get()));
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
  sortir(tampon_, n_);
  n_ = 0;
}

// The check costs nothing per character: one test a block of the buffer.
void Ecran::sortir(const char* texte, size_t longueur) {
  if (longueur == 0 || perdue_) return;
  int refus = 0;
  {
    const erreur::SansProgression sansProgression;
    if (!ecrireTout(STDOUT_FILENO, std::string_view(texte, longueur))) refus = errno != 0 ? errno : EIO;
  }
  if (refus == 0) {
    enCoursDeLigne_.store(texte[longueur - 1] != '\n', std::memory_order_relaxed);
    return;
  }
  perdue_ = true;
  interruption::sortieImpossible(refus);
}
