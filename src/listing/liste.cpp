// The primes between two bounds, entry [3]: reads the bounds and the
// list-or-count choice, then writes the primes between them (bounds included)
// on one line, or only their count. Finding a prime here adds it neither to
// the table nor to the files: only the divisors the tests need are brought
// in, in one table pass over the whole range.
//
// The verdicts come from the sieve, and the table is extended to exactly
// where a division of every odd candidate by the table's primes would have
// left it (see arrets.h): the largest stopping prime of the range. Such
// divisions record the pass after every candidate; `pos` keeps the furthest
// rank so recorded while the pass was still reading the file, so the pass is
// recorded at that rank first when the table then goes beyond the file.
// That rank depends only on the largest prime of the range and the
// composites after it, found by a search back from the upper bound: the
// count alone needs no prime of the range but these, and comes from
// effectif.h (the sieve, or pi(x) for wide ranges), computed meanwhile.
//
// Shared registers: writes `compter` from the choice, and resets `w1` to 0
// before counting. Reads `valeur` and `valeur2`, sets `xn` around the
// readings of the bounds.
#include "listing/liste.h"

#include "console/apart.h"
#include "console/controle.h"
#include "console/dialogue.h"
#include "console/ecran.h"
#include "console/interruption.h"
#include "console/progres.h"
#include "listing/arrets.h"
#include "listing/effectif.h"
#include "table/parcours.h"
#include "table/table.h"
#include "table/verdicts/garde.h"
#include "theorie/arith64.h"
#include "theorie/primalite.h"

#include <primesieve.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>

RegistresListe bornes;

