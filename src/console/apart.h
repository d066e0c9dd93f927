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

#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace apart {

// What a child process forked to compute apart does first. It dies with
// the program: `signalDeMort` is sent to it when the program ends, however
// it ends, and is raised at once when the program (`parent`) is already
// gone. It keeps none of the program's descriptors but its pipe `tube`:
// standard input, output and error lead to /dev/null, so that a program
// reading the output sees its end when the program ends, and no lock of the
// data files stays held. Returns the pipe's new descriptor.
int preparerEnfant(pid_t parent, int tube, int signalDeMort);

// A child process forked to compute apart, its result coming back as the
// bytes it writes to a pipe. It never outlives the object: what is not
// collected by `finir` is killed and collected when the object goes.
class Enfant {
public:
  // Forks a child that runs `corps(tube, parent)`, `tube` being the pipe's
  // write end and `parent` this process; `corps` prepares the child
  // (preparerEnfant), writes its result and ends it with _exit. No child
  // when no pipe or process can be had (`lance` false).
  explicit Enfant(const std::function<void(int tube, pid_t parent)>& corps);
  ~Enfant();
  Enfant(const Enfant&) = delete;
  Enfant& operator=(const Enfant&) = delete;

  bool lance() const { return pid_ > 0; }

  // Everything the child writes, until it closes the pipe (it ended);
  // nothing when no child was started.
  // `pendant` is called a few dozen times a second while nothing comes (the
  // progress of the wait). At Ctrl-C the child is killed and collected,
  // and CommandeInterrompue thrown.
  std::string lireTout(const std::function<void()>& pendant);

  // Collects the child, killed first when `tuer`; true when it ended by
  // itself with status 0.
  bool finir(bool tuer);

private:
  pid_t pid_ = -1;
  int tube_ = -1;  // read end
};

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
  bool apart() const { return enfant_ && enfant_->lance(); }

  // Estimates from this long run in a child process.
  static constexpr double dureeApart = 0.5;

private:
  void demarrerFil();

  std::function<uint64_t()> calcul_;
  double dureeEstimee_;
  int64_t debut_;
  std::optional<apart::Enfant> enfant_;
  // The thread of a short one, and its result.
  std::thread fil_;
  std::future<uint64_t> resultatDuFil_;
  std::optional<Progression> suivi_;
};
