// Buffered console output (see ecran.h).
#include "shell/ecran.h"

#include <unistd.h>

#include <cerrno>
#include <sstream>

Ecran ecran;

Ecran& Ecran::operator<<(std::string_view texte) {
  tampon_.append(texte);
  if (tampon_.size() >= seuil) vider();
  return *this;
}

Ecran& Ecran::operator<<(char c) {
  tampon_.push_back(c);
  if (tampon_.size() >= seuil) vider();
  return *this;
}

Ecran& Ecran::operator<<(const NTL::ZZ& n) {
  // Most values printed fit a machine word; only the others need NTL's stream.
  if (NTL::NumBits(n) < 63) return *this << NTL::conv<long>(n);
  std::ostringstream texte;
  texte << n;
  return *this << texte.view();
}

void Ecran::vider() {
  const char* debut = tampon_.data();
  size_t reste = tampon_.size();
  while (reste > 0) {
    ssize_t ecrit = ::write(STDOUT_FILENO, debut, reste);
    if (ecrit < 0) {
      if (errno == EINTR) continue;
      break;  // a closed console: nothing more can be shown
    }
    debut += ecrit;
    reste -= static_cast<size_t>(ecrit);
  }
  tampon_.clear();
}
