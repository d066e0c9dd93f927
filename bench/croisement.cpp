// Measures the two ways [3] can count the primes of [a, b] on this machine,
// on every core, and prints the tables of src/listing/effectif.cpp:
//   - pi(x) by libprimecount, for x = 10^4 ... 10^18 and 2^63 - 1;
//   - the sieve of [b - w + 1, b] by libprimesieve, for the same b and the
//     widths w = 10^2, 10^3, ... up to b; a row stops once a count passes
//     `plafond` seconds or four times pi(b) (and 0.01 s), well past where
//     pi(x) wins (beyond, the time grows as the width).
// Each figure is the best of a few runs (one for the longest), in seconds.
//
//   croisement [plafond]      (run by bench/banc.py croisement)
#include <primecount.hpp>
#include <primesieve.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

double secondes(const std::function<void()>& f) {
  const auto debut = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

// Best of several runs; fewer when one run is long.
double meilleur(const std::function<void()>& f) {
  double t = secondes(f);
  for (int fois = 1; fois < 5 && t < 2; ++fois) t = std::min(t, secondes(f));
  return t;
}

volatile uint64_t puits;  // keeps the results from being optimised away

std::vector<uint64_t> positions() {
  std::vector<uint64_t> x;
  for (uint64_t p = 10000; p <= 1000000000000000000ULL; p *= 10) x.push_back(p);
  x.push_back(9223372036854775807ULL);
  return x;
}

}  // namespace

int main(int argc, char** argv) {
  const double plafond = argc > 1 ? std::atof(argv[1]) : 8;
  std::printf("// %d threads (primecount), %d (primesieve)\n", primecount::get_num_threads(),
              primesieve::get_num_threads());
  std::printf("// pi(x): {log10 x, seconds}\n");
  std::vector<double> pi;
  for (uint64_t x : positions()) {
    pi.push_back(meilleur([x] { puits = static_cast<uint64_t>(primecount::pi(static_cast<int64_t>(x))); }));
    std::printf("    {%.3f, %.3g},\n", std::log10(static_cast<double>(x)), pi.back());
    std::fflush(stdout);
  }
  std::printf("// count_primes(b - w + 1, b): {log10 b, {seconds for w = 10^2, 10^3, ...}}\n");
  for (size_t ligne = 0; ligne < positions().size(); ++ligne) {
    const uint64_t b = positions()[ligne];
    std::printf("    {%.3f, {", std::log10(static_cast<double>(b)));
    for (uint64_t w = 100; w <= b; w *= 10) {
      const double t = meilleur([b, w] { puits = primesieve::count_primes(b - w + 1, b); });
      std::printf("%s%.3g", w == 100 ? "" : ", ", t);
      std::fflush(stdout);
      if (t > std::min(plafond, std::max(4 * pi[ligne], 0.01)) || w > UINT64_MAX / 10) break;
    }
    std::printf("}},\n");
  }
}
