// Standard error (see erreur.h). The progress line is drawn with the cursor
// brought back to its first column and taken away by erasing from there to
// the end of the screen, so that a terminal that rewraps it when its window
// narrows leaves no piece of it above the cursor.
#include "console/erreur.h"

#include "console/ecran.h"
#include "console/ecriture.h"
#include "console/terminal.h"

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

namespace erreur {

namespace {

// Held by every write to standard error, and by standard output's, which go
// where the progress line was.
std::mutex verrou;
// A progress line is on the screen.
std::atomic<bool> montree{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

constexpr std::string_view effacement = "\r\033[J";

// Standard output's last line on the screen has text. Asked once: the
// progress line is drawn a few times a second.
bool sortieEnCoursDeLigne() {
  static const bool sortieTerminal = estUnTerminal(STDOUT_FILENO);
  return sortieTerminal && !ecran.enDebutDeLigne();
}

// With `verrou` held.
void retirer() {
  if (!montree.load()) return;
  ecrireTout(STDERR_FILENO, effacement);
  montree.store(false);
}

}  // namespace

void ligne(std::string_view texte) {
  const bool aLEcran = estUnTerminal(STDERR_FILENO);
  std::lock_guard<std::mutex> garde(verrou);
  retirer();
  std::string tout;
  // Below what standard output wrote on its last line, or over the "^C"
  // the terminal echoed at the start of an empty one.
  if (aLEcran) tout = estUnTerminal(STDOUT_FILENO) && !ecran.enDebutDeLigne() ? "\n" : "\r\033[K";
  tout += texte;
  tout += '\n';
  ecrireTout(STDERR_FILENO, tout);
  if (aLEcran) ecran.curseurEnDebutDeLigne();
}

void ligneAvantLeProgramme(std::string_view texte) {
  if (estUnTerminal(STDERR_FILENO)) ecrireTout(STDERR_FILENO, "\r\033[K");
  ecrireTout(STDERR_FILENO, texte);
  ecrireTout(STDERR_FILENO, "\n");
}

SansProgression::SansProgression() {
  verrou.lock();
  retirer();
}

SansProgression::~SansProgression() { verrou.unlock(); }

void montrerProgression(std::string_view texte) {
  std::lock_guard<std::mutex> garde(verrou);
  // Standard output's last line, when it has text, is left alone: the
  // progress goes on the line below.
  const bool dessous = !montree.load() && sortieEnCoursDeLigne();
  if (dessous) ecran.curseurEnDebutDeLigne();
  std::string tout(dessous ? "\n\r" : "\r");
  tout += texte;
  tout += "\033[J\r";
  ecrireTout(STDERR_FILENO, tout);
  montree.store(true);
}

void effacerProgression() {
  if (!montree.load()) return;
  std::lock_guard<std::mutex> garde(verrou);
  retirer();
}

bool progressionMontree() { return montree.load(); }

void effacerAvantLaFin() {
  if (montree.exchange(false)) ecrireTout(STDERR_FILENO, effacement);
}

}  // namespace erreur
