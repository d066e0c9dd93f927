// Word-sized cofactors (see cofacteur64.h).
#include "theorie/commun/cofacteur64.h"

#include "theorie/arith64.h"

#include <cstddef>
#include <iterator>
#include <numeric>
#include <vector>

bool premierProbable64(uint64_t n) {
  const Montgomery m(n);
  uint64_t d = n - 1;
  const int s = __builtin_ctzll(d);
  d >>= s;
  const uint64_t un = m.un(), moinsUn = n - un;
  uint64_t x = m.puissance(m.somme(un, un), d);
  if (x == un || x == moinsUn) return true;
  for (int r = 1; r < s; ++r) {
    x = m.produit(x, x);
    if (x == moinsUn) return true;
  }
  return false;
}

namespace {

// A point (X : Z) of a Montgomery curve, in Montgomery's form.
struct Point {
  uint64_t x, z;
};

// The inverse of a modulo n (odd), or 0 when gcd(a, n) = g > 1.
uint64_t inverseModulo(uint64_t a, uint64_t n, uint64_t& g) {
  __extension__ typedef __int128 i128;
  uint64_t r0 = n, r1 = a % n;
  i128 t0 = 0, t1 = 1;
  while (r1 != 0) {
    const uint64_t q = r0 / r1;
    const uint64_t r = r0 - q * r1;
    r0 = r1;
    r1 = r;
    const i128 t = t0 - static_cast<i128>(q) * t1;
    t0 = t1;
    t1 = t;
  }
  g = r0;
  if (g != 1) return 0;
  if (t0 < 0) t0 += n;
  return static_cast<uint64_t>(t0);
}

// The bounds of one size: the first stage multiplies by every prime power
// up to b1, the second by every prime of (b1, b2]; at most `courbes` curves.
struct Reglage {
  int bits;  // for n below 2^bits
  uint32_t b1, b2;
  int courbes;
};

// Chosen on this machine against rho (on products of two primes of half the
// size, or of 20 bits and the rest, as the quadratic sieve meets them).
constexpr Reglage reglages[] = {
    {40, 30, 1500, 32}, {46, 47, 2400, 40}, {52, 70, 3600, 48}, {58, 85, 4200, 64}, {64, 125, 6000, 96},
};

// The second stage in steps of D = 60: the baby steps j P for j < 30 prime
// to 60, the giant steps k D P; a prime q of (b1, b2] is k D +- j for one
// pair, whose x-coordinates agree on a curve, X_G Z_j = X_j Z_G.
constexpr uint32_t pasGeant = 60;
constexpr uint32_t petitsPas[] = {1, 7, 11, 13, 17, 19, 23, 29};

// What the curves of one size share: the first stage's multiplier, in
// words from the lowest, and the pairs of the second stage, a mask of the
// baby steps for each giant step from the first.
struct Plan {
  std::vector<uint64_t> multiplicateur;
  uint32_t premierGeant = 0;
  std::vector<uint8_t> paires;
};

Plan faire(const Reglage& r) {
  std::vector<bool> compose(r.b2 + pasGeant + 1, false);
  for (uint32_t i = 2; i * i <= r.b2 + pasGeant; ++i)
    if (!compose[i])
      for (uint32_t j = i * i; j <= r.b2 + pasGeant; j += i) compose[j] = true;
  Plan plan;
  plan.multiplicateur = {1};
  auto multiplier = [&](uint64_t f) {
    uint64_t retenue = 0;
    for (uint64_t& mot : plan.multiplicateur) {
      const u128 t = static_cast<u128>(mot) * f + retenue;
      mot = static_cast<uint64_t>(t);
      retenue = static_cast<uint64_t>(t >> 64);
    }
    if (retenue) plan.multiplicateur.push_back(retenue);
  };
  for (uint32_t p = 2; p <= r.b1; ++p) {
    if (compose[p]) continue;
    uint64_t q = p;
    while (q * p <= r.b1) q *= p;
    multiplier(q);
  }
  // q is k D + j for k = (q + D / 2) / D: the first k is 1 at least as b1
  // is 29 or more.
  plan.premierGeant = (r.b1 + 1 + pasGeant / 2) / pasGeant;
  for (uint32_t k = plan.premierGeant; k * pasGeant <= r.b2 + pasGeant / 2; ++k) {
    uint8_t masque = 0;
    for (int j = 0; j < 8; ++j) {
      const uint32_t moins = k * pasGeant - petitsPas[j], plus = k * pasGeant + petitsPas[j];
      auto compte = [&](uint32_t q) { return q > r.b1 && q <= r.b2 && !compose[q]; };
      if (compte(moins) || compte(plus)) masque |= static_cast<uint8_t>(1u << j);
    }
    plan.paires.push_back(masque);
  }
  return plan;
}

const Plan& planDe(int i) {
  static const std::vector<Plan> plans = [] {
    std::vector<Plan> p;
    for (const Reglage& r : reglages) p.push_back(faire(r));
    return p;
  }();
  return plans[static_cast<size_t>(i)];
}

// The arithmetic of one curve modulo n, its (A + 2) / 4 in a24.
class Courbe {
public:
  Courbe(const Montgomery& m, uint64_t a24) : m_(m), a24_(a24) {}

  Point doubler(const Point& p) const {
    const uint64_t s = m_.somme(p.x, p.z), d = m_.difference(p.x, p.z);
    const uint64_t s2 = m_.produit(s, s), d2 = m_.produit(d, d);
    const uint64_t t = m_.difference(s2, d2);
    return {m_.produit(s2, d2), m_.produit(t, m_.somme(d2, m_.produit(a24_, t)))};
  }

