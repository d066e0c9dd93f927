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
    // Registers of the last candidate divided (0 when there was none).
    int64_t debu1 = 0, S3 = 0, k = 0, reste1 = 0, rS1 = 0;
    int32_t stop3 = 0, prem1 = 0;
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
      diviser(c, etat, r);
      if (r.stop3 == 1) r.premiers.push_back(c), ++r.w1;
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

  void diviser(int64_t c, Etat& etat, Resultat& r) const {
    r.debu1 = r.S3 = c;
    r.k = 0;
    r.stop3 = 0;
    int64_t np = etat.npmax;
    while (r.stop3 == 0) {
      ++r.k;
      if (r.k > 2 && r.k > np) ++np;
      const int64_t p = premier(r.k);
      r.reste1 = c % p;
      if (r.reste1 == 0) {
        r.stop3 = 2;
      } else {
        r.rS1 = static_cast<int64_t>(std::sqrt(static_cast<double>(c)));
        if (p > r.rS1) r.stop3 = 1;
      }
    }
    r.prem1 = r.stop3 == 2 ? 0 : 1;
    // The pass is recorded after every candidate.
    if (np > etat.npmax) etat.npmax = np;
    if (np > etat.NN) etat.nn2 = etat.npmax;
    else if (finApres(np) > etat.pos) etat.pos = finApres(np);
  }

  std::vector<int64_t> premiers_;
  std::vector<int64_t> finApres_;
};
