// The prime factors of N without the table (see facteurs.h).
#include "factor/facteurs.h"

#include "table/arith.h"

#include <algorithm>
#include <numeric>

namespace {

// Trial division covers the primes below this bound; rho takes what is left.
constexpr uint32_t borneEssais = 4096;

// An odd prime with its inverse modulo 2^64: n is a multiple of p exactly
// when n * inverse, taken modulo 2^64, does not exceed (2^64 - 1) / p.
struct PetitPremier {
  uint64_t inverse;
  uint64_t limite;
  uint32_t p;
};

// The inverse of an odd n modulo 2^64 (Newton's iteration doubles the
// number of correct low bits at each step, from 3).
uint64_t inverseModulo64(uint64_t n) {
  uint64_t inv = n;
  for (int i = 0; i < 5; ++i) inv *= 2 - n * inv;
  return inv;
}

const std::vector<PetitPremier>& petitsPremiers() {
  static const std::vector<PetitPremier> liste = [] {
    std::vector<bool> compose(borneEssais, false);
    std::vector<PetitPremier> l;
    for (uint32_t p = 3; p < borneEssais; p += 2) {
      if (compose[p]) continue;
      for (uint32_t m = p * p; m < borneEssais; m += 2 * p) compose[m] = true;
      l.push_back({inverseModulo64(p), UINT64_MAX / p, p});
    }
    return l;
  }();
  return liste;
}

// Arithmetic modulo an odd n < 2^64 in Montgomery form (x stands for
// x * 2^64 mod n), so that a product costs two multiplications and no
// division.
class Montgomery {
public:
  explicit Montgomery(uint64_t n)
      : n_(n), inverse_(inverseModulo64(n)), un_((0 - n) % n),
        r2_(static_cast<uint64_t>(static_cast<u128>(un_) * un_ % n)) {}

