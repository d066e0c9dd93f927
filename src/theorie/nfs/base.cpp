// The factor bases (see base.h).
#include "theorie/nfs/base.h"

#include "console/interruption.h"
#include "console/progres.h"
#include "theorie/arith64.h"

#include <primesieve.hpp>

#include <flint/ulong_extras.h>

namespace nfs {

namespace {

uint64_t inverse(uint64_t a, uint64_t p) { return n_invmod(a % p, p); }

uint64_t modulo(int64_t a, uint64_t p) {
  const int64_t r = a % static_cast<int64_t>(p);
  return static_cast<uint64_t>(r < 0 ? r + static_cast<int64_t>(p) : r);
}

}  // namespace

Base baseRationnelle(const Polynomes& p, uint32_t borne) {
  Base b;
  b.borne = borne;
  std::vector<uint32_t> premiers;
  primesieve::generate_primes(borne > 0 ? borne - 1 : 0, &premiers);
  for (size_t k = 0; k < premiers.size(); ++k) {
    if (k % 4096 == 0) interruption::verifier();
    const uint32_t q = premiers[k];
    const uint64_t g1 = NTL::rem(p.g1, static_cast<long>(q));
    const uint64_t g0 = NTL::rem(p.g0, static_cast<long>(q));
    b.premiers.push_back(q);
    b.racines.push_back(g1 == 0 ? q
                                : static_cast<uint32_t>(mulmod((q - g0) % q, inverse(g1, q), q)));
  }
  return b;
}

std::vector<uint32_t> racinesAlgebriques(const std::vector<NTL::ZZ>& f, uint32_t p) {
  std::vector<uint64_t> c = reduire(f, p);
  const bool projective = c.back() == 0;
  while (!c.empty() && c.back() == 0) c.pop_back();
  std::vector<uint32_t> r;
  if (c.size() >= 2)
    for (uint64_t x : racinesModulo(c, p)) r.push_back(static_cast<uint32_t>(x));
  if (projective) r.push_back(p);
  return r;
}

Base baseAlgebrique(const Polynomes& p, uint32_t borne) {
  Base b;
  b.borne = borne;
  std::vector<uint32_t> premiers;
  primesieve::generate_primes(borne > 0 ? borne - 1 : 0, &premiers);
  Progression suivi("Base de facteurs algebrique, premiers");
  for (size_t k = 0; k < premiers.size(); ++k) {
    if (k % 1024 == 0) {
      interruption::verifier();
      if (Progression::due()) suivi.avancer(static_cast<double>(k), static_cast<double>(premiers.size()));
    }
    for (uint32_t r : racinesAlgebriques(p.f, premiers[k])) {
      b.premiers.push_back(premiers[k]);
      b.racines.push_back(r);
    }
  }
  return b;
}

uint32_t racineDe(int64_t a, uint64_t b, uint32_t p) {
  const uint64_t bp = b % p;
  if (bp == 0) return p;
  return static_cast<uint32_t>(mulmod(modulo(a, p), inverse(bp, p), p));
}

}  // namespace nfs
