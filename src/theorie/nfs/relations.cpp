// The relations and their checks (see relations.h).
#include "theorie/nfs/relations.h"

#include "theorie/primalite.h"

#include <algorithm>
#include <charconv>
#include <numeric>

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

}  // namespace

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
