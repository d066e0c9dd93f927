// Writing to a descriptor as the console and its children need it: all of
// the bytes, whatever a signal or a full pipe cuts short.
#pragma once

#include <string>
#include <string_view>

// Writes all of `texte` to `fd`, resuming after a signal and after a
// partial write, and waiting while a descriptor left non-blocking is full;
// false when the descriptor refused the rest (errno says why). Safe in a
// signal handler and in a child between fork and exit: system calls only.
bool ecrireTout(int fd, std::string_view texte);

// A short French phrase for why the system refused a write (an errno).
std::string raisonSysteme(int erreur);
