// The sieve against the literal search, on every vector path: each byte of
// a block is the sum of the logarithms of the primes that divide g(x) there;
// the relations are exactly the places that reach the threshold and whose
// value the base's primes divide whole (with no threshold, every such value
// of the interval). On larger numbers, every relation multiplies back to
// u^2 - kN, its large primes prime and within their bound.
#include "theorie/qs/cribleur.h"

#include "support/nombres.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

using NTL::ZZ;

using nombres::texte;
using nombres::zz;

__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;

i128 versI128(const ZZ& x) {
  const ZZ a = NTL::abs(x);
  const i128 v = (static_cast<i128>(NTL::conv<unsigned long>(a >> 64)) << 64) |
                 static_cast<i128>(NTL::conv<unsigned long>(NTL::trunc_ZZ(a, 64)));
  return x < 0 ? -v : v;
}

// g(x) is a product of the base's primes: g (below 2^63) divides the 63rd
// power of the product of all of them.
bool lisse(const ZZ& produitDeLaBase, i128 g) {
  if (g == 0) return false;
  if (g < 0) g = -g;
  const auto module = static_cast<u128>(g);
  u128 r = static_cast<unsigned long>(NTL::rem(produitDeLaBase, static_cast<long>(g)));
  for (int i = 0; i < 6; ++i) r = r * r % module;  // r^64
  return r == 0;
}

// Polynomial `numero` of a, evaluated literally: u = a x + b and g(x) =
// (u^2 - kN) / a, or over 4a u = 2 a x + b and g(x) = (u^2 - kN) / 4a.
struct Polynome {
  i128 a, b, c;
  ZZ bz;
  bool quatre;
  i128 g(i128 x) const { return quatre ? (a * x + b) * x + c : (a * x + 2 * b) * x + c; }
  std::string u(const ZZ& az, long x) const { return texte(NTL::abs((quatre ? 2 : 1) * az * x + bz)); }
};

Polynome polynome(const qs::Base& base, const qs::CoefficientA& a, uint32_t numero) {
  ZZ b = qs::premierB(a);
  for (uint32_t i = 1; i <= numero; ++i) {
    const qs::PasGray gray = qs::pasGray(i);
    b += gray.moins ? -2 * a.B[gray.l] : 2 * a.B[gray.l];
  }
  return {versI128(a.a), versI128(b), versI128(qs::coefficientC(base, a, b)), b, a.quatre};
}

ZZ produitDe(const qs::Base& base) {
  ZZ produit(1);
  for (uint32_t j = 1; j < base.taille(); ++j) produit *= base.premiers[j];
  return produit;
}

// The sieve and the parameters of the literal comparisons: 21 digits, so
// that the values g(x) stay below 2^63.
struct Banc {
  const ZZ n = zz("700000001660000000627");
  qs::Parametres p;
  qs::Base base;
  qs::ChoixA choix;

  // k = 0 for Knuth's multiplier.
  Banc(uint32_t premiers, uint32_t blocs, uint32_t petit, double tolerance, uint32_t k = 0) {
    p = qs::parametresPour(21);
    p.premiers = premiers;
    p.blocs = blocs;
    p.grands = 0;
    p.tolerance = tolerance;
    p.petitCrible = petit;
    base = qs::construireBase(n, k ? k : qs::multiplicateur(n), p.premiers, 1.0);
    choix = qs::preparerChoixA(base, m());
  }
  uint32_t m() const { return p.blocs * qs::octetsBloc; }
  qs::PreparationA a(uint64_t numero) const { return qs::preparerA(base, qs::choisirA(base, choix, 1, numero), m()); }
};

// The relations of a's polynomials.
std::set<std::string> relations(qs::Cribleur& cribleur, const qs::Base& base, const qs::PreparationA& a) {
  const std::atomic<bool> jamais{false};
  std::vector<qs::Relation> trouvees;
  EXPECT_TRUE(cribleur.cribler(a, 0, a.a.polynomes(), trouvees, jamais));
  std::set<std::string> u;
  for (const qs::Relation& r : trouvees) {
    EXPECT_TRUE(qs::verifierRelation(base, r)) << texte(r.u);
    EXPECT_TRUE(r.pleine());
    u.insert(texte(r.u));
  }
  return u;
}

const qs::Vecteurs chemins[] = {qs::Vecteurs::portable, qs::Vecteurs::avx2, qs::Vecteurs::avx512};

// The unoptimised builds (Debug, and the sanitizers') look at fewer cases.
#ifdef NDEBUG
constexpr bool optimise = true;
#else
constexpr bool optimise = false;
#endif

// The processor has the paths up to the last it can run.
bool disponible(qs::Vecteurs v) { return v <= qs::vecteursDisponibles(); }

const char* nom(qs::Vecteurs v) {
  switch (v) {
    case qs::Vecteurs::avx2: return "avx2";
    case qs::Vecteurs::avx512: return "avx512";
    case qs::Vecteurs::portable: break;
  }
  return "portable";
}

struct CasSommes {
  const char* nom;
  uint32_t premiers, petit, k;
};