namespace {

// Both bounds again, without a word, while the upper is below the lower.
void lireBornes() {
  ecran << " \n ";
  std::tie(bornes.debu1, bornes.fin1) =
      demanderBornes("\n \t Limite inferieure ? : ", "\n \t Limite superieure ? : ");
}

// What is done with each prime found: shown, unless only counted.
using Montrer = std::function<void(int64_t)>;

void compterPremier(int64_t n, const Montrer& montrer) {
  ++partage.w1;
  if (partage.compter == 0) montrer(n);
}

uint64_t u(int64_t n) { return static_cast<uint64_t>(n); }

// The prime of rank NN, the last one the file counted when the pass opened
// (the table holds it, or it lies beyond the largest prime in memory).
uint64_t dernierPremierDuFichier() {
  if (table.NN <= table.npmax) return u(table.Nprem[static_cast<size_t>(table.NN)]);
  return primesieve::nth_prime(table.NN - table.npmax, u(table.Npremmax));
}

// Whether the table ends beyond the file's count once it holds `arret`.
bool depasseLeFichier(uint64_t arret) {
  if (arret <= u(table.Npremmax)) return table.npmax > table.NN;
  if (table.npmax >= table.NN) return true;
  const uint64_t rang = u(table.npmax) + primesieve::count_primes(u(table.Npremmax) + 1, arret);
  return rang > u(table.NN);
}

// The table pass of the odd candidates a to b (a >= 5). Candidate by
// candidate, the cursor would have risen through the running maximum of the
// stops; while it stays within the file's count each recording moves `pos`
// up to it, and beyond that none does. So when the range ends beyond the
// count, the pass is first recorded where the candidates before the first
// one stopping beyond the count leave it.
void etendreTable(uint64_t a, uint64_t b) {
  const uint64_t arret = arretMaximal(a, b);
  if (table.npmax <= table.NN && depasseLeFichier(arret)) {
    const uint64_t premierAuDela = premierArretAuDela(a, b, dernierPremierDuFichier());
    if (premierAuDela > a) {
      amenerJusquAuPremier(static_cast<int64_t>(arretMaximal(a, premierAuDela - 2)));
      table.fermertable();
    }
  }
  amenerJusquAuPremier(static_cast<int64_t>(arret));
  table.fermertable();
}

// Position `n` in the range [a, b].
void avancerDans(Progression& suivi, uint64_t a, uint64_t n, uint64_t b) {
  suivi.avancer(static_cast<double>(n - a), static_cast<double>(b - a), "n = " + std::to_string(n));
}

// A narrow range far out: its odd numbers tested one by one cost less than
// the sieve, which first sieves the primes up to the root of b (about a
// second near 2^63, where one test takes a fraction of a microsecond).
bool etroit(uint64_t a, uint64_t b) { return b - a < racine64(b) / 1024; }

// The primes of [a, b] (a >= 5 odd), tested one by one, or listed as the
// sieve goes.
void compterOuLister(uint64_t a, uint64_t b, const Montrer& montrer) {
  Progression suivi("Entre les bornes");
  if (etroit(a, b)) {
    for (uint64_t c = a;; c += 2) {
      if (estPremier64(c)) compterPremier(static_cast<int64_t>(c), montrer);
      if (b - c < 2) break;
      interruption::verifier();
      if (Progression::due()) avancerDans(suivi, a, c, b);
    }
    return;
  }
  primesieve::iterator premiers(a, b);
  for (uint64_t p = premiers.next_prime(); p <= b; p = premiers.next_prime()) {
    compterPremier(static_cast<int64_t>(p), montrer);
    interruption::verifier();
    if (Progression::due()) avancerDans(suivi, a, p, b);
  }
}

// The count alone of a range that is not narrow: by the sieve or by pi(x),
// whichever is faster, apart from the table pass, which extends the table
// meanwhile. Neither library call can stop halfway: a long one runs in a
// child process that Ctrl-C ends.
void compterPendantLaPasse(uint64_t a, uint64_t dernier, uint64_t b) {
  const Methode methode = methodePour(a, b);
  CalculApart compte([=] { return compterPremiers(methode, a, b); }, dureeEstimee(methode, a, b),
                     "Comptage des nombres premiers");
  etendreTable(a, dernier);
  partage.w1 += static_cast<int64_t>(compte.attendre());
}

// The odd candidates from debu1 to fin1. The last one may be the largest
// 64-bit value: nothing steps past it.
void essayerCandidats(const Montrer& montrer) {
  if (bornes.debu1 > bornes.fin1) return;
  const uint64_t a = u(bornes.debu1), b = u(bornes.fin1);
  const uint64_t dernier = b % 2 ? b : b - 1;
  if (partage.compter != 0 && !etroit(a, b)) {
    compterPendantLaPasse(a, dernier, b);
  } else {
    etendreTable(a, dernier);
    compterOuLister(a, b, montrer);
  }
}

// The primes of [debu1, fin1], in the one pass, which stays open.
void parcourir(const Montrer& montrer) {
  partage.w1 = 0;
  // 2 and 3 need no division; 1 is passed over.
  for (; bornes.debu1 <= 3 && bornes.debu1 <= bornes.fin1; ++bornes.debu1)
    if (bornes.debu1 >= 2) compterPremier(bornes.debu1, montrer);
  if (bornes.debu1 > 3 && bornes.debu1 % 2 == 0) ++bornes.debu1;
  table.ouvrirtable(Placement::saut);
  GardePasse garde;
  essayerCandidats(montrer);
}

void ecrireDansLaListe(int64_t n) { ecran << " " << n << " , "; }

}  // namespace

int liste() {
  lireBornes();
  demanderCompter("\n \n \t ");
  if (partage.compter == 0) ecran << " \n \n \t  Entre ces limites, les nombres premiers sont : ";
  try {
    parcourir(ecrireDansLaListe);
  } catch (const CommandeInterrompue&) {
    interruption::annoncer();  // back to the menu, the divisors brought in kept
    return 1;
  }
  ecran << " \n \n \t  Il y a  " << partage.w1 << "  nombres premiers entre ces limites. \n \n \n ";
  table.fermerpasse();
  return 1;
}

int64_t premiersEntre(int64_t a, int64_t b, bool compter, const std::function<void(int64_t)>& montrer) {
  bornes.debu1 = a;
  bornes.fin1 = b;
  partage.compter = compter ? 1 : 0;
  parcourir(montrer);
  table.fermerpasse();
  return partage.w1;
}
