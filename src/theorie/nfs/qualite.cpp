// The quality of a pair of polynomials (see qualite.h).
#include "theorie/nfs/qualite.h"

#include "theorie/nfs/polynome.h"
#include "theorie/petits.h"

#include <cmath>
#include <functional>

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

namespace {

// On each [k, k + 1], rho(k + 1 - x) = sum a_i x^i for x in [0, 1]: the
// equation u rho'(u) = -rho(u - 1) gives a_(i+1) = (b_i + i a_i) / ((k +
// 1)(i + 1)), the b_i those of [k - 1, k], and a_0 comes from rho(k), the
// value at x = 1. The terms fall as (k + 1)^-i: 60 of them keep rho's
// relative precision that of a double.
constexpr int uniteMax = 30;
constexpr int termes = 60;

std::vector<std::vector<long double>> tableDeDickman() {
  std::vector<std::vector<long double>> a(uniteMax, std::vector<long double>(termes, 0));
  a[0][0] = 1;  // rho = 1 on [0, 1]
  for (int k = 1; k < uniteMax; ++k) {
    std::vector<long double>& c = a[static_cast<size_t>(k)];
    const std::vector<long double>& b = a[static_cast<size_t>(k - 1)];
    long double somme = 0;
    for (int i = 0; i + 1 < termes; ++i) {
      c[static_cast<size_t>(i + 1)] =
          (b[static_cast<size_t>(i)] + i * c[static_cast<size_t>(i)]) / ((k + 1.0L) * (i + 1.0L));
      somme += c[static_cast<size_t>(i + 1)];
    }
    // rho(k), the series of [k - 1, k] at x = 0.
    c[0] = b[0] - somme;
  }
  return a;
}

double logValeur(const std::vector<double>& c, double x, double y) {
  return std::log(std::fabs(valeurHomogene(c, x, y)) + 1e-300);
}

}  // namespace

double dickman(double u) {
  static const std::vector<std::vector<long double>> a = tableDeDickman();
  if (u <= 1) return 1;
  if (u >= uniteMax) return 0;
  const auto k = static_cast<size_t>(u);
  const long double x = static_cast<long double>(k) + 1 - u;
  long double v = 0;
  for (size_t i = termes; i-- > 0;) v = v * x + a[k][i];
  return static_cast<double>(v);
}

double murphyE(const std::vector<NTL::ZZ>& f, const NTL::ZZ& g1, const NTL::ZZ& g0, double s,
               const double bornes[2], double aire) {
  const std::vector<double> cf = enFlottants(f), cg = enFlottants({g0, g1});
  const double af = alpha(f), ag = alpha({g0, g1});
  const double lf = std::log(bornes[1]), lg = std::log(bornes[0]);
  const double rx = std::sqrt(aire * s), ry = std::sqrt(aire / s);
  auto integrande = [&](double theta) {
    const double x = rx * std::cos(theta), y = ry * std::sin(theta);
    return dickman((logValeur(cf, x, y) + af) / lf) * dickman((logValeur(cg, x, y) + ag) / lg);
  };
  // Adaptive Simpson from 64 pieces: near a real root of F or G the
  // integrand rises in a peak a few millionths of a radian wide, which a
  // rule of fixed steps would miss or overstate.
  const double pi = 3.14159265358979323846;
  std::function<double(double, double, double, double, double, double, int)> simpson =
      [&](double a, double b, double fa, double fm, double fb, double tout, int profondeur) {
        const double m = (a + b) / 2, l = (a + m) / 2, r = (m + b) / 2;
        const double fl = integrande(l), fr = integrande(r);
        const double gauche = (m - a) / 6 * (fa + 4 * fl + fm), droite = (b - m) / 6 * (fm + 4 * fr + fb);
        if (profondeur >= 40 || std::fabs(gauche + droite - tout) <= 1e-5 * std::fabs(tout) + 1e-300)
          return gauche + droite + (gauche + droite - tout) / 15;
        return simpson(a, m, fa, fl, fm, gauche, profondeur + 1) + simpson(m, b, fm, fr, fb, droite, profondeur + 1);
      };
  const int pieces = 64;
  double somme = 0;
  for (int k = 0; k < pieces; ++k) {
    const double a = pi * k / pieces, b = pi * (k + 1) / pieces, m = (a + b) / 2;
    const double fa = integrande(a), fm = integrande(m), fb = integrande(b);
    somme += simpson(a, b, fa, fm, fb, (b - a) / 6 * (fa + 4 * fm + fb), 0);
  }
  return somme / pi;
}

}  // namespace nfs
