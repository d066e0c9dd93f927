// The quality of a pair of polynomials (see qualite.h).
#include "theorie/nfs/qualite.h"

#include "theorie/nfs/polynome.h"
#include "theorie/petits.h"

#include <cmath>

namespace nfs {

namespace {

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

}  // namespace nfs
