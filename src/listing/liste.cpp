// The primes between two bounds, entry [3]: reads the bounds and the
// list-or-count choice, then writes the primes between them (bounds included)
// on one line, or only their count. Finding a prime here adds it neither to
// the table nor to the files: only the divisors the tests need are brought
// in, in one table pass over the whole range, recorded after every candidate.
//
// Shared registers: writes `k` and `stop3` for each candidate, `compter` from
// the choice, and resets `w1` to 0 before counting. Reads `valeur` and
// `valeur2`, sets `xn` around the readings of the bounds.
#include "listing/liste.h"

#include "shell/controle.h"
#include "shell/ecran.h"
#include "shell/registres.h"
#include "table/table.h"

#include <cmath>
#include <cstdint>

RegistresListe bornes;

namespace {

// Reads one bound, a natural number of at least 1.
int64_t lireBorne(const char* prompt) {
  saisie.message = prompt;
  saisie.xn = 1;
  controle(11, saisie.message);
  saisie.xn = 0;
  return saisie.valeur;
}

// Both bounds again, without a word, while the upper is below the lower.
void lireBornes() {
  bornes.debu1 = 1;
  bornes.fin1 = 0;
  ecran << " \n ";
  while (bornes.debu1 > bornes.fin1) {
    bornes.debu1 = lireBorne("\n \t Limite inferieure ? : ");
    ecran << " \n  ";
    bornes.fin1 = lireBorne("\n \t Limite superieure ? : ");
  }
}

void compterPremier(int64_t n) {
  ++partage.w1;
  if (partage.compter == 0) ecran << " " << n << " , ";
}

// Trial division of the odd candidate c >= 5 by the table's primes from 2.
// The remainder is tested before the root, so the verdict holds even where
// the double-precision root is one off.
void essayerCandidat(int64_t c) {
  bornes.S3 = c;
  bornes.prem1 = 2;
  partage.k = 0;
  bornes.reste1 = 1;
  table.i = 1;
  partage.stop3 = 0;
  while (partage.stop3 == 0) {
    ++partage.k;
    // Ranks 1 and 2 are always in memory; a rank beyond np is brought in.
    if (partage.k > 2 && partage.k > table.np && !table.premiersuivant()) {
      // The table cannot grow any more: a probable-prime test decides.
      partage.stop3 = NTL::ProbPrime(NTL::conv<NTL::ZZ>(c)) ? 1 : 2;
      break;
    }
    const int64_t p = table.Nprem[static_cast<size_t>(partage.k)];
    bornes.reste1 = bornes.S3 % p;
    if (bornes.reste1 == 0) {
      partage.stop3 = 2;
    } else {
      bornes.rS1 = static_cast<int64_t>(std::sqrt(static_cast<double>(bornes.S3)));
      if (p > bornes.rS1) partage.stop3 = 1;
    }
  }
  table.fermertable();
  bornes.prem1 = partage.stop3 == 2 ? 0 : 1;
}

// The odd candidates from debu1 to fin1. The last one may be the largest
// 64-bit value: the loop ends there instead of stepping past it.
void essayerCandidats() {
  while (bornes.debu1 <= bornes.fin1) {
    essayerCandidat(bornes.debu1);
    if (bornes.prem1 == 1) compterPremier(bornes.debu1);
    if (bornes.fin1 - bornes.debu1 < 2) break;
    bornes.debu1 += 2;
  }
}

}  // namespace

int liste() {
  lireBornes();
  saisie.message = "\n \n \t Afficher,  [1] L'effectif seulement / [0] Toute la liste : ? ";
  controle(1, saisie.message);
  partage.compter = saisie.valeur2;
  if (partage.compter == 0) ecran << " \n \n \t  Entre ces limites, les nombres premiers sont : ";
  partage.w1 = 0;
  // 2 and 3 need no division; 1 is passed over.
  for (; bornes.debu1 <= 3 && bornes.debu1 <= bornes.fin1; ++bornes.debu1)
    if (bornes.debu1 >= 2) compterPremier(bornes.debu1);
  if (bornes.debu1 > 3 && bornes.debu1 % 2 == 0) ++bornes.debu1;
  table.ouvrirtable(Placement::saut);
  essayerCandidats();
  ecran << " \n \n \t  Il y a  " << partage.w1 << "  nombres premiers entre ces limites. \n \n \n ";
  table.fermerpasse();
  return 1;
}
