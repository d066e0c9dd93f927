// Standard error, the console's second stream: the progress line
// (progres.h) and the lines that tell why a command stopped or what could
// not be done. Everything written there goes through here, from any thread:
// one lock keeps a line from being cut by another or by the progress line,
// and the progress line is taken off the screen before anything else is
// written to standard error or standard output.
#pragma once

#include <string_view>

namespace erreur {

// Writes `texte` on one line of standard error of its own, whole, from any
// thread; the progress line is taken away first. At a terminal the line
// starts below what standard output left on its last line, or over what the
// terminal echoed at the start of an empty one (the "^C" of Ctrl-C).
// Through a pipe it is `texte` and a line feed, nothing else.
void ligne(std::string_view texte);

// The same line as `ligne` writes before anything was shown, for the one
// line the start-up may write before the program's own objects are made:
// no lock and no allocation.
void ligneAvantLeProgramme(std::string_view texte);

// While one lives, the progress line is off the screen and nothing else
// reaches standard error: standard output's own writes go out under it.
class SansProgression {
public:
  SansProgression();
  ~SansProgression();
  SansProgression(const SansProgression&) = delete;
  SansProgression& operator=(const SansProgression&) = delete;
};

// The progress line's own writes, for progres.cpp: draws `texte` in place of
// the progress line, below what standard output left on its last line.
void montrerProgression(std::string_view texte);
// Takes the progress line off the screen, when one is shown.
void effacerProgression();
// A progress line is on the screen.
bool progressionMontree();

// Takes the progress line off the screen as the process is about to end by
// a signal: safe in a signal handler (one atomic load and one write, no
// lock). The line is drawn with the cursor at its start, so one erasure to
// the end of the screen takes it all, however the window's width changed.
void effacerAvantLaFin();

}  // namespace erreur
