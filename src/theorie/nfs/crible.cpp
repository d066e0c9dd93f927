// The lattice siever (see crible.h).
#include "theorie/nfs/crible.h"

#include <NTL/ZZX.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace nfs {

namespace {

constexpr uint32_t logRegion = 16;

// A point starts this many units above its norm's logarithm, so that the
// logarithms taken off a smooth norm, each rounded, never take it below 0.
constexpr double marge = Crible::margeNorme;

// log2 |v| within 0.09, from the bits of the double: its exponent, and its
// mantissa m in [0, 1) for log2(1 + m).
inline double log2Rapide(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const auto exposant = static_cast<int64_t>((bits >> 52) & 0x7ff) - 1023;
  const double mantisse = static_cast<double>(bits & ((uint64_t{1} << 52) - 1)) * 0x1p-52;
  return static_cast<double>(exposant) + mantisse;
}

inline uint8_t octet(double unites) {
  if (unites <= 0) return 0;
  if (unites >= 255) return 255;
  return static_cast<uint8_t>(unites + 0.5);
}

// log2 of the largest norm of a side over the plane of the special primes
// up to qMax: the lattice's vectors are about sqrt(q s) long in a and
// sqrt(q / s) in b.
double bitsMax(const Polynomes& p, Cote cote, uint32_t logI, uint32_t qMax) {
  const double q = std::max<double>(qMax, 2);
  const double etendue = std::ldexp(1.0, static_cast<int>(logI));
  const double A = etendue * std::sqrt(q * p.biais), B = etendue * std::sqrt(q / p.biais);
  if (cote == rationnel)
    return std::log2(std::fabs(NTL::conv<double>(p.g1)) * A + std::fabs(NTL::conv<double>(p.g0)) * B);
  double s = 0;
  for (int k = 0; k <= p.degre(); ++k)
    s += std::fabs(NTL::conv<double>(p.f[static_cast<size_t>(k)])) * std::pow(A, k) * std::pow(B, p.degre() - k);
  return std::log2(s) - std::log2(q);
}

}  // namespace

Crible::Crible(const Polynomes& p, const Base& baseR, const Base& baseA, const ReglagesCrible& r)
    : polynomes_(p),
      reglages_(r),
      I_(1u << r.logI),
      J_(1u << (r.logI - 1)),
      pointsRegion_(std::min<uint32_t>(1u << logRegion, I_ * J_)),
      regions_(I_ * J_ / pointsRegion_),
      lignesRegion_(pointsRegion_ / I_),
      cofactorisation_(p, r.bornes),
      survivant_(pointsRegion_, 0) {
  const Base* bases[2] = {&baseR, &baseA};
  for (Cote cote : {rationnel, algebrique}) {
    Cote_& c = cotes_[cote];
    c.base = bases[cote];
    c.echelle = r.qMax == 0 ? 1.0 : std::min(1.5, 230.0 / std::max(1.0, bitsMax(p, cote, r.logI, r.qMax)));
    c.logs.resize(c.base->taille());
    for (size_t e = 0; e < c.logs.size(); ++e) c.logs[e] = logDe(cote, c.base->premiers[e]);
    c.petits = static_cast<size_t>(std::lower_bound(c.base->premiers.begin(), c.base->premiers.end(), I_) -
                                   c.base->premiers.begin());
    c.rho.resize(c.petits);
    c.seaux.resize(regions_);
    c.region.resize(pointsRegion_);
    c.seuil = octet((r.bornes.cofacteur[cote] + r.tolerance[cote]) * c.echelle + marge);
  }
}

uint8_t Crible::logDe(Cote cote, uint32_t p) const {
  return octet(std::log2(static_cast<double>(p)) * cotes_[cote].echelle);
}

