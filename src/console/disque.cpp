// Files on disk (see disque.h).
#include "console/disque.h"

#include "console/ecriture.h"
#include "console/environnement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace disque {

int ouvrirOrdinaire(const char* nom, int drapeaux, bool& autre) {
  autre = false;
  // O_NONBLOCK also makes a write-only open of a FIFO with no reader fail at once (ENXIO): that
  // failure returns -1 with `autre` still false and errno as open left it.
  const int fd = ::open(nom, drapeaux | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat etat;
  // The check is made on the descriptor, so it concerns the very file opened, even if the name is
  // given to another meanwhile.
  if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
    ::close(fd);
    autre = true;
    // Cleared after close, which may set errno itself.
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
    // Both codes are negative, so they can share this switch with errno values, which are
    // positive.
    case reserveAtteinte: return "reserve d'espace libre du disque atteinte";
    case fichierChange: return "fichier modifie par un autre programme";
    default: return raisonSysteme(erreur);
  }
}

namespace {

// The reserve that the environment sets instead, read once.
const std::optional<uint64_t>& reserveDemandee() {
  static const std::optional<uint64_t> octets =
      environnement::octets(variableReserve, "reserve d'espace libre par defaut (1 Gio ou 5 % du disque)");
  return octets;
}

}  // namespace

void lireReserve() { reserveDemandee(); }

uint64_t reserveDuDisque(uint64_t taille) {
  // Presence is tested, not value: a requested 0 is returned as it is and means no reserve.
  if (const std::optional<uint64_t>& demandee = reserveDemandee()) return *demandee;
  // The two meet at 20 GiB: a 100 GiB disk keeps 5 GiB, a 10 GiB one keeps 1 GiB.
  return std::max(uint64_t{1} << 30, taille / 20);
}

size_t octetsSousReserve(int fd, size_t n, bool& atteinte) {
  atteinte = false;
  struct statvfs etat;
  if (::fstatvfs(fd, &etat) != 0) return n;
  const uint64_t reserve = reserveDuDisque(static_cast<uint64_t>(etat.f_blocks) * etat.f_frsize);
  if (reserve == 0) return n;
  const uint64_t libres = static_cast<uint64_t>(etat.f_bavail) * etat.f_frsize;
  // Compared first because the unsigned subtraction would wrap below the reserve. With 3 GiB free
  // and a reserve of 1, 2 GiB may be written.
  const uint64_t permis = libres > reserve ? libres - reserve : 0;
  if (permis >= n) return n;
  atteinte = true;
  return static_cast<size_t>(permis);
}

}  // namespace disque
