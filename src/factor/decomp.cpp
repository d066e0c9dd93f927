// The factorization, entry [1]: reads N, splits it into prime powers, prints
// them on one line and asks for another N. One table pass per number, with
// the placement `saut`, so factoring also extends the table and its files.
//
// The table is extended as dividing N by its primes in rank order would
// extend it, while the square root of what is left allows: that trial
// division stops at a prime that the factors alone determine, so the factors
// are found by the number theory (see theorie/factorisation.h) and the table is brought to that prime's
// rank without a division. Beyond porteeDesDivisions the table is not
// extended toward that prime.
//
// A pass of the placement `saut` reads again every rank in memory. Within
// one run of the dialogue, once a pass has done so without computing,
// another changes nothing while the table need not grow: such a number is
// factored without a pass (see table/verdicts/retenus.h). The run's first pass is
// opened before the factoring, as always, so that damaged files are mended
// at the first N. A run ends with the dialogue, or with a number abandoned
// (Ctrl-C, memory run out): the next number starts another.
//
// Shared registers: writes `t`; sets `recalc` to 1 on entry, then to the
// answer of the repeat question. Reads `valeur0` and `valeur2`, sets `xn`
// around the reading of N.
#include "factor/decomp.h"

#include "console/controle.h"
#include "console/dialogue.h"
#include "console/ecran.h"
#include "console/epuisement.h"
#include "console/interruption.h"
#include "console/progres.h"
#include "table/parcours.h"
#include "table/table.h"
#include "table/verdicts/garde.h"
#include "table/verdicts/prem.h"
#include "table/verdicts/retenus.h"
#include "theorie/arith64.h"
#include "theorie/factorisation.h"
#include "theorie/primalite.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>

RegistresDecomp decompo;