  // p + q, from p - q.
  Point ajouter(const Point& p, const Point& q, const Point& difference) const {
    const uint64_t u = m_.produit(m_.difference(p.x, p.z), m_.somme(q.x, q.z));
    const uint64_t v = m_.produit(m_.somme(p.x, p.z), m_.difference(q.x, q.z));
    const uint64_t a = m_.somme(u, v), b = m_.difference(u, v);
    return {m_.produit(difference.z, m_.produit(a, a)), m_.produit(difference.x, m_.produit(b, b))};
  }

  // k p by Montgomery's ladder, k in words from the lowest (k >= 1); the
  // sum of the two points is always p more than their difference.
  Point multiple(const Point& p, const uint64_t* k, size_t mots) const {
    int bit = 63 - __builtin_clzll(k[mots - 1]);
    Point r0 = p, r1 = doubler(p);
    for (size_t w = mots; w-- > 0; bit = 64)
      for (int b = bit - 1; b >= 0; --b) {
        if (k[w] >> b & 1) {
          r0 = ajouter(r1, r0, p);
          r1 = doubler(r1);
        } else {
          r1 = ajouter(r1, r0, p);
          r0 = doubler(r0);
        }
      }
    return r0;
  }
  Point multiple(const Point& p, uint64_t k) const { return multiple(p, &k, 1); }

private:
  const Montgomery& m_;
  const uint64_t a24_;
};

// Suyama's curve of parameter sigma: its (A + 2) / 4 and its point of
// x-coordinate u^3 / v^3 (u = sigma^2 - 5, v = 4 sigma), made with one
// inverse; a divisor of n in `diviseur` when that inverse does not exist.
bool suyama(const Montgomery& m, uint64_t sigma, uint64_t& a24, Point& p, uint64_t& diviseur) {
  const uint64_t s = m.forme(sigma);
  const uint64_t quatre = m.forme(4);
  const uint64_t u = m.difference(m.produit(s, s), m.forme(5)), v = m.produit(quatre, s);
  const uint64_t u3 = m.produit(m.produit(u, u), u), v3 = m.produit(m.produit(v, v), v);
  const uint64_t vmu = m.difference(v, u);
  const uint64_t trois = m.forme(3);
  // a24 = (v - u)^3 (3u + v) / (16 u^3 v), x = u^3 / v^3: one inverse of
  // 16 u^3 v^4.
  const uint64_t num = m.produit(m.produit(m.produit(vmu, vmu), vmu), m.somme(m.produit(trois, u), v));
  const uint64_t den = m.produit(m.produit(m.forme(16), u3), v);
  const uint64_t tout = m.produit(den, v3);
  uint64_t g = 1;
  const uint64_t inverse = inverseModulo(m.valeur(tout), m.module(), g);
  if (inverse == 0) {
    diviseur = g == m.module() ? 0 : g;
    return false;
  }
  const uint64_t i = m.forme(inverse);
  a24 = m.produit(m.produit(num, v3), i);
  p = {m.produit(m.produit(u3, den), i), m.un()};
  return true;
}

// A divisor of n from one curve, or 0: the first stage, then the second.
uint64_t essayer(const Montgomery& m, const Plan& plan, uint64_t sigma) {
  const uint64_t n = m.module();
  uint64_t a24 = 0, diviseur = 0;
  Point p{};
  if (!suyama(m, sigma, a24, p, diviseur)) return diviseur;
  const Courbe c(m, a24);
  const Point q = c.multiple(p, plan.multiplicateur.data(), plan.multiplicateur.size());
  uint64_t g = std::gcd(q.z, n);
  if (g != 1) return g == n ? 0 : g;
  // The baby steps j q, j odd below 30, those prime to 60 kept.
  Point impairs[15];
  const Point deux = c.doubler(q);
  impairs[0] = q;
  impairs[1] = c.ajouter(deux, q, q);
  for (int j = 2; j < 15; ++j) impairs[j] = c.ajouter(impairs[j - 1], deux, impairs[j - 2]);
  Point petits[8];
  for (int j = 0; j < 8; ++j) petits[j] = impairs[petitsPas[j] / 2];
  // The giant steps k D q from the first, each from the two before it
  // (the second from the first alone when the first is D q).
  const uint32_t k0 = plan.premierGeant;
  const Point pas = c.multiple(q, pasGeant);
  Point avant = k0 > 1 ? c.multiple(q, static_cast<uint64_t>(k0 - 1) * pasGeant) : Point{};
  Point geant = k0 > 1 ? c.multiple(q, static_cast<uint64_t>(k0) * pasGeant) : pas;
  uint64_t produit = m.un();
  uint32_t k = k0;
  for (uint8_t masque : plan.paires) {
    for (uint32_t bits = masque; bits; bits &= bits - 1) {
      const Point& s = petits[__builtin_ctz(bits)];
      produit = m.produit(produit, m.difference(m.produit(geant.x, s.z), m.produit(s.x, geant.z)));
    }
    const Point suivant = k++ == 1 ? c.doubler(geant) : c.ajouter(geant, pas, avant);
    avant = geant;
    geant = suivant;
  }
  g = std::gcd(produit, n);
  return g == n ? 0 : g;
}

}  // namespace

uint64_t diviseurECM64(uint64_t n) {
  int taille = 0;
  const int bits = 64 - __builtin_clzll(n);
  while (taille + 1 < static_cast<int>(std::size(reglages)) && bits > reglages[taille].bits) ++taille;
  const Plan& plan = planDe(taille);
  const Montgomery m(n);
  for (int courbe = 0; courbe < reglages[taille].courbes; ++courbe) {
    const uint64_t d = essayer(m, plan, 6 + static_cast<uint64_t>(courbe));
    if (d > 1 && d < n) return d;
  }
  return 0;
}
