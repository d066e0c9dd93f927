// The count of the primes of a range (see effectif.h). The durations are
// the measures of bench/croisement.cpp on the 15-core machine this program
// is developed on, interpolated between them on logarithmic scales. Both
// ways use every core, so the choice between them stays right on machines
// with fewer or more; only the estimates shown with the progress scale.
#include "listing/effectif.h"

#include <primecount.hpp>
#include <primesieve.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

namespace {

struct Mesure {
  double log10x;
  double secondes;
};

// pi(x), for x = 10^4 ... 10^18 and 2^63 - 1. The measures are constants,
// so that nothing is allocated for them before main.
constexpr Mesure mesuresPi[] = {
    {4.000, 4e-08},
    {5.000, 3.82e-06},
    {6.000, 6.39e-06},
    {7.000, 2.33e-05},
    {8.000, 0.000124},
    {9.000, 0.000567},
    {10.000, 0.00212},
    {11.000, 0.00793},
    {12.000, 0.0114},
    {13.000, 0.0276},
    {14.000, 0.063},
    {15.000, 0.217},
    {16.000, 0.753},
    {17.000, 3.01},
    {18.000, 11.7},
    {18.965, 59.8},
};

// The sieve of [b - w + 1, b]: for each b, the seconds for the widths
// w = 10^2, 10^3, ... (no further than the row goes: beyond, the time grows
// as the width).
constexpr size_t largeursMesurees = 11;
struct LigneCrible {
  double log10b;
  // 0 past the last width measured.
  std::array<double, largeursMesurees> secondes;

  size_t mesures() const {
    size_t n = 0;
    while (n < secondes.size() && secondes[n] > 0) ++n;
    return n;
  }
};

constexpr LigneCrible mesuresCrible[] = {
    {4.000, {1.87e-05, 1.89e-05, 1.91e-05}},
    {5.000, {1.9e-05, 1.95e-05, 2.02e-05, 2.32e-05}},
    {6.000, {1.9e-05, 2.05e-05, 2e-05, 2.48e-05, 6.77e-05}},
    {7.000, {1.99e-05, 2.17e-05, 2.64e-05, 3.42e-05, 9.74e-05, 0.000796}},
    {8.000, {2.28e-05, 2.65e-05, 3.91e-05, 5.78e-05, 0.000134, 0.00117, 0.00226}},
    {9.000, {2.66e-05, 2.7e-05, 3.88e-05, 6.74e-05, 0.00014, 0.00123, 0.00283, 0.0163}},
    {10.000, {4.87e-05, 5.03e-05, 6.23e-05, 0.000122, 0.000256, 0.0017, 0.00347, 0.0215, 0.155}},
    {11.000, {0.000117, 0.000116, 0.000131, 0.000375, 0.0005, 0.00195, 0.00453, 0.0317, 0.222, 1.58}},
    {12.000, {0.000455, 0.000425, 0.000516, 0.00111, 0.00207, 0.00492, 0.00626, 0.0348, 0.289, 2.22, 22.4}},
    {13.000, {0.00133, 0.00133, 0.00157, 0.00226, 0.00458, 0.00888, 0.0101, 0.0458, 0.351, 3.04, 30}},
    {14.000, {0.00276, 0.00277, 0.00291, 0.00376, 0.00698, 0.0124, 0.0191, 0.0694, 0.485, 4.55, 47.2}},
    {15.000, {0.00849, 0.00854, 0.00944, 0.00967, 0.0154, 0.0288, 0.0526, 0.111, 0.592, 5.14, 57.5}},
    {16.000, {0.0376, 0.0373, 0.0373, 0.0386, 0.0349, 0.0769, 0.108, 0.289, 0.962, 8.75}},
    {17.000, {0.112, 0.111, 0.106, 0.112, 0.0891, 0.13, 0.276, 0.623, 2.03, 10.9}},
    {18.000, {0.339, 0.343, 0.344, 0.346, 0.358, 0.418, 0.74, 1.16, 3.88, 16.5}},
    {18.965, {1.16, 1.03, 1.15, 1.12, 1.09, 0.971, 1.43, 4.18, 7.48, 24.6}},
};

constexpr double log10LargeurMin = 2;

double log10De(uint64_t x) { return std::log10(static_cast<double>(std::max<uint64_t>(x, 1))); }

// Between two measures, the logarithm of the time follows the logarithm of
// the argument in a straight line.
double entre(double x0, double t0, double x1, double t1, double x) {
  const double f = (x - x0) / (x1 - x0);
  return std::exp(std::log(t0) + f * (std::log(t1) - std::log(t0)));
}

double dureePi(uint64_t x) {
  const std::span<const Mesure> m(mesuresPi);
  const double lx = log10De(x);
  if (lx <= m.front().log10x) return m.front().secondes;
  for (size_t i = 1; i < m.size(); ++i)
    if (lx <= m[i].log10x) return entre(m[i - 1].log10x, m[i - 1].secondes, m[i].log10x, m[i].secondes, lx);
  return m.back().secondes;
}

// The sieve of a range of width 10^lw in the row `ligne`.
double dureeDansLaLigne(const LigneCrible& ligne, double lw) {
  const std::span<const double> t(ligne.secondes.data(), ligne.mesures());
  const double pos = std::max(lw - log10LargeurMin, 0.0);
  const size_t i = static_cast<size_t>(pos);
  if (i + 1 >= t.size()) return t.back() * std::pow(10, pos - static_cast<double>(t.size() - 1));
  return entre(static_cast<double>(i), t[i], static_cast<double>(i + 1), t[i + 1], pos);
}

double dureeCrible(uint64_t a, uint64_t b) {
  const std::span<const LigneCrible> m(mesuresCrible);
  const double lb = log10De(b), lw = log10De(b - a + 1);
  if (lb <= m.front().log10b) return dureeDansLaLigne(m.front(), lw);
  for (size_t i = 1; i < m.size(); ++i)
    if (lb <= m[i].log10b)
      return entre(m[i - 1].log10b, dureeDansLaLigne(m[i - 1], lw), m[i].log10b, dureeDansLaLigne(m[i], lw), lb);
  return dureeDansLaLigne(m.back(), lw);
}

}  // namespace

double dureeEstimee(Methode methode, uint64_t a, uint64_t b) {
  if (methode == Methode::crible) return dureeCrible(a, b);
  return dureePi(b) + (a > 1 ? dureePi(a - 1) : 0);
}

Methode methodePour(uint64_t a, uint64_t b) {
  return dureeEstimee(Methode::pi, a, b) < dureeEstimee(Methode::crible, a, b) ? Methode::pi : Methode::crible;
}

uint64_t compterPremiers(Methode methode, uint64_t a, uint64_t b) {
  if (methode == Methode::crible) return primesieve::count_primes(a, b);
  const auto jusqua = [](uint64_t x) { return static_cast<uint64_t>(primecount::pi(static_cast<int64_t>(x))); };
  return jusqua(b) - (a > 1 ? jusqua(a - 1) : 0);
}
