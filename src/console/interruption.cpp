// The abandon request (see interruption.h). The handlers only read and
// write lock-free atomics, and end the program by the signal's own default
// action, so that they are safe wherever the signal comes.
#include "console/interruption.h"

#include "console/ecran.h"
#include "console/ecriture.h"
#include "console/erreur.h"
#include "console/horloge.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

namespace interruption {

namespace {

// When the Ctrl-C that made the pending request came (monotonic nanoseconds).
std::atomic<int64_t> instantDemande{0};
// A question waits for its answer.
std::atomic<bool> aLInvite{false};
// Recordings of abandoned passes under way.
std::atomic<int> enregistrements{0};
// The signal the program is to end by as soon as nothing is lost by it: a
// second Ctrl-C, SIGTERM or SIGHUP, or SIGPIPE for a closed standard output;
// `finEnErreur` for another write it refused; 0 while none came.
std::atomic<int> signalDeFin{0};
constexpr int finEnErreur = -1;
static_assert(std::atomic<int>::is_always_lock_free, "the handlers set it");

// Ends the process as the unhandled signal that asked for the end does
// (SIGINT when it was Ctrl-C at a question), the progress line taken off the
// screen first. Safe in the handlers.
[[noreturn]] void finir() {
  erreur::effacerAvantLaFin();
  const int fin = signalDeFin.load();
  if (fin == finEnErreur) _exit(1);
  const int signal = fin != 0 ? fin : SIGINT;
  struct sigaction defaut {};
  defaut.sa_handler = SIG_DFL;
  sigemptyset(&defaut.sa_mask);
  sigaction(signal, &defaut, nullptr);
  sigset_t seul;
  sigemptyset(&seul);
  sigaddset(&seul, signal);
  pthread_sigmask(SIG_UNBLOCK, &seul, nullptr);
  raise(signal);
  _exit(128 + signal);
}

// The first of the signals that ask for the end is the one the program
// ends by.
void demanderFin(int signal) {
  int aucun = 0;
  signalDeFin.compare_exchange_strong(aucun, signal);
}

// A second Ctrl-C within a second of the first, while the command has not
// stopped yet: the program ends once the command has stopped and its pass
// is recorded, or in a second at the latest if the work does not stop.
void surCtrlC(int) {
  const int erreur = errno;
  const int64_t instant = horloge::maintenant();
  if (aLInvite.load()) finir();
  if (etat::demande.load() && instant - instantDemande.load() < horloge::seconde) {
    demanderFin(SIGINT);
    alarm(1);
  }
  instantDemande.store(instant);
  etat::demande.store(true);
  errno = erreur;
}

// SIGTERM or SIGHUP: the program ends as at the end of input, the command
// being run abandoned as by Ctrl-C and its pass recorded, so that the count
// matches the values on disk; then by the signal, as a shell expects. At a
// question no pass is open: it ends at once. Work that does not stop within
// a second is ended as by a second Ctrl-C.
void surFin(int signal) {
  const int erreur = errno;
  demanderFin(signal);
  if (aLInvite.load()) finir();
  etat::demande.store(true);
  alarm(1);
  errno = erreur;
}

// The work did not stop within the second.
void surDelai(int) {
  if (enregistrements.load() == 0) finir();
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
  action.sa_handler = surFin;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

void effacer() { etat::demande.store(false); }

void sortieImpossible(int erreur) {
  const bool fermee = erreur == EPIPE;
  // A signal that asked for the end first says why already.
  if (signalDeFin.load() == 0 && !fermee)
    erreur::ligne("Ecriture impossible sur la sortie standard (" + raisonSysteme(erreur) + ") : fin du programme.");
  demanderFin(fermee ? SIGPIPE : finEnErreur);
  if (aLInvite.load()) finir();
  etat::demande.store(true);
  alarm(1);
}

void annoncer() {
  ecran.vider();
  if (signalDeFin.load() != 0) finir();
  erreur::ligne("Commande interrompue.");
  effacer();
}

void terminer() {
  ecran.vider();
  finir();
}

void conclure() {
  ecran.vider();
  if (signalDeFin.load() != 0) finir();
}

void abandonner(std::string_view raison) {
  ecran.vider();
  erreur::ligne(raison);
}

AttenteReponse::AttenteReponse() {
  aLInvite.store(true);
  // A Ctrl-C that came while the question was being written.
  if (demandee() || signalDeFin.load() != 0) finir();
}

AttenteReponse::~AttenteReponse() { aLInvite.store(false); }

Enregistrement::Enregistrement() { enregistrements.fetch_add(1); }

Enregistrement::~Enregistrement() {
  if (enregistrements.fetch_sub(1) == 1 && signalDeFin.load() != 0) {
    ecran.vider();
    finir();
  }
}

}  // namespace interruption
