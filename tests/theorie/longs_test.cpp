// The searches on long values held to their literal forms: rho in
// Montgomery's form on GMP's limbs against the same walk on NTL's residues,
// trial division by products of primes against one remainder per prime.
#include "support/oracle.h"
#include "litteral/rho.h"
#include "theorie/petits.h"
#include "theorie/rho.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using NTL::ZZ;

ZZ zz(uint64_t v) { return NTL::conv<ZZ>(static_cast<unsigned long>(v)); }

// The smallest prime below `borne` that divides n, one remainder per prime.
uint32_t petitFacteurLitteral(const ZZ& n, uint32_t borne) {
  static const std::vector<int64_t> premiers = oracle::premiersJusqua(bornePetits);
  for (int64_t p : premiers) {
    if (p >= borne) break;
    if (NTL::rem(n, static_cast<long>(p)) == 0) return static_cast<uint32_t>(p);
  }
  return 0;
}

ZZ premierAuHasard(std::mt19937_64& alea, long bits) {
  ZZ p;
  NTL::SetSeed(zz(alea()));
  NTL::RandomPrime(p, bits);
  return p;
}

// Odd composites of one to twenty limbs: a prime of a few to 34 bits (the
// one rho is after) times a large prime, two small primes together (found
// in one batch, or all of n at once), and squares.
std::vector<ZZ> composesLongs(std::mt19937_64& alea) {
  std::vector<ZZ> n;
  for (long bits : {72L, 128L, 200L, 500L, 1000L, 1280L}) {
    for (long petit : {8L, 17L, 20L, 24L, 34L}) n.push_back(premierAuHasard(alea, petit) * premierAuHasard(alea, bits));
    n.push_back(premierAuHasard(alea, 18) * premierAuHasard(alea, 19) * premierAuHasard(alea, bits));
    n.push_back(premierAuHasard(alea, bits / 2) * premierAuHasard(alea, bits / 2));
  }
  for (int i = 0; i < 6; ++i) n.push_back(premierAuHasard(alea, 10 + i) * premierAuHasard(alea, 11 + i));
  n.push_back(NTL::sqr(premierAuHasard(alea, 20)));
  return n;
}

TEST(Longs, RhoSurLesLimbesTrouveCeQueTrouveLeRhoDesResidus) {
  std::mt19937_64 alea(15);
  for (const ZZ& n : composesLongs(alea)) {
    for (long pas : {4096L, 30000L}) {
      const ZZ attendu = litteral::rho(n, pas);
      ASSERT_EQ(diviseurRho(n, pas), attendu) << n << " " << pas;
      ASSERT_EQ(diviseurRhoMuet(n, pas), attendu) << n << " " << pas;
    }
  }
}

// Long values with a smallest factor anywhere below 2^16 (at the ends of
// the word-sized groups of primes too), with none, and with several; every
// bound around them.
std::vector<ZZ> valeursDeDivision() {
  std::mt19937_64 alea(16);
  const std::vector<ZZ> grands = {premierAuHasard(alea, 70), premierAuHasard(alea, 300), premierAuHasard(alea, 3400)};
  std::vector<uint32_t> facteurs = {3, 5, 47, 53, 59, 61, 251, 257, 65519, 65521};
  for (int i = 0; i < 40; ++i) facteurs.push_back(static_cast<uint32_t>(NTL::conv<long>(premierAuHasard(alea, 4 + i % 13))));
  std::vector<ZZ> valeurs;
  for (const ZZ& g : grands) {
    valeurs.push_back(g);
    valeurs.push_back(g * 2);
    for (uint32_t p : facteurs) {
      valeurs.push_back(g * p);
      valeurs.push_back(g * p * 65521);
      valeurs.push_back(g * p * p);
    }
  }
  for (int i = 0; i < 100; ++i) {
    ZZ v;
    NTL::RandomBits(v, 65 + static_cast<long>(alea() % 2000));
    valeurs.push_back(v | 1);
  }
  // Longer than twice the product of the small primes (94,000 bits), which
  // stands for them then: powers of small primes, high ones too, around
  // random values.
  for (int i = 0; i < 6; ++i) {
    ZZ v;
    NTL::RandomBits(v, 200000 + static_cast<long>(alea() % 100000));
    if (i % 2 == 0) v |= 1;
    for (int j = 0; j < 12; ++j)
      v *= NTL::power(zz(facteurs[alea() % facteurs.size()]), 1 + static_cast<long>(alea() % 40));
    if (i == 0) v *= NTL::power(zz(3), 30000);
    valeurs.push_back(v);
  }
  return valeurs;
}

TEST(Longs, PetitFacteurParProduitsEgaleUnResteParPremier) {
  for (const ZZ& v : valeursDeDivision()) {
    if (NTL::NumBits(v) <= 64) continue;
    const uint32_t plusPetit = petitFacteurLitteral(v, bornePetits);
    ASSERT_EQ(petitFacteur(v, bornePetits), plusPetit) << v;
    for (uint32_t borne : {0u, 2u, 3u, 4u, plusPetit, plusPetit + 1, plusPetit + 2, 1000u})
      ASSERT_EQ(petitFacteur(v, borne), plusPetit != 0 && plusPetit < borne ? plusPetit : 0) << v << " " << borne;
  }
}

// The same values with every small prime taken out as often as it goes:
// the same primes in the same order, with the same exponents, and the same
// cofactor, one division at a time by each prime against the remainder by
// their product and the products of the groups.
TEST(Longs, RetirerPetitsParProduitsEgaleUnResteParPremier) {
  static const std::vector<int64_t> petits = oracle::premiersJusqua(bornePetits);
  for (const ZZ& v : valeursDeDivision()) {
    if (NTL::NumBits(v) <= 64) continue;
    for (uint32_t borne : {bornePetits, 1000u, 62u, 3u, 0u}) {
      std::vector<Facteur> attendus;
      ZZ reste = v;
      for (int64_t p : petits) {
        if (p >= borne) break;
        long exposant = 0;
        while (NTL::rem(reste, static_cast<long>(p)) == 0) {
          reste /= p;
          ++exposant;
        }
        if (exposant > 0) attendus.push_back({ZZ(p), exposant});
      }
      std::vector<Facteur> pris;
      ASSERT_EQ(retirerPetits(v, borne, pris), reste) << v << " " << borne;
      ASSERT_EQ(pris, attendus) << v << " " << borne;
    }
  }
}

}  // namespace
