// The memory the table may still take. A process is capped three ways: its
// address space (RLIMIT_AS), the limit of its memory cgroup, and what the
// machine has left. Past the first, allocations fail and the table can say
// so; past the other two the kernel kills the process instead. So the table
// asks before each growth, and stops while a margin is left for the rest of
// the program (its buffers, the sieves, the dialogues' work). The work ahead
// of the table gives way before the table does: the table drops it and asks
// again before it stops.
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

namespace memoire {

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

// The address space the process may still map under RLIMIT_AS, or SIZE_MAX
// when it is not limited.
size_t espaceRestant();

// What the process may still take under every cap, each margin kept, or
// SIZE_MAX when nothing caps it: the room of a command's own work (a long
// number read and factored), which gives it back when it ends, so that the
// table's reserve is not kept from it.
size_t disponible();

}  // namespace memoire
