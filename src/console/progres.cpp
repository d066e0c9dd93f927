// Progress reports (see progres.h). A clock thread, started with the first
// work shown, wakes ten times a second: it picks the innermost work that has
// lasted half a second and raises the flag that `due()` reads once a quarter
// of a second has passed since the last display. The work's own thread
// draws the line when it next reports, so the clock never writes anything.
//
// The line goes out through standard error's one path (erreur.h), which
// draws it with the cursor brought back to its first column: the "^C" the
// terminal echoes overwrites the line's start instead of wrapping it onto a
// row of its own. The width is read again after every SIGWINCH, the line
// redrawn to it at once.
#include "console/progres.h"

#include "console/erreur.h"
#include "console/fils.h"
#include "console/horloge.h"
#include "console/terminal.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// A work shorter than this is never shown.
constexpr int64_t avantPremierAffichage = 500 * horloge::milliseconde;
// At most four displays a second.
constexpr int64_t entreDeuxAffichages = 250 * horloge::milliseconde;
constexpr auto battement = std::chrono::milliseconds(100);

size_t colonnes() {
  winsize taille{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &taille) == 0 && taille.ws_col > 1) return taille.ws_col;
  return 80;
}

// False once the window has changed size since its width was read.
std::atomic<bool> largeurAJour{false};
struct sigaction redimensionAvant {};

// Only marks the width as stale, then hands the signal on to whoever
// watched it before (the line editor's own handler, when it reads, calls
// this one in turn).
void surRedimension(int signal, siginfo_t* info, void* contexte) {
  const int erreur = errno;
  largeurAJour.store(false);
  if (redimensionAvant.sa_flags & SA_SIGINFO) {
    if (redimensionAvant.sa_sigaction != nullptr) redimensionAvant.sa_sigaction(signal, info, contexte);
  } else if (redimensionAvant.sa_handler != SIG_DFL && redimensionAvant.sa_handler != SIG_IGN) {
    redimensionAvant.sa_handler(signal);
  }
  errno = erreur;
}

void ecouterRedimensions() {
  struct sigaction action {};
  action.sa_sigaction = surRedimension;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigaction(SIGWINCH, &action, &redimensionAvant);
}

// A count as a person reads it: whole numbers in full, others in 4 digits.
std::string nombre(double x) {
  char texte[40];
  if (std::fabs(x) < 1e15 && x == std::floor(x)) std::snprintf(texte, sizeof texte, "%.0f", x);
  else std::snprintf(texte, sizeof texte, "%.4g", x);
  return texte;
}

std::string pourcentage(double fait, double total) {
  char texte[16];
  std::snprintf(texte, sizeof texte, "%.1f", std::clamp(100 * fait / total, 0.0, 100.0));
  std::string p = texte;
  std::replace(p.begin(), p.end(), '.', ',');
  return p;
}

std::string composer(const std::string& travail, double fait, double total, std::string_view detail) {
  std::string ligne = travail + " : " + nombre(fait);
  if (total > 0) ligne += " / " + nombre(total) + " (" + pourcentage(fait, total) + " %)";
  if (!detail.empty()) {
    ligne += "  ";
    ligne += detail;
  }
  return ligne;
}

}  // namespace

// The one display of the process: the works running, innermost last, and
// the clock thread.
struct Affichage {
  std::mutex verrou;
  std::condition_variable reveil;
  std::vector<Progression*> travaux;
  // The work whose report is due, or null.
  std::atomic<Progression*> cible{nullptr};
  // The work whose line was drawn last, or null once it is taken away.
  Progression* montree = nullptr;
  // The terminal's width when it was last read.
  size_t largeur = 80;
  int64_t dernierAffichage = 0;
  bool fin = false;
  bool sansHorloge = false;
  std::thread horloge;

  static bool actif() {
    static const bool oui = estUnTerminal(STDERR_FILENO);
    return oui;
  }

  static Affichage& instance() {
    static Affichage affichage;
    return affichage;
  }