void Crible::preparer(uint32_t q, uint32_t r) {
  reseau_ = reseauSpecial(q, r, polynomes_.biais);
  const Reseau& l = reseau_;
  const NTL::ZZ a0(l.a0), b0(l.b0), a1(l.a1), b1(l.b1);
  Cote_& rat = cotes_[rationnel];
  // G(i a0 + j a1, i b0 + j b1) = i (g1 a0 + g0 b0) + j (g1 a1 + g0 b1).
  rat.c = {NTL::conv<double>(polynomes_.g1 * a1 + polynomes_.g0 * b1),
           NTL::conv<double>(polynomes_.g1 * a0 + polynomes_.g0 * b0)};
  rat.moinsLog = 0;
  // F(i a0 + j a1, i b0 + j b1): at j = 1, the sum of f_k (a0 i + a1)^k
  // (b0 i + b1)^(d - k), whose coefficient of i^k is that of i^k j^(d-k).
  const int d = polynomes_.degre();
  NTL::ZZX u, v, e;
  NTL::SetCoeff(u, 1, a0);
  NTL::SetCoeff(u, 0, a1);
  NTL::SetCoeff(v, 1, b0);
  NTL::SetCoeff(v, 0, b1);
  std::vector<NTL::ZZX> pu(static_cast<size_t>(d) + 1), pv(static_cast<size_t>(d) + 1);
  pu[0] = 1;
  pv[0] = 1;
  for (size_t k = 1; k <= static_cast<size_t>(d); ++k) {
    pu[k] = pu[k - 1] * u;
    pv[k] = pv[k - 1] * v;
  }
  for (int k = 0; k <= d; ++k)
    e += polynomes_.f[static_cast<size_t>(k)] * pu[static_cast<size_t>(k)] * pv[static_cast<size_t>(d - k)];
  Cote_& alg = cotes_[algebrique];
  alg.c.assign(static_cast<size_t>(d) + 1, 0);
  for (int k = 0; k <= d; ++k) alg.c[static_cast<size_t>(k)] = NTL::conv<double>(NTL::coeff(e, k));
  alg.moinsLog = std::log2(static_cast<double>(q));
  for (Cote cote : {rationnel, algebrique}) {
    Cote_& c = cotes_[cote];
    for (size_t k = 0; k < c.petits; ++k) c.rho[k] = racinePlan(reseau_, c.base->premiers[k], c.base->racines[k]);
  }
}

void Crible::remplirSeaux(Cote cote, const std::atomic<bool>* arret) {
  Cote_& c = cotes_[cote];
  for (auto& s : c.seaux) s.clear();
  const uint64_t fin = static_cast<uint64_t>(I_) * J_;
  const uint32_t masque = pointsRegion_ - 1;
  const uint32_t decalage = std::countr_zero(pointsRegion_);
  for (size_t e = c.petits; e < c.base->taille(); ++e) {
    if (arret && (e & 0x3fff) == 0 && arret->load(std::memory_order_relaxed)) return;
    const uint32_t p = c.base->premiers[e];
    const uint32_t rho = racinePlan(reseau_, p, c.base->racines[e]);
    // At infinity in the plane, the rows j = 0 (mod p) are beyond J; at
    // rho = 0, only the column i = 0, where only j = 1 has gcd(i, j) = 1.
    if (rho == partout || rho == p || rho == 0) continue;
    const MarcheFK marche(reduireFK(p, rho, I_), I_);
    const uint8_t log = c.logs[e];
    for (uint64_t k = marche.suivant(I_ / 2); k < fin; k = marche.suivant(k))
      c.seaux[k >> decalage].push_back(Coup{p, static_cast<uint16_t>(k & masque), log});
  }
}

void Crible::normesRegion(Cote cote, uint32_t region) {
  Cote_& c = cotes_[cote];
  uint8_t* s = c.region.data();
  const uint32_t j0 = region * lignesRegion_;
  const size_t d = c.c.size() - 1;
  std::vector<double> ligne(d + 1);
  for (uint32_t t = 0; t < lignesRegion_; ++t) {
    const uint32_t j = j0 + t;
    uint8_t* rangee = s + static_cast<size_t>(t) * I_;
    if (j == 0) {
      std::memset(rangee, 255, I_);
      continue;
    }
    double jp = 1;
    for (size_t k = d + 1; k-- > 0;) {
      ligne[k] = c.c[k] * jp;
      jp *= j;
    }
    for (uint32_t x = 0; x < I_; ++x) {
      const double i = static_cast<double>(x) - static_cast<double>(I_ / 2);
      double v = ligne[d];
      for (size_t k = d; k-- > 0;) v = v * i + ligne[k];
      rangee[x] = octet((log2Rapide(std::fabs(v) + 1) - c.moinsLog) * c.echelle + marge);
    }
  }
}

void Crible::soustraireRegion(Cote cote, uint32_t region) {
  Cote_& c = cotes_[cote];
  uint8_t* s = c.region.data();
  const uint32_t j0 = region * lignesRegion_;
  // The primes below I, row by row.
  for (size_t e = 0; e < c.petits; ++e) {
    const uint32_t p = c.base->premiers[e], rho = c.rho[e];
    if (rho == partout) continue;
    const uint8_t log = c.logs[e];
    for (uint32_t t = 0; t < lignesRegion_; ++t) {
      const uint32_t j = j0 + t;
      uint8_t* rangee = s + static_cast<size_t>(t) * I_;
      if (rho == p) {
        if (j % p == 0)
          for (uint32_t x = 0; x < I_; ++x) rangee[x] = static_cast<uint8_t>(rangee[x] - log);
        continue;
      }
      for (uint32_t x = static_cast<uint32_t>((static_cast<uint64_t>(rho) * j + I_ / 2) % p); x < I_; x += p)
        rangee[x] = static_cast<uint8_t>(rangee[x] - log);
    }
  }
  for (const Coup& coup : c.seaux[region]) s[coup.place] = static_cast<uint8_t>(s[coup.place] - coup.log);
}

