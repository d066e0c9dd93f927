// The primes after a given one, sieved ahead on the workers (lots.h) by
// primesieve's segmented sieve of Eratosthenes, each lot written out in
// liste2.txt's form and checked before the table may take it.
#pragma once

#include "table/anticipation/lots.h"

#include <cstdint>
#include <memory>

class Production {
public:
  // Primes after `dernier`, up to the range where sieving ahead pays
  // (beyond it, the table computes one prime at a time).
  explicit Production(int64_t dernier);
  // The largest prime of the lots taken so far (`dernier` before any).
  int64_t dernierPris() const { return dernierPris_; }
  // The next lot in order; nullptr when it failed or lies beyond the range.
  std::shared_ptr<Lot> prendre();

private:
  LotsDevant lots_;
  int64_t dernierPris_;
};
