// The registers of the prime table: what every pass reads and moves, and
// what the dialogues read between passes. Between passes `np` equals
// `npmax`. The table (table.h) is their one writer: its collaborators, the
// window over the work ahead and the files' mending, read them and hand
// back what the table is to place or apply.
#pragma once

#include "table/vecteur.h"

#include <cstdint>

struct RegistresTable {
  // Entry r is the prime of rank r, for 1 <= r <= npmax; entry 0 holds 0.
  // Empty until the start-up seeds it (TablePremiers::semer): a global
  // built before main must not allocate, since nothing could report it.
  VecteurPremiers Nprem;
  // Cursor: rank of the last prime brought in by the current pass.
  int64_t np = 0;
  // Highest rank held in memory.
  int64_t npmax = 0;
  // The prime of rank npmax.
  int64_t Npremmax = 0;
  // The count read from NN2.txt when the current pass opened.
  int64_t NN = 0;
  // Byte offset in liste2.txt from which reading yields rank npmax + 1.
  int64_t pos = 0;
};
