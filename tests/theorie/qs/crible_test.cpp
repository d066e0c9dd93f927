// The sieve against the literal search: with no threshold every place is
// divided out, and the relations found are exactly the values g(x) of the
// interval that the base's primes divide whole. With the threshold, every
// relation multiplies back to u^2 - kN, and its large primes are prime and
// within their bound.
#include "theorie/qs/crible.h"

#include "support/nombres.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using NTL::ZZ;

using nombres::texte;
using nombres::zz;

__extension__ typedef __int128 i128;

i128 versI128(const ZZ& x) {
  const ZZ a = NTL::abs(x);
  const i128 v = (static_cast<i128>(NTL::conv<unsigned long>(a >> 64)) << 64) |
                 static_cast<i128>(NTL::conv<unsigned long>(NTL::trunc_ZZ(a, 64)));
  return x < 0 ? -v : v;
}

// The u = |a x + b| of the interval whose g(x) the base divides whole, for
// every polynomial of a, by trial division of each value.
std::set<std::string> lisses(const qs::Base& base, const qs::CoefficientA& a, uint32_t m) {
  std::set<std::string> u;
  ZZ b = qs::premierB(a);
  for (uint32_t i = 0; i < a.polynomes(); ++i) {
    if (i > 0) {
      const qs::PasGray pas = qs::pasGray(i);
      b += pas.moins ? -2 * a.B[pas.l] : 2 * a.B[pas.l];
    }
    const i128 ai = versI128(a.a), bi = versI128(b), ci = versI128(qs::coefficientC(base, a, b));
    for (i128 x = -static_cast<i128>(m); x < m; ++x) {
      i128 g = (ai * x + 2 * bi) * x + ci;
      if (g == 0) continue;
      if (g < 0) g = -g;
      for (uint32_t j = 1; j < base.taille() && g > 1; ++j)
        while (g % base.premiers[j] == 0) g /= base.premiers[j];
      if (g == 1) u.insert(texte(NTL::abs(a.a * NTL::conv<ZZ>(static_cast<long>(x)) + b)));
    }
  }
  return u;
}

TEST(CribleQuadratique, SansSeuilTrouveChaqueValeurLisse) {
  // 21 digits, 120 primes: the values g(x) stay below 2^63.
  const ZZ n = zz("700000001660000000627");
  qs::Parametres p = qs::parametresPour(21);
  p.premiers = 120;
  p.blocs = 1;
  p.grands = 0;
  p.tolerance = 1000;  // every place is a candidate
  p.petitCrible = 30;
  const qs::Base base = qs::construireBase(n, qs::multiplicateur(n), p.premiers, 1.0);
  const qs::ChoixA choix = qs::preparerChoixA(base, p.blocs * qs::octetsBloc);
  qs::Crible crible(base, p);
  const std::atomic<bool> jamais{false};
  for (uint64_t numero : {0, 1, 2}) {
    const qs::CoefficientA a = qs::choisirA(base, choix, 1, numero);
    std::vector<qs::Relation> trouvees;
    ASSERT_TRUE(crible.cribler(a, trouvees, jamais));
    std::set<std::string> u;
    for (const qs::Relation& r : trouvees) {
      ASSERT_TRUE(qs::verifierRelation(base, r)) << texte(r.u);
      EXPECT_TRUE(r.pleine());
      u.insert(texte(r.u));
    }
    const std::set<std::string> attendus = lisses(base, a, p.blocs * qs::octetsBloc);
    EXPECT_GT(attendus.size(), 10u);
    EXPECT_EQ(u, attendus) << "a = " << a.a;
  }
}

TEST(CribleQuadratique, ChaqueRelationSeRemultiplie) {
  struct Cas {
    const char* n;
    int grands;
  };
  // 40 and 50 digits, with one and two large primes.
  for (const Cas& c : {Cas{"3706489135585926436935625048157132324399", 1},
                       Cas{"3706489135585926436935625048157132324399", 2},
                       Cas{"44638402649138582771128844623428252491698896421027", 2}}) {
    const ZZ n = zz(c.n);
    qs::Parametres p = qs::parametresPour(static_cast<long>(texte(n).size()));
    p.grands = c.grands;
    p.tolerance += 20;  // more candidates, room for two large primes
    const qs::Base base = qs::construireBase(n, qs::multiplicateur(n), p.premiers, 1.0);
    const qs::ChoixA choix = qs::preparerChoixA(base, p.blocs * qs::octetsBloc);
    qs::Crible crible(base, p);
    const std::atomic<bool> jamais{false};
    std::vector<qs::Relation> trouvees;
    for (uint64_t numero = 0; numero < 6; ++numero)
      ASSERT_TRUE(crible.cribler(qs::choisirA(base, choix, 1, numero), trouvees, jamais));
    int pleines = 0, uneGrande = 0, deuxGrandes = 0;
    const uint64_t borne = static_cast<uint64_t>(base.plusGrand()) * p.multipleGrand;
    for (const qs::Relation& r : trouvees) {
      ASSERT_TRUE(qs::verifierRelation(base, r)) << c.n << " u = " << texte(r.u);
      EXPECT_LE(r.grand2, borne);
      if (r.pleine()) ++pleines;
      else if (r.grand1 == 1) ++uneGrande;
      else ++deuxGrandes;
    }
    EXPECT_GT(pleines, 0) << c.n;
    EXPECT_GT(uneGrande, 0) << c.n;
    if (c.grands == 2) EXPECT_GT(deuxGrandes, 0) << c.n;
    else EXPECT_EQ(deuxGrandes, 0) << c.n;
  }
}

TEST(CribleQuadratique, SArreteAuPolynomeSuivant) {
  const ZZ n = zz("3706489135585926436935625048157132324399");
  const qs::Parametres p = qs::parametresPour(40);
  const qs::Base base = qs::construireBase(n, qs::multiplicateur(n), p.premiers, 1.0);
  qs::Crible crible(base, p);
  const std::atomic<bool> arret{true};
  std::vector<qs::Relation> trouvees;
  EXPECT_FALSE(crible.cribler(qs::choisirA(base, qs::preparerChoixA(base, p.blocs * qs::octetsBloc), 1, 0), trouvees,
                              arret));
  EXPECT_TRUE(trouvees.empty());
}

}  // namespace
