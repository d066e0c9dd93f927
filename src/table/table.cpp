// The prime table and its passes (see table.h).
//
// The values a pass would read again from liste2.txt are those already in
// memory, so they are taken from there and the read cursor is only placed
// where reading them would leave it: the file's form (each value and one
// space) gives that offset from the digit counts of the primes. New primes
// come from a sieve started just after the largest prime computed so far.
#include "table/table.h"

#include "console/erreur.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <string>

TablePremiers table;

namespace {

std::string nombre(int64_t n) { return std::to_string(n); }

}  // namespace

void TablePremiers::semer() {
  fenetre_.fermer();
  if (Nprem.size() < 3) Nprem.resize(3, 0);
  np = npmax = 0;
  fichiers_.oublierPositions();
  placer(1, 2);
  placer(2, 3);
  pos = 4;
}

// ---------------------------------------------------------------------------
// Opening a pass
// ---------------------------------------------------------------------------

void TablePremiers::ouvrirtable(Placement placement) {
  assert(np == npmax);
  if (placement == Placement::depart) np = 2;
  // Without workers the values are read one at a time from the start, and
  // memory is not warmed ahead.
  fenetre_.ouvrirPasse(parallele::fils() > 0);
  Nprem.prechauffer(parallele::fils() > 0);
  arret_ = false;
  rangLu_ = -1;
  appliquer(fichiers_.ouvrir(*this));
  FichierListe& liste = fichiers_.liste();
  if (!liste.ouverte()) {  // every rank comes from memory or is computed
    rangLu_ = np;
    return;
  }
  switch (placement) {
    case Placement::reprise:
      if (fichiers_.canonique()) rangLu_ = np;
      else liste.placerLecture(pos);
      break;
    case Placement::saut:
    case Placement::depart:
      // Read again from the start; values that are not the ones in memory
      // make the file be written again from memory.
      if (fichiers_.canonique()) {
        rangLu_ = np;
      } else {
        const FinVerifiee f = fichiers_.finVerifiee(*this, np);
        appliquer(f.constat);
        if (fichiers_.canonique() || f.fin < 0) rangLu_ = np;
        else liste.placerLecture(f.fin);
      }
      break;
  }
}

void TablePremiers::examinerFichiers() {
  ouvrirtable(Placement::reprise);
  fermertable();
  fermerpasse();
}

// ---------------------------------------------------------------------------
// Bringing primes in
// ---------------------------------------------------------------------------

bool TablePremiers::premierSuivantPasAPas() {
  fenetre_.fermer();
  if (arret_) return false;
  if (np < NN) return lirePrime();
  return calculerPrime();
}

void TablePremiers::avancerEnMemoire(int64_t p) {
  if (arret_ || rangLu_ < 0) return;
  const int64_t fin = std::min({rangAuMoins(p), npmax, NN});
  if (fin > np) rangLu_ = np = fin;
}

// Read case: the value of rank np + 1 in liste2.txt.
bool TablePremiers::lirePrime() {
  FichierListe& liste = fichiers_.liste();
  if (rangLu_ >= 0) {
    if (np < npmax) {  // already in memory: only the cursor moves
      rangLu_ = ++np;
      return true;
    }
    liste.placerLecture(fichiers_.positions().finApres(rangLu_));
    rangLu_ = -1;
  }
  if (const int64_t c = fenetre_.prochainLu(*this, fichiers_); c != 0)
    if (const std::optional<bool> pris = prendreDuLot(false, c)) return *pris;
  const int64_t finPrecedente = liste.positionLecture();
  int64_t valeur;
  if (!liste.lire(valeur)) return reparerLecture("valeur illisible au rang " + nombre(np + 1));
  // The value must be the prime after the one before it: the one memory
  // holds, or the next one the sieve finds.
  const int64_t attendu = np < npmax ? Nprem[static_cast<size_t>(np) + 1] : premierVerifie(Npremmax);
  if (valeur != attendu)
    return reparerLecture("valeur fausse au rang " + nombre(np + 1) + " (" + nombre(valeur) + " au lieu de " +
                          (attendu < 0 ? std::string("aucune") : nombre(attendu)) + ")");
  if (!faireDeLaPlace(valeur)) return false;
  placer(np + 1, valeur);
  // The usual form: one separator, then the digits alone (a new largest
  // prime has as many digits as the largest so far).
  if (liste.debutDerniereLecture() != finPrecedente + 1 ||
      liste.positionLecture() - liste.debutDerniereLecture() != fichiers_.positions().longueurMax())
    fichiers_.perdreLaFormeUsuelle();
  return true;
}

// The file is mended and the pass goes on from rank np.
bool TablePremiers::reparerLecture(const std::string& defaut) {
  appliquer(fichiers_.reparerLecture(*this, defaut));
  rangLu_ = np;
  return premiersuivant();
}

// Room in memory for `valeur` at rank np + 1. The work ahead gives way
// before the table does, so that the table grows as far on many cores as
// on one: when memory is short, the lots are dropped and the room asked
// again.
bool TablePremiers::faireDeLaPlace(int64_t valeur) {
  if (static_cast<size_t>(np) + 1 < Nprem.size()) return true;
  for (bool cede = false;; cede = true) {
    try {
      Nprem.reserverPour(valeur);
      return true;
    } catch (const std::bad_alloc&) {
      if (cede || !cederLaPlace()) break;
    }
  }
  arreter("memoire epuisee");
  return false;
}

// The primes taken from the work ahead are written, and every lot is
// dropped: the table is then near the end of its memory. True when there
// was work ahead.
bool TablePremiers::cederLaPlace() {
  if (!fenetre_.travailEnCours()) return false;
  fenetre_.ceder(fichiers_);
  // The texts of the lots waiting for the disk are held until written.
  fichiers_.vider();
  return true;
}

