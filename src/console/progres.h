// Progress of long work, for a person watching the console: the work says
// what it is and how far it has come, the console decides whether and how it
// is shown. Nothing of it ever reaches standard output.
//
// A loop asks `due()` at every step, which costs one load, and reports only
// when it is true, so that the reports cost nothing between two displays.
// Works nest: the innermost one is shown until it ends.
#pragma once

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
  static bool due();

  // The work has reached `fait` of `total`, in its own units (ranks,
  // numbers, curves); `detail` adds a few words ("B1 = 250000").
  void avancer(double fait, double total, std::string_view detail = {});

private:
  std::string travail_;
};
