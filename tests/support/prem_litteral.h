// The primality test as the trial division makes it, try by try, on the
// real table and its files: the reference that the fast test is held to.
#pragma once

#include "console/dialogue.h"
#include "table/table.h"

#include <NTL/ZZ.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

// Divides `S` by the table's primes from rank 1, bringing each rank in when
// it is beyond `np`, until one divides `S` (0) or exceeds its integer root
// (1); the remainder is tested before the root at every try.
inline int premLitteral(const NTL::ZZ& S) {
  if (S == 2) return 1;
  if (S == 1 || S == 0) return 0;
  NTL::ZZ racine;
  NTL::SqrRoot(racine, S);
  // The rank tried, and the state: 0 running, 1 prime, 2 divisor found.
  int64_t k = 0;
  int stop3 = 0;
  table.ouvrirtable(Placement::depart);
  while (stop3 == 0) {
    ++k;
    if (k > 2 && k > table.np && !table.premiersuivant()) {
      ADD_FAILURE() << "the table stopped growing under " << S;
      break;
    }
    const long p = table.Nprem[static_cast<size_t>(k)];
    if (NTL::rem(S, p) == 0) stop3 = 2;
    else if (p > racine) stop3 = 1;
  }
  table.fermertable();
  table.fermerpasse();
  return stop3 == 1 ? 1 : 0;
}

// What the table and its files hold between two passes.
struct EtatTable {
  int64_t np, npmax, Npremmax, pos;
  size_t entrees;
  std::string liste2, NN2;
  bool operator==(const EtatTable&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const EtatTable& e) {
  return os << "{np " << e.np << ", npmax " << e.npmax << ", Npremmax " << e.Npremmax << ", pos " << e.pos
            << ", entrees " << e.entrees << ", liste2 " << e.liste2.size() << " octets, NN2 " << e.NN2 << "}";
}

inline std::string lireFichier(const char* nom) {
  std::ifstream f(nom, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline EtatTable etatTable() {
  return {table.np,          table.npmax,  table.Npremmax, table.pos, table.Nprem.size(), lireFichier("liste2.txt"),
          lireFichier("NN2.txt")};
}
