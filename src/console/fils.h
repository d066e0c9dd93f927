// Threads of the program's own computations. A signal sent to the process
// goes to any thread that does not block it, and the console's handlers
// (Ctrl-C, its alarm, a resized terminal) and the line reader expect theirs
// on the program's own thread: a computing thread is started with every
// signal blocked, so that they all stay there. It watches
// interruption::demandee() instead, for the command to be abandoned.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <thread>

// The threads worth starting for one computation: the cores the process
// may run on (all of the machine's, or those `taskset` leaves it), at least 1.
int filsDeCalcul();

// Starts `travail` on a new thread that takes no signal. Throws
// std::system_error when no thread can be had, as std::thread does.
std::thread lancerFilMasque(std::function<void()> travail);

// What one more thread of lancerFilMasque takes of the memory budget before
// any work: its whole stack under a capped address space, where the mapping
// counts; nothing otherwise, where only the pages it touches do.
size_t espaceDUnFilMasque();

// A thread started as lancerFilMasque starts one, for work that runs short
// functions over buffers of the heap (the work ahead of the prime table,
// its writer): its stack is small, since under an address-space limit
// every megabyte of stack is one the program's data cannot have, and the
// stacks of these threads are counted (espaceDesPiles) for the memory
// budget to give them back. Joined when it goes, if not before.
class FilLeger {
public:
  FilLeger() = default;
  // Starts `travail`; throws std::system_error when no thread can be had.
  explicit FilLeger(std::function<void()> travail);
  FilLeger(FilLeger&& autre) noexcept;
  FilLeger& operator=(FilLeger&& autre) noexcept;
  ~FilLeger();
  bool joinable() const { return lance_; }
  void join();

  // The address space the stacks of these threads take: the most of them
  // alive at once, since their stacks stay mapped for the next ones.
  static size_t espaceDesPiles();

private:
  pthread_t id_{};
  bool lance_ = false;
};
