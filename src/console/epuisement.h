// Memory that runs out inside the work. Each library reports a failed
// allocation its own way: GMP and FLINT abort, NTL prints "out of memory" and
// aborts, the standard library throws std::bad_alloc. The program makes them
// all throw std::bad_alloc, which unwinds to the end of the command: that
// command alone is given up, with one line on standard error, and the program
// asks its next question.
//
// GMP and FLINT are C: the exception crosses their frames, which the x86-64
// unwind tables describe, and what they had allocated on the way is lost (a
// leak, never a fault). NTL keeps its error handler per thread: every thread
// that computes with ZZ sets it first.
#pragma once

#include <cstddef>
#include <string_view>

namespace epuisement {

// At start-up: the allocation functions of GMP and FLINT, and NTL's handler
// on this thread.
void installer();

// NTL's handler on the calling thread.
void surCeFil();

// The line that says a command was given up for want of memory.
inline constexpr std::string_view message =
    "Memoire insuffisante : commande abandonnee, la table des nombres premiers et ses fichiers restent intacts.";

// What the command wrote so far reaches the screen, then `message` on one
// line of standard error.
void signaler();

}  // namespace epuisement
