// The polynomials of the sieve: each a a product of distinct primes of the
// base near its target, drawn from its number alone; every b of its Gray
// code a square root of kN modulo a, each sum +-B_1 ... +-B_(s-1) + B_s
// met once.
#include "theorie/qs/polynomes.h"

#include "support/nombres.h"

#include "theorie/qs/parametres.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using NTL::ZZ;

using nombres::texte;
using nombres::zz;

struct Cas {
  const char* n;
  uint32_t premiers, m;
};

const Cas cas[] = {
    {"85070602471838789696608415445743299963", 400, 32768},
    {"371152319391620632205354899752920612361179601891091545976817", 3000, 3 * 32768},
    {"1561497798801444848340871533092650802504226801009107323783878595792287316400684849808171999583933799",
     60000, 10 * 32768},
};

TEST(PolynomesDuCrible, ChaqueBEstUneRacineDeKNModuloA) {
  for (const Cas& c : cas) {
    const ZZ n = zz(c.n);
    const qs::Base base = qs::construireBase(n, qs::multiplicateur(n), c.premiers, 1.0);
    const qs::ChoixA choix = qs::preparerChoixA(base, c.m);
    ASSERT_GE(choix.s, 2u);
    for (uint64_t numero : {0, 1, 7, 1000}) {
      const qs::CoefficientA a = qs::choisirA(base, choix, 1, numero);
      ASSERT_EQ(a.s(), choix.s);
      ZZ produit(1);
      for (size_t l = 0; l < a.indices.size(); ++l) {
        if (l > 0) {
          ASSERT_LT(a.indices[l - 1], a.indices[l]);
        }
        const uint32_t q = base.premiers[a.indices[l]];
        produit *= q;
        // B_l^2 = kN mod q_l, B_l = 0 mod every other q.
        EXPECT_EQ((a.B[l] * a.B[l] - base.kn) % q, 0);
        for (size_t j = 0; j < a.indices.size(); ++j) {
          if (j != l) {
            EXPECT_EQ(a.B[l] % base.premiers[a.indices[j]], 0);
          }
        }
      }
      EXPECT_EQ(produit, a.a);
      // Within a factor 2 of the target.
      EXPECT_LE(a.a, 2 * choix.cible) << c.n;
      EXPECT_GE(2 * a.a, choix.cible) << c.n;
      // The Gray code: b moves by 2 B_l, stays a root, meets each sum once.
      ZZ b = qs::premierB(a);
      std::set<std::string> vus;
      for (uint32_t i = 0; i < a.polynomes(); ++i) {
        if (i > 0) {
          const qs::PasGray pas = qs::pasGray(i);
          ASSERT_LT(pas.l + 1, a.s());
          b += pas.moins ? -2 * a.B[pas.l] : 2 * a.B[pas.l];
        }
        ASSERT_EQ((b * b - base.kn) % a.a, 0) << c.n << " i = " << i;
        EXPECT_EQ(qs::coefficientC(base, a, b) * a.a, b * b - base.kn);
        EXPECT_TRUE(vus.insert(texte(b)).second) << i;
        // b_i is the sum with the signs of the reflected Gray code of i:
        // bit l of i ^ (i >> 1) set for -B_l.
        ZZ somme = a.B.back();
        for (uint32_t l = 0; l + 1 < a.s(); ++l) somme += ((i ^ (i >> 1)) >> l & 1) ? -a.B[l] : a.B[l];
        EXPECT_EQ(b, somme) << i;
      }
      EXPECT_EQ(vus.size(), a.polynomes());
    }
  }
}

TEST(PolynomesDuCrible, UnAParNumeroLeMemeAChaqueFois) {
  const ZZ n = zz(cas[1].n);
  const qs::Base base = qs::construireBase(n, qs::multiplicateur(n), cas[1].premiers, 1.0);
  const qs::ChoixA choix = qs::preparerChoixA(base, cas[1].m);
  std::set<std::string> differents;
  for (uint64_t numero = 0; numero < 200; ++numero) {
    const qs::CoefficientA a = qs::choisirA(base, choix, 5, numero);
    EXPECT_EQ(a.a, qs::choisirA(base, choix, 5, numero).a);
    differents.insert(texte(a.a));
  }
  // Repeats are possible, and rare.
  EXPECT_GE(differents.size(), 195u);
}

}  // namespace
