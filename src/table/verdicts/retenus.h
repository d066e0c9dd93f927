// What a search or a dialogue's run keeps of the table passes it made, so
// that a pass that would change nothing is not opened at all.
//
// A verdict never changes; and once a pass has read the table again,
// without computing, up to some prime, another pass that brings the cursor
// no further changes neither the table, nor the files, nor `pos`: opening
// it would only open both files, take their lock and close them again. The
// first pass of a run is opened whatever it needs, so that files damaged
// before the run are mended then, as they would be.
#pragma once

#include "table/verdicts/prem.h"

#include <NTL/ZZ.h>

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

// The long values are kept by their size: 2^27 bits are 16 MB, whatever
// their length.
inline constexpr long limiteBitsGrands = 1L << 27;

struct VerdictsRetenus {
  // False outside a run: every question then goes to `prem`, and every pass
  // is opened.
  bool actifs = false;
  // False when values of 64 bits are not kept (one analysis: each is met a
  // few times at most, and found again at once).
  bool valeurs64 = true;
  // By value below 2^24: 2 * diviseur + verdict, 0 when not asked yet.
  std::vector<int64_t> petits;
  // The same for the other values of 64 bits.
  std::unordered_map<uint64_t, int64_t> moyens;
  // Values above 64 bits: what each tells of itself (its stopping point
  // follows from it and from the table as it stands when asked), and the
  // bits they hold together.
  std::map<NTL::ZZ, ReleveGrand> grands;
  long bitsGrands = 0;
  // The largest prime that a pass of this run read again without
  // computing; -1 before the run's first pass.
  int64_t relu = -1;
};

extern VerdictsRetenus verdicts;

// Starts (true) or ends (false) keeping the verdicts of `prem` and the
// passes made, for a search or a dialogue's run; either way forgets those
// kept so far. `valeurs64` false keeps only the values above 64 bits.
void retenirVerdicts(bool actifs, bool valeurs64 = true);

// True when a pass whose cursor goes no further than the prime `portee`
// (0: no further than where a pass stands when it opens) would change
// nothing: a pass of this run already read the table again that far
// without computing. Always false outside a run and before its first pass.
bool passeSansEffet(int64_t portee);

// Before `fermertable`: the largest prime the open pass brought in again
// without computing any (`pos` then lies past it), or 0 when it computed.
int64_t reluParLaPasse();

// Records a pass of the run that read again up to the prime `relu` (0:
// it computed).
void noterPasse(int64_t relu);

// `prem` for `S`, answered from the verdicts kept when the run already made
// the pass it would make.
int premRetenu();

// `premRetenu` for the value `valeur` in place of `S` (which it leaves as it
// is).
int premRetenu64(uint64_t valeur);

// Keeps what `n` (above 64 bits) tells of itself, within the bits allowed.
void retenirGrand(const NTL::ZZ& n, const ReleveGrand& releve);

// Room among the values above 64 bits kept for `bits` more: when they
// would hold more than the bits allowed, those kept so far are forgotten
// (asking again gives the same).
void faireDeLaPlacePourGrands(long bits);
