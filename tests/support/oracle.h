// The tests' one prime oracle, as simple as can be checked by eye: the sieve
// of Eratosthenes for runs of primes, trial division for a single value. The
// program's fast paths are held to it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace oracle {

// Every prime up to `borne`, increasing.
inline std::vector<int64_t> premiersJusqua(int64_t borne) {
  std::vector<bool> compose(static_cast<size_t>(std::max<int64_t>(borne, 1)) + 1, false);
  std::vector<int64_t> premiers;
  for (int64_t n = 2; n <= borne; ++n) {
    if (compose[static_cast<size_t>(n)]) continue;
    premiers.push_back(n);
    for (int64_t m = n * n; m <= borne; m += n) compose[static_cast<size_t>(m)] = true;
  }
  return premiers;
}

// The first `n` primes (sieved up to a bound the n-th prime never passes).
inline std::vector<int64_t> premiersPremiers(int64_t n) {
  const double x = static_cast<double>(std::max<int64_t>(n, 6));
  auto premiers = premiersJusqua(static_cast<int64_t>(x * (std::log(x) + std::log(std::log(x)))) + 10);
  premiers.resize(static_cast<size_t>(n));
  return premiers;
}

// The smallest prime factor of n >= 2, by trial division: for any 64-bit
// value, slow past 10^13.
inline uint64_t plusPetitFacteurParDivisions(uint64_t n) {
  for (uint64_t d = 2; d <= n / d; ++d)
    if (n % d == 0) return d;
  return n;
}

// Primality by trial division.
inline bool parDivisions(uint64_t n) { return n >= 2 && plusPetitFacteurParDivisions(n) == n; }

// The first `n` primes as liste2.txt holds them: each followed by one space.
inline std::string texteListe(int64_t n) {
  std::string texte;
  for (int64_t p : premiersPremiers(n)) {
    texte += std::to_string(p);
    texte += ' ';
  }
  return texte;
}

}  // namespace oracle
