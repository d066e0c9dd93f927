// The values of a prepared liste2.txt after a given offset, parsed ahead on
// the workers (lots.h) in its usual form, and each checked against
// primesieve's sieve of its range, as the table would check it.
#pragma once

#include "table/anticipation/lots.h"

#include <cstdint>
#include <memory>

class LectureAnticipee {
public:
  // Values after the one that ends just before byte `depuis`, in a file of
  // `taille` bytes open as `fd` (kept open by a duplicate of its own).
  LectureAnticipee(int fd, int64_t depuis, int64_t taille);
  // The next lot in order; nullptr past the end of the file or on failure.
  std::shared_ptr<Lot> prendre() { return lots_.prendre(); }

private:
  std::shared_ptr<int> fd_;
  LotsDevant lots_;
};