// Compute case: the next prime after Nprem[np], appended to liste2.txt
// unless the file already holds it after its counted values. Once writing
// has stopped, the ranks beyond the file that memory holds are taken from
// it, and the new ones are kept in memory only.
bool TablePremiers::calculerPrime() {
  if (np < npmax) {
    placer(np + 1, Nprem[static_cast<size_t>(np) + 1]);
    return true;
  }
  if (fichiers_.ajoutsAPreparer()) [[unlikely]]
    appliquer(fichiers_.preparerAjouts(*this));
  if (arret_) return false;
  if (const int64_t c = fichiers_.resteApresLeCompte() ? 0 : fenetre_.prochainCalcule(*this, fichiers_); c != 0)
    if (const std::optional<bool> pris = prendreDuLot(true, c)) return *pris;
  fenetre_.ecrireCalcules(fichiers_);
  const int64_t c = prochainPremier();
  if (c < 0) {
    arreter("le prochain nombre premier depasserait 2^63 - 1");
    return false;
  }
  if (!faireDeLaPlace(c)) return false;
  fichiers_.ajouter(*this, c);
  dernierGenere_ = c;
  placer(np + 1, c);
  return true;
}

// At np = npmax, `c`, the next prime of the lots computed ahead
// (`calcules`) or read ahead, brought in; nothing when the work ahead gave
// way meanwhile, and the prime is computed or read here.
std::optional<bool> TablePremiers::prendreDuLot(bool calcules, int64_t c) {
  if (!faireDeLaPlace(c)) return false;
  if (!fenetre_.prendre(calcules)) return std::nullopt;  // the work ahead gave way: c is taken here
  placer(np + 1, c);
  fenetre_.ouvrirApres(calcules, *this, fichiers_.positions());
  return true;
}

// The prime after `p` that a value read must be, from a sieve of its own
// that follows the reading; -1 beyond 2^63 - 1.
int64_t TablePremiers::premierVerifie(int64_t p) {
  if (dernierVerifie_ != p) verificateur_.jump_to(static_cast<uint64_t>(p) + 1);
  const uint64_t c = verificateur_.next_prime();
  dernierVerifie_ = c > static_cast<uint64_t>(INT64_MAX) ? 0 : static_cast<int64_t>(c);
  return c > static_cast<uint64_t>(INT64_MAX) ? -1 : dernierVerifie_;
}

// The next prime after Nprem[np], or -1 beyond 2^63 - 1.
int64_t TablePremiers::prochainPremier() {
  const int64_t p = Nprem[static_cast<size_t>(np)];
  if (dernierGenere_ != p) {
    generateur_.jump_to(static_cast<uint64_t>(p) + 1);
    dernierGenere_ = p;
  }
  const uint64_t c = generateur_.next_prime();
  if (c > static_cast<uint64_t>(INT64_MAX)) {
    dernierGenere_ = 0;  // the generator has moved past what was asked
    return -1;
  }
  return static_cast<int64_t>(c);
}

void TablePremiers::arreter(const std::string& raison) {
  fenetre_.fermer();
  // Said once per reason in a run: the passes after it meet the same wall.
  if (!arret_ && raison != derniereRaison_)
    erreur::ligne("Arret du calcul des nombres premiers : " + raison + " ; la table reste au rang " + nombre(npmax) +
                  ".");
  derniereRaison_ = raison;
  arret_ = true;
}

// What the mending found of the files.
void TablePremiers::appliquer(const ConstatDesFichiers& constat) {
  NN = constat.compte;
  if (constat.position) pos = *constat.position;
}

// Brings `premier` in as the prime of rank `rang` = np + 1; room for it has
// been made.
void TablePremiers::placer(int64_t rang, int64_t premier) {
  np = rang;
  if (Nprem.size() <= static_cast<size_t>(np)) Nprem.push_back(premier);
  else if (Nprem[static_cast<size_t>(np)] != premier) Nprem.placer(static_cast<size_t>(np), premier);
  if (np <= npmax) return;
  npmax = np;
  Npremmax = premier;
  fichiers_.noter(np, premier);
}

// ---------------------------------------------------------------------------
// Offsets
// ---------------------------------------------------------------------------

int64_t TablePremiers::rangAuMoins(int64_t p) const {
  return static_cast<int64_t>(Nprem.rangAuMoins(p, 1, static_cast<size_t>(npmax) + 1));
}

int64_t TablePremiers::positionLecture() {
  return rangLu_ >= 0 ? fichiers_.positions().finApres(rangLu_) : fichiers_.liste().positionLecture();
}

// ---------------------------------------------------------------------------
// Recording a pass
// ---------------------------------------------------------------------------

int64_t TablePremiers::fermertable() {
  const int64_t relu = np <= NN ? Nprem[static_cast<size_t>(np)] : 0;
  fenetre_.fermer();
  fenetre_.ecrireCalcules(fichiers_);
  fenetre_.placerLeCurseur(fichiers_.liste());
  fichiers_.signalerReprises(*this);
  if (np > NN) {
    fichiers_.enregistrerCompte();
  } else {
    const int64_t lu = positionLecture();
    if (lu > pos) pos = lu;
  }
  np = npmax;
  return relu;
}

void TablePremiers::fermerpasse() {
  fenetre_.fermer();
  fenetre_.ecrireCalcules(fichiers_);
  fenetre_.arreterLaLecture(fichiers_.liste());
  fichiers_.fermer();
}

void TablePremiers::laisserLesCalculsAnticipes() { fenetre_.laisserLesCalculs(fichiers_); }