class SommesDuCrible : public ::testing::TestWithParam<CasSommes> {};

// Each byte of a sieved block is the same constant plus the logarithms of
// the sieved primes that divide g(x) there, found by dividing g(x) by every
// prime of the base: the middle primes of every kind, the large ones below
// and above the interval through their buckets, several polynomials after
// the first.
TEST_P(SommesDuCrible, ChaqueOctetSommeLesLogarithmesDesPremiersQuiDivisent) {
  const CasSommes& cas = GetParam();
  // An interval of 2 blocks, 65536 places.
  const Banc banc(cas.premiers, 1, cas.petit, 20, cas.k);
  const qs::PreparationA a = banc.a(0);
  for (qs::Vecteurs v : chemins) {
    if (!disponible(v)) continue;
    SCOPED_TRACE(nom(v));
    qs::Cribleur cribleur(banc.base, banc.p, v);
    for (uint32_t numero : {0u, 1u, a.a.polynomes() - 1}) {
      const Polynome g = polynome(banc.base, a.a, numero);
      for (uint32_t bloc : {0u, 1u}) {
        const std::vector<uint8_t> octets = cribleur.sommes(a, numero, bloc);
        int constante = -1;
        for (uint32_t place = numero; place < qs::octetsBloc; place += optimise ? 11 : 37) {
          const i128 x = static_cast<i128>(bloc) * qs::octetsBloc + place - banc.m();
          const i128 valeur = g.g(x);
          int somme = 0;
          for (uint32_t i = 2; i < banc.base.taille(); ++i) {
            const uint32_t q = banc.base.premiers[i];
            if (q < banc.p.petitCrible || std::count(a.a.indices.begin(), a.a.indices.end(), i)) continue;
            if (valeur % q == 0) somme += banc.base.logs[i];
          }
          const int c = (octets[place] - somme) & 255;
          if (constante < 0) constante = c;
          ASSERT_EQ(c, constante) << "polynomial " << numero << " block " << bloc << " place " << place;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    CribleQuadratique, SommesDuCrible,
    ::testing::Values(
        // 5000 primes, up to about 110000: the middle primes of every band,
        // the large ones below and above the interval.
        CasSommes{"cinq_mille_premiers", 5000, 256, 0},
        // Every odd prime sieved, those of k = 35 (5 and 7) among them, each
        // with a single root hitting a block thousands of times.
        CasSommes{"premiers_du_multiplicateur", 600, 3, 35}),
    [](const ::testing::TestParamInfo<CasSommes>& cas) { return std::string(cas.param.nom); });

// With the threshold, the relations are the places whose byte reached it
// and whose g(x) the base divides whole.
TEST(CribleQuadratique, LesRelationsSontLesCandidatsLisses) {
  const Banc banc(2000, 2, 100, 12);
  const ZZ produit = produitDe(banc.base);
  const qs::PreparationA a = banc.a(1);
  std::set<std::string> attendus;
  {
    qs::Cribleur cribleur(banc.base, banc.p);
    for (uint32_t numero = 0; numero < a.a.polynomes(); ++numero) {
      const Polynome g = polynome(banc.base, a.a, numero);
      for (uint32_t bloc = 0; bloc < 4; ++bloc) {
        const std::vector<uint8_t> octets = cribleur.sommes(a, numero, bloc);
        for (uint32_t place = 0; place < qs::octetsBloc; ++place) {
          const long x = static_cast<long>(bloc * qs::octetsBloc + place) - static_cast<long>(banc.m());
          if (octets[place] >= 128 && lisse(produit, g.g(x))) attendus.insert(g.u(a.a.a, x));
        }
      }
    }
  }
  EXPECT_GT(attendus.size(), 20u);
  for (qs::Vecteurs v : chemins) {
    if (!disponible(v)) continue;
    SCOPED_TRACE(nom(v));
    qs::Cribleur cribleur(banc.base, banc.p, v);
    EXPECT_EQ(relations(cribleur, banc.base, a), attendus);
  }
}

// With no threshold every place is a candidate: the relations are all the
// values of the interval that the base divides whole.
class SansSeuil : public ::testing::TestWithParam<uint32_t> {};

// Knuth's multiplier (k = 2), and k = 3, whose kN = 1 mod 8 gives the
// polynomials over 4a.
TEST_P(SansSeuil, TrouveChaqueValeurLisse) {
  const Banc banc(120, 1, 30, 1000, GetParam());
  const ZZ produit = produitDe(banc.base);
  for (qs::Vecteurs v : chemins) {
    // Every place is divided out: the unoptimised builds keep to one path.
    if (!disponible(v) || (!optimise && v != qs::Vecteurs::portable)) continue;
    SCOPED_TRACE(nom(v));
    qs::Cribleur cribleur(banc.base, banc.p, v);
    for (uint64_t numero = 0; numero < (optimise ? 3u : 1u); ++numero) {
      const qs::PreparationA a = banc.a(numero);
      std::set<std::string> attendus;
      for (uint32_t i = 0; i < a.a.polynomes(); ++i) {
        const Polynome g = polynome(banc.base, a.a, i);
        for (long x = -static_cast<long>(banc.m()); x < banc.m(); ++x)
          if (lisse(produit, g.g(x))) attendus.insert(g.u(a.a.a, x));
      }
      EXPECT_GT(attendus.size(), 10u);
      EXPECT_EQ(relations(cribleur, banc.base, a), attendus) << "a = " << a.a.a;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CribleQuadratique, SansSeuil, ::testing::Values(0u, 3u));

TEST(CribleQuadratique, ChaqueRelationSeRemultiplie) {
  struct Cas {
    const char* n;
    int grands;
  };
  // 40 and 50 digits, with one and two large primes; and 38 digits, whose
  // kN = 1 mod 8 (k = 43) gives the polynomials over 4a.
  for (const Cas& c : {Cas{"3706489135585926436935625048157132324399", 1},
                       Cas{"3706489135585926436935625048157132324399", 2},
                       Cas{"44638402649138582771128844623428252491698896421027", 2},
                       Cas{"85070602471838789696608415445743299963", 2}}) {
    const ZZ n = zz(c.n);
    qs::Parametres p = qs::parametresPour(static_cast<long>(texte(n).size()));
    p.grands = c.grands;
    p.tolerance += 20;  // more candidates, room for two large primes
    const qs::Base base = qs::construireBase(n, qs::multiplicateur(n), p.premiers, 1.0);
    const qs::ChoixA choix = qs::preparerChoixA(base, p.blocs * qs::octetsBloc);
    qs::Cribleur cribleur(base, p);
    const std::atomic<bool> jamais{false};
    std::vector<qs::Relation> trouvees;
    for (uint64_t numero = 0; numero < 6; ++numero) {
      const qs::PreparationA a = qs::preparerA(base, qs::choisirA(base, choix, 1, numero), p.blocs * qs::octetsBloc);
      ASSERT_TRUE(cribleur.cribler(a, 0, a.a.polynomes(), trouvees, jamais));
    }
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

// On a number of 50 digits, with two large primes and primes of the base
// above the interval, every path the processor has finds the portable
// path's relations in the same order (the same u, factors and large
// primes), from the same candidates: the vector kernels change no byte of
// the sieve, no bucket, no divisor.
TEST(CribleQuadratique, ChaqueCheminTrouveLesMemesRelations) {
  const ZZ n = zz("44638402649138582771128844623428252491698896421027");
  qs::Parametres p = qs::parametresPour(50);
  p.premiers = 4000;
  p.blocs = 1;
  p.tolerance += 10;  // more candidates, more divisibility tests
  const qs::Base base = qs::construireBase(n, qs::multiplicateur(n), p.premiers, 1.0);
  const uint32_t m = p.blocs * qs::octetsBloc;
  ASSERT_GT(base.plusGrand(), 2 * m);
  const qs::ChoixA choix = qs::preparerChoixA(base, m);
  const std::atomic<bool> jamais{false};
  auto texteDe = [](const qs::Relation& r) {
    std::ostringstream t;
    t << r.u << " " << r.grand1 << " " << r.grand2 << ":";
    for (uint32_t i : r.facteurs) t << " " << i;
    return t.str();
  };
  std::vector<std::string> attendues;
  uint64_t candidats = 0;
  for (qs::Vecteurs v : chemins) {
    if (!disponible(v)) continue;
    SCOPED_TRACE(nom(v));
    qs::Cribleur cribleur(base, p, v);
    std::vector<qs::Relation> trouvees;
    for (uint64_t numero = 0; numero < (optimise ? 3u : 1u); ++numero) {
      const qs::PreparationA a = qs::preparerA(base, qs::choisirA(base, choix, 1, numero), m);
      ASSERT_TRUE(cribleur.cribler(a, 0, a.a.polynomes(), trouvees, jamais));
    }
    std::vector<std::string> relations;
    for (const qs::Relation& r : trouvees) relations.push_back(texteDe(r));
    if (v == qs::Vecteurs::portable) {
      attendues = relations;
      candidats = cribleur.candidats();
      EXPECT_GT(attendues.size(), 50u);
    } else {
      EXPECT_EQ(relations, attendues);
      EXPECT_EQ(cribleur.candidats(), candidats);
    }
  }
}

TEST(CribleQuadratique, SArreteAuPolynomeSuivant) {
  const ZZ n = zz("3706489135585926436935625048157132324399");
  const qs::Parametres p = qs::parametresPour(40);
  const qs::Base base = qs::construireBase(n, qs::multiplicateur(n), p.premiers, 1.0);
  qs::Cribleur cribleur(base, p);
  const std::atomic<bool> arret{true};
  std::vector<qs::Relation> trouvees;
  const uint32_t m = p.blocs * qs::octetsBloc;
  const qs::PreparationA a = qs::preparerA(base, qs::choisirA(base, qs::preparerChoixA(base, m), 1, 0), m);
  EXPECT_FALSE(cribleur.cribler(a, 0, a.a.polynomes(), trouvees, arret));
  EXPECT_TRUE(trouvees.empty());
}

}  // namespace
