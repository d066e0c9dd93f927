// Computations run apart (see apart.h). The child process inherits the
// memory it computes from at no cost (copy on write) and sends its 8-byte
// result back through a pipe; it dies with its parent, and by the terminal's
// Ctrl-C as any program does, so that it never outlives the command.
#include "console/apart.h"

#include "console/ecriture.h"
#include "console/fils.h"
#include "console/horloge.h"
#include "console/interruption.h"
#include "console/progres.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>

namespace {

// How often the wait looks for a Ctrl-C: well within a second.
constexpr int attenteMs = 20;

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
  const std::string_view octets(reinterpret_cast<const char*>(&resultat), sizeof resultat);
  _exit(ecrireTout(tube, octets) ? 0 : 3);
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

apart::Enfant::Enfant(const std::function<void(int tube, pid_t parent)>& corps) {
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    close(tube[0]);
    corps(tube[1], parent);
    _exit(1);
  }
  close(tube[1]);
  if (pid < 0) {
    close(tube[0]);
    return;
  }
  pid_ = pid;
  tube_ = tube[0];
}

apart::Enfant::~Enfant() { finir(true); }

std::string apart::Enfant::lireTout(const std::function<void()>& pendant) {
  std::string texte;
  if (!lance()) return texte;
  char morceau[4096];
  for (;;) {
    if (interruption::demandee()) {
      finir(true);
      interruption::verifier();
    }
    pollfd attente{tube_, POLLIN, 0};
    if (poll(&attente, 1, attenteMs) <= 0) {
      pendant();
      continue;
    }
    const ssize_t lu = read(tube_, morceau, sizeof morceau);
    if (lu < 0 && errno == EINTR) continue;
    if (lu <= 0) return texte;
    texte.append(morceau, static_cast<size_t>(lu));
  }
}

bool apart::Enfant::finir(bool tuer) {
  if (pid_ <= 0) return false;
  if (tuer) kill(pid_, SIGKILL);
  int statut = 0;
  while (waitpid(pid_, &statut, 0) < 0 && errno == EINTR) {
  }
  close(tube_);
  pid_ = -1;
  tube_ = -1;
  return !tuer && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

CalculApart::CalculApart(std::function<uint64_t()> calcul, double dureeEstimee, std::string_view travail)
    : calcul_(std::move(calcul)), dureeEstimee_(dureeEstimee), debut_(horloge::maintenant()) {
  if (dureeEstimee_ < dureeApart) {
    demarrerFil();
    return;
  }
  suivi_.emplace(travail);
  enfant_.emplace([this](int tube, pid_t parent) { executerEnfant(calcul_, tube, parent); });
}

CalculApart::~CalculApart() {
  enfant_.reset();
  if (fil_.joinable()) fil_.join();
}

// On a thread that takes no signal: Ctrl-C stays with the thread that
// waits for the result.
void CalculApart::demarrerFil() {
  auto tache = std::make_shared<std::packaged_task<uint64_t()>>(calcul_);
  resultatDuFil_ = tache->get_future();
  try {
    fil_ = lancerFilMasque([tache] { (*tache)(); });
  } catch (const std::system_error&) {
    resultatDuFil_ = {};  // no thread to be had: the wait computes it
  }
}

uint64_t CalculApart::attendre() {
  if (fil_.joinable()) {
    const uint64_t resultat = resultatDuFil_.get();
    fil_.join();
    return resultat;
  }
  if (!apart()) return calcul_();
  const std::string octets = enfant_->lireTout([this] {
    if (!Progression::due()) return;
    // Whole seconds; past the estimate, the time alone.
    const double ecoule = std::floor(static_cast<double>(horloge::maintenant() - debut_) / 1e9);
    suivi_->avancer(ecoule, ecoule < dureeEstimee_ ? std::ceil(dureeEstimee_) : 0, "secondes");
  });
  const bool fini = enfant_->finir(false);
  uint64_t resultat = 0;
  if (fini && octets.size() == sizeof resultat) {
    std::memcpy(&resultat, octets.data(), sizeof resultat);
    return resultat;
  }
  interruption::verifier();  // the child died of the same Ctrl-C
  return calcul_();          // it could not finish (out of memory): here, then
}
