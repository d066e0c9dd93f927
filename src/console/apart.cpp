// Computations run apart (see apart.h). The child process inherits the
// memory it computes from at no cost (copy on write) and sends its 8-byte
// result back through a pipe; it dies with its parent, and by the terminal's
// Ctrl-C as any program does, so that it never outlives the command.
#include "console/apart.h"

#include "console/interruption.h"
#include "console/progres.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <system_error>

namespace {

// How often the wait looks for a Ctrl-C: well within a second.
constexpr int attenteMs = 50;

int64_t maintenant() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The child: computes, writes the result, ends without running anything of
// the parent's (no buffer flushed, no destructor). The terminal's Ctrl-C
// ends it as any program.
[[noreturn]] void executerEnfant(const std::function<uint64_t()>& calcul, int tube, pid_t parent) {
  for (int s : {SIGINT, SIGALRM, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
  tube = apart::preparerEnfant(parent, tube, SIGKILL);
  uint64_t resultat = 0;
  try {
    resultat = calcul();
  } catch (...) {
    _exit(2);
  }
  _exit(apart::ecrireTout(tube, &resultat, sizeof resultat) ? 0 : 3);
}

// A thread that takes no signal: Ctrl-C stays with the thread that asks
// for it.
std::future<uint64_t> lancerFil(const std::function<uint64_t()>& calcul) {
  sigset_t tous, avant;
  sigfillset(&tous);
  pthread_sigmask(SIG_SETMASK, &tous, &avant);
  std::future<uint64_t> fil;
  try {
    fil = std::async(std::launch::async, calcul);
  } catch (const std::system_error&) {
    // no thread to be had: the wait computes it
  }
  pthread_sigmask(SIG_SETMASK, &avant, nullptr);
  return fil;
}

}  // namespace

int apart::preparerEnfant(pid_t parent, int tube, int signalDeMort) {
  prctl(PR_SET_PDEATHSIG, signalDeMort);
  // The parent died before the line above: the signal would never come.
  if (getppid() != parent) {
    raise(signalDeMort);
    _exit(1);
  }
  int nul = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nul < 0) nul = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO && nul >= 0; ++fd) dup2(nul, fd);
  // The pipe just above them, every other descriptor closed.
  constexpr int garde = STDERR_FILENO + 1;
  if (tube != garde && dup2(tube, garde) < 0) _exit(1);
  if (close_range(garde + 1, ~0U, 0) != 0) {
    const long plafond = std::min(sysconf(_SC_OPEN_MAX), 1L << 16);
    for (int fd = garde + 1; fd < plafond; ++fd) close(fd);
  }
  return garde;
}

bool apart::ecrireTout(int fd, const void* texte, size_t n) {
  const char* p = static_cast<const char*>(texte);
  while (n > 0) {
    const ssize_t ecrit = write(fd, p, n);
    if (ecrit < 0 && errno == EINTR) continue;
    if (ecrit <= 0) return false;
    p += ecrit;
    n -= static_cast<size_t>(ecrit);
  }
  return true;
}

CalculApart::CalculApart(std::function<uint64_t()> calcul, double dureeEstimee, std::string_view travail)
    : calcul_(std::move(calcul)), dureeEstimee_(dureeEstimee), debut_(maintenant()) {
  if (dureeEstimee_ < dureeApart) {
    fil_ = lancerFil(calcul_);
    return;
  }
  suivi_.emplace(travail);
  demarrerEnfant();
}

CalculApart::~CalculApart() {
  finirEnfant(true);
  if (fil_.valid()) fil_.wait();
}

void CalculApart::demarrerEnfant() {
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    close(tube[0]);
    executerEnfant(calcul_, tube[1], parent);
  }
  close(tube[1]);
  if (pid < 0) {
    close(tube[0]);
    return;
  }
  enfant_ = pid;
  tube_ = tube[0];
}

uint64_t CalculApart::attendre() {
  if (fil_.valid()) return fil_.get();
  if (!apart()) return calcul_();
  for (;;) {
    interruption::verifier();
    pollfd attente{tube_, POLLIN, 0};
    if (poll(&attente, 1, attenteMs) > 0) break;
    if (Progression::due()) {
      // Whole seconds; past the estimate, the time alone.
      const double ecoule = std::floor(static_cast<double>(maintenant() - debut_) / 1e9);
      suivi_->avancer(ecoule, ecoule < dureeEstimee_ ? std::ceil(dureeEstimee_) : 0, "secondes");
    }
  }
  uint64_t resultat = 0;
  const bool lu = lireResultat(resultat);
  finirEnfant(false);
  if (lu) return resultat;
  interruption::verifier();  // the child died of the same Ctrl-C
  return calcul_();          // it could not finish (out of memory): here, then
}

bool CalculApart::lireResultat(uint64_t& resultat) {
  char* p = reinterpret_cast<char*>(&resultat);
  size_t reste = sizeof resultat;
  while (reste > 0) {
    const ssize_t n = read(tube_, p, reste);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    reste -= static_cast<size_t>(n);
  }
  return true;
}

void CalculApart::finirEnfant(bool tuer) {
  if (enfant_ <= 0) return;
  if (tuer) kill(enfant_, SIGKILL);
  while (waitpid(enfant_, nullptr, 0) < 0 && errno == EINTR) {
  }
  close(tube_);
  enfant_ = -1;
  tube_ = -1;
}
