// The square root (see racine.h).
#include "theorie/qs/racine.h"

#include <algorithm>

namespace qs {

namespace {

// A product of factors modulo n, as many at a time as a word holds.
class Produit {
public:
  explicit Produit(const NTL::ZZ& n) : n_(n) {}
  void multiplier(uint64_t f) {
    if (mot_ > UINT64_MAX / f) vider();
    mot_ *= f;
  }
  const NTL::ZZ& valeur() {
    vider();
    return y_;
  }

private:
  void vider() {
    y_ = NTL::MulMod(y_, NTL::conv<NTL::ZZ>(mot_) % n_, n_);
    mot_ = 1;
  }
  const NTL::ZZ& n_;
  NTL::ZZ y_{1};
  uint64_t mot_ = 1;
};

}  // namespace

NTL::ZZ diviseurDeDependance(const Base& base, const Collection& relations, const std::vector<uint32_t>& indices) {
  const NTL::ZZ& n = base.n;
  std::vector<uint32_t> exposants(base.taille(), 0);
  std::vector<uint64_t> grands;
  std::vector<uint32_t> facteurs;
  NTL::ZZ x(1);
  for (uint32_t i : indices) {
    x = NTL::MulMod(x, relations.u(i) % n, n);
    facteurs.clear();
    relations.facteurs(i, facteurs);
    for (uint32_t f : facteurs) ++exposants[f];
    for (uint64_t l : {relations.grand1(i), relations.grand2(i)})
      if (l != 1) grands.push_back(l);
  }
  std::sort(grands.begin(), grands.end());
  // Y: each prime to half its exponent; the sign, (-1)^(e/2), is the sign
  // of Y, which X - Y and X + Y share between them.
  Produit y(n);
  for (uint32_t f = 0; f < base.taille(); ++f) {
    if (exposants[f] % 2 != 0) return NTL::ZZ(0);
    if (f == 0) continue;
    for (uint32_t e = 0; e < exposants[f] / 2; ++e) y.multiplier(base.premiers[f]);
  }
  for (size_t i = 0; i < grands.size();) {
    size_t j = i;
    while (j < grands.size() && grands[j] == grands[i]) ++j;
    if ((j - i) % 2 != 0) return NTL::ZZ(0);
    for (size_t e = 0; e < (j - i) / 2; ++e) y.multiplier(grands[i]);
    i = j;
  }
  const NTL::ZZ& yy = y.valeur();
  if (NTL::SqrMod(x, n) != NTL::SqrMod(yy, n)) return NTL::ZZ(0);
  return NTL::GCD(x - yy, n);
}

}  // namespace qs
