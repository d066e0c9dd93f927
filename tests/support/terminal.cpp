// The pseudo-terminal harness (see terminal.h).
#include "support/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

using Horloge = std::chrono::steady_clock;

// Appends what `fd` has; closes it (sets -1) once the program's side is gone.
void vider(int& fd, std::string& dans) {
  char bloc[65536];
  for (;;) {
    const ssize_t n = read(fd, bloc, sizeof bloc);
    if (n > 0) {
      dans.append(bloc, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    close(fd);  // EIO: the program closed the terminal
    fd = -1;
    return;
  }
}

winsize tailleDe(int colonnes) {
  winsize taille{};
  taille.ws_row = 50;
  taille.ws_col = static_cast<unsigned short>(colonnes);
  return taille;
}

}  // namespace

const std::string& raisonSansTerminal() {
  static const std::string raison = [] {
    int maitre = -1, esclave = -1;
    if (openpty(&maitre, &esclave, nullptr, nullptr, nullptr) != 0) return std::string("openpty: ") + std::strerror(errno);
    close(maitre);
    close(esclave);
    return std::string();
  }();
  return raison;
}

SessionTerminal::SessionTerminal(const std::string& dossier, int colonnes, Erreurs erreurs,
                                 const std::vector<std::string>& arguments) {
  winsize taille = tailleDe(colonnes);
  // Made before the fork: the child of a process with threads may not allocate.
  std::vector<char*> ligne{const_cast<char*>(PROGRAMME)};
  for (const std::string& a : arguments) ligne.push_back(const_cast<char*>(a.c_str()));
  ligne.push_back(nullptr);
  int esclaveErreurs = -1;
  if (erreurs == Erreurs::aPart && openpty(&maitreErreurs_, &esclaveErreurs, nullptr, nullptr, &taille) != 0)
    throw std::runtime_error("openpty");
  pid_ = forkpty(&maitre_, nullptr, nullptr, &taille);
  if (pid_ < 0) throw std::runtime_error("forkpty");
  if (pid_ == 0) {
    if (esclaveErreurs >= 0) {
      dup2(esclaveErreurs, STDERR_FILENO);
      close(esclaveErreurs);
      close(maitreErreurs_);
    }
    if (chdir(dossier.c_str()) != 0) _exit(127);
    // A known terminal, and no inputrc of the person running the tests.
    setenv("TERM", "xterm", 1);
    setenv("INPUTRC", "/dev/null", 1);
    setenv("HOME", dossier.c_str(), 1);
    setenv("PREMIERS_RESERVE_DISQUE", "0", 1);  // whatever room the test machine's disk has left
    setenv("PREMIERS_RESERVE_MEMOIRE", "0", 1);  // and whatever memory it has left
    execv(PROGRAMME, ligne.data());
    _exit(127);
  }
  if (esclaveErreurs >= 0) close(esclaveErreurs);
  fcntl(maitre_, F_SETFL, fcntl(maitre_, F_GETFL) | O_NONBLOCK);
  if (maitreErreurs_ >= 0) fcntl(maitreErreurs_, F_SETFL, fcntl(maitreErreurs_, F_GETFL) | O_NONBLOCK);
}

SessionTerminal::~SessionTerminal() {
  if (statut_ == -1 && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (maitre_ >= 0) close(maitre_);
  if (maitreErreurs_ >= 0) close(maitreErreurs_);
}

void SessionTerminal::lire(int ms) {
  pollfd fds[2] = {{maitre_, POLLIN, 0}, {maitreErreurs_, POLLIN, 0}};
  if (maitre_ < 0 && maitreErreurs_ < 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  if (poll(fds, 2, ms) <= 0) return;
  if (maitre_ >= 0 && fds[0].revents) vider(maitre_, sortie_);
  if (maitreErreurs_ >= 0 && fds[1].revents) vider(maitreErreurs_, erreurs_);
}

bool SessionTerminal::attendre(const std::string& flux, size_t& depuis, std::string_view texte) {
  const auto fin = Horloge::now() + delai;
  for (;;) {
    const size_t trouve = flux.find(texte, depuis);
    if (trouve != std::string::npos) {
      depuis = trouve + texte.size();
      return true;
    }
    if (Horloge::now() > fin || (maitre_ < 0 && maitreErreurs_ < 0)) return false;
    lire(50);
  }
}

bool SessionTerminal::attendreSortie(std::string_view texte) { return attendre(sortie_, vuSortie_, texte); }

bool SessionTerminal::attendreErreurs(std::string_view texte) { return attendre(erreurs_, vuErreurs_, texte); }

void SessionTerminal::taper(std::string_view touches) {
  const auto fin = Horloge::now() + delai;
  termios mode{};
  while (maitre_ >= 0 && tcgetattr(maitre_, &mode) == 0 && (mode.c_lflag & ICANON) && Horloge::now() < fin)
    lire(20);
  taperSansAttendre(touches);
}

void SessionTerminal::taperSansAttendre(std::string_view touches) {
  while (maitre_ >= 0 && !touches.empty()) {
    const ssize_t n = write(maitre_, touches.data(), touches.size());
    if (n > 0) touches.remove_prefix(static_cast<size_t>(n));
    else if (n < 0 && errno != EINTR && errno != EAGAIN) return;
    else lire(10);
  }
}

void SessionTerminal::redimensionner(int colonnes) {
  lire(0);
  const winsize taille = tailleDe(colonnes);
  // Standard error's terminal first: the signal comes with the other one,
  // the program's controlling terminal.
  if (maitreErreurs_ >= 0) ioctl(maitreErreurs_, TIOCSWINSZ, &taille);
  if (maitre_ >= 0) ioctl(maitre_, TIOCSWINSZ, &taille);
}

int SessionTerminal::attendreFin() {
  const auto fin = Horloge::now() + delai;
  while (statut_ == -1 && Horloge::now() < fin) {
    int etat = 0;
    if (waitpid(pid_, &etat, WNOHANG) == pid_) statut_ = etat;
    else lire(50);
  }
  // What the program wrote just before it ended.
  for (int i = 0; i < 20 && (maitre_ >= 0 || maitreErreurs_ >= 0); ++i) lire(10);
  return statut_;
}
