// The prime table and its passes (see table.h).
//
// The values a pass would read again from liste2.txt for the placements
// `saut` and `depart` are those already in memory, so they are taken from
// there and the read cursor is only placed where reading them would leave it:
// the file's form (each value and one space) gives that offset from the
// digit counts of the primes. New primes come from a sieve started just after
// the largest prime computed so far.
#include "table/table.h"

#include <algorithm>
#include <cassert>

TablePremiers table;

void TablePremiers::semer() {
  if (Nprem.size() < 3) Nprem.resize(3, 0);
  np = npmax = 0;
  debutLongueur_.fill(0);
  longueurMax_ = 0;
  prochainePuissance_ = 1;
  placer(1, 2);
  placer(2, 3);
  pos = 4;
}

void TablePremiers::ouvrirtable(Placement placement) {
  assert(np == npmax);
  if (placement == Placement::depart) np = 2;
  // An unreadable count lets the pass use only what it already holds.
  NN = fichiers::lireCompte().value_or(npmax);
  compteFichier_ = NN;
  liste_.ouvrir();
  rangLu_ = -1;
  switch (placement) {
    case Placement::reprise:
      liste_.placerLecture(pos);
      break;
    case Placement::saut:
      if (canonique_) {
        rangLu_ = np;
      } else {
        liste_.placerLecture(0);
        int64_t valeur = 0;
        for (int64_t r = 1; r <= np; ++r)
          if (!liste_.lire(valeur)) break;
      }
      break;
    case Placement::depart:
      if (canonique_) rangLu_ = 2;
      else liste_.placerLecture(4);
      break;
  }
}

void TablePremiers::premiersuivant() {
  if (np < NN) lirePrime();
  else calculerPrime();
}

// Read case: the value of rank np + 1 in liste2.txt.
void TablePremiers::lirePrime() {
  if (rangLu_ >= 0) {
    if (np < npmax) {  // already in memory: only the cursor moves
      rangLu_ = ++np;
      return;
    }
    liste_.placerLecture(finApres(rangLu_));
    rangLu_ = -1;
  }
  int64_t valeur;
  if (liste_.lire(valeur)) {
    placer(np + 1, valeur);
    if (liste_.positionLecture() != finApres(np)) canonique_ = false;
    return;
  }
  // The file holds fewer values than its count. A rank already in memory
  // keeps its value; beyond, the pass computes from here on.
  if (np < npmax) {
    ++np;
    return;
  }
  NN = np;
  calculerPrime();
}

// Compute case: the next prime after Nprem[np], appended to liste2.txt.
void TablePremiers::calculerPrime() {
  const int64_t p = Nprem[static_cast<size_t>(np)];
  if (dernierGenere_ != p) generateur_.jump_to(static_cast<uint64_t>(p) + 1);
  const auto c = static_cast<int64_t>(generateur_.next_prime());
  dernierGenere_ = c;
  Npremnp = c;
  liste_.ajouter(c);
  placer(np + 1, c);
  i = 1;
}

// Brings `premier` in as the prime of rank `rang` = np + 1.
void TablePremiers::placer(int64_t rang, int64_t premier) {
  np = rang;
  if (Nprem.size() <= static_cast<size_t>(np)) Nprem.push_back(0);
  Nprem[static_cast<size_t>(np)] = premier;
  if (np <= npmax) return;
  npmax = np;
  Npremmax = premier;
  while (premier >= prochainePuissance_ && longueurMax_ < 19) {
    debutLongueur_[static_cast<size_t>(++longueurMax_)] = np;
    prochainePuissance_ = longueurMax_ < 19 ? prochainePuissance_ * 10 : INT64_MAX;
  }
}

int64_t TablePremiers::finApres(int64_t rang) const {
  int64_t octets = 0;
  for (int d = 1; d <= longueurMax_; ++d) {
    const int64_t debut = debutLongueur_[static_cast<size_t>(d)];
    if (debut > rang) break;
    const int64_t suivant = d < longueurMax_ ? debutLongueur_[static_cast<size_t>(d + 1)] : rang + 1;
    const int64_t fin = std::min(rang, suivant - 1);
    octets += (fin - debut + 1) * (d + 1);
  }
  return octets - 1;
}

int64_t TablePremiers::positionLecture() {
  return rangLu_ >= 0 ? finApres(rangLu_) : liste_.positionLecture();
}

void TablePremiers::fermertable() {
  if (np > NN) {
    // The values counted reach the file before the count that includes them.
    liste_.vider();
    if (npmax != compteFichier_) {
      fichiers::ecrireCompte(npmax);
      compteFichier_ = npmax;
    }
  } else {
    int64_t lu = positionLecture();
    if (lu > pos) pos = lu;
  }
  np = npmax;
  Npremnp = Npremmax;
}

void TablePremiers::fermerpasse() { liste_.fermer(); }
