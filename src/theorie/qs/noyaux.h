// The kernels of one thread's sieve (cribleur.h), the work it repeats
// millions of times, each on three paths that give the same result: the
// portable one, always built, one lane at a time; AVX2's, 8 lanes of 32
// bits or 16 of 16; AVX-512's (its F and BW parts), 16 or 32. The sieve
// takes the last path the processor has (asked at run time) unless told
// otherwise, and the tests hold each path to the portable one.
//
// A place of the interval [0, longueur) is a block (place >> bitsPlace) and
// a place in that block (place & masquePlace). The tables are lanes of 32
// bits, one a prime of the base (polynomes.h, `Voies`), except those of the
// middle primes, lanes of 16 bits (cribleur.h).
#pragma once

#include "theorie/qs/parametres.h"
#include "theorie/qs/polynomes.h"
#include "theorie/qs/vecteurs.h"

#include <cstdint>
#include <vector>

namespace qs {

// A root that never hits, above every interval and below the lanes'
// prime, and kept there by the moves (the primes of a, the second root of
// those of k).
inline constexpr uint32_t sentinelle = sansRacine;
inline constexpr uint32_t bitsPlace = 15;  // log2(octetsBloc)
inline constexpr uint32_t masquePlace = octetsBloc - 1;

// For the vector paths: the lanes of a vector just stored are read back
// from memory, one load each. Left to itself the compiler takes them out of
// the register, two instructions a lane on a port that the loads do not
// use, and the sieve of the middle primes is 1.3 times as slow.
inline void relire() { asm volatile("" ::: "memory"); }

// The lanes of one batch of the large primes, and the room a bucket keeps
// for one more batch: two hits a prime, and the 16 entries that a store of
// a vector may write past the end.
inline constexpr uint32_t voiesParLot = 64;
inline constexpr uint32_t margeSeau = 2 * voiesParLot + 16;

struct Noyaux {
  // What the polynomials of an a share (polynomes.h, preparerA), for the
  // lanes [debut, fin): from the primes p, their Barrett constants
  // floor((2^64 - 1) / p) and the roots t of kN (0 for the primes of k),
  // and of a its primes q_l and their g_l (s of each), e (u = e a x + b),
  // whether b adds a, and m = M: the roots r1, r2 of b_0 as positions in
  // the interval (sansRacine for the second when t is 0) and the moves
  // deltas[l * voies + i]. The lanes of the primes of a are left with any
  // values.
  void (*racines)(const uint32_t* p, const uint64_t* barrett, const uint32_t* t, uint32_t debut, uint32_t fin,
                  const uint32_t* q, const uint32_t* g, uint32_t s, uint32_t e, bool plusA, uint32_t m,
                  uint32_t voies, uint32_t* r1, uint32_t* r2, uint32_t* deltas);

  // The roots r1, r2 of the lanes [debut, fin) moved by d, modulo p: to
  // r - d, or to r + d when `moins` (the b that gave them, less 2 B_l).
  void (*deplacer)(uint32_t* r1, uint32_t* r2, const uint32_t* p, const uint32_t* d, uint32_t debut, uint32_t fin,
                   bool moins);

  // The middle primes of the lanes [debut, fin) for a polynomial, from its
  // roots s1, s2 (sentinelle for the primes of a, s2 alone for those of
  // k): each prime in q, or 0 when it is not sieved with the others, and
  // its first hits in the first block, the lower one first in r1; a lane of
  // no prime adds at two bytes past the block of its own (the adds to one
  // byte would wait for each other).
  void (*compresser)(const uint32_t* p, const uint32_t* s1, const uint32_t* s2, uint16_t* q, uint16_t* r1,
                     uint16_t* r2, uint32_t debut, uint32_t fin);

  // The middle primes q of the lanes [debut, fin), all of log lg, added on
  // a block at their next hits r1 <= r2, which are left at their next hits
  // in the next block, the lower one first. `unCoup` when they are all
  // above the block's size: a root hits it at most once.
  void (*moyens)(uint8_t* octets, const uint16_t* q, uint16_t* r1, uint16_t* r2, uint32_t debut, uint32_t fin,
                 uint8_t lg, bool unCoup);

  // The large primes p of lanes 0 to n - 1 at most, one slice of the
  // buckets (each above the block's size), in batches of `voiesParLot` lanes:
  // their roots moved first as by `deplacer` when d is given, then each hit
  // of the interval [0, longueur) appended to its block's bucket, whose
  // next entry is fins[block], as lane << 16 | place in the block; in any
  // order within a bucket, which may be written 16 entries past its end.
  // Stops after the batch that takes a bucket to pleins[block]: the lanes
  // done (a batch adds at most 2 voiesParLot entries to a bucket).
  uint32_t (*grands)(const uint32_t* p, uint32_t* r1, uint32_t* r2, const uint32_t* d, bool moins, uint32_t n,
                     uint32_t longueur, uint32_t** fins, uint32_t* const* pleins);

  // The candidates of a block: the places whose byte has its high bit set,
  // in increasing order.
  void (*scanner)(const uint8_t* bloc, std::vector<uint32_t>& places);

  // The lanes i in [0, fin) where p_i divides P - r1_i or P - r2_i, in
  // increasing order: the distance P + p - r (below 2^32) is a multiple of
  // p exactly when its product by p^-1 modulo 2^32 is at most
  // (2^32 - 1) / p.
  void (*divisibles)(uint32_t position, const uint32_t* p, const uint32_t* inverse, const uint32_t* limite,
                     const uint32_t* r1, const uint32_t* r2, uint32_t fin, std::vector<uint32_t>& indices);

  // The bucket entries of one block at `place`: debut plus their primes'
  // ranks, in the order of the entries.
  void (*dansSeau)(const uint32_t* entrees, uint32_t n, uint32_t place, uint32_t debut,
                   std::vector<uint32_t>& indices);
};

const Noyaux& noyauxPortables();
const Noyaux& noyauxAvx2();
const Noyaux& noyauxAvx512();
const Noyaux& noyauxDe(Vecteurs vecteurs);

}  // namespace qs
