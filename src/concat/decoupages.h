// The cutting enumeration: every way the decimal digits of N split into
// consecutive pieces whose values are prime (leading zeros kept in a piece's
// digits, so 307 gives 3|07).
//
// `piecespremieres` asks `prem` about every piece once and records the prime
// ones; `decoupages` then walks the cuttings depth-first over that record, on
// an explicit stack of levels (`Nlig`, `Ncol`), in ascending order of their
// sequences of piece lengths; the one-piece cutting of a prime N comes last.
//
// Source of the walk: the basic backtrack of D. E. Knuth, The Art of
// Computer Programming, vol. 4B, 7.2.2, Algorithm B, with the levels kept
// on a stack instead of a recursion: level l takes the prime pieces that
// start right after the digits covered by the levels below it, shortest
// first (its domain, a row of `Nlong`); a level that covers the last digit
// is a cutting, and one whose row is spent is taken back. Recording the
// prime pieces first makes each piece's primality asked once, however many
// cuttings it belongs to.
#pragma once

#include "table/verdicts/retenus.h"

#include <NTL/ZZ.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The rows of `Nlong`, one after another in one array: row r holds its entry
// 0 (never read), the lengths of the prime pieces that start at Ndeb[r],
// ascending, and the end mark 0. Rows exist only for the start positions that
// begin a prime piece, each as long as its prime pieces: the memory grows
// with the prime pieces found, never with the square of the digit count.
class LignesDeLongueurs {
public:
  std::span<int32_t> operator[](size_t r) { return {valeurs_.data() + debuts_[r], fin(r) - debuts_[r]}; }
  std::span<const int32_t> operator[](size_t r) const {
    return {valeurs_.data() + debuts_[r], fin(r) - debuts_[r]};
  }
  // Rows filled, the last one possibly still open.
  size_t lignes() const { return debuts_.empty() ? 0 : debuts_.size() - 1; }
  // No row; the memory is kept for the next number.
  void vider();
  // No row, and the memory given back.
  void liberer();
  // Row lignes() + 1, its entry 0 in place.
  void ouvrirLigne();
  // The next length of the open row.
  void ajouter(int32_t longueur) { valeurs_.push_back(longueur); }
  // The end mark of the open row.
  void fermerLigne() { valeurs_.push_back(0); }

private:
  size_t fin(size_t r) const { return r + 1 < debuts_.size() ? debuts_[r + 1] : valeurs_.size(); }

  std::vector<int32_t> valeurs_;
  // debuts_[r]: where row r begins in valeurs_; row 0 is empty, and made
  // with the first row (nothing is allocated before main).
  std::vector<size_t> debuts_;
};

struct RegistresDecoupages {
  // Nchif[p]: the digit at position p, 1 being the leading digit.
  std::vector<int32_t> Nchif;
  // Start positions of prime pieces, ascending, then 0 as end mark.
  std::vector<int32_t> Ndeb;
  // Nlong[r]: lengths of the prime pieces starting at Ndeb[r], ascending, then 0.
  LignesDeLongueurs Nlong;
  // Per level of the cutting being built: the row of its piece.
  std::vector<int32_t> Nlig;
  // Per level: the column of its piece in that row.
  std::vector<int32_t> Ncol;
  // Digit count of N.
  int32_t n0 = 0;
  // Rows of Nlong filled so far, one per start position in Ndeb.
  int32_t k2 = 0;
  // Levels of the cutting being built; 0 ends the walk.
  int32_t k1 = 0;
  // Digits covered by levels 1 to k1.
  int32_t L = 0;
  // 1 when the caller's stop rule ended the walk early.
  int32_t stop2 = 0;
};

extern RegistresDecoupages decoupe;

// Makes the tables for numbers of up to `chiffres` digits; smaller ones are
// grown, larger ones kept. Throws std::bad_alloc when memory cannot be had.
void fairetables(long chiffres);

// Gives the memory of the tables back (after a number that did not fit).
void libererTables();

// Records the prime pieces of N (at least 1): sets `n0`, `w1` = 0,
// fills `Nchif`, `Ndeb`, `Nlong` and leaves the row count in `k2`. Asks
// `prem` about each piece once, through the run `retenus`, so no table pass
// may be open. Throws std::bad_alloc when memory cannot be had (no pass is
// left open then).
void piecespremieres(const NTL::ZZ& N, VerdictsRetenus& retenus);

// Runs `action` on each complete cutting while its levels 1 to `k1` are in
// place, and after moving past it asks `arreter`; a true answer ends the walk
// with `stop2` = 1. Otherwise it ends with `k1` = 0. `w1` counts the cuttings
// found. Either step may be empty.
void decoupages(const std::function<void()>& action = {},
                const std::function<bool()>& arreter = {});
