// Translations, rotations and the root sieve (see rotation.h).
#include "theorie/nfs/rotation.h"

#include "console/interruption.h"
#include "theorie/nfs/qualite.h"

#include <flint/ulong_extras.h>

#include <algorithm>
#include <cmath>
#include <queue>

namespace nfs {

namespace {

// The prime powers of the root sieve stay below this bound.
constexpr uint64_t puissanceMax = 2000;

// Steps a local search takes at most.
constexpr int pasMax = 400;

// The pair with its skewness for its polynomial, and its log norm there.
double normeDe(Polynomes& p) {
  double norme = 0;
  p.biais = meilleurBiais(enFlottants(p.f), &norme);
  return norme;
}

}  // namespace

Polynomes translater(const Polynomes& p, const NTL::ZZ& t) {
  Polynomes r = p;
  // Horner's rule on polynomials: v <- v (x + t) + f_k.
  std::vector<NTL::ZZ> v{p.f.back()};
  for (size_t k = p.f.size() - 1; k-- > 0;) {
    std::vector<NTL::ZZ> w(v.size() + 1, NTL::ZZ(0));
    for (size_t i = 0; i < v.size(); ++i) {
      w[i] += v[i] * t;
      w[i + 1] += v[i];
    }
    w[0] += p.f[k];
    v = std::move(w);
  }
  r.f = std::move(v);
  r.g0 = p.g0 + p.g1 * t;
  return r;
}

Polynomes tourner(const Polynomes& p, const NTL::ZZ& j2, const NTL::ZZ& j1, const NTL::ZZ& j0) {
  Polynomes r = p;
  // (j2 x^2 + j1 x + j0)(g1 x + g0).
  r.f[0] += j0 * p.g0;
  r.f[1] += j1 * p.g0 + j0 * p.g1;
  if (r.f.size() > 2) r.f[2] += j2 * p.g0 + j1 * p.g1;
  if (r.f.size() > 3) r.f[3] += j2 * p.g1;
  return r;
}

Polynomes optimiserTaille(const Polynomes& p) {
  Polynomes meilleur = p;
  double norme = normeDe(meilleur);
  // The moves: translation, rotation by x g, by x^2 g (degree 5 and more,
  // where it leaves f_d alone and f_(d-1) too).
  const int mouvements = p.degre() >= 5 ? 3 : 2;
  auto bouger = [&](const Polynomes& depart, int quel, const NTL::ZZ& pas) {
    if (quel == 0) return translater(depart, pas);
    if (quel == 1) return tourner(depart, NTL::ZZ(0), pas, NTL::ZZ(0));
    return tourner(depart, pas, NTL::ZZ(0), NTL::ZZ(0));
  };
  int pas = 0;
  for (bool mieux = true; mieux && pas < pasMax;) {
    mieux = false;
    for (int quel = 0; quel < mouvements; ++quel)
      for (long sens : {1L, -1L}) {
        // Steps doubling while they improve.
        for (NTL::ZZ longueur(sens); pas < pasMax; longueur *= 2, ++pas) {
          Polynomes essai = bouger(meilleur, quel, longueur);
          const double n = normeDe(essai);
          if (!(n < norme - 1e-9)) break;
          meilleur = std::move(essai);
          norme = n;
          mieux = true;
        }
      }
  }
  return meilleur;
}

std::vector<Rotation> criblerRacines(const Polynomes& p, long R1, long R0, uint32_t borne, size_t garder) {
  const size_t largeur = static_cast<size_t>(2 * R0 + 1);
  std::vector<float> somme(largeur);
  // The best found so far, the worst of them on top.
  auto pire = [](const Rotation& a, const Rotation& b) { return a.alpha < b.alpha; };
  std::priority_queue<Rotation, std::vector<Rotation>, decltype(pire)> meilleures(pire);
  std::vector<uint32_t> premiers;
  for (uint32_t q = 2; q < borne; ++q)
    if (n_is_prime(q)) premiers.push_back(q);
  double constante = 0;
  for (uint32_t q : premiers) constante += std::log(static_cast<double>(q)) / (q - 1.0);
  const std::vector<NTL::ZZ> g = {p.g0, p.g1};
  for (long j1 = -R1; j1 <= R1; ++j1) {
    interruption::verifier();
    const Polynomes f1 = tourner(p, NTL::ZZ(0), NTL::ZZ(j1), NTL::ZZ(0));
    std::fill(somme.begin(), somme.end(), 0.0f);
    for (uint32_t q : premiers) {
      const double poids = std::log(static_cast<double>(q)) * q / (q + 1.0);
      for (uint64_t m = q; m < puissanceMax || m == q; m *= q) {
        const std::vector<uint64_t> fm = reduire(f1.f, m), gm = reduire(g, m);
        const auto w = static_cast<float>(poids / static_cast<double>(m));
        const uint64_t debut = static_cast<uint64_t>(R0) % m;
        for (uint64_t x = 0; x < m; ++x) {
          const uint64_t gx = (gm[1] * x + gm[0]) % m;
          if (gx % q == 0) continue;
          uint64_t fx = 0;
          for (size_t k = fm.size(); k-- > 0;) fx = (fx * x + fm[k]) % m;
          // j0 = -f1(x) / g(x) (mod m); its first index in [-R0, R0] is
          // j0 + R0 reduced modulo m.
          const uint64_t c = (m - fx) % m * n_invmod(gx, m) % m;
          for (uint64_t i = (c + debut) % m; i < largeur; i += m) somme[i] += w;
        }
      }
    }
    for (size_t i = 0; i < largeur; ++i) {
      const Rotation r{j1, static_cast<long>(i) - R0, constante - somme[i]};
      if (meilleures.size() < garder) meilleures.push(r);
      else if (r.alpha < meilleures.top().alpha) {
        meilleures.pop();
        meilleures.push(r);
      }
    }
  }
  std::vector<Rotation> resultat;
  while (!meilleures.empty()) {
    resultat.push_back(meilleures.top());
    meilleures.pop();
  }
  std::reverse(resultat.begin(), resultat.end());
  return resultat;
}

Polynomes optimiserRacines(const Polynomes& p, double ampleur, double points, size_t garder) {
  Polynomes depart = p;
  const double norme = normeDe(depart);
  const int d = p.degre();
  const double g0 = std::max(1.0, std::fabs(NTL::conv<double>(p.g0)));
  // Adding j0 g0 to f_0 weighs |j0 g0| s^(-d/2) in the norm, j1 g0 to f_1
  // |j1 g0| s^(1 - d/2).
  const double r0Libre = std::min(1e9, ampleur * std::exp(norme) * std::pow(depart.biais, d / 2.0) / g0);
  double r0 = r0Libre;
  double r1 = std::min(1e4, ampleur * std::exp(norme) * std::pow(depart.biais, d / 2.0 - 1) / g0);
  // Within the budget of points, the box shrunk evenly; all of it to j0
  // when j1 has no room left.
  const double total = (2 * r1 + 1) * (2 * r0 + 1);
  if (total > points) {
    r0 *= std::sqrt(points / total);
    r1 *= std::sqrt(points / total);
  }
  if (r1 < 1) {
    r1 = 0;
    r0 = std::min(r0Libre, points / 2);
  }
  const auto R1 = static_cast<long>(std::max(0.0, std::floor(r1)));
  const auto R0 = static_cast<long>(std::max(0.0, std::floor(r0)));
  Polynomes meilleur = depart;
  double meilleurScore = norme + alpha(depart.f);
  for (const Rotation& r : criblerRacines(depart, R1, R0, 100, garder)) {
    interruption::verifier();
    Polynomes essai = tourner(depart, NTL::ZZ(0), NTL::ZZ(r.j1), NTL::ZZ(r.j0));
    const double s = normeDe(essai) + alpha(essai.f);
    if (s < meilleurScore) {
      meilleur = std::move(essai);
      meilleurScore = s;
    }
  }
  return meilleur;
}

}  // namespace nfs
