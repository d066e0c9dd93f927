// Stopping points of the trial divisions between two bounds (see arrets.h).
//
// Why the truncated root rS1 of c < 2^63 is the integer root r of c or r + 1.
// Let r^2 <= c < (r + 1)^2, r < 2^32, and c in double be fl(c). Rounding is
// monotone, so fl(r^2) <= fl(c) <= fl((r + 1)^2). Write r^2 in [2^e, 2^(e+1)):
// fl(r^2) is within 2^(e-53) of r^2, so sqrt(fl(r^2)) lies within about
// 2^(e-53) / (2r) <= 2^(e/2 - 54) of r, less than half a unit in the last
// place of r (at least 2^(e/2 - 53.5)): the rounded root is r or above. The
// same bound at (r + 1)^2 keeps it at r + 1 or below. So rS1 >= r, and the
// smallest prime factor of a composite c, at most r, is always reached by the
// division: its verdict agrees with the sieve's.
//
// Why only the largest prime L of a range and the composites after it can
// set the largest stopping point. A prime c < L stops at the first prime
// above rS1(c) <= rS1(L) (the root and its truncation are monotone), so no
// later than L does. A composite c < L stops at its smallest factor, at most
// r(c) <= rS1(c) <= rS1(L), below the stop of L. A composite after L only
// matters when its smallest factor exceeds the largest stop m found so far:
// it is then at least the next prime q after m, and c >= q^2.
#include "listing/arrets.h"

#include "theorie/factorisation.h"
#include "theorie/primalite.h"

#include <primesieve.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

uint64_t premierApresU(uint64_t x) {
  return static_cast<uint64_t>(premierApres(static_cast<int64_t>(x)));
}

// q^2 for the next prime q after m (m < 2^32), beyond which alone a
// composite can have a smallest factor above m.
uint64_t carreDuSuivant(uint64_t m) {
  const uint64_t q = premierApresU(m);
  return q * q;
}

uint64_t impairDesLe(uint64_t x) { return x | 1; }

}  // namespace

uint64_t racineDouble(uint64_t c) {
  return static_cast<uint64_t>(std::sqrt(static_cast<double>(c)));
}

uint64_t arretMaximal(uint64_t a, uint64_t b) {
  if (a > b) return 0;
  const uint64_t dernier = b % 2 ? b : b - 1;
  // The largest prime of the range: a prime gap away from b at most.
  uint64_t plusGrand = 0;
  for (uint64_t c = dernier; c >= a; c -= 2)
    if (estPremier64(c)) {
      plusGrand = c;
      break;
    }
  uint64_t arret = plusGrand ? premierApresU(racineDouble(plusGrand)) : 0;
  uint64_t seuil = plusGrand ? carreDuSuivant(arret) : 0;
  // The composites after it (all candidates when the range holds no prime).
  for (uint64_t c = plusGrand ? plusGrand + 2 : a; c <= dernier; c += 2) {
    if (c < seuil) {
      c = impairDesLe(seuil) - 2;
      continue;
    }
    const uint64_t f = plusPetitFacteur64(c);
    if (f > arret) {
      arret = f;
      seuil = carreDuSuivant(arret);
    }
  }
  return arret;
}

uint64_t premierArretAuDela(uint64_t a, uint64_t b, uint64_t seuil) {
  if (seuil >= (uint64_t{1} << 32)) return 0;  // no candidate below 2^63 goes so far
  // Below x, rS1 < seuil: a prime stops at the first prime above rS1, at most
  // seuil (a prime), and a composite at a factor at most rS1.
  uint64_t x = seuil * seuil;
  while (x > a && racineDouble(x - 1) >= seuil) --x;
  const uint64_t carre = carreDuSuivant(seuil);
  // From x on, the first prime goes beyond seuil; before it, a composite
  // does when its smallest factor does.
  for (uint64_t c = impairDesLe(std::max(a, x)); c <= b; c += 2) {
    if (estPremier64(c)) return c;
    if (c >= carre && plusPetitFacteur64(c) > seuil) return c;
  }
  return 0;
}
