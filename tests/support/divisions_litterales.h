// A literal model of the primes between two bounds, for the tests to compare
// the fast dialogue with: every odd candidate divided by the table's primes
// in rank order, the remainder first, up to the truncated double-precision
// root, the table brought in one rank at a time and the pass recorded after
// every candidate, as a division candidate by candidate does.
#pragma once

#include "support/oracle.h"

#include <cmath>
#include <cstdint>
#include <vector>

class DivisionsLitterales {
public:
  // The table state of the model; `nn2` is what NN2.txt holds.
  struct Etat {
    int64_t npmax = 2;
    int64_t NN = 2;
    int64_t pos = 4;
    int64_t nn2 = 2;
  };

  // What one run of the dialogue leaves.
  struct Resultat {
    std::vector<int64_t> premiers;  // the verdicts "prime", in order
    int64_t w1 = 0;
  };

  // The primes up to `borne`, rank r at index r.
  explicit DivisionsLitterales(int64_t borne) {
    premiers_.push_back(0);
    for (int64_t p : oracle::premiersJusqua(borne)) premiers_.push_back(p);
    finApres_.push_back(-1);
    for (size_t r = 1; r < premiers_.size(); ++r)
      finApres_.push_back(finApres_.back() + chiffres(premiers_[r]) + 1);
  }

  int64_t premier(int64_t rang) const { return premiers_.at(static_cast<size_t>(rang)); }
  // Offset of the space after the value of rank `rang` in liste2.txt.
  int64_t finApres(int64_t rang) const { return finApres_.at(static_cast<size_t>(rang)); }

  // One run from `a` to `b` on the table state `etat`, which it updates.
  Resultat lister(int64_t a, int64_t b, Etat& etat) const {
    Resultat r;
    etat.NN = etat.nn2;
    if (etat.NN < etat.npmax) etat.NN = etat.npmax;
    for (; a <= 3 && a <= b; ++a)
      if (a >= 2) r.premiers.push_back(a), ++r.w1;
    if (a > 3 && a % 2 == 0) ++a;
    for (int64_t c = a; c <= b;) {
      if (diviser(c, etat)) r.premiers.push_back(c), ++r.w1;
      if (b - c < 2) break;
      c += 2;
    }
    return r;
  }

private:
  static int64_t chiffres(int64_t n) {
    int64_t d = 1;
    for (; n >= 10; n /= 10) ++d;
    return d;
  }

  // The division of the candidate c: true when it finds c prime.
  bool diviser(int64_t c, Etat& etat) const {
    int64_t k = 0;
    int32_t stop3 = 0;
    int64_t np = etat.npmax;
    while (stop3 == 0) {
      ++k;
      if (k > 2 && k > np) ++np;
      const int64_t p = premier(k);
      const int64_t reste1 = c % p;
      if (reste1 == 0) {
        stop3 = 2;
      } else {
        const auto rS1 = static_cast<int64_t>(std::sqrt(static_cast<double>(c)));
        if (p > rS1) stop3 = 1;
      }
    }
    // The pass is recorded after every candidate.
    if (np > etat.npmax) etat.npmax = np;
    if (np > etat.NN) etat.nn2 = etat.npmax;
    else if (finApres(np) > etat.pos) etat.pos = finApres(np);
    return stop3 == 1;
  }

  std::vector<int64_t> premiers_;
  std::vector<int64_t> finApres_;
};
