// The table-backed primality test (see prem.h).
//
// Reads `S`; writes `k`, `reste`, `rS` and `stop3` (set afresh at every call
// above 2, their last values meaning nothing afterwards). The table gains only
// the ranks beyond `npmax` that the test needs.
#include "table/prem.h"

#include "shell/registres.h"
#include "table/table.h"

static_assert(sizeof(long) >= sizeof(int64_t),
              "NTL's remainder by a machine integer must take a table prime whole");

NTL::ZZ resteDivision(const NTL::ZZ& n, int64_t p) {
  return NTL::ZZ(NTL::rem(n, static_cast<long>(p)));
}

int prem() {
  NTL::ZZ& S = partage.S;
  if (S == 2) return 1;
  if (S == 1 || S == 0) return 0;

  partage.k = 0;
  partage.reste = 1;
  partage.stop3 = 0;
  table.ouvrirtable(Placement::depart);
  bool racinePrise = false;
  while (partage.stop3 == 0) {
    ++partage.k;
    // A table that cannot grow any more leaves the verdict to a probable
    // prime test, whose error is far below that of the hardware.
    if (partage.k > 2 && partage.k > table.np && !table.premiersuivant()) {
      partage.stop3 = NTL::ProbPrime(S) ? 1 : 2;
      break;
    }
    const int64_t p = table.Nprem[static_cast<size_t>(partage.k)];
    partage.reste = resteDivision(S, p);
    if (partage.reste == 0) {
      partage.stop3 = 2;
      continue;
    }
    // The root is the same at every try: take it once.
    if (!racinePrise) {
      NTL::SqrRoot(partage.rS, S);
      racinePrise = true;
    }
    if (static_cast<long>(p) > partage.rS) partage.stop3 = 1;
  }
  table.fermertable();
  table.fermerpasse();
  return partage.stop3 == 1 ? 1 : 0;
}