void Crible::examinerRegion(uint32_t region, uint32_t q, std::vector<Relation>& trouvees) {
  const uint8_t* rat = cotes_[rationnel].region.data();
  const uint8_t* alg = cotes_[algebrique].region.data();
  const uint8_t seuilR = cotes_[rationnel].seuil, seuilA = cotes_[algebrique].seuil;
  liste_.clear();
  std::vector<uint32_t> places;
  for (uint32_t place = 0; place < pointsRegion_; ++place) {
    if (rat[place] > seuilR || alg[place] > seuilA) continue;
    const uint32_t x = place & (I_ - 1), j = region * lignesRegion_ + place / I_;
    const int64_t i = static_cast<int64_t>(x) - static_cast<int64_t>(I_ / 2);
    if (j == 0 || std::gcd(static_cast<uint64_t>(i < 0 ? -i : i), static_cast<uint64_t>(j)) != 1) continue;
    int64_t a = i * reseau_.a0 + static_cast<int64_t>(j) * reseau_.a1;
    int64_t b = i * reseau_.b0 + static_cast<int64_t>(j) * reseau_.b1;
    if (b < 0) {
      a = -a;
      b = -b;
    }
    if (b == 0 || std::gcd(static_cast<uint64_t>(a < 0 ? -a : a), static_cast<uint64_t>(b)) != 1) continue;
    Candidat c;
    c.a = a;
    c.b = static_cast<uint64_t>(b);
    for (Cote cote : {rationnel, algebrique}) {
      const Cote_& s = cotes_[cote];
      for (size_t e = 0; e < s.petits; ++e) {
        const uint32_t p = s.base->premiers[e], rho = s.rho[e];
        if (rho == partout) continue;
        const bool divise = rho == p ? j % p == 0
                                     : (i - static_cast<int64_t>(rho) * j) % static_cast<int64_t>(p) == 0;
        if (divise) c.premiers[cote].push_back(p);
      }
    }
    liste_.push_back(std::move(c));
    places.push_back(place);
    survivant_[place] = static_cast<uint16_t>(liste_.size());
    if (liste_.size() == 0xffff) break;
  }
  candidats_ += liste_.size();
  for (Cote cote : {rationnel, algebrique})
    for (const Coup& coup : cotes_[cote].seaux[region])
      if (const uint16_t k = survivant_[coup.place]) liste_[k - 1u].premiers[cote].push_back(coup.p);
  for (uint32_t place : places) survivant_[place] = 0;
  Relation r;
  for (const Candidat& c : liste_)
    if (cofactorisation_.relation(c, q, r)) trouvees.push_back(r);
}

bool Crible::cribler(uint32_t q, uint32_t r, std::vector<Relation>& trouvees, const std::atomic<bool>& arret) {
  preparer(q, r);
  for (Cote cote : {rationnel, algebrique}) {
    remplirSeaux(cote, &arret);
    if (arret.load(std::memory_order_relaxed)) return false;
  }
  for (uint32_t region = 0; region < regions_; ++region) {
    if (arret.load(std::memory_order_relaxed)) return false;
    for (Cote cote : {rationnel, algebrique}) {
      normesRegion(cote, region);
      soustraireRegion(cote, region);
    }
    examinerRegion(region, q, trouvees);
  }
  return true;
}

std::vector<uint8_t> Crible::sommes(uint32_t q, uint32_t r, Cote cote) {
  preparer(q, r);
  remplirSeaux(cote, nullptr);
  std::vector<uint8_t> resultat;
  std::vector<uint8_t>& points = cotes_[cote].region;
  for (uint32_t region = 0; region < regions_; ++region) {
    // The sieve on points that all start at 255 instead of their norm.
    std::fill(points.begin(), points.end(), 255);
    soustraireRegion(cote, region);
    for (uint8_t v : points) resultat.push_back(static_cast<uint8_t>(255 - v));
  }
  return resultat;
}

std::vector<uint8_t> Crible::normes(uint32_t q, uint32_t r, Cote cote) {
  preparer(q, r);
  std::vector<uint8_t> resultat;
  for (uint32_t region = 0; region < regions_; ++region) {
    normesRegion(cote, region);
    resultat.insert(resultat.end(), cotes_[cote].region.begin(), cotes_[cote].region.end());
  }
  return resultat;
}

}  // namespace nfs
