// Whether a descriptor is a terminal: what only a person at one sees (the
// line editor, the progress line and its escape sequences) is kept for it.
#pragma once

#include <unistd.h>

inline bool estUnTerminal(int fd) { return ::isatty(fd) == 1; }
