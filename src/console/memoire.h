// The memory the process may still take. A process is capped three ways:
// its address space (RLIMIT_AS), the limit of its memory cgroup, and what
// the machine has left. Past the first, allocations fail and the program
// can say so; past the other two the kernel kills the process instead. So
// the program's users of memory ask before they take it: the reader before
// it keeps a long line, the factorization's methods before they size their
// work, the table before each growth (table/budget.h), each keeping a
// margin for the rest of the program.
#pragma once

#include <cstddef>

namespace memoire {

// Left for the rest of the program under a cgroup limit or the machine's
// memory, which the kernel enforces by killing.
inline constexpr size_t margeTueuse = size_t{128} << 20;

// The address space the process may still map under RLIMIT_AS, or SIZE_MAX
// when it is not limited.
size_t espaceRestant();

// What the process may still take under every cap, each margin kept, or
// SIZE_MAX when nothing caps it: the room of a command's own work (a long
// number read and factored), which gives it back when it ends.
size_t disponible();

// What every cap leaves: the address space counted with `rendu` bytes more,
// less its margin; the machine's memory and each cgroup's limit less what
// `garde` keeps of a memory of that many bytes (at least margeTueuse, as
// disponible keeps). SIZE_MAX when nothing caps the process.
size_t laisse(size_t rendu, size_t (*garde)(size_t total));

}  // namespace memoire
