// The choice of the polynomials (see selection.h).
#include "theorie/nfs/selection.h"

#include "console/interruption.h"
#include "theorie/petits.h"

#include <NTL/ZZX.h>
#include <NTL/ZZXFactoring.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace nfs {

namespace {

// floor(x^(1/k)) for x >= 0, by Newton's iteration from above.
NTL::ZZ racineEntiere(const NTL::ZZ& x, int k) {
  if (x < 2) return x;
  NTL::ZZ r = NTL::power2_ZZ(static_cast<long>((NTL::NumBits(x) + k - 1) / k));
  for (;;) {
    const NTL::ZZ suivant = ((k - 1) * r + x / NTL::power(r, k - 1)) / k;
    if (suivant >= r) return r;
    r = suivant;
  }
}

// Nearest integer to u / v, v > 0.
NTL::ZZ arrondi(const NTL::ZZ& u, const NTL::ZZ& v) {
  NTL::ZZ q, r;
  NTL::DivRem(q, r, u, v);  // floor division: 0 <= r < v
  if (2 * r >= v) ++q;
  return q;
}

bool irreductible(const std::vector<NTL::ZZ>& f) {
  NTL::ZZX x;
  for (size_t k = 0; k < f.size(); ++k) NTL::SetCoeff(x, static_cast<long>(k), f[k]);
  NTL::ZZ contenu;
  NTL::vec_pair_ZZX_long facteurs;
  NTL::factor(contenu, facteurs, x);
  return NTL::abs(contenu) == 1 && facteurs.length() == 1 && facteurs[0].b == 1;
}

// The depth of the p-adic search of a multiple root.
constexpr int profondeurMax = 8;

// The mean of v_p(c(x)) over the p-adic integers x, for c not 0: its
// content's valuation, then for each root r of c / p^v modulo p, 1 / p of
// the mean of v_p of c(r + p y) / p^v, which is p / (p - 1) for a simple
// root.
double moyenneAffine(std::vector<NTL::ZZ> c, uint32_t p, int profondeur) {
  while (!c.empty() && c.back() == 0) c.pop_back();
  if (c.empty()) return profondeurMax;
  int v = 0;
  for (;;) {
    bool divise = true;
    for (const NTL::ZZ& x : c) divise = divise && NTL::divide(x, static_cast<long>(p));
    if (!divise) break;
    for (NTL::ZZ& x : c) x /= p;
    ++v;
  }
  if (c.size() < 2 || profondeur >= profondeurMax) return v;
  std::vector<uint64_t> m = reduire(c, p);
  while (!m.empty() && m.back() == 0) m.pop_back();
  if (m.size() < 2) return v;
  const double dp = p;
  double somme = 0;
  for (uint64_t r : racinesModulo(m, p)) {
    // c'(r) modulo p: a simple root when it is not 0.
    uint64_t derivee = 0;
    for (size_t k = m.size() - 1; k >= 1; --k)
      derivee = (derivee * r + (k % p) * m[k]) % p;
    if (derivee != 0) {
      somme += dp / (dp - 1);
      continue;
    }
    // c(r + p y) by Horner's rule on the polynomials of y.
    std::vector<NTL::ZZ> g{c.back()};
    for (size_t k = c.size() - 1; k-- > 0;) {
      std::vector<NTL::ZZ> h(g.size() + 1, NTL::ZZ(0));
      for (size_t i = 0; i < g.size(); ++i) {
        h[i] += g[i] * static_cast<long>(r);
        h[i + 1] += g[i] * static_cast<long>(p);
      }
      h[0] += c[k];
      g = std::move(h);
    }
    somme += moyenneAffine(std::move(g), p, profondeur + 1);
  }
  return v + somme / dp;
}

}  // namespace

double logNormeL2(const std::vector<double>& f, double s) {
  const int d = static_cast<int>(f.size()) - 1;
  double somme = 0;
  for (int k = 0; k <= d; ++k)
    for (int l = k % 2; l <= d; l += 2)
      somme += f[static_cast<size_t>(k)] * f[static_cast<size_t>(l)] * std::pow(s, k + l - d) * 4.0 /
               ((k + l + 1) * (2 * d - k - l + 1));
  return 0.5 * std::log(somme);
}

