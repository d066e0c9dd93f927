// Runs the built program at a pseudo-terminal, as a person at a terminal
// would: standard input and output on one terminal, standard error on a
// second one, so that what each carries can be told apart, or all three on
// one, to see the screen a person sees. Keys are typed
// once the program waits for them, and every wait is for some output, with
// a generous delay, never a fixed sleep.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

class SessionTerminal {
public:
  enum class Erreurs { aPart, surLeMemeTerminal };

  // Starts the program in `dossier`, its terminals `colonnes` wide, with
  // `arguments` after its name (none: the menu).
  explicit SessionTerminal(const std::string& dossier, int colonnes = 200, Erreurs erreurs = Erreurs::aPart,
                           const std::vector<std::string>& arguments = {});
  // Kills the program if it still runs.
  ~SessionTerminal();
  SessionTerminal(const SessionTerminal&) = delete;
  SessionTerminal& operator=(const SessionTerminal&) = delete;

  // Waits until standard output, past what earlier waits found, holds
  // `texte`; then those waits go on after it. False after the delay.
  bool attendreSortie(std::string_view texte);
  // The same for standard error.
  bool attendreErreurs(std::string_view texte);

  // Types `touches` once the line editor reads the keyboard (the terminal
  // out of canonical mode), so that no key reaches the line discipline.
  void taper(std::string_view touches);
  // Types at once, whatever the program is doing.
  void taperSansAttendre(std::string_view touches);

  // The window is now `colonnes` wide, as when a person resizes it: what the
  // program wrote so far is read first, then the terminals change size and
  // the program's foreground group receives SIGWINCH.
  void redimensionner(int colonnes);

  // Waits for the end of the program: its wait status, or -1 after the delay.
  int attendreFin();

  const std::string& sortie() const { return sortie_; }
  const std::string& erreurs() const { return erreurs_; }

  // The program's process.
  pid_t pid() const { return pid_; }

  static constexpr std::chrono::seconds delai{120};

private:
  // Reads what both terminals have, waiting at most `ms` for some.
  void lire(int ms);
  bool attendre(const std::string& flux, size_t& depuis, std::string_view texte);

  pid_t pid_ = -1;
  int maitre_ = -1;         // standard input and output
  int maitreErreurs_ = -1;  // standard error, when apart
  std::string sortie_, erreurs_;
  size_t vuSortie_ = 0, vuErreurs_ = 0;
  int statut_ = -1;
};

// Why no pseudo-terminal can be opened here (a container or a chroot without
// them), or empty.
const std::string& raisonSansTerminal();

// The tests that need a pseudo-terminal: skipped, with the reason, where
// none can be had.
class AvecTerminal : public ::testing::Test {
protected:
  void SetUp() override {
    if (!raisonSansTerminal().empty()) GTEST_SKIP() << "no pseudo-terminal here: " << raisonSansTerminal();
  }
};
