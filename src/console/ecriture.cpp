// Whole writes (see ecriture.h).
#include "console/ecriture.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

bool ecrireTout(int fd, std::string_view texte) {
  while (!texte.empty()) {
    const ssize_t n = ::write(fd, texte.data(), texte.size());
    // Interrupted before any byte was written: the same text is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd place{fd, POLLOUT, 0};
      // Waits without limit. A descriptor in error also wakes poll, and the next write then
      // reports why.
      if (::poll(&place, 1, -1) < 0 && errno != EINTR) return false;
      continue;
    }
    // A write of 0 bytes counts as a refusal, or the loop could spin forever; errno may then say
    // nothing, which Ecran::sortir covers with EIO.
    if (n <= 0) return false;
    texte.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string raisonSysteme(int erreur) {
  switch (erreur) {
    case EROFS: return "systeme de fichiers en lecture seule";
    case EACCES:
    case EPERM: return "ecriture refusee";
    case ENOSPC:
    case EDQUOT: return "disque plein";
    case EFBIG: return "taille maximale de fichier atteinte";
    case EIO: return "erreur d'entree-sortie";
    case EBADF: return "descripteur ferme";
    default: return "erreur d'ecriture";
  }
}
