// Memory warmed ahead: a thread of its own faults in the pages of a range
// before the program first writes them, so that the thread that writes
// them does not stop at every new page. Only a time saving: a range that
// is not warmed, or moved meanwhile, is written all the same.
#pragma once

#include <cstddef>

namespace pages {

// Faults in the pages of the `octets` bytes at `debut` (page-aligned, of an
// anonymous mapping) on a light thread (console/fils.h), started at the
// first call; a few dozen ranges wait at most, the others are dropped.
void prechauffer(void* debut, size_t octets);

// Drops the ranges not warmed yet (their mapping is about to move).
void oublier();

}  // namespace pages