namespace {

// Makes room for one more factor entry in both vectors and returns its
// index, `nf`; the room of earlier numbers is used again.
size_t nouveauFacteur() {
  const size_t t = static_cast<size_t>(++decompo.nf);
  if (decompo.Nfact.size() <= t) decompo.Nfact.resize(t + 1, 0);
  if (decompo.Nexpo.size() <= t) decompo.Nexpo.resize(t + 1, 0);
  return t;
}

// The last try of the trial division in rank order for N: at the prime `premier`
// itself when its last division leaves 1, or, when the square-root test
// records the last factor `dernier`, at the smallest prime above both its
// root and the factor before it, `precedent`. Beyond porteeDesDivisions,
// where the table never goes, a value matters only as beyond it: `premier`
// is kept as far as porteeDesDivisions + 1, `precedent` as far as
// porteeDesDivisions, and `dernier` as far as 2^64 - 1, which is no prime
// and stands for one beyond 64 bits.
struct DernierEssai {
  bool aucunEssai = false;  // N = 1: the loop is never entered
  bool parRacine = false;
  int64_t premier = 0;
  int64_t precedent = 1;
  uint64_t dernier = 0;
};

int64_t auPlus(uint64_t v, int64_t plafond) { return v >= static_cast<uint64_t>(plafond) ? plafond : static_cast<int64_t>(v); }
int64_t auPlus(const NTL::ZZ& v, int64_t plafond) { return v >= plafond ? plafond : NTL::conv<long>(v); }
uint64_t enMot(uint64_t v) { return v; }
uint64_t enMot(const NTL::ZZ& v) { return v.size() <= 1 ? NTL::conv<unsigned long>(v) : UINT64_MAX; }

// What is left of N when the division reaches the prime of a factor is that
// factor's power times the powers of the larger primes, at least p times a
// larger prime unless it is the last factor: the square-root test holds
// before a prime divides only at the last factor, when its exponent is 1 (a
// square p^2 keeps its root p, so the test does not hold at p). It then holds
// at the smallest prime above both its root and the factor before it. Found
// so, a decomposition of millions of digits costs no product and no root of
// its value.
template <class F>
DernierEssai dernierEssai(const std::vector<F>& facteurs) {
  DernierEssai essai;
  if (facteurs.empty()) {
    essai.aucunEssai = true;
    return essai;
  }
  const F& dernier = facteurs.back();
  if (dernier.exposant != 1) {
    essai.premier = auPlus(dernier.premier, porteeDesDivisions + 1);
    return essai;
  }
  essai.parRacine = true;
  essai.dernier = enMot(dernier.premier);
  if (facteurs.size() > 1) essai.precedent = auPlus(facteurs[facteurs.size() - 2].premier, porteeDesDivisions);
  return essai;
}

// The t-th factor p, held in S2 when the square-root test takes it, in
// Ngrand when it passes the 64-bit signed range.
void noterFacteur(size_t t, const NTL::ZZ& p, bool parRacine) {
  if (parRacine) {
    decompo.Nfact[t] = -1;
    decompo.S2 = p;
  } else if (NTL::NumBits(p) < 64) {
    decompo.Nfact[t] = NTL::conv<long>(p);
  } else {
    decompo.Nfact[t] = -2;
    if (decompo.Ngrand.size() <= t) decompo.Ngrand.resize(t + 1);
    decompo.Ngrand[t] = p;
  }
}

void noterFacteur(size_t t, uint64_t p, bool parRacine) {
  if (parRacine) {
    decompo.Nfact[t] = -1;
    NTL::conv(decompo.S2, static_cast<unsigned long>(p));
  } else if (p < (uint64_t{1} << 63)) {
    decompo.Nfact[t] = static_cast<int64_t>(p);
  } else {
    noterFacteur(t, NTL::conv<NTL::ZZ>(p), false);
  }
}

// Records the factors in Nfact and Nexpo as the trial division would: the
// one the square-root test takes is held in S2.
template <class F>
void enregistrer(const std::vector<F>& facteurs, bool dernierParRacine) {
  for (size_t i = 0; i < facteurs.size(); ++i) {
    const size_t t = nouveauFacteur();
    decompo.Nexpo[t] = facteurs[i].exposant;
    noterFacteur(t, facteurs[i].premier, dernierParRacine && i + 1 == facteurs.size());
  }
}

// The stopping prime of the division when the table must grow to reach it,
// or 0: when it lies in the table already, when the loop is never entered,
// or beyond porteeDesDivisions, toward which the table is not extended
// (getting there by division would take hours of computing and tens of
// gigabytes of liste2.txt, and the decomposition is exact without it).
int64_t cibleAuDela(const DernierEssai& essai) {
  if (essai.aucunEssai) return 0;
  const int64_t fin = table.Npremmax;
  if (!essai.parRacine) return essai.premier > fin && essai.premier <= porteeDesDivisions ? essai.premier : 0;
  // The root is taken only when it may reach the end of the table: below
  // the square of its last prime, it does not.
  const auto f = static_cast<uint64_t>(fin);
  const uint64_t carreDeLaFin = f < (uint64_t{1} << 32) ? f * f : UINT64_MAX;
  if (essai.precedent < fin && essai.dernier < carreDeLaFin) return 0;
  // Beyond 64 bits the root passes porteeDesDivisions, whatever it is.
  const int64_t racine =
      essai.dernier == UINT64_MAX ? porteeDesDivisions : auPlus(racine64(essai.dernier), porteeDesDivisions);
  const int64_t seuil = std::max(racine, essai.precedent);
  if (seuil >= porteeDesDivisions || seuil < fin) return 0;
  const int64_t p = premierApres(seuil);
  return p <= porteeDesDivisions ? p : 0;
}

template <class F>
DernierEssai enregistrerAvecEssai(const std::vector<F>& facteurs) {
  const DernierEssai essai = dernierEssai(facteurs);
  enregistrer(facteurs, essai.parRacine);
  return essai;
}

// The factors of N found without the table, recorded as the trial division
// would record them: a number of a word in words, without an allocation.
DernierEssai decomposerSansDivisions(const NTL::ZZ& N) {
  if (N.size() <= 1) {  // a word at most
    // Kept from one number to the next: a stream of numbers allocates once.
    static std::vector<FacteurMot> mots;
    factoriser64(NTL::conv<unsigned long>(N), mots);
    return enregistrerAvecEssai(mots);
  }
  std::vector<Facteur> facteurs;
  factoriser(N, facteurs);
  return enregistrerAvecEssai(facteurs);
}

// The result line; nothing follows the last factor, not even a line feed.
void ecrireResultat() {
  ecran << " \n \n \t " << decompo.S1;
  if (decompo.nf == 1 && decompo.Nexpo[1] == 1) {
    ecran << "  est un nombre premier. ";
    return;
  }
  ecran << " =  ";
  for (partage.t = 1; partage.t <= decompo.nf; ++partage.t) {
    const size_t t = static_cast<size_t>(partage.t);
    ecran << "(";
    ecrireFacteur(t);
    ecran << ")";
    if (decompo.Nexpo[t] != 1) ecran << "^" << decompo.Nexpo[t];
    if (partage.t < decompo.nf) ecran << " X ";
  }
}

// The pass of N, opened before the factoring when `essai` is null; the run
// `retenus` notes how far it read the table again.
void factoriserEnPasse(const NTL::ZZ& N, std::optional<DernierEssai> essai, const std::function<void()>& ecrire,
                       VerdictsRetenus& retenus) {
  table.ouvrirtable(Placement::saut);
  GardePasse garde;
  if (!essai) essai = decomposerSansDivisions(N);
  // The ranks the trial division would have brought in, up to its stopping
  // prime; a table that cannot grow any more stops there.
  if (const int64_t cible = cibleAuDela(*essai)) amenerJusquAuPremier(cible);
  ecrire();
  retenus.noterPasse(table.fermertable());
  table.fermerpasse();
}

// A factorization that did not check is no answer: nothing of it is
// printed, one line on standard error says so, and the pass is closed as
// after any other number.
void signalerDefaut(const FactorisationEnDefaut& defaut) {
  interruption::abandonner(std::string("Factorisation en defaut (") + defaut.what() + ") : aucun resultat.");
}

}  // namespace

