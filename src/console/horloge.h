// The console's one clock: the pace of the progress line, the seconds a
// computation run apart has taken, and the second within which a second
// Ctrl-C ends the program.
#pragma once

#include <time.h>

#include <cstdint>

namespace horloge {

inline constexpr int64_t seconde = 1000000000;
inline constexpr int64_t milliseconde = 1000000;

// Nanoseconds on the monotonic clock, which no change of the date moves.
// Safe in a signal handler (clock_gettime is async-signal-safe), where
// the interruption reads it.
inline int64_t maintenant() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * seconde + t.tv_nsec;
}

}  // namespace horloge
