// What a run of a dialogue keeps of the table passes it made, so that a
// pass that would change nothing is not opened at all.
//
// A verdict never changes; and once a pass has read the table again,
// without computing, up to some prime, another pass that brings the cursor
// no further changes neither the table, nor the files, nor `pos`: opening
// it would only open both files, take their lock and close them again. The
// first pass of a run is opened whatever it needs, so that files damaged
// before the run are mended then, as they would be.
//
// A run is one object, made where it starts (one analysis, one search, the
// numbers factored until one is abandoned) and handed down to what asks
// `prem`; what it kept goes with it, by whatever way the run ends.
#pragma once

#include "table/verdicts/prem.h"

#include <NTL/ZZ.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

// The long values are kept by their size: 2^27 bits are 16 MB, whatever
// their length.
inline constexpr long limiteBitsGrands = 1L << 27;

class VerdictsRetenus {
public:
  // What the run keeps.
  enum class Valeurs {
    // Nothing: every question goes to `prem`, and every pass is opened.
    aucune,
    // Only the values above 64 bits (one analysis: each value of 64 bits is
    // met a few times at most, and found again at once).
    grandes,
    // Every value.
    toutes,
  };

  explicit VerdictsRetenus(Valeurs retenues = Valeurs::toutes) : retenues_(retenues) {}
  VerdictsRetenus(const VerdictsRetenus&) = delete;
  VerdictsRetenus& operator=(const VerdictsRetenus&) = delete;

  // `prem` for `n` (at least 0), answered from what is kept when the run
  // already made the pass it would make.
  int prem(const NTL::ZZ& n);
  // The same for a value of 64 bits.
  int prem64(uint64_t valeur);

  // True when a pass whose cursor goes no further than the prime `portee`
  // (0: no further than where a pass stands when it opens) would change
  // nothing: a pass of this run already read the table again that far
  // without computing. Always false when nothing is kept, and before the
  // run's first pass.
  bool passeSansEffet(int64_t portee) const;
  // Records a pass of the run that read again up to the prime `relu` (0:
  // it computed), as `fermertable` returns it.
  void noterPasse(int64_t relu);

  // True when the values above 64 bits are kept.
  bool retientLesGrands() const { return retenues_ != Valeurs::aucune; }
  // True when what `n` (above 64 bits) tells of itself is kept.
  bool connu(const NTL::ZZ& n) const { return grands_.count(n) != 0; }
  // Keeps what `n` (above 64 bits) tells of itself, within the bits allowed.
  void retenirGrand(const NTL::ZZ& n, const ReleveGrand& releve);
  // Room among the values above 64 bits kept for `bits` more: when they
  // would hold more than the bits allowed, those kept so far are forgotten
  // (asking again gives the same).
  void faireDeLaPlacePourGrands(long bits);
  // The values above 64 bits kept, and the bits they hold together.
  size_t grandsRetenus() const { return grands_.size(); }
  long bitsGrands() const { return bitsGrands_; }

private:
  ArretDivision arretRetenu64(uint64_t valeur);
  ArretDivision arretRetenu(const NTL::ZZ& n);
  int premSelon(const ArretDivision& a);

  Valeurs retenues_;
  // By value below 2^24: 2 * diviseur + verdict, 0 when not asked yet.
  std::vector<int64_t> petits_;
  // The same for the other values of 64 bits.
  std::unordered_map<uint64_t, int64_t> moyens_;
  // Values above 64 bits: what each tells of itself (its stopping point
  // follows from it and from the table as it stands when asked).
  std::map<NTL::ZZ, ReleveGrand> grands_;
  long bitsGrands_ = 0;
  // The largest prime that a pass of this run read again without
  // computing; -1 before the run's first pass.
  int64_t relu_ = -1;
};
