// Whole writes (see ecriture.h).
#include "console/ecriture.h"

#include <unistd.h>

#include <cerrno>

bool ecrireTout(int fd, std::string_view texte) {
  while (!texte.empty()) {
    const ssize_t n = ::write(fd, texte.data(), texte.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    texte.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}
