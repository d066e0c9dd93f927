// The polynomials of the sieve: each a a product of distinct primes of the
// base near its target, drawn from its number alone; every b of its Gray
// code a square root of kN modulo a, each sum +-B_1 ... +-B_(s-1) + B_s
// met once.
#include "theorie/qs/polynomes.h"

#include "support/nombres.h"

#include "theorie/qs/parametres.h"

#include <gtest/gtest.h>

#include <algorithm>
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
     20000, 10 * 32768},
};

TEST(PolynomesDuCrible, ChaqueBEstUneRacineDeKNModuloA) {
  for (const Cas& c : cas) {
    const ZZ n = zz(c.n);
    const qs::Base base = qs::construireBase(n, qs::multiplicateur(n), c.premiers, 1.0);
    const qs::ChoixA choix = qs::preparerChoixA(base, c.m);
    ASSERT_GE(choix.s, 2u);
#ifdef NDEBUG
    const std::vector<uint64_t> numeros{0, 1, 7, 1000};
#else
    const std::vector<uint64_t> numeros{0, 7};  // the unoptimised builds
#endif
    for (uint64_t numero : numeros) {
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
        // Over 4a (kN = 1 mod 8), b odd: b^2 = kN mod 8 as well.
        EXPECT_EQ(a.quatre, NTL::rem(base.kn, 8) == 1) << c.n;
        if (a.quatre) {
          EXPECT_TRUE(NTL::IsOdd(b)) << c.n << " i = " << i;
        }
        EXPECT_EQ(qs::coefficientC(base, a, b) * (a.quatre ? 4 * a.a : a.a), b * b - base.kn);
        EXPECT_TRUE(vus.insert(texte(b)).second) << i;
        // b_i is the sum with the signs of the reflected Gray code of i:
        // bit l of i ^ (i >> 1) set for -B_l.
        ZZ somme = a.B.back() + a.impair;
        for (uint32_t l = 0; l + 1 < a.s(); ++l) somme += ((i ^ (i >> 1)) >> l & 1) ? -a.B[l] : a.B[l];
        EXPECT_EQ(b, somme) << i;
        EXPECT_EQ(qs::coefficientB(a, i), b) << i;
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

// Every vector path the processor has prepares an a as the portable path
// does: the same roots and moves, lane by lane, on bases of 400 to 20000
// primes and a's of every size they draw.
TEST(PolynomesDuCrible, ChaqueCheminPrepareLesMemesRacines) {
  for (const Cas& c : cas) {
    const ZZ n = zz(c.n);
    const qs::Base base = qs::construireBase(n, qs::multiplicateur(n), c.premiers, 1.0);
    const qs::ChoixA choix = qs::preparerChoixA(base, c.m);
    for (uint64_t numero : {0u, 5u}) {
      const qs::CoefficientA a = qs::choisirA(base, choix, 1, numero);
      const qs::PreparationA attendue = qs::preparerA(base, a, c.m, qs::Vecteurs::portable);
      for (qs::Vecteurs v : {qs::Vecteurs::avx2, qs::Vecteurs::avx512}) {
        if (v > qs::vecteursDisponibles()) continue;
        const qs::PreparationA prep = qs::preparerA(base, a, c.m, v);
        EXPECT_EQ(prep.racine1, attendue.racine1) << c.n << " path " << static_cast<int>(v);
        EXPECT_EQ(prep.racine2, attendue.racine2) << c.n << " path " << static_cast<int>(v);
        EXPECT_EQ(prep.deltas, attendue.deltas) << c.n << " path " << static_cast<int>(v);
      }
    }
  }
}

}  // namespace

namespace {

// The roots that the sieve starts from, for every prime of the base: g(x)
// is a multiple of p at x = r - M, for each root r of b_0 and of the b
// reached by a move of 2 B_l a^-1 (2 B_l (2a)^-1 over 4a); the primes of a
// have none, those of k one.
TEST(PolynomesDuCrible, LesRacinesAnnulentGModuloChaquePremier) {
  for (const Cas& c : cas) {
    const ZZ n = zz(c.n);
    const qs::Base base = qs::construireBase(n, qs::multiplicateur(n), c.premiers, 1.0);
    const qs::ChoixA choix = qs::preparerChoixA(base, c.m);
    const qs::PreparationA prep = qs::preparerA(base, qs::choisirA(base, choix, 1, 3), c.m);
    const qs::CoefficientA& a = prep.a;
    ASSERT_EQ(prep.voies % 16, 0u);
    ASSERT_GE(prep.voies, base.taille());
    const ZZ b0 = qs::premierB(a), c0 = qs::coefficientC(base, a, b0);
    // b_0 - 2 B_l for l = 0: the polynomial of index 1 of the Gray code.
    const ZZ b1 = b0 - 2 * a.B[0], c1 = qs::coefficientC(base, a, b1);
    for (uint32_t i = 2; i < base.taille(); ++i) {
      const uint32_t p = base.premiers[i];
      if (std::count(a.indices.begin(), a.indices.end(), i)) {
        EXPECT_EQ(prep.racine1[i], qs::sansRacine);
        EXPECT_EQ(prep.racine2[i], qs::sansRacine);
        continue;
      }
      for (uint32_t r : {prep.racine1[i], prep.racine2[i]}) {
        if (r == qs::sansRacine) {
          EXPECT_EQ(base.racines[i], 0u) << p;  // only a prime of k has a single root
          continue;
        }
        ASSERT_LT(r, p);
        // g(x) = a x^2 + 2 b x + c, or a x^2 + b x + c over 4a.
        const long e = a.quatre ? 1 : 2;
        const ZZ x = NTL::conv<ZZ>(r) - c.m;
        EXPECT_EQ((a.a * x * x + e * b0 * x + c0) % p, 0) << "p = " << p;
        const ZZ x1 = NTL::conv<ZZ>((r + prep.delta(0)[i]) % p) - c.m;
        EXPECT_EQ((a.a * x1 * x1 + e * b1 * x1 + c1) % p, 0) << "p = " << p;
      }
    }
  }
}

}  // namespace
