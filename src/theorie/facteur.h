// One prime power of a decomposition: a prime and its exponent, never the
// prime repeated (2^33219280 is one entry).
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>

struct Facteur {
  NTL::ZZ premier;
  long exposant = 0;

  friend bool operator==(const Facteur&, const Facteur&) = default;
};

// The same below 2^64, in a word: a stream of small numbers is factored
// without one allocation.
struct FacteurMot {
  uint64_t premier = 0;
  long exposant = 0;

  friend bool operator==(const FacteurMot&, const FacteurMot&) = default;
};
