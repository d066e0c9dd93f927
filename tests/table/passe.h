// One whole table pass that brings primes in until rank `rang`, as the unit
// tests use to put a table in a given state; it stops early when the table
// cannot grow any more.
#pragma once

#include "table/table.h"

inline void passeJusqua(Placement placement, int64_t rang) {
  table.ouvrirtable(placement);
  while (table.np < rang)
    if (!table.premiersuivant()) break;
  table.fermertable();
  table.fermerpasse();
}
