// The relations and their checks (see relations.h).
#include "theorie/nfs/relations.h"

#include "theorie/primalite.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <stdexcept>

namespace nfs {

namespace {

bool produitEst(const std::vector<uint32_t>& premiers, const NTL::ZZ& norme) {
  NTL::ZZ produit(1);
  uint32_t avant = 0;
  for (uint32_t q : premiers) {
    if (q < avant || !estPremier64(q)) return false;
    avant = q;
    produit *= q;
  }
  return produit == NTL::abs(norme);
}

// Reads the hexadecimal primes of [debut, fin), separated by commas.
bool lirePremiers(const char* debut, const char* fin, std::vector<uint32_t>& premiers) {
  premiers.clear();
  while (debut < fin) {
    uint32_t q = 0;
    const auto [ici, erreur] = std::from_chars(debut, fin, q, 16);
    if (erreur != std::errc() || ici == debut) return false;
    premiers.push_back(q);
    debut = ici;
    if (debut < fin) {
      if (*debut != ',') return false;
      ++debut;
      if (debut == fin) return false;
    }
  }
  return true;
}

void ecrirePremiers(const std::vector<uint32_t>& premiers, std::string& s) {
  char tampon[16];
  for (size_t k = 0; k < premiers.size(); ++k) {
    if (k > 0) s += ',';
    const auto fin = std::to_chars(tampon, tampon + sizeof tampon, premiers[k], 16).ptr;
    s.append(tampon, fin);
  }
}

void ecrireVarint(uint64_t v, uint8_t*& o) {
  while (v >= 0x80) {
    *o++ = static_cast<uint8_t>(v | 0x80);
    v >>= 7;
  }
  *o++ = static_cast<uint8_t>(v);
}

uint64_t lireVarint(const uint8_t*& i) {
  uint64_t v = 0;
  for (int decalage = 0;; decalage += 7) {
    const uint8_t o = *i++;
    v |= static_cast<uint64_t>(o & 0x7f) << decalage;
    if (!(o & 0x80)) return v;
  }
}

void ecrireCote(const std::vector<uint32_t>& premiers, uint8_t*& o) {
  ecrireVarint(premiers.size(), o);
  uint32_t avant = 0;
  for (uint32_t p : premiers) {
    ecrireVarint(p - avant, o);
    avant = p;
  }
}

void lireCote(const uint8_t*& i, std::vector<uint32_t>& premiers) {
  premiers.resize(lireVarint(i));
  uint32_t avant = 0;
  for (uint32_t& p : premiers) p = avant += static_cast<uint32_t>(lireVarint(i));
}

}  // namespace

Releve::Releve(const std::vector<Relation>& relations) {
  for (const Relation& r : relations) ajouter(r);
}

void Releve::ajouter(const Relation& r) {
  // At most 10 bytes a value: a, b, the two counts and the primes.
  const size_t plafond = 10 * (4 + r.rationnels.size() + r.algebriques.size());
  uint8_t tampon[10 * 4 + 10 * 512];
  std::vector<uint8_t> grand;
  uint8_t* o = tampon;
  if (plafond > sizeof tampon) {
    grand.resize(plafond);
    o = grand.data();
  }
  uint8_t* const depart = o;
  // a by zigzag: its sign in the low bit.
  ecrireVarint(r.a < 0 ? (static_cast<uint64_t>(-(r.a + 1)) << 1) | 1 : static_cast<uint64_t>(r.a) << 1, o);
  ecrireVarint(r.b, o);
  ecrireCote(r.rationnels, o);
  ecrireCote(r.algebriques, o);
  const auto n = static_cast<size_t>(o - depart);
  if (n > taillePaquet) throw std::length_error("nfs::Releve: relation too long");
  if (plein_ + n > taillePaquet) {
    paquets_.emplace_back(new uint8_t[taillePaquet]);
    plein_ = 0;
  }
  std::copy(depart, o, paquets_.back().get() + plein_);
  debuts_.push_back((paquets_.size() - 1) * taillePaquet + plein_);
  plein_ += n;
}

void Releve::paire(size_t k, int64_t& a, uint64_t& b) const {
  const uint8_t* i = debut(k);
  const uint64_t z = lireVarint(i);
  a = z & 1 ? -static_cast<int64_t>(z >> 1) - 1 : static_cast<int64_t>(z >> 1);
  b = lireVarint(i);
}

void Releve::lire(size_t k, Relation& r) const {
  const uint8_t* i = debut(k);
  const uint64_t z = lireVarint(i);
  r.a = z & 1 ? -static_cast<int64_t>(z >> 1) - 1 : static_cast<int64_t>(z >> 1);
  r.b = lireVarint(i);
  lireCote(i, r.rationnels);
  lireCote(i, r.algebriques);
}

Relation Releve::operator[](size_t k) const {
  Relation r;
  lire(k, r);
  return r;
}

bool verifierRelation(const Polynomes& p, const Relation& r) {
  if (r.b == 0 || std::gcd(static_cast<uint64_t>(r.a < 0 ? -r.a : r.a), r.b) != 1) return false;
  const NTL::ZZ a = NTL::conv<NTL::ZZ>(static_cast<long>(r.a));
  const NTL::ZZ b = NTL::conv<NTL::ZZ>(r.b);
  return produitEst(r.rationnels, normeRationnelle(p, a, b)) && produitEst(r.algebriques, normeAlgebrique(p, a, b));
}

std::string texteRelation(const Relation& r) {
  std::string s = std::to_string(r.a) + ',' + std::to_string(r.b) + ':';
  ecrirePremiers(r.rationnels, s);
  s += ':';
  ecrirePremiers(r.algebriques, s);
  return s;
}

bool lireRelation(const std::string& ligne, Relation& r) {
  const char* d = ligne.data();
  const char* f = d + ligne.size();
  auto [apresA, e1] = std::from_chars(d, f, r.a);
  if (e1 != std::errc() || apresA == f || *apresA != ',') return false;
  auto [apresB, e2] = std::from_chars(apresA + 1, f, r.b);
  if (e2 != std::errc() || apresB == f || *apresB != ':') return false;
  const char* deux = std::find(apresB + 1, f, ':');
  if (deux == f) return false;
  return lirePremiers(apresB + 1, deux, r.rationnels) && lirePremiers(deux + 1, f, r.algebriques);
}

}  // namespace nfs
