// Progress of long work, for a person watching the console: the work says
// what it is and how far it has come, the console decides whether and how it
// is shown. Nothing of it ever reaches standard output, and nothing at all is
// shown when standard error is not a terminal.
//
// A loop asks `due()` at every step, which costs one relaxed load, and
// reports only when it is true, so that the reports cost nothing between two
// displays. Works nest: the innermost one that has lasted half a second is
// shown, on one line of standard error rewritten in place a few times a
// second, and taken away when that work ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

class Progression {
public:
  // Starts a work, named for the person watching ("Calcul de la table").
  explicit Progression(std::string_view travail);
  // Ends it: its report is taken away.
  ~Progression();
  Progression(const Progression&) = delete;
  Progression& operator=(const Progression&) = delete;

  // True when a report would be shown now.
  static bool due() { return du_.load(std::memory_order_relaxed); }

  // The work has reached `fait` of `total`, in its own units (ranks,
  // numbers, curves); `detail` adds a few words ("B1 = 250000"). A total of
  // 0 or less shows `fait` alone.
  void avancer(double fait, double total, std::string_view detail = {});

  // Takes the progress line off the screen, so that other text can be
  // written there; the next report draws it again.
  static void effacer();

private:
  // Set by the display's clock when the work being shown is to report.
  static inline std::atomic<bool> du_{false};
  friend struct Affichage;

  std::string travail_;
  // Monotonic nanoseconds at the start of the work; 0 when nothing is shown
  // (standard error is not a terminal).
  int64_t debut_ = 0;
};