double meilleurBiais(const std::vector<double>& f, double* norme) {
  // The norm is a sum of exponentials in log s, hence convex there: a
  // golden-section search finds its minimum.
  double bas = -5, haut = 60;
  const double or_ = (std::sqrt(5.0) - 1) / 2;
  double x1 = haut - or_ * (haut - bas), x2 = bas + or_ * (haut - bas);
  double v1 = logNormeL2(f, std::exp(x1)), v2 = logNormeL2(f, std::exp(x2));
  for (int i = 0; i < 100; ++i) {
    if (v1 < v2) {
      haut = x2;
      x2 = x1;
      v2 = v1;
      x1 = haut - or_ * (haut - bas);
      v1 = logNormeL2(f, std::exp(x1));
    } else {
      bas = x1;
      x1 = x2;
      v1 = v2;
      x2 = bas + or_ * (haut - bas);
      v2 = logNormeL2(f, std::exp(x2));
    }
  }
  const double s = std::exp((bas + haut) / 2);
  if (norme) *norme = logNormeL2(f, s);
  return s;
}

double valuationMoyenne(const std::vector<NTL::ZZ>& f, uint32_t p) {
  std::vector<NTL::ZZ> inverse(f.rbegin(), f.rend());
  // f~(p y): the coefficient of y^k times p^k.
  NTL::ZZ puissance(1);
  for (NTL::ZZ& c : inverse) {
    c *= puissance;
    puissance *= p;
  }
  const double dp = p;
  return dp / (dp + 1) * moyenneAffine(f, p, 0) + 1 / (dp + 1) * moyenneAffine(inverse, p, 0);
}

double alpha(const std::vector<NTL::ZZ>& f, uint32_t borne) {
  double a = 0;
  auto ajouter = [&](uint32_t p) {
    const double dp = p;
    a += std::log(dp) * (1 / (dp - 1) - valuationMoyenne(f, p));
  };
  ajouter(2);
  for (const PetitPremier& q : petitsPremiersImpairs()) {
    if (q.p >= borne) break;
    ajouter(q.p);
  }
  return a;
}

double score(const std::vector<NTL::ZZ>& f) {
  double norme = 0;
  meilleurBiais(enFlottants(f), &norme);
  return norme + alpha(f);
}

Polynomes baseM(const NTL::ZZ& n, int degre, uint64_t c) {
  if (degre < 2 || c == 0) throw std::invalid_argument("nfs::baseM: degree below 2 or no leading coefficient");
  const NTL::ZZ cz = NTL::conv<NTL::ZZ>(c);
  NTL::ZZ m = racineEntiere(n / cz, degre);
  // The nearer of floor and floor + 1 leaves the smaller f_(d-1).
  if (NTL::abs(n - cz * NTL::power(m + 1, degre)) < NTL::abs(n - cz * NTL::power(m, degre))) ++m;
  Polynomes p;
  p.n = n;
  p.f.assign(static_cast<size_t>(degre) + 1, NTL::ZZ(0));
  p.f.back() = cz;
  NTL::ZZ reste = n - cz * NTL::power(m, degre);
  for (int k = degre - 1; k >= 1; --k) {
    const NTL::ZZ mk = NTL::power(m, k);
    p.f[static_cast<size_t>(k)] = arrondi(reste, mk);
    reste -= p.f[static_cast<size_t>(k)] * mk;
  }
  p.f[0] = reste;
  p.g1 = 1;
  p.g0 = -m;
  p.biais = meilleurBiais(enFlottants(p.f));
  return p;
}

Polynomes choisirPolynomes(const NTL::ZZ& n, int degre, uint64_t essais) {
  std::vector<std::pair<double, uint64_t>> classes;
  for (uint64_t c = 1; c <= std::max<uint64_t>(essais, 1); ++c) {
    interruption::verifier();
    if (NTL::GCD(NTL::conv<NTL::ZZ>(c), n) != 1) continue;
    classes.emplace_back(score(baseM(n, degre, c).f), c);
  }
  std::sort(classes.begin(), classes.end());
  for (const auto& [valeur, c] : classes) {
    Polynomes p = baseM(n, degre, c);
    if (irreductible(p.f)) return p;
  }
  throw std::runtime_error("nfs::choisirPolynomes: no irreducible polynomial");
}

}  // namespace nfs