  uint64_t produit(uint64_t a, uint64_t b) const {
    const u128 t = static_cast<u128>(a) * b;
    const auto bas = static_cast<uint64_t>(t);
    const auto haut = static_cast<uint64_t>(t >> 64);
    const uint64_t m = bas * inverse_;
    const auto mn = static_cast<uint64_t>((static_cast<u128>(m) * n_) >> 64);
    return haut >= mn ? haut - mn : haut - mn + n_;
  }
  uint64_t somme(uint64_t a, uint64_t b) const {
    uint64_t s = a + b;
    if (s < a || s >= n_) s -= n_;
    return s;
  }
  uint64_t difference(uint64_t a, uint64_t b) const { return a >= b ? a - b : a - b + n_; }
  uint64_t forme(uint64_t x) const { return produit(x % n_, r2_); }
  uint64_t un() const { return un_; }

private:
  uint64_t n_, inverse_, un_, r2_;
};

// A proper divisor of the odd composite n by Pollard's rho with Brent's
// cycle search, the differences multiplied together between two gcds; 0
// when no constant of the iteration gave one.
uint64_t diviseurRho(uint64_t n) {
  const uint64_t racine = racine64(n);
  if (racine * racine == n) return racine;
  const Montgomery m(n);
  constexpr uint64_t pas = 128;
  for (uint64_t c = 1; c < 100; ++c) {
    const uint64_t cm = m.forme(c);
    auto suivant = [&](uint64_t x) { return m.somme(m.produit(x, x), cm); };
    uint64_t y = m.forme(2), x = y, ys = y, q = m.un(), g = 1;
    for (uint64_t r = 1; g == 1; r <<= 1) {
      x = y;
      for (uint64_t i = 0; i < r; ++i) y = suivant(y);
      for (uint64_t k = 0; k < r && g == 1; k += pas) {
        ys = y;
        const uint64_t fin = std::min(pas, r - k);
        for (uint64_t i = 0; i < fin; ++i) {
          y = suivant(y);
          q = m.produit(q, m.difference(x, y));
        }
        g = std::gcd(q, n);
      }
    }
    if (g == n) {
      // The batch overshot: walk it again one step at a time.
      do {
        ys = suivant(ys);
        g = std::gcd(m.difference(x, ys), n);
      } while (g == 1);
    }
    if (g != n) return g;
  }
  return 0;
}

// The primes of n > 1, which has no prime factor below borneEssais, with
// their multiplicity, in any order; false when a cofactor resisted.
bool decomposer64(uint64_t n, std::vector<NTL::ZZ>& premiers) {
  if (n < static_cast<uint64_t>(borneEssais) * borneEssais || estPremier64(n)) {
    premiers.emplace_back(NTL::conv<NTL::ZZ>(n));
    return true;
  }
  const uint64_t d = diviseurRho(n);
  if (d == 0) return false;
  return decomposer64(d, premiers) && decomposer64(n / d, premiers);
}

// Takes the primes below borneEssais out of n, into `premiers`; n > 0.
void enleverPetits64(uint64_t& n, std::vector<NTL::ZZ>& premiers) {
  const int deux = __builtin_ctzll(n);
  for (int i = 0; i < deux; ++i) premiers.emplace_back(2);
  n >>= deux;
  for (const PetitPremier& pp : petitsPremiers()) {
    if (static_cast<uint64_t>(pp.p) * pp.p > n) break;
    while (n * pp.inverse <= pp.limite) {
      n /= pp.p;
      premiers.emplace_back(static_cast<long>(pp.p));
    }
  }
}

bool decomposerPremiers64(uint64_t n, std::vector<NTL::ZZ>& premiers) {
  enleverPetits64(n, premiers);
  return n == 1 || decomposer64(n, premiers);
}

// A proper divisor of the composite n, by Brent's rho on a ZZ. It runs as
// long as the cofactor takes, as the trial division it stands for would:
// minutes for a smallest prime near 2^60, where GNU factor also takes them.
NTL::ZZ diviseurRhoZZ(const NTL::ZZ& n) {
  NTL::ZZ racine;
  NTL::SqrRoot(racine, n);
  if (racine * racine == n) return racine;
  constexpr long pas = 128;
  for (long c = 1;; ++c) {
    auto avancer = [&](NTL::ZZ& x) {
      NTL::SqrMod(x, x, n);
      x += c;
      if (x >= n) x -= n;
    };
    NTL::ZZ y(2), x, ys, q(1), g(1), d;
    for (long r = 1; g == 1; r <<= 1) {
      x = y;
      for (long i = 0; i < r; ++i) avancer(y);
      for (long k = 0; k < r && g == 1; k += pas) {
        ys = y;
        const long fin = std::min(pas, r - k);
        for (long i = 0; i < fin; ++i) {
          avancer(y);
          NTL::SubMod(d, x, y, n);
          NTL::MulMod(q, q, d, n);
        }
        NTL::GCD(g, q, n);
      }
    }
    if (g == n) {
      do {
        avancer(ys);
        NTL::SubMod(d, x, ys, n);
        NTL::GCD(g, d, n);
      } while (g == 1);
    }
    if (g != 1 && g != n) return g;
  }
}

void decomposerZZ(const NTL::ZZ& n, std::vector<NTL::ZZ>& premiers) {
  if (NTL::NumBits(n) <= 64) {
    decomposer64(NTL::conv<unsigned long>(n), premiers);
    return;
  }
  if (estPremier(n)) {
    premiers.push_back(n);
    return;
  }
  const NTL::ZZ d = diviseurRhoZZ(n);
  decomposerZZ(d, premiers);
  decomposerZZ(n / d, premiers);
}

}  // namespace

void factoriser(const NTL::ZZ& n, std::vector<Facteur>& facteurs) {
  facteurs.clear();
  std::vector<NTL::ZZ> premiers;
  if (NTL::NumBits(n) <= 64) {
    decomposerPremiers64(NTL::conv<unsigned long>(n), premiers);
  } else {
    NTL::ZZ reste = n;
    const long deux = NTL::MakeOdd(reste);
    for (long i = 0; i < deux; ++i) premiers.emplace_back(2);
    for (const PetitPremier& pp : petitsPremiers()) {
      if (NTL::NumBits(reste) <= 64) break;
      const long p = static_cast<long>(pp.p);
      while (NTL::rem(reste, p) == 0) {
        NTL::div(reste, reste, p);
        premiers.emplace_back(p);
      }
    }
    if (NTL::NumBits(reste) <= 64) decomposerPremiers64(NTL::conv<unsigned long>(reste), premiers);
    else decomposerZZ(reste, premiers);
  }
  std::sort(premiers.begin(), premiers.end());
  for (const NTL::ZZ& p : premiers) {
    if (facteurs.empty() || facteurs.back().premier != p) facteurs.push_back({p, 0});
    ++facteurs.back().exposant;
  }
}
