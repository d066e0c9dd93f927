// The square root (see racine.h).
#include "theorie/qs/racine.h"

#include <map>

namespace qs {

NTL::ZZ diviseurDeDependance(const Base& base, const std::vector<Relation>& relations,
                             const std::vector<uint32_t>& indices) {
  const NTL::ZZ& n = base.n;
  std::map<uint32_t, uint64_t> exposants;
  std::map<uint64_t, uint64_t> grands;
  NTL::ZZ x(1);
  for (uint32_t i : indices) {
    const Relation& r = relations[i];
    x = NTL::MulMod(x, r.u % n, n);
    for (uint32_t f : r.facteurs) ++exposants[f];
    for (uint64_t l : {r.grand1, r.grand2})
      if (l != 1) ++grands[l];
  }
  NTL::ZZ y(1);
  for (const auto& [f, e] : exposants) {
    if (e % 2 != 0) return NTL::ZZ(0);
    if (f == 0) continue;  // (-1)^(e/2): the sign of Y, which X - Y and X + Y share between them
    y = NTL::MulMod(y, NTL::PowerMod(NTL::conv<NTL::ZZ>(base.premiers[f]), NTL::conv<NTL::ZZ>(e / 2), n), n);
  }
  for (const auto& [l, e] : grands) {
    if (e % 2 != 0) return NTL::ZZ(0);
    y = NTL::MulMod(y, NTL::PowerMod(NTL::conv<NTL::ZZ>(l) % n, NTL::conv<NTL::ZZ>(e / 2), n), n);
  }
  if (NTL::SqrMod(x, n) != NTL::SqrMod(y, n)) return NTL::ZZ(0);
  return NTL::GCD(x - y, n);
}

}  // namespace qs
