// The number field sieve's choices for a number of a given size: the
// degree of f, the factor bases' bounds, the large primes and cofactors of
// each side, the plane of the lattice siever, where the special primes
// start, and how many relations to gather before the first filtering
// (parametres.cpp holds the table with its measures).
//
// Sources: the sizes grow as the heuristic of J. P. Buhler, H. W. Lenstra,
// Jr., C. Pomerance, "Factoring integers with the number field sieve" (LNM
// 1554, 1993), section 11, asks; their values are those of published
// parameter files (CADO-NFS's, for the larger sizes), measured again here.
#pragma once

#include "theorie/nfs/crible.h"
#include "theorie/nfs/selection.h"

#include <cstdint>

namespace nfs {

struct Parametres {
  ReglagesSelection selection;  // the degree of f among them
  uint32_t bornes[2] = {0, 0};  // factor bases: primes below these
  ReglagesCrible crible;        // large primes, cofactors, plane
  uint32_t qMin = 0;            // the first special prime
  // Relations gathered before the first filtering, as a fraction of the
  // primes below the two large-prime bounds.
  double fractionRelations = 0.8;
  // The merge's relations a column of the matrix (1: no merge).
  double relationsParColonne = 1;
};

// The parameters for a number of `chiffres` decimal digits.
Parametres parametresPour(long chiffres);

// The factorization's sieve for the numbers of this many digits and more:
// the quadratic sieve below. Measured on this machine (bench/banc.py nfs,
// 15 threads, balanced semiprimes): the number field sieve is still slower
// at 100 digits, so it takes the numbers beyond, where the quadratic sieve
// would run for hours.
inline constexpr long chiffresCroisement = 101;

// The least digits the number field sieve takes, even when asked for: its
// table's first entry.
inline constexpr long chiffresMinNFS = 30;

}  // namespace nfs
