// The memory the table may still take. A process is capped three ways: its
// address space (RLIMIT_AS), the limit of its memory cgroup, and what the
// machine has left. Past the first, allocations fail and the table can say
// so; past the other two the kernel kills the process instead. So the table
// asks before each growth, and stops while a margin is left for the rest of
// the program (its buffers, the sieves, the dialogues' work). The work ahead
// of the table gives way before the table does: the table drops it and asks
// again before it stops.
#pragma once

#include <cstddef>

namespace memoire {

// True when `octets` more of memory for the table leave that margin under
// every cap. The stacks of the light threads (console/fils.h: the table's
// own) count as the table's: they come out of the margin, so that the
// table may grow as far on many cores as on one.
bool permet(size_t octets);

// The address space the process may still map under RLIMIT_AS, or SIZE_MAX
// when it is not limited.
size_t espaceRestant();

// What the process may still take under every cap, each margin kept, or
// SIZE_MAX when nothing caps it: the room of a command's own work (a long
// number read and factored).
size_t disponible();

}  // namespace memoire
