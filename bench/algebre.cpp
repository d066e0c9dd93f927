// The linear algebra of the quadratic sieve timed on matrices shaped like a
// sieve's, each method beside the others in one run: the filtering, the
// dense elimination, block Lanczos on one thread and on every core. Every
// result is multiplied back. Usage: algebre COLUMNS [DENSE_UP_TO] [THREADS]
// (the dense elimination only up to DENSE_UP_TO columns, default 20000).
#include "theorie/commun/algebre.h"
#include "theorie/commun/filtrage.h"
#include "theorie/commun/gauss.h"
#include "theorie/commun/lanczos.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <random>

namespace {

double maintenant() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// As many rows as columns less 100. Row i holds a 1 with probability
// 2 / (i + 3) among the first 200 (the small primes); the rest of a
// column's weight, 12 to 30 entries, falls on the other rows as the larger
// primes do, the row of p about as often as 1 / p.
commun::MatriceCreuse commeUnCrible(size_t colonnes, uint64_t graine) {
  std::mt19937_64 hasard(graine);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  commun::MatriceCreuse m;
  m.lignes = static_cast<uint32_t>(colonnes - 100);
  m.colonnes.resize(colonnes);
  const double lmin = std::log(200.0), lmax = std::log(double(m.lignes));
  for (auto& c : m.colonnes) {
    for (uint32_t i = 0; i < 200; ++i)
      if (u(hasard) < 2.0 / (i + 3)) c.push_back(i);
    const int poids = 12 + static_cast<int>(hasard() % 19);
    for (int k = 0; k < poids; ++k) {
      const auto i = static_cast<uint32_t>(std::exp(lmin + (lmax - lmin) * u(hasard)));
      if (i < m.lignes && std::find(c.begin(), c.end(), i) == c.end()) c.push_back(i);
    }
  }
  return m;
}

// The number of dependencies in deps, after checking that each sums to zero.
int verifier(const commun::MatriceCreuse& m, const std::vector<uint64_t>& deps) {
  if (deps.empty()) return 0;
  std::vector<uint64_t> somme(m.lignes, 0);
  uint64_t present = 0;
  for (size_t j = 0; j < deps.size(); ++j) {
    present |= deps[j];
    for (uint32_t i : m.colonnes[j]) somme[i] ^= deps[j];
  }
  for (uint64_t s : somme)
    if (s) {
      std::printf("  WRONG DEPENDENCY\n");
      std::exit(1);
    }
  return __builtin_popcountll(present);
}

// The best of a few runs (of 20 up to a tenth of a second each), in
// milliseconds.
template <class F>
void mesurer(const char* nom, const commun::MatriceCreuse& m, F&& f) {
  double meilleur = 1e300, total = 0;
  std::vector<uint64_t> deps;
  for (int essai = 0; essai < 20 && (essai < 2 || total < 0.1); ++essai) {
    const double t0 = maintenant();
    deps = f();
    const double t = maintenant() - t0;
    meilleur = std::min(meilleur, t);
    total += t;
  }
  std::printf("  %-22s %10.3f ms  %2d dependencies\n", nom, 1000 * meilleur, verifier(m, deps));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: algebre COLUMNS [DENSE_UP_TO] [THREADS]\n");
    return 2;
  }
  const size_t colonnes = std::strtoul(argv[1], nullptr, 10);
  const size_t denseJusqua = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 20000;
  const unsigned fils = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 0;
  const commun::MatriceCreuse brute = commeUnCrible(colonnes, 1);
  size_t poids = 0;
  for (const auto& c : brute.colonnes) poids += c.size();
  std::printf("%u x %zu, %.1f entries a column\n", brute.lignes, colonnes,
              double(poids) / colonnes);
  const double t0 = maintenant();
  const commun::MatriceFiltree f = commun::filtrer(brute, 128);
  const double filtrage = maintenant() - t0;
  poids = 0;
  for (const auto& c : f.m.colonnes) poids += c.size();
  std::printf("  filtering              %10.3f ms  left %u x %zu, %.1f entries a column\n", 1000 * filtrage,
              f.m.lignes, f.m.colonnes.size(), double(poids) / f.m.colonnes.size());
  const commun::MatriceCreuse& m = f.m;
  if (m.colonnes.size() <= denseJusqua)
    mesurer("dense elimination", m, [&] { return commun::dependancesDenses(m, 1, {}); });
  mesurer("Lanczos, 1 thread", m, [&] { return commun::dependancesLanczos(m, 1, {}, 1); });
  mesurer("Lanczos, every core", m, [&] { return commun::dependancesLanczos(m, 1, {}, fils); });
  mesurer("whole (dependances)", brute, [&] { return commun::dependances(brute, 1); });
  return 0;
}
