// Trial division by the small primes (see petits.h).
#include "theorie/petits.h"

#include "theorie/arith64.h"

#include <NTL/ZZ_limbs.h>
#include <gmp.h>
#include <primesieve.hpp>

namespace {

bool passeLaBorne(uint32_t p, uint32_t borne) { return p >= borne; }

// Consecutive small primes whose product fits a word: one remainder of a
// long value by the product, then a word's test per prime, in place of a
// remainder of the long value per prime.
struct Groupe {
  uint64_t produit;
  size_t debut, fin;  // the primes [debut, fin) of petitsPremiersImpairs()
};

const std::vector<Groupe>& groupes() {
  static const std::vector<Groupe> liste = [] {
    const std::vector<PetitPremier>& premiers = petitsPremiersImpairs();
    std::vector<Groupe> g;
    for (size_t i = 0; i < premiers.size();) {
      Groupe groupe{1, i, i};
      while (groupe.fin < premiers.size() && groupe.produit <= UINT64_MAX / premiers[groupe.fin].p)
        groupe.produit *= premiers[groupe.fin++].p;
      g.push_back(groupe);
      i = groupe.fin;
    }
    return g;
  }();
  return liste;
}

}  // namespace

const std::vector<PetitPremier>& petitsPremiersImpairs() {
  static const std::vector<PetitPremier> liste = [] {
    std::vector<uint32_t> p;
    primesieve::generate_primes(3, bornePetits - 1, &p);
    std::vector<PetitPremier> l;
    l.reserve(p.size());
    for (uint32_t q : p) l.push_back({inverseModulo64(q), UINT64_MAX / q, q});
    return l;
  }();
  return liste;
}

uint64_t retirerPetits64(uint64_t n, uint32_t borne, std::vector<NTL::ZZ>& premiers) {
  if (n == 0) return 0;
  if (borne > 2) {
    const int deux = __builtin_ctzll(n);
    for (int i = 0; i < deux; ++i) premiers.emplace_back(2);
    n >>= deux;
  }
  for (const PetitPremier& pp : petitsPremiersImpairs()) {
    if (passeLaBorne(pp.p, borne)) break;
    if (static_cast<uint64_t>(pp.p) * pp.p > n) {
      // What is left is 1 or a prime: taken when it is below the bound.
      if (n > 1 && n < borne) {
        premiers.emplace_back(NTL::conv<NTL::ZZ>(n));
        n = 1;
      }
      break;
    }
    while (pp.divise(n)) {
      n /= pp.p;
      premiers.emplace_back(static_cast<long>(pp.p));
    }
  }
  return n;
}

NTL::ZZ retirerPetits(const NTL::ZZ& n, uint32_t borne, std::vector<NTL::ZZ>& premiers) {
  if (NTL::NumBits(n) <= 64) return NTL::conv<NTL::ZZ>(retirerPetits64(NTL::conv<unsigned long>(n), borne, premiers));
  NTL::ZZ reste = n;
  if (borne > 2) {
    const long deux = NTL::MakeOdd(reste);
    for (long i = 0; i < deux; ++i) premiers.emplace_back(2);
  }
  const std::vector<PetitPremier>& petits = petitsPremiersImpairs();
  for (const Groupe& g : groupes()) {
    if (passeLaBorne(petits[g.debut].p, borne)) break;
    if (NTL::NumBits(reste) <= 64) {
      // What is left fits a word: the word's own division, from this prime on.
      std::vector<NTL::ZZ> suite;
      const uint64_t r = retirerPetits64(NTL::conv<unsigned long>(reste), borne, suite);
      premiers.insert(premiers.end(), suite.begin(), suite.end());
      return NTL::conv<NTL::ZZ>(r);
    }
    // A prime of the group divides what is left exactly when it divides this
    // remainder, before and after the division by another prime of the group.
    const uint64_t resteDuGroupe = mpn_mod_1(NTL::ZZ_limbs_get(reste), reste.size(), g.produit);
    for (size_t i = g.debut; i < g.fin; ++i) {
      if (passeLaBorne(petits[i].p, borne)) return reste;
      if (!petits[i].divise(resteDuGroupe)) continue;
      const long p = static_cast<long>(petits[i].p);
      while (NTL::rem(reste, p) == 0) {
        NTL::div(reste, reste, p);
        premiers.emplace_back(p);
      }
    }
  }
  return reste;
}

uint32_t petitFacteur64(uint64_t n, uint32_t borne) {
  if (n < 2) return 0;
  if (n % 2 == 0) return borne > 2 ? 2 : 0;
  for (const PetitPremier& pp : petitsPremiersImpairs()) {
    if (passeLaBorne(pp.p, borne)) return 0;
    if (static_cast<uint64_t>(pp.p) * pp.p > n) return n < borne ? static_cast<uint32_t>(n) : 0;
    if (pp.divise(n)) return pp.p;
  }
  return 0;
}

uint32_t petitFacteur(const NTL::ZZ& n, uint32_t borne) {
  if (NTL::NumBits(n) <= 64) return petitFacteur64(NTL::conv<unsigned long>(n), borne);
  if (!NTL::IsOdd(n)) return borne > 2 ? 2 : 0;
  const std::vector<PetitPremier>& premiers = petitsPremiersImpairs();
  for (const Groupe& g : groupes()) {
    if (passeLaBorne(premiers[g.debut].p, borne)) return 0;
    const uint64_t reste = mpn_mod_1(NTL::ZZ_limbs_get(n), n.size(), g.produit);
    for (size_t i = g.debut; i < g.fin; ++i) {
      if (passeLaBorne(premiers[i].p, borne)) return 0;
      if (premiers[i].divise(reste)) return premiers[i].p;
    }
  }
  return 0;
}
