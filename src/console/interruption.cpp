// The abandon request (see interruption.h). The SIGINT handler only reads
// and writes lock-free atomics, and ends the program by the signal's own
// default action, so that it is safe wherever the signal comes.
#include "console/interruption.h"

#include "console/ecran.h"
#include "console/progres.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

namespace interruption {

namespace {

constexpr int64_t uneSeconde = 1000000000;

// When the Ctrl-C that made the pending request came (monotonic nanoseconds).
std::atomic<int64_t> instantDemande{0};
// A question waits for its answer.
std::atomic<bool> aLInvite{false};
// Recordings of abandoned passes under way.
std::atomic<int> enregistrements{0};
// A second Ctrl-C came: the program ends as soon as nothing is lost by it.
std::atomic<bool> finDemandee{false};

int64_t maintenant() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * uneSeconde + t.tv_nsec;
}

// Ends the process as an unhandled SIGINT does. Safe in the handler.
[[noreturn]] void finir() {
  struct sigaction defaut {};
  defaut.sa_handler = SIG_DFL;
  sigemptyset(&defaut.sa_mask);
  sigaction(SIGINT, &defaut, nullptr);
  sigset_t seul;
  sigemptyset(&seul);
  sigaddset(&seul, SIGINT);
  pthread_sigmask(SIG_UNBLOCK, &seul, nullptr);
  raise(SIGINT);
  _exit(128 + SIGINT);
}

// A second Ctrl-C within a second of the first, while the command has not
// stopped yet: the program ends once the command has stopped and its pass
// is recorded, or in a second at the latest if the work does not stop.
void surCtrlC(int) {
  const int erreur = errno;
  const int64_t instant = maintenant();
  if (aLInvite.load()) finir();
  if (etat::demande.load() && instant - instantDemande.load() < uneSeconde) {
    finDemandee.store(true);
    alarm(1);
  }
  instantDemande.store(instant);
  etat::demande.store(true);
  errno = erreur;
}

// The work did not stop within the second.
void surDelai(int) {
  if (enregistrements.load() == 0) finir();
}

void ecrireErreur(const std::string& texte) {
  const char* p = texte.data();
  size_t reste = texte.size();
  while (reste > 0) {
    const ssize_t n = ::write(STDERR_FILENO, p, reste);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    reste -= static_cast<size_t>(n);
  }
}

}  // namespace

void lever() { throw CommandeInterrompue{}; }

void installer() {
  struct sigaction action {};
  action.sa_handler = surCtrlC;
  sigemptyset(&action.sa_mask);
  // Reads and writes in progress go on; the reader's own loop restarts too.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  action.sa_handler = surDelai;
  sigaction(SIGALRM, &action, nullptr);
}

void effacer() { etat::demande.store(false); }

namespace {

// What the command wrote reaches the screen, then `texte` on a line of
// standard error of its own.
void direApres(std::string_view texte) {
  std::string ligne;
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  if (terminal) {
    // Below what the command wrote on its last line, or over the "^C" the
    // terminal echoed at the start of a line.
    ligne = ::isatty(STDOUT_FILENO) == 1 && !ecran.enDebutDeLigne() ? "\n" : "\r\033[K";
  }
  ligne += texte;
  ligne += "\n";
  ecrireErreur(ligne);
  if (terminal) ecran.curseurEnDebutDeLigne();
}

}  // namespace

void annoncer() {
  ecran.vider();
  Progression::effacer();
  if (finDemandee.load()) finir();
  direApres("Commande interrompue.");
  effacer();
}

void abandonner(std::string_view raison) {
  ecran.vider();
  Progression::effacer();
  direApres(raison);
}

AttenteReponse::AttenteReponse() {
  aLInvite.store(true);
  // A Ctrl-C that came while the question was being written.
  if (demandee() || finDemandee.load()) finir();
}

AttenteReponse::~AttenteReponse() { aLInvite.store(false); }

Enregistrement::Enregistrement() { enregistrements.fetch_add(1); }

Enregistrement::~Enregistrement() {
  if (enregistrements.fetch_sub(1) == 1 && finDemandee.load()) {
    ecran.vider();
    finir();
  }
}

}  // namespace interruption
