// Trial division by the small primes (see petits.h).
#include "theorie/petits.h"

#include "theorie/arith64.h"
#include "theorie/zz_gmp.h"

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

// The product P of the odd primes below bornePetits.
const Mpz& produitDesPetits() {
  static const Mpz* const produit = [] {
    auto* p = new Mpz;
    mpz_set_ui(p->get(), 1);
    for (const Groupe& g : groupes()) mpz_mul_ui(p->get(), p->get(), g.produit);
    return p;
  }();
  return *produit;
}

// The remainders of a long value by the products of the groups. The first
// group's comes from the value itself: most values have one of its primes as
// a factor. The others come from the value modulo P when it is longer than
// P, which costs one division where each group would go over all of it.
class Residus {
public:
  explicit Residus(const NTL::ZZ& n) : limbes_(NTL::ZZ_limbs_get(n)), taille_(n.size()) {}

  uint64_t duGroupe(size_t ig) {
    if (ig > 0 && !reduit_) reduire();
    return taille_ == 0 ? 0 : mpn_mod_1(limbes_, taille_, groupes()[ig].produit);
  }

private:
  void reduire() {
    reduit_ = true;
    const Mpz& P = produitDesPetits();
    if (taille_ <= 2 * static_cast<mp_size_t>(mpz_size(P.get()))) return;
    mpz_t n;
    mpz_tdiv_r(r_.get(), mpz_roinit_n(n, limbes_, taille_), P.get());
    limbes_ = mpz_limbs_read(r_.get());
    taille_ = static_cast<mp_size_t>(mpz_size(r_.get()));
  }

  const mp_limb_t* limbes_;
  mp_size_t taille_;
  bool reduit_ = false;
  Mpz r_;
};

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

bool estPetitPremier(uint32_t n) {
  static const std::vector<bool> premiers = [] {
    std::vector<bool> table(bornePetits, false);
    table[2] = true;
    for (const PetitPremier& pp : petitsPremiersImpairs()) table[pp.p] = true;
    return table;
  }();
  return n < bornePetits && premiers[n];
}

namespace {

// retirerPetits64, each prime's power handed to `ajouter(p, exposant)`.
template <class Ajouter>
uint64_t diviserParPetits(uint64_t n, uint32_t borne, Ajouter ajouter) {
  if (n == 0) return 0;
  if (borne > 2 && n % 2 == 0) {
    const int deux = __builtin_ctzll(n);
    ajouter(2, deux);
    n >>= deux;
  }
  for (const PetitPremier& pp : petitsPremiersImpairs()) {
    if (passeLaBorne(pp.p, borne)) break;
    if (static_cast<uint64_t>(pp.p) * pp.p > n) {
      // What is left is 1 or a prime: taken when it is below the bound.
      if (n > 1 && n < borne) {
        ajouter(n, 1);
        n = 1;
      }
      break;
    }
    // n times the inverse is the quotient itself when p divides n: the
    // test gives it, and no division is made.
    uint64_t quotient = n * pp.inverse;
    if (quotient > pp.limite) continue;
    long exposant = 0;
    do {
      n = quotient;
      ++exposant;
      quotient = n * pp.inverse;
    } while (quotient <= pp.limite);
    ajouter(pp.p, exposant);
  }
  return n;
}

}  // namespace

uint64_t retirerPetits64(uint64_t n, uint32_t borne, std::vector<Facteur>& facteurs) {
  return diviserParPetits(n, borne, [&](uint64_t p, long exposant) {
    facteurs.push_back({NTL::conv<NTL::ZZ>(p), exposant});
  });
}

uint64_t retirerPetitsMot(uint64_t n, uint32_t borne, std::vector<FacteurMot>& facteurs) {
  return diviserParPetits(n, borne, [&](uint64_t p, long exposant) { facteurs.push_back({p, exposant}); });
}

NTL::ZZ retirerPetits(const NTL::ZZ& n, uint32_t borne, std::vector<Facteur>& facteurs) {
  if (NTL::NumBits(n) <= 64) return NTL::conv<NTL::ZZ>(retirerPetits64(NTL::conv<unsigned long>(n), borne, facteurs));
  Mpz reste(n);
  if (borne > 2) {
    if (const mp_bitcnt_t deux = mpz_scan1(reste.get(), 0); deux > 0) {
      mpz_tdiv_q_2exp(reste.get(), reste.get(), deux);
      facteurs.push_back({NTL::ZZ(2), static_cast<long>(deux)});
    }
  }
  // Removing a prime's power leaves the others' remainders as they were:
  // the remainders of n itself serve to the end.
  Residus residus(n);
  const std::vector<PetitPremier>& petits = petitsPremiersImpairs();
  Mpz p;
  for (size_t ig = 0; ig < groupes().size(); ++ig) {
    const Groupe& g = groupes()[ig];
    if (passeLaBorne(petits[g.debut].p, borne)) break;
    if (mpz_sizeinbase(reste.get(), 2) <= 64) {
      // What is left fits a word: the word's own division, from this prime on.
      const uint64_t r = retirerPetits64(mpz_get_ui(reste.get()), borne, facteurs);
      return NTL::conv<NTL::ZZ>(r);
    }
    const uint64_t resteDuGroupe = residus.duGroupe(ig);
    for (size_t i = g.debut; i < g.fin; ++i) {
      if (passeLaBorne(petits[i].p, borne)) break;
      if (!petits[i].divise(resteDuGroupe)) continue;
      mpz_set_ui(p.get(), petits[i].p);
      const mp_bitcnt_t exposant = mpz_remove(reste.get(), reste.get(), p.get());
      facteurs.push_back({NTL::ZZ(static_cast<long>(petits[i].p)), static_cast<long>(exposant)});
    }
  }
  return depuisMpz(reste.get());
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
  Residus residus(n);
  for (size_t ig = 0; ig < groupes().size(); ++ig) {
    const Groupe& g = groupes()[ig];
    if (passeLaBorne(premiers[g.debut].p, borne)) return 0;
    const uint64_t reste = residus.duGroupe(ig);
    for (size_t i = g.debut; i < g.fin; ++i) {
      if (passeLaBorne(premiers[i].p, borne)) return 0;
      if (premiers[i].divise(reste)) return premiers[i].p;
    }
  }
  return 0;
}
