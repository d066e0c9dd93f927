// The sieve's memory and its sizing (see budget.h).
#include "theorie/qs/budget.h"

#include "console/fils.h"

#include <algorithm>
#include <cmath>

namespace qs {

namespace {

// Lanes of the base a thread keeps (primes, inverses, limits, two roots,
// the middle primes' next hits, the logs), and some to spare.
constexpr double octetsDeVoiesParPremier = 40;
// A thread's buckets (cribleur.h): pieces of storage of parSeau entries a
// block of the interval, each for one slice of large primes of one log,
// which ends where the log changes or a bucket fills. Primes sieved as
// large from 1.5 blocks.
constexpr double entreesParSeau = 4096 + 16;
constexpr double margeParSeau = 2 * 64 + 16;
constexpr double premierGrand = 1.5 * octetsBloc;
// A relation kept, at the peak: the relation packed, its hash, its large
// primes in the cycles' union-find, its share of the matrix and of the
// algebra.
constexpr double octetsParRelation = 300;

double chiffresDe(double bitsKN) { return bitsKN * std::log10(2.0); }

// Relations kept a prime of the base, as measured (budget.h): about 5.4 at
// 60 digits and 0.18 more a digit, at least 2.
double relationsParPremier(double bitsKN) { return std::max(2.0, 5.4 + 0.18 * (chiffresDe(bitsKN) - 60)); }

// The primes of each a, as polynomes.cpp chooses them: of about 2000, their
// product near sqrt(2 kn) / M.
double premiersDeA(double bitsKN, uint32_t blocs) {
  const double bitsA = 0.5 * (bitsKN + 1) - std::log2(static_cast<double>(blocs) * octetsBloc);
  return std::max(2.0, std::round(bitsA / std::log2(2000.0)));
}

// The a's that siqs.cpp keeps prepared, for `fils` threads.
double preparationsGardees(double s, int fils) {
  const double polynomes = std::exp2(s - 1);
  const double lotsParA = polynomes / std::min(polynomes, 16.0);
  return 2 * (std::floor(fils / lotsParA) + 1) + 4;
}

}  // namespace

size_t octetsDUnFil(uint32_t premiers, uint32_t blocs) {
  const double b = premiers;
  // The base's largest prime: the base holds about half the primes.
  const double plusGrand = 2 * b * std::log(std::max(2.0, 2 * b));
  double seaux = 0;
  if (plusGrand > premierGrand) {
    // Two slices a band of one log (its last one may stop short), and as
    // many as the hits of a block fill: 2 octetsBloc times the sum of 1/p
    // over the large primes of the base, half of it over every prime, with
    // half as much again to spare.
    const double bandes = std::ceil(std::log2(plusGrand / premierGrand)) + 1;
    const double coups = 1.5 * octetsBloc * (std::log(std::log(plusGrand)) - std::log(std::log(premierGrand)));
    const double tranches = 2 * bandes + std::ceil(coups / (entreesParSeau - margeParSeau));
    seaux = 4.0 * tranches * 2 * blocs * entreesParSeau;
  }
  return static_cast<size_t>(seaux + octetsDeVoiesParPremier * b + 2.0 * octetsBloc) + espaceDUnFilMasque();
}

size_t octetsPartages(uint32_t premiers, uint32_t blocs, double bitsKN, int fils) {
  const double b = premiers;
  const double relations = b * relationsParPremier(bitsKN) * octetsParRelation;
  const double s = premiersDeA(bitsKN, blocs);
  const double voies = std::ceil(b / 16) * 16;
  const double preparations = (2 + s) * voies * 4 * preparationsGardees(s, fils);
  return static_cast<size_t>(relations + preparations);
}

size_t octetsDuCrible(uint32_t premiers, uint32_t blocs, double bitsKN, int fils) {
  return octetsPartages(premiers, blocs, bitsKN, fils) + static_cast<size_t>(fils) * octetsDUnFil(premiers, blocs);
}

std::optional<Dimensions> dimensionner(const Parametres& p, double bitsKN, int fils, size_t disponible) {
  for (int f = fils; f >= 1; --f)
    if (octetsDuCrible(p.premiers, p.blocs, bitsKN, f) <= disponible) return Dimensions{f, p.blocs};
  for (uint32_t blocs = p.blocs; blocs >= 1; --blocs)
    if (octetsDuCrible(p.premiers, blocs, bitsKN, 1) <= disponible) return Dimensions{1, blocs};
  return std::nullopt;
}

}  // namespace qs
