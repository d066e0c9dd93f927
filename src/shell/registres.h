// Registers shared by several dialogues. None of them carries a value from one
// dialogue to the next; they are shared because the dialogues hand values to
// one another through them (the value tested by `prem` goes in `S`).
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>

struct RegistresPartages {
  // ZZ under test by `prem` or being factored.
  NTL::ZZ S;
  // Rank of the table prime being tried as a divisor.
  int64_t k = 0;
  // ZZ remainder of that trial division.
  NTL::ZZ reste;
  // ZZ integer square root of the value under trial division.
  NTL::ZZ rS;
  // Rank being listed or factor being printed.
  int64_t t = 0;
  // 1 while a dialogue is to ask for another number.
  int32_t recalc = 1;
  // 1 for a count only, 0 for the whole list.
  int32_t compter = 0;
  // A counter: primes found between two bounds, or cuttings found; 64-bit
  // so that no count wraps.
  int64_t w1 = 0;
  // The concatenation menu's choice, 0 to 3.
  int32_t choix0 = 0;
  // Trial-division state: 0 running, 1 prime, 2 divisor found.
  int32_t stop3 = 0;
};

extern RegistresPartages partage;
