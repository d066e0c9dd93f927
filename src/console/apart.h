// A computation that cannot stop halfway (a library call that takes no stop
// request and may run for a minute), started while other work goes on and
// waited for where the command needs its result.
//
// A long one runs in a child process, so that Ctrl-C still abandons the
// command at once: the wait sees the request, ends the child and throws
// CommandeInterrompue, and no core goes on working for a result nobody
// wants. A short one (under half a second, by the caller's estimate) runs
// on a thread of this process, which costs no process: its wait is never
// longer than the computation.
#pragma once

#include "console/progres.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string_view>

namespace apart {

// What a child process forked to compute apart does first. It dies with
// the program: `signalDeMort` is sent to it when the program ends, however
// it ends, and is raised at once when the program (`parent`) is already
// gone. It keeps none of the program's descriptors but its pipe `tube`:
// standard input, output and error lead to /dev/null, so that a program
// reading the output sees its end when the program ends, and no lock of the
// data files stays held. Returns the pipe's new descriptor.
int preparerEnfant(pid_t parent, int tube, int signalDeMort);

// Writes all of the `n` bytes at `texte` to `fd`, resuming after a signal;
// false when the descriptor refused them.
bool ecrireTout(int fd, const void* texte, size_t n);

}  // namespace apart

class CalculApart {
public:
  // Starts `calcul`, expected to last `dureeEstimee` seconds; the progress
  // `travail` shows the seconds gone by against the estimate, from now on.
  // When no child process or thread can be had, it runs in `attendre`.
  CalculApart(std::function<uint64_t()> calcul, double dureeEstimee, std::string_view travail);
  // Ends the child if its result was not waited for (the command is being
  // abandoned), or waits for the thread.
  ~CalculApart();
  CalculApart(const CalculApart&) = delete;
  CalculApart& operator=(const CalculApart&) = delete;

  // The result. Meanwhile Ctrl-C throws CommandeInterrompue.
  uint64_t attendre();

  // Whether it runs in a child process.
  bool apart() const { return enfant_ > 0; }

  // Estimates from this long run in a child process.
  static constexpr double dureeApart = 0.5;

private:
  void demarrerEnfant();
  bool lireResultat(uint64_t& resultat);
  void finirEnfant(bool tuer);

  std::function<uint64_t()> calcul_;
  double dureeEstimee_;
  int64_t debut_;
  pid_t enfant_ = -1;
  int tube_ = -1;  // read end: the child writes its result there
  std::future<uint64_t> fil_;
  std::optional<Progression> suivi_;
};