  Affichage() { ecouterRedimensions(); }

  ~Affichage() {
    {
      std::lock_guard<std::mutex> garde(verrou);
      fin = true;
    }
    reveil.notify_all();
    if (horloge.joinable()) horloge.join();
  }

  // The clock takes no signal: Ctrl-C is for the thread doing the work, or
  // for the reader of the line, which must see its read interrupted.
  void demarrerHorloge() {
    try {
      horloge = lancerFilMasque([this] { battre(); });
    } catch (const std::system_error&) {
      sansHorloge = true;  // no thread to be had: nothing is shown
    }
  }

  void battre() {
    std::unique_lock<std::mutex> garde(verrou);
    while (!fin) {
      if (travaux.empty()) {
        Progression::du_.store(false, std::memory_order_relaxed);
        reveil.wait(garde);
        continue;
      }
      reveil.wait_for(garde, battement);
      const int64_t t = horloge::maintenant();
      Progression* choisie = nullptr;
      for (auto p = travaux.rbegin(); p != travaux.rend(); ++p) {
        if (t - (*p)->debut_ >= avantPremierAffichage) {
          choisie = *p;
          break;
        }
      }
      cible.store(choisie, std::memory_order_relaxed);
      // A line shown at a width the window no longer has is redrawn at once.
      const bool aRedessiner = erreur::progressionMontree() && !largeurAJour.load();
      Progression::du_.store(choisie != nullptr && (aRedessiner || t - dernierAffichage >= entreDeuxAffichages),
                             std::memory_order_relaxed);
    }
  }

  // Draws `texte` in place of the line shown.
  void dessiner(std::string texte, Progression* p) {
    // Read again for each new line as well, so that no change of size made
    // while nothing was shown is missed, whoever took the signal then.
    if (!largeurAJour.exchange(true) || !erreur::progressionMontree()) largeur = colonnes();
    // The last column stays free: some terminals wrap a line that fills it.
    if (texte.size() > largeur - 1) texte.resize(largeur - 1);
    erreur::montrerProgression(texte);
    montree = p;
    dernierAffichage = horloge::maintenant();
  }

  void effacerLigne() {
    erreur::effacerProgression();
    montree = nullptr;
  }
};

Progression::Progression(std::string_view travail) {
  if (!Affichage::actif()) return;
  Affichage& a = Affichage::instance();
  std::lock_guard<std::mutex> garde(a.verrou);
  if (a.sansHorloge) return;
  travail_ = travail;
  debut_ = std::max<int64_t>(horloge::maintenant(), 1);
  a.travaux.push_back(this);
  if (!a.horloge.joinable()) a.demarrerHorloge();
  else if (a.travaux.size() == 1) a.reveil.notify_one();
}

Progression::~Progression() {
  if (debut_ == 0) return;
  Affichage& a = Affichage::instance();
  std::lock_guard<std::mutex> garde(a.verrou);
  auto ici = std::find(a.travaux.rbegin(), a.travaux.rend(), this);
  if (ici != a.travaux.rend()) a.travaux.erase(std::next(ici).base());
  if (a.cible.load() == this) {
    a.cible.store(nullptr);
    du_.store(false, std::memory_order_relaxed);
  }
  if (a.montree == this) a.effacerLigne();
}

void Progression::avancer(double fait, double total, std::string_view detail) {
  if (debut_ == 0 || !due()) return;
  Affichage& a = Affichage::instance();
  if (a.cible.load(std::memory_order_relaxed) != this) return;  // another work is the one shown
  du_.store(false, std::memory_order_relaxed);
  std::string ligne = composer(travail_, fait, total, detail);
  std::lock_guard<std::mutex> garde(a.verrou);
  if (a.cible.load() == this) a.dessiner(std::move(ligne), this);
}

void Progression::effacer() {
  if (!erreur::progressionMontree()) return;
  Affichage& a = Affichage::instance();
  std::lock_guard<std::mutex> garde(a.verrou);
  a.effacerLigne();
}
