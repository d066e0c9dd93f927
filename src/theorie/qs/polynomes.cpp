// The polynomials of the sieve (see polynomes.h).
#include "theorie/qs/polynomes.h"

#include "theorie/commun/melange.h"
#include "theorie/qs/noyaux.h"

#include <algorithm>
#include <cmath>

namespace qs {

namespace {

// Builds the sieve's polynomials and the starting roots of the base's primes. preparerChoixA sets
// the target for a and a window of base indices; choisirA draws a's primes there and derives the
// parts B_l, which preparerA turns into root tables through the kernels. Each b is a signed sum of
// the B_l, taken in Gray-code order so that one step flips one sign.
double log2ZZ(const NTL::ZZ& x) { return NTL::log(x) / std::log(2.0); }

// The first index of the base whose prime is at least p.
uint32_t indiceDe(const Base& base, double p) {
  const auto debut = base.premiers.begin() + 2;
  return static_cast<uint32_t>(
      std::lower_bound(debut, base.premiers.end(), p, [](uint32_t a, double v) { return a < v; }) -
      base.premiers.begin());
}

// A root of 0 would make g and B_l zero in choisirA, and flipping that sign would repeat the same
// b.
bool utilisable(const Base& base, uint32_t i) { return i >= 2 && i < base.taille() && base.racines[i] != 0; }

}  // namespace

bool surQuatreA(const NTL::ZZ& kn) { return NTL::rem(kn, 8) == 1; }

double bitsDesValeurs(const NTL::ZZ& kn, uint32_t m) {
  // log2 of m sqrt(kn/2), the size of the values at x = 0 and at the interval's ends when a is
  // near its target.
  const double bits = std::log2(static_cast<double>(m)) + 0.5 * (log2ZZ(kn) - 1);
  return surQuatreA(kn) ? bits - 1 : bits;
}

ChoixA preparerChoixA(const Base& base, uint32_t m) {
  ChoixA choix;
  choix.cible = NTL::SqrRoot(2 * base.kn) / (surQuatreA(base.kn) ? 2 * m : m);
  const double bits = std::max(1.0, log2ZZ(choix.cible));
  // Primes of about 2000 (Contini): large enough that they lose little of
  // the sieve and that the a's seldom repeat, small enough for many b's.
  const double prefere = std::clamp(base.plusGrand() / 8.0, 40.0, 2000.0);
  choix.s = static_cast<uint32_t>(std::max(2L, std::lround(bits / std::log2(prefere))));
  // The mean size at which s primes reach the target: 60 bits with a preferred 2000 give s = 5 and
  // q = 2^12, hence a window from 2048 to 8192.
  double q = std::exp2(bits / choix.s);
  choix.bas = indiceDe(base, q / 2);
  choix.haut = indiceDe(base, q * 2);
  // A pool wide enough for many a's.
  while (choix.haut - choix.bas < choix.s + 8 && (choix.bas > 2 || choix.haut < base.taille())) {
    if (choix.bas > 2) --choix.bas;
    if (choix.haut < base.taille()) ++choix.haut;
  }
  return choix;
}

CoefficientA choisirA(const Base& base, const ChoixA& choix, uint64_t graine, uint64_t numero) {
  // The draws of one a, from the seed and its number alone.
  uint64_t etat = graine * 0x2545f4914f6cdd1dULL + numero;
  const double cible = log2ZZ(choix.cible);
  CoefficientA meilleur;
  double ecartMeilleur = 1e300;
  // Each try draws s - 1 distinct primes and fits the last; a product within one bit of the target
  // ends the search early.
  for (int essai = 0; essai < 50 && ecartMeilleur > 1; ++essai) {
    std::vector<uint32_t> indices;
    double bits = 0;
    const uint32_t largeur = choix.haut - choix.bas;
    for (int tirage = 0; indices.size() + 1 < choix.s && tirage < 1000; ++tirage) {
      const uint32_t i = choix.bas + static_cast<uint32_t>(commun::melange(etat) % largeur);
      if (!utilisable(base, i) || std::find(indices.begin(), indices.end(), i) != indices.end()) continue;
      indices.push_back(i);
      bits += std::log2(static_cast<double>(base.premiers[i]));
    }
    if (indices.size() + 1 != choix.s) continue;
    // The last prime brings the product nearest to the target.
    const uint32_t pres = indiceDe(base, std::exp2(cible - bits));
    uint32_t dernier = 0;
    double ecart = 1e300;
    for (uint32_t j = pres > 8 ? pres - 8 : 2; j < std::min(pres + 8, base.taille()); ++j) {
      if (!utilisable(base, j) || std::find(indices.begin(), indices.end(), j) != indices.end()) continue;
      const double e = std::fabs(bits + std::log2(static_cast<double>(base.premiers[j])) - cible);
      if (e < ecart) {
        ecart = e;
        dernier = j;
      }
    }
    if (dernier == 0 || ecart >= ecartMeilleur) continue;
    indices.push_back(dernier);
    ecartMeilleur = ecart;
    meilleur.indices = indices;
  }
  std::sort(meilleur.indices.begin(), meilleur.indices.end());
  meilleur.quatre = surQuatreA(base.kn);
  meilleur.a = 1;
  for (uint32_t i : meilleur.indices) meilleur.a *= base.premiers[i];
  for (uint32_t i : meilleur.indices) {
    const uint32_t q = base.premiers[i];
    const NTL::ZZ sansQ = meilleur.a / q;
    const auto reste = static_cast<uint32_t>(NTL::rem(sansQ, static_cast<long>(q)));
    // This makes B_l a root of kn modulo q and 0 modulo the other primes of a. Taking q - g only
    // changes the root's sign: q = 7, a/q = 11 and root 3 give 3 * 2 = 6, hence g = 1 and B_l =
    // 11, whose square is 2 mod 7, like 3^2.
    uint64_t g = static_cast<uint64_t>(base.racines[i]) * inverseModulaire(reste, q) % q;
    if (g > q / 2) g = q - g;
    meilleur.B.push_back(sansQ * static_cast<long>(g));
    meilleur.g.push_back(static_cast<uint32_t>(g));
  }
  meilleur.impair = 0;
  // Over 4a, b must be odd for 4 to divide b^2 - kn. Adding the odd a changes the parity but not b
  // modulo a, and later sign flips move b by 2 B_l, so it stays odd.
  if (meilleur.quatre && !NTL::IsOdd(premierB(meilleur))) meilleur.impair = meilleur.a;
  return meilleur;
}

// The step from polynomial i - 1 to i, for i >= 1 (ctz(0) is undefined): which B_l flips, and
// whether it turns negative. For i = 6 the Gray code goes from 111 to 101, so l = 1 and b grows by
// 2 B_1.
PasGray pasGray(uint32_t i) {
  const auto v = static_cast<uint32_t>(__builtin_ctz(i));
  return {v, ((i >> (v + 1)) & 1) == 0};
}

NTL::ZZ premierB(const CoefficientA& a) {
  NTL::ZZ b = a.impair;
  for (const NTL::ZZ& B : a.B) b += B;
  return b;
}

NTL::ZZ coefficientB(const CoefficientA& a, uint32_t i) {
  const uint32_t gray = i ^ (i >> 1);
  NTL::ZZ b = a.impair;
  for (uint32_t l = 0; l < a.s(); ++l) b += (gray >> l & 1) ? -a.B[l] : a.B[l];
  return b;
}

uint32_t voies(const Base& base) { return (base.taille() + 15) / 16 * 16; }

PreparationA preparerA(const Base& base, CoefficientA a, uint32_t m, Vecteurs vecteurs) {
  PreparationA prep;
  prep.voies = voies(base);
  // The kernel fills only indices 2 to taille - 1; the first two entries and the padding lanes
  // keep this mark.
  prep.racine1.assign(prep.voies, sansRacine);
  prep.racine2.assign(prep.voies, sansRacine);
  const uint32_t s = a.s();
  prep.deltas.assign(static_cast<size_t>(s) * prep.voies, 0);
  std::vector<uint32_t> q(s);
  for (uint32_t l = 0; l < s; ++l) q[l] = base.premiers[a.indices[l]];
  // The vector path in doubles holds products of two residues below 2^52.
  const Noyaux& noyaux = noyauxDe(base.plusGrand() < (1u << 26) ? vecteurs : Vecteurs::portable);
  noyaux.racines(base.premiers.data(), base.barrett.data(), base.racines.data(), 2, base.taille(), q.data(),
                 a.g.data(), s, a.quatre ? 2 : 1, a.impair != 0, m, prep.voies, prep.racine1.data(),
                 prep.racine2.data(), prep.deltas.data());
  // a has no inverse modulo its own primes, so they get no roots and no shifts, whichever kernel
  // ran.
  for (uint32_t i : a.indices) {
    prep.racine1[i] = prep.racine2[i] = sansRacine;
    for (uint32_t l = 0; l < s; ++l) prep.deltas[static_cast<size_t>(l) * prep.voies + i] = 0;
  }
  prep.a = std::move(a);
  return prep;
}

NTL::ZZ coefficientC(const Base& base, const CoefficientA& a, const NTL::ZZ& b) {
  // Exact, since b^2 = kn modulo a and, over 4a, b is odd.
  return (b * b - base.kn) / (a.quatre ? 4 * a.a : a.a);
}

}  // namespace qs
