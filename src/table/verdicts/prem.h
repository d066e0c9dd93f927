// The table-backed primality test of a ZZ, and where its trial
// division by the table's primes, from 2, would stop: at the smallest prime
// factor of a composite, at the first prime above the integer root of a
// prime. The verdict is found without dividing (a search of the table for
// a value it covers; beyond it, theorie/primalite.h: exact below 2^64,
// FLINT's proof or Baillie-PSW above), and so is the smallest factor
// (trial division by the small primes, then Pollard-Brent rho,
// theorie/factorisation.h). The division's stopping point is how far the
// test brings the table, and with it liste2.txt, NN2.txt and `pos`.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <vector>

class Progression;

// 1 when `n` (at least 0) is prime, 0 otherwise. One table pass, placement
// `depart`, for every value above 2; no pass may be open at the call.
int prem(const NTL::ZZ& n);

// The same for a value of 64 bits.
int prem64(uint64_t n);

// Where the trial division of a value would stop, found without dividing.
struct ArretDivision {
  // The verdict.
  bool premier = false;
  // The last prime tried: the smallest factor of a composite, the first
  // prime above the integer root of a prime. 0 when it lies beyond 2^32 and
  // beyond the table in memory, where the table is not extended toward it.
  int64_t diviseur = 0;
};

// The stopping point of the division of `n` (at least 3).
ArretDivision arretDivision(const NTL::ZZ& n);
ArretDivision arretDivision64(uint64_t n);

// What a value above 64 bits tells of itself, whatever the table holds: its
// verdict and, for a composite, its smallest prime factor up to any prime a
// division may stop at (0: none there). Found without the table and without
// a pass, so several can be found at once, on several threads, while the
// table stands still.
struct ReleveGrand {
  bool premier = false;
  int64_t facteur = 0;
};
ReleveGrand releverGrand(const NTL::ZZ& n);

// releverGrand for each of `valeurs`, on the computing threads, while the
// table stands still; `suivi` shows how many are done. Throws
// CommandeInterrompue when the command is abandoned (what is done is lost),
// and what a thread threw (std::bad_alloc).
std::vector<ReleveGrand> releverGrands(const std::vector<NTL::ZZ>& valeurs, Progression& suivi);

// The stopping point of the division of `n` (above 64 bits) from what it
// tells of itself, for the table as it stands: the same as arretDivision.
ArretDivision arretSelon(const NTL::ZZ& n, const ReleveGrand& releve);

// `prem` for a value (at least 3) whose stopping point `arret` is known:
// its pass, and the verdict. `relu` receives the largest prime that the
// pass brought in again without computing any (`pos` then lies past it), or
// 0 when the pass computed.
int premJusqua(const ArretDivision& arret, int64_t& relu);