void ecrireFacteur(size_t t) {
  // S2 holds the last factor of most numbers: a word is written as a word.
  if (decompo.Nfact[t] == -1 && decompo.S2.size() <= 1) ecran << NTL::conv<unsigned long>(decompo.S2);
  else if (decompo.Nfact[t] == -1) ecran << decompo.S2;
  else if (decompo.Nfact[t] == -2) ecran << decompo.Ngrand[t];
  else ecran << decompo.Nfact[t];
}

void decomposer(const NTL::ZZ& N, const std::function<void()>& ecrire, VerdictsRetenus& retenus) {
  decompo.nf = 0;
  decompo.S1 = N;
  if (!retenus.passeSansEffet(table.Npremmax)) {
    factoriserEnPasse(N, std::nullopt, ecrire, retenus);
    return;
  }
  // The table read again to its end: only a number whose stopping prime
  // lies beyond it needs a pass.
  const DernierEssai essai = decomposerSansDivisions(N);
  if (cibleAuDela(essai) != 0) {
    factoriserEnPasse(N, essai, ecrire, retenus);
    return;
  }
  ecrire();
}

namespace {

// The repeat question; its answer goes to `recalc`. True for another N.
bool encoreUnNombre() {
  saisie.message = "\n \n \t Nouvelle valeur de N ? Oui [1] , Non [0] : ";
  controle(Mode::zeroOuUn, saisie.message);
  partage.recalc = saisie.valeur2;
  return partage.recalc == 1;
}

// One number of the run `retenus`; false when it was abandoned (Ctrl-C,
// memory run out): its pass was closed on the way out, and the run ends.
bool factoriserDansLaSerie(VerdictsRetenus& retenus) {
  try {
    decomposer(demanderGrandNonNul(" \n \n \n \t N ? : "), ecrireResultat, retenus);
  } catch (const CommandeInterrompue&) {
    interruption::annoncer();
    return false;
  } catch (const FactorisationEnDefaut& defaut) {
    signalerDefaut(defaut);
  } catch (const std::bad_alloc&) {
    epuisement::signaler();
    return false;
  }
  return true;
}

// One run: numbers factored, each followed by the repeat question, until the
// answer is 0 (false) or a number is abandoned (true when another N is then
// asked: it opens a pass of its own, in a run of its own).
bool factoriserUneSerie() {
  VerdictsRetenus retenus;
  for (;;) {
    const bool abouti = factoriserDansLaSerie(retenus);
    if (!encoreUnNombre()) return false;
    if (!abouti) return true;
  }
}

}  // namespace

int decomp() {
  saisie.xn = 0;
  partage.recalc = 1;
  ecrireRegle(false);
  ecran << " \n \n \t *****  DECOMPOSITION D'UN ENTIER N EN FACTEURS PREMIERS.  ***** ";
  while (factoriserUneSerie()) {
  }
  return 1;
}
