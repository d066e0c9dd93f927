// Before the menu or a command (see demarrage.h).
#include "shell/demarrage.h"

#include "console/disque.h"
#include "console/epuisement.h"
#include "console/erreur.h"
#include "console/interruption.h"
#include "table/budget.h"
#include "table/fichiers/compte.h"
#include "table/fichiers/liste.h"
#include "table/table.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <new>
#include <string_view>

namespace {

// Said when the table cannot hold even its first primes.
constexpr std::string_view memoireAuDemarrage =
    "Memoire insuffisante pour demarrer : la table des nombres premiers ne peut etre creee.";

// A standard descriptor left closed by whoever started the program would be
// given to the first file it opens: the screen or the lines of standard
// error would then be written into liste2.txt. Each closed one is opened on
// /dev/null (or, without it, on the root directory, where writes fail).
void ouvrirDescripteursStandard() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor: this one, those below being open.
    int ouvert = open("/dev/null", O_RDWR);
    if (ouvert < 0) ouvert = open("/", O_RDONLY | O_DIRECTORY);
    if (ouvert >= 0 && ouvert != fd) {
      dup2(ouvert, fd);
      close(ouvert);
    }
  }
}

// What the libraries linked into the program need for their own start, and
// the table for its first room, once the loader has mapped everything: far
// more than they ask for, and more than the smallest mapping (1 MB) malloc
// takes when the heap cannot grow.
constexpr size_t espaceDuDemarrage = size_t{2} << 20;

// Run before any other object of the program is made. Under a cap on the
// address space that leaves the loader enough but too little for the
// libraries' own start (primesieve's survey of the caches, primecount's
// tables, OpenMP's runtime), they would abort before main: the start is
// refused here instead, with the table's line, nothing touched.
[[gnu::constructor(101)]] void verifierEspaceDuDemarrage() {
  rlimit plafond{};
  if (getrlimit(RLIMIT_AS, &plafond) != 0 || plafond.rlim_cur == RLIM_INFINITY) return;
  void* essai = mmap(nullptr, espaceDuDemarrage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (essai != MAP_FAILED) {
    munmap(essai, espaceDuDemarrage);
    return;
  }
  erreur::ligneAvantLeProgramme(memoireAuDemarrage);
  _exit(1);
}

}  // namespace

void preparerProcessus() {
  ouvrirDescripteursStandard();
  // A file grown past the size the system allows is a failed append, which
  // the table reports, not a reason to end.
  std::signal(SIGXFSZ, SIG_IGN);
  // Ctrl-C abandons the command being run (see interruption.h).
  interruption::installer();
  // Memory that runs out ends the command, never the program; a number too
  // long for it is refused as it is read.
  epuisement::installer();
}

// The table's first room is the first memory the program asks for: when
// even that cannot be had, nothing has been touched yet. The values
// liste2.txt holds are kept when only NN2.txt is missing, and counted at
// once, so that the count is there for any later run.
bool demarrer() {
  budget::lireReserve();
  disque::lireReserve();
  try {
    table.semer();
    if (const int refus = fichiers::preparer(); refus != 0) table.sansFichiers(disque::raisonEcriture(refus));
    else if (!fichiers::compteExiste()) table.examinerFichiers();
  } catch (const std::bad_alloc&) {
    erreur::ligne(memoireAuDemarrage);
    return false;
  }
  return true;
}
