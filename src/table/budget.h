// The memory the table may still take: what the process may take
// (console/memoire.h), less a margin for the rest of the program (its
// buffers, the sieves, the dialogues' work), asked before each growth. The
// work ahead of the table gives way before the table does: the table drops
// it and asks again before it stops.
//
// The table, which keeps what it takes for the whole run, also leaves the
// machine a reserve, as liste2.txt leaves the disk one: it stops growing
// while the machine would keep less than 512 MiB or 10 % of its memory
// available, whichever is more (a small memory keeps half of itself, not
// more), and a memory cgroup the same of its limit; the environment
// variable below sets that reserve in bytes instead. Under 128 MiB, the
// margin is kept all the same.
#pragma once

#include <cstddef>

namespace budget {

inline constexpr const char* variableReserve = "PREMIERS_RESERVE_MEMOIRE";

// Reads the variable, once: at start-up, so that a value that is not a
// count is said before anything else.
void lireReserve();

// True when `octets` more of memory for the table leave that margin under
// every cap, and the reserve under the machine's memory and the cgroup's.
// The stacks of the light threads (console/fils.h: the table's own) count
// as the table's: they come out of the margin, so that the table may grow
// as far on many cores as on one.
bool permet(size_t octets);

}  // namespace budget
