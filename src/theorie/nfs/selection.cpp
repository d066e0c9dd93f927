// The choice of the polynomials (see selection.h).
#include "theorie/nfs/selection.h"

#include "console/interruption.h"
#include "theorie/nfs/qualite.h"
#include "theorie/nfs/rotation.h"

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

}  // namespace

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

Polynomes choisirPolynomes(const NTL::ZZ& n, const ReglagesSelection& r) {
  std::vector<std::pair<double, uint64_t>> classes;
  const uint64_t pas = std::max<uint64_t>(r.pas, 1);
  for (uint64_t c = pas; c <= std::max(r.coefficients, pas); c += pas) {
    interruption::verifier();
    if (NTL::GCD(NTL::conv<NTL::ZZ>(c), n) != 1) continue;
    const Polynomes p = baseM(n, r.degre, c);
    double norme = 0;
    meilleurBiais(enFlottants(p.f), &norme);
    classes.emplace_back(norme + alpha(p.f, 100), c);
  }
  std::sort(classes.begin(), classes.end());
  Polynomes meilleur;
  double meilleurScore = 0;
  size_t faits = 0;
  for (const auto& [valeur, c] : classes) {
    if (faits == std::max<size_t>(r.candidats, 1) && !meilleur.f.empty()) break;
    Polynomes p = optimiserRacines(optimiserTaille(baseM(n, r.degre, c)), r.ampleur, r.points, r.garder);
    if (!irreductible(p.f)) continue;
    ++faits;
    const double s = -murphyE(p.f, p.g1, p.g0, meilleurBiais(enFlottants(p.f)), r.bornes, r.aire);
    if (meilleur.f.empty() || s < meilleurScore) {
      meilleur = std::move(p);
      meilleurScore = s;
    }
  }
  if (meilleur.f.empty()) throw std::runtime_error("nfs::choisirPolynomes: no irreducible polynomial");
  meilleur.biais = meilleurBiais(enFlottants(meilleur.f));
  return meilleur;
}

}  // namespace nfs
