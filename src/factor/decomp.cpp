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
// at the first N.
//
// Shared registers: writes and reads `S` (what is left of N; 1 at the end);
// writes `t`; sets `recalc` to 1 on entry, then to the answer of the repeat
// question. Reads `valeur0` and
// `valeur2`, sets `xn` around the reading of N.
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

void lireN() { division.S = demanderGrandNonNul(" \n \n \n \t N ? : "); }

// Where the trial division in rank order stops for N: at the prime `premier`
// itself when its last division leaves 1, or, when the square-root test
// records the last factor, at the smallest prime above `seuil`.
struct Arret {
  bool aucunEssai = false;  // N = 1: the loop is never entered
  bool parRacine = false;
  NTL::ZZ premier;
  NTL::ZZ seuil;
};

// What is left of N when the division reaches the prime of a factor is that
// factor's power times the powers of the larger primes, at least p times a
// larger prime unless it is the last factor: the square-root test holds
// before a prime divides only at the last factor, when its exponent is 1 (a
// square p^2 keeps its root p, so the test does not hold at p). It then holds
// at the smallest prime above both its root and the factor before it. Found
// so, a decomposition of millions of digits costs no product and no root of
// its value.
Arret arretDesDivisions(const std::vector<Facteur>& facteurs) {
  Arret arret;
  if (facteurs.empty()) {
    arret.aucunEssai = true;
    return arret;
  }
  const Facteur& dernier = facteurs.back();
  const NTL::ZZ precedent = facteurs.size() > 1 ? facteurs[facteurs.size() - 2].premier : NTL::ZZ(1);
  if (dernier.exposant != 1) {
    arret.premier = dernier.premier;
    return arret;
  }
  arret.parRacine = true;
  // Beyond 128 bits the root passes porteeDesDivisions, whatever it is: the
  // table goes no further toward it, so it need not be computed.
  const NTL::ZZ racine = NTL::NumBits(dernier.premier) <= 128 ? NTL::SqrRoot(dernier.premier)
                                                              : NTL::power2_ZZ(64);
  arret.seuil = racine > precedent ? racine : precedent;
  return arret;
}

// Records the factors in Nfact and Nexpo as the trial division would: the
// one the square-root test takes is held in S2.
void enregistrer(const std::vector<Facteur>& facteurs, bool dernierParRacine) {
  for (size_t i = 0; i < facteurs.size(); ++i) {
    const size_t t = nouveauFacteur();
    const Facteur& f = facteurs[i];
    decompo.Nexpo[t] = f.exposant;
    if (dernierParRacine && i + 1 == facteurs.size()) {
      decompo.Nfact[t] = -1;
      decompo.S2 = f.premier;
    } else if (NTL::NumBits(f.premier) < 64) {
      decompo.Nfact[t] = NTL::conv<long>(f.premier);
    } else {
      decompo.Nfact[t] = -2;
      if (decompo.Ngrand.size() <= t) decompo.Ngrand.resize(t + 1);
      decompo.Ngrand[t] = f.premier;
    }
  }
  division.S = 1;
}

// The stopping prime of the division, or 0 when it lies beyond
// porteeDesDivisions or the loop is never entered: the table is not extended
// toward it, since getting there by division would take hours of computing
// and tens of gigabytes of liste2.txt, and the decomposition is exact
// without it.
int64_t cibleDe(const Arret& arret) {
  if (arret.aucunEssai) return 0;
  if (!arret.parRacine) return arret.premier > porteeDesDivisions ? 0 : NTL::conv<long>(arret.premier);
  if (arret.seuil >= porteeDesDivisions) return 0;
  const int64_t seuil = NTL::conv<long>(arret.seuil);
  const int64_t p = seuil >= table.Npremmax ? premierApres(seuil)
                                            : table.Nprem[static_cast<size_t>(table.rangAuMoins(seuil + 1))];
  return p > porteeDesDivisions ? 0 : p;
}

// Brings in the ranks the trial division would have brought in, up to its
// stopping prime `cible` (none for 0). A table that cannot grow any more
// stops there.
void amenerLaTable(int64_t cible) {
  if (cible > table.Npremmax) amenerJusquAuPremier(cible);
}

// The factors found without the table, recorded as the trial division would
// record them.
Arret decomposerSansDivisions() {
  std::vector<Facteur> facteurs;
  factoriser(division.S, facteurs);
  const Arret arret = arretDesDivisions(facteurs);
  enregistrer(facteurs, arret.parRacine);
  return arret;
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
    if (decompo.Nfact[t] == -1) ecran << decompo.S2;
    else if (decompo.Nfact[t] == -2) ecran << decompo.Ngrand[t];
    else ecran << decompo.Nfact[t];
    ecran << ")";
    if (decompo.Nexpo[t] != 1) ecran << "^" << decompo.Nexpo[t];
    if (partage.t < decompo.nf) ecran << " X ";
  }
}

// The pass of one number, opened before the factoring when `arret` is null.
void factoriserEnPasse(std::optional<Arret> arret) {
  table.ouvrirtable(Placement::saut);
  GardePasse garde;
  if (!arret) arret = decomposerSansDivisions();
  amenerLaTable(cibleDe(*arret));
  ecrireResultat();
  noterPasse(reluParLaPasse());
  table.fermertable();
  table.fermerpasse();
}

void factoriserUnNombre() {
  lireN();
  decompo.nf = 0;
  decompo.S1 = division.S;
  if (!passeSansEffet(table.Npremmax)) {
    factoriserEnPasse(std::nullopt);
    return;
  }
  // The table read again to its end: only a number whose stopping prime
  // lies beyond it needs a pass.
  const Arret arret = decomposerSansDivisions();
  const int64_t cible = cibleDe(arret);
  if (cible > table.Npremmax) {
    factoriserEnPasse(arret);
    return;
  }
  ecrireResultat();
}

// A factorization that did not check is no answer: nothing of it is
// printed, one line on standard error says so, and the pass is closed as
// after any other number.
void signalerDefaut(const FactorisationEnDefaut& defaut) {
  interruption::abandonner(std::string("Factorisation en defaut (") + defaut.what() + ") : aucun resultat.");
}

}  // namespace

int decomp() {
  saisie.xn = 0;
  partage.recalc = 1;
  ecrireRegle(false);
  ecran << " \n \n \t *****  DECOMPOSITION D'UN ENTIER N EN FACTEURS PREMIERS.  ***** ";
  retenirVerdicts(true);
  while (partage.recalc == 1) {
    try {
      factoriserUnNombre();
    } catch (const CommandeInterrompue&) {
      // The pass abandoned is closed; the next number opens its own.
      retenirVerdicts(true);
      interruption::annoncer();  // then the question of another N
    } catch (const FactorisationEnDefaut& defaut) {
      signalerDefaut(defaut);
    } catch (const std::bad_alloc&) {
      // Memory ran out for this number: its pass was closed on the way out,
      // as after Ctrl-C, and the next number starts afresh.
      retenirVerdicts(true);
      epuisement::signaler();
    }
    saisie.message = "\n \n \t Nouvelle valeur de N ? Oui [1] , Non [0] : ";
    controle(Mode::zeroOuUn, saisie.message);
    partage.recalc = saisie.valeur2;
  }
  retenirVerdicts(false);
  return 1;
}
