// The prime table and its passes (see table.h).
#include "table/table.h"

#include <cassert>
#include <cmath>

TablePremiers table;

void TablePremiers::semer() {
  if (Nprem.size() < 3) Nprem.resize(3, 0);
  Nprem[1] = 2;
  Nprem[2] = 3;
  np = npmax = 2;
  Npremmax = 3;
  pos = 4;
}

void TablePremiers::ouvrirtable(Placement placement) {
  assert(np == npmax);
  if (placement == Placement::depart) np = 2;
  // An unreadable count lets the pass use only what it already holds.
  NN = fichiers::lireCompte().value_or(npmax);
  liste_.ouvrir();
  switch (placement) {
    case Placement::reprise:
      liste_.placerLecture(pos);
      break;
    case Placement::saut: {
      liste_.placerLecture(0);
      int64_t valeur = 0;
      for (int64_t r = 1; r <= np; ++r)
        if (!liste_.lire(valeur)) break;
      break;
    }
    case Placement::depart:
      liste_.placerLecture(4);
      break;
  }
}

void TablePremiers::premiersuivant() {
  if (np < NN) lirePrime();
  else calculerPrime();
}

// Read case: the next value of liste2.txt is the prime of rank np + 1.
void TablePremiers::lirePrime() {
  int64_t valeur;
  if (liste_.lire(valeur)) {
    placer(np + 1, valeur);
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

// Compute case: the next prime after Nprem[np], by trial division with the
// table's primes from 2, up to the double-precision square root.
void TablePremiers::calculerPrime() {
  const int64_t p = Nprem[static_cast<size_t>(np)];
  i = 1;
  j = 1;
  int64_t c = p + 2 * i;
  while (static_cast<double>(Nprem[static_cast<size_t>(j)]) <= std::sqrt(static_cast<double>(c))) {
    if (c % Nprem[static_cast<size_t>(j)] == 0) {
      ++i;
      j = 1;
      c = p + 2 * i;
    } else {
      ++j;
    }
  }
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
  if (np > npmax) {
    npmax = np;
    Npremmax = premier;
  }
}

void TablePremiers::fermertable() {
  if (np > NN) {
    liste_.vider();
    fichiers::ecrireCompte(npmax);
  } else {
    int64_t lu = liste_.positionLecture();
    if (lu > pos) pos = lu;
  }
  np = npmax;
  Npremnp = Npremmax;
}

void TablePremiers::fermerpasse() { liste_.fermer(); }
