// The sieve's parameters and Knuth's multiplier (see parametres.h).
#include "theorie/qs/parametres.h"

#include "theorie/petits.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace qs {

namespace {

struct Entree {
  long chiffres;
  Parametres p;
};

// One entry a size, each chosen on this machine (a 15-core AMD EPYC, Zen 5,
// 48 KB of first-level cache a core, shared with other work) as the fastest
// of the settings tried around it, by bench/siqs on the first of the
// bench's balanced semiprimes of that size: the processor seconds of one
// thread (--fils 1, taskset), best of five runs below 60 digits and of two
// from 60 to 70, one at 80 and 90. Beside each entry, its measure and those of the
// settings it was weighed against (the others within the noise, 3 %).
const Entree table[] = {
    // premiers, blocs, multipleGrand, grands, tolerance, petitCrible, exposant
    {20, {80, 1, 20, 0, 12.0, 1}},      // 2 ms; 100 primes, one large: 2.5 ms
    {30, {200, 1, 30, 1, 14.0, 30}},    // 4 ms; 250 primes, two large: the same
    // 9.1 ms (the mean of six numbers, the relations in memory alone); the
    // primes below 120 not sieved: 10.3 ms; below 160: 10.4; 256: 9.7; 800 primes: 9.3
    {40, {650, 1, 40, 2, 28.0, 200}},
    {50, {2000, 1, 50, 2, 36.0, 200, 1.8}},  // 76 ms; 2 blocks, 34: 93 ms; 2500 primes: 79; 256: 83
    {60, {6000, 2, 60, 2, 44.0, 256, 1.8}},  // 0.60 s; 5000 primes: 0.63; 3 blocks: 0.64; one large: 0.60
    {70, {25000, 3, 80, 2, 48.0, 256, 1.7}}, // 5.4 s; 20000 primes, 5 blocks, 2: 6.0; 1.6 and 1.9: 5.5-5.7
    {80, {50000, 6, 100, 2, 58.0, 256, 1.75}},  // 34-36 s; 8 blocks, 2: 38.5; 4 blocks or 60000 primes: 35-39
    {90, {90000, 10, 120, 2, 66.0, 256, 1.8}},     // 309-329 s; 80000 primes, 2: 361; 8 blocks, 64: 316-328
    // On 15 threads: 2601 processor seconds, 855 MB; 140000 primes, 140
    // times the base, 1.85: 2524 s and 1.06 GB.
    {100, {130000, 12, 120, 2, 70.0, 256, 1.8}},
};

double entre(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

Parametres parametresPour(long chiffres) {
  const Entree* premiere = std::begin(table);
  const Entree* derniere = std::end(table) - 1;
  if (chiffres <= premiere->chiffres) return premiere->p;
  if (chiffres >= derniere->chiffres) return derniere->p;
  const Entree* haut = std::find_if(premiere, derniere, [&](const Entree& e) { return e.chiffres >= chiffres; });
  const Entree* bas = haut - 1;
  if (haut->chiffres == chiffres) return haut->p;
  const double t = static_cast<double>(chiffres - bas->chiffres) / static_cast<double>(haut->chiffres - bas->chiffres);
  Parametres p;
  // The factor base grows about geometrically with the digits.
  p.premiers = static_cast<uint32_t>(
      std::lround(std::exp(entre(std::log(bas->p.premiers), std::log(haut->p.premiers), t))));
  p.blocs = static_cast<uint32_t>(std::lround(entre(bas->p.blocs, haut->p.blocs, t)));
  p.multipleGrand = static_cast<uint32_t>(std::lround(entre(bas->p.multipleGrand, haut->p.multipleGrand, t)));
  p.grands = t < 0.5 ? bas->p.grands : haut->p.grands;
  p.tolerance = entre(bas->p.tolerance, haut->p.tolerance, t);
  p.petitCrible = static_cast<uint32_t>(std::lround(entre(bas->p.petitCrible, haut->p.petitCrible, t)));
  p.exposant = entre(bas->p.exposant, haut->p.exposant, t);
  return p;
}

namespace {

// What the choice of k takes from the odd primes that weigh in it alone,
// the same for every n, made once: the primes (their contributions fall as
// 1/p, and past a few hundred they no longer change the choice), their
// logarithms, the squarefree k below 100 and (k|p) for each, 0 where p
// divides k.
struct Symboles {
  std::vector<uint32_t> impairs;
  std::vector<double> logs;
  std::vector<uint32_t> ks;
  std::vector<std::vector<int>> deK;
};

constexpr uint32_t plusGrandK = 100;

// (q|p) for the odd primes q below plusGrandK (rows) and the odd primes p
// of `impairs` (columns), by reciprocity: (p mod q | q), turned when p and q
// are both 3 mod 4, read from the squares modulo q; 0 where p = q. A few
// thousand lookups, where Jacobi's algorithm on each pair took a millisecond,
// most of a small number's choice of k.
std::vector<std::vector<int>> symbolesDesPetits(const std::vector<uint32_t>& impairs, std::vector<uint32_t>& petits) {
  std::vector<std::vector<int>> deQ;
  for (uint32_t q : impairs) {
    if (q >= plusGrandK) break;
    petits.push_back(q);
    std::vector<bool> carre(q, false);
    for (uint32_t x = 1; x < q; ++x) carre[x * x % q] = true;
    std::vector<int> ligne(impairs.size());
    for (size_t j = 0; j < impairs.size(); ++j) {
      const uint32_t p = impairs[j];
      if (p == q) continue;
      const int signe = carre[p % q] ? 1 : -1;
      ligne[j] = p % 4 == 3 && q % 4 == 3 ? -signe : signe;
    }
    deQ.push_back(std::move(ligne));
  }
  return deQ;
}

const Symboles& symboles() {
  static const Symboles s = [] {
    constexpr uint32_t borne = 2000;
    Symboles t;
    for (const PetitPremier& q : petitsPremiersImpairs()) {
      if (q.p > borne) break;
      t.impairs.push_back(q.p);
      t.logs.push_back(std::log(static_cast<double>(q.p)));
    }
    std::vector<uint32_t> petits;
    const std::vector<std::vector<int>> deQ = symbolesDesPetits(t.impairs, petits);
    for (uint32_t k = 1; k < plusGrandK; ++k) {
      bool sansCarre = true;
      for (uint32_t d = 2; d * d <= k; ++d)
        if (k % (d * d) == 0) sansCarre = false;
      if (!sansCarre) continue;
      // (k|p): the product of (q|p) over the odd q of k; a factor 2 of k
      // gives (2|p), +1 when p = +-1 mod 8.
      std::vector<int> deK(t.impairs.size());
      for (size_t j = 0; j < t.impairs.size(); ++j) {
        const uint32_t p = t.impairs[j];
        deK[j] = k % 2 == 0 && (p % 8 == 3 || p % 8 == 5) ? -1 : 1;
      }
      for (size_t i = 0; i < petits.size(); ++i) {
        if (k % petits[i] != 0) continue;
        for (size_t j = 0; j < t.impairs.size(); ++j) deK[j] *= deQ[i][j];
      }
      t.ks.push_back(k);
      t.deK.push_back(std::move(deK));
    }
    return t;
  }();
  return s;
}

// Jacobi's symbol (a|p) for the odd p, by quadratic reciprocity.
int jacobi(uint64_t a, uint64_t p) {
  int signe = 1;
  a %= p;
  while (a != 0) {
    while (a % 2 == 0) {
      a /= 2;
      if (p % 8 == 3 || p % 8 == 5) signe = -signe;
    }
    std::swap(a, p);
    if (a % 4 == 3 && p % 4 == 3) signe = -signe;
    a %= p;
  }
  return p == 1 ? signe : 0;
}

}  // namespace

uint32_t multiplicateur(const NTL::ZZ& n) {
  const Symboles& t = symboles();
  // (kn|p) is (k|p) (n|p).
  std::vector<int> deN(t.impairs.size());
  for (size_t j = 0; j < t.impairs.size(); ++j)
    deN[j] = jacobi(static_cast<uint64_t>(NTL::rem(n, static_cast<long>(t.impairs[j]))), t.impairs[j]);
  const long n8 = NTL::rem(n, 8);
  uint32_t meilleur = 1;
  double meilleure = -1e300;
  for (size_t c = 0; c < t.ks.size(); ++c) {
    const uint32_t k = t.ks[c];
    // kN mod 8 decides how often 2 divides the sieve values; 1 mod 8 also
    // gives the polynomials over 4a (polynomes.h), values one bit smaller.
    const long mod8 = (n8 * k) % 8;
    double f = -0.5 * std::log(static_cast<double>(k));
    f += (mod8 == 1 ? 3.0 : mod8 == 5 ? 1.0 : 0.5) * std::log(2.0);
    const std::vector<int>& deK = t.deK[c];
    for (size_t j = 0; j < t.impairs.size(); ++j) {
      const uint32_t p = t.impairs[j];
      if (deK[j] == 0) f += t.logs[j] / p;
      else if (deK[j] * deN[j] == 1) f += 2 * t.logs[j] / (p - 1);
    }
    if (f > meilleure) {
      meilleure = f;
      meilleur = k;
    }
  }
  return meilleur;
}

}  // namespace qs
