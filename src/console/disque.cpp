// Files on disk (see disque.h).
#include "console/disque.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace disque {

int ouvrirOrdinaire(const char* nom, int drapeaux, bool& autre) {
  autre = false;
  const int fd = ::open(nom, drapeaux | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat etat;
  if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
    ::close(fd);
    autre = true;
    errno = 0;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool autreQuOrdinaire(const char* nom) {
  struct stat etat;
  return ::stat(nom, &etat) == 0 && !S_ISREG(etat.st_mode);
}

bool existe(const char* nom) { return ::access(nom, F_OK) == 0; }

std::string raisonEcriture(int erreur) {
  switch (erreur) {
    case reserveAtteinte: return "reserve d'espace libre du disque atteinte";
    case fichierChange: return "fichier modifie par un autre programme";
    case EROFS: return "systeme de fichiers en lecture seule";
    case EACCES:
    case EPERM: return "ecriture refusee";
    case ENOSPC:
    case EDQUOT: return "disque plein";
    case EFBIG: return "taille maximale de fichier atteinte";
    default: return "erreur d'ecriture";
  }
}

uint64_t reserveDuDisque(uint64_t taille) {
  if (const char* texte = std::getenv(variableReserve)) {
    uint64_t octets = 0;
    const char* fin = texte + std::strlen(texte);
    auto [arret, erreur] = std::from_chars(texte, fin, octets);
    if (erreur == std::errc() && arret == fin && arret != texte) return octets;
  }
  return std::max(uint64_t{1} << 30, taille / 20);
}

size_t octetsSousReserve(int fd, size_t n, bool& atteinte) {
  atteinte = false;
  struct statvfs etat;
  if (::fstatvfs(fd, &etat) != 0) return n;
  const uint64_t reserve = reserveDuDisque(static_cast<uint64_t>(etat.f_blocks) * etat.f_frsize);
  if (reserve == 0) return n;
  const uint64_t libres = static_cast<uint64_t>(etat.f_bavail) * etat.f_frsize;
  const uint64_t permis = libres > reserve ? libres - reserve : 0;
  if (permis >= n) return n;
  atteinte = true;
  return static_cast<size_t>(permis);
}

}  // namespace disque
