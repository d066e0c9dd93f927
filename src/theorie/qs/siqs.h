// The self-initialising quadratic sieve, whole: the factor base and the
// polynomials for n, the sieve on every computing thread, the relations
// gathered in one place until they make more columns than the base has
// primes, the dependencies among them and their square roots.
//
// The result depends on n alone, not on the threads: the a's are numbered
// and drawn from their number, and the relations of each a are taken in the
// order of the numbers, up to the first a after which there are enough;
// what the threads found beyond it is dropped.
//
// The relations are kept on disk as the lots are taken (reprise.h), in the
// working directory: a factorization of the same n cut short goes on from
// them, says "reprise : R relations" on standard error, and gives the same
// result as one that was never stopped. The file goes once n is factored.
//
// Sources: those of each stage, in its header (parametres.h, base.h,
// polynomes.h, cribleur.h, relations.h, reprise.h, algebre.h, racine.h).
#pragma once

#include "theorie/qs/cribleur.h"
#include "theorie/qs/parametres.h"

#include <NTL/ZZ.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qs {

// The figures of one factorization, for the bench and the tests.
struct Bilan {
  uint32_t k = 0;             // the multiplier
  uint32_t premiers = 0;      // the factor base
  uint32_t plusGrand = 0;     // its largest prime
  uint64_t coefficientsA = 0; // the a's whose relations were kept
  uint64_t polynomes = 0;     // their polynomials
  uint64_t candidats = 0;     // sieve places divided out, by every thread
  uint64_t pleines = 0;       // full relations
  uint64_t partielles = 0;    // partial relations kept
  uint64_t cycles = 0;        // full relations made of partial ones
  uint32_t lignes = 0, colonnes = 0;  // the matrix
  int dependances = 0;        // dependencies tried
  double secondesCrible = 0, secondesAlgebre = 0;
  int fils = 0;               // the threads that sieved
  uint32_t blocs = 0;         // the blocks of each side, as the memory left allowed
  uint64_t octetsEstimes = 0; // the memory the sizing expected (budget.h)
  uint64_t reprises = 0;      // relations taken back from the file of an earlier run
  uint64_t ecartees = 0;      // its lines dropped
};

// How one factorization runs; the defaults are the program's.
struct Reglages {
  int fils = 0;                         // computing threads; 0 for filsDeCalcul()
  uint64_t graine = 1;                  // the a's and the algebra's seed
  std::optional<Parametres> parametres; // in place of the table's
  std::optional<Vecteurs> vecteurs;     // in place of the processor's last path
  uint32_t surplus = 64;                // columns asked beyond the rows
  std::string dossier = ".";            // where the relations are kept; empty: in memory alone
  // The digits of n from which its relations go to that file. Below, the
  // sieve takes less than a quarter of a second on one core, which a cut
  // loses little of, and the file's writing 6 to 8 % of it (0.9 ms of 11 at
  // 40 digits, 4.5 of 70 at 50): the relations stay in memory alone.
  long chiffresDuFichier = 55;
  bool effacer = true;                  // their file goes once n is factored
};

// A file of relations of n, left by a factorization cut short, is where
// `reglages` keep them: the sieve will go on from it. (A sieve that the
// memory left sizes to fewer blocks names the file of those parameters.)
bool relationsEnAttente(const NTL::ZZ& n, const Reglages& reglages = {});

// Divisors of the odd composite n, which is no perfect power, whose product
// is n: at least two, each above 1, found from the dependencies; empty when
// none of them split n. Reports the relations found to the progress
// display and throws CommandeInterrompue, within a tenth of a second, when
// the command is abandoned during the sieve. Takes the threads and blocks
// that the memory left allows (budget.h), and throws std::bad_alloc before
// sieving when not even one thread on one block fits.
std::vector<NTL::ZZ> diviseurs(const NTL::ZZ& n, const Reglages& reglages = {}, Bilan* bilan = nullptr);

}  // namespace qs
