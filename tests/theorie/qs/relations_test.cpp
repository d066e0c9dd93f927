// Partial relations and their cycles: the count kept as the relations come
// against edges - vertices + components found by a search of the whole
// graph; every column that the partial relations make holds each large
// prime an even number of times, and those of a real sieve multiply to a
// square modulo N; the cofactors split into large primes within bounds.
#include "theorie/qs/relations.h"

#include "support/nombres.h"

#include "theorie/qs/cribleur.h"
#include "theorie/qs/racine.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using NTL::ZZ;

using nombres::zz;

TEST(GrandsPremiers, UnOuDeuxDansLeursBornes) {
  uint64_t l1, l2;
  // A base up to 50000, large primes up to 10^6.
  const qs::BornesCofacteur deux{1000000, 50000ULL * 50000, 1000000ULL * 1000000};
  qs::BornesCofacteur un = deux;
  un.deux = 0;
  EXPECT_TRUE(qs::grandsPremiers(1, deux, l1, l2));
  EXPECT_EQ(l1, 1u);
  EXPECT_EQ(l2, 1u);
  EXPECT_TRUE(qs::grandsPremiers(999983, un, l1, l2));
  EXPECT_EQ(l1, 1u);
  EXPECT_EQ(l2, 999983u);
  EXPECT_TRUE(qs::grandsPremiers(999983ULL * 999979, deux, l1, l2));
  EXPECT_EQ(l1, 999979u);
  EXPECT_EQ(l2, 999983u);
  EXPECT_TRUE(qs::grandsPremiers(50021ULL * 999979, deux, l1, l2));  // one just above the base
  EXPECT_EQ(l1, 50021u);
  EXPECT_EQ(l2, 999979u);
  EXPECT_TRUE(qs::grandsPremiers(999983ULL * 999983, deux, l1, l2));  // a square
  EXPECT_EQ(l1, 999983u);
  EXPECT_EQ(l2, 999983u);
  EXPECT_FALSE(qs::grandsPremiers(999983ULL * 999979, un, l1, l2));  // one allowed
  EXPECT_FALSE(qs::grandsPremiers(1000003ULL * 999979, deux, l1, l2));  // one too large
  EXPECT_FALSE(qs::grandsPremiers(1000000000039ULL, deux, l1, l2));     // a large prime
  EXPECT_FALSE(qs::grandsPremiers(1000003, deux, l1, l2));              // a prime below the base's square
  qs::BornesCofacteur serre = deux;
  serre.deux /= 2;
  EXPECT_FALSE(qs::grandsPremiers(999983ULL * 999979, serre, l1, l2));  // past the bound
}

// Partial relations on random edges among `sommets` large primes, u
// distinct: the edges 1 - L where grand1 is 1.
std::vector<qs::Relation> graphe(uint32_t sommets, uint32_t aretes, uint64_t graine) {
  std::mt19937_64 alea(graine);
  std::vector<qs::Relation> r;
  for (uint32_t i = 0; i < aretes; ++i) {
    uint64_t a = 1 + alea() % (sommets + 1), b = 1 + alea() % (sommets + 1);
    if (a > b) std::swap(a, b);
    qs::Relation x;
    x.u = NTL::conv<ZZ>(static_cast<long>(i + 1));
    x.grand1 = a == 1 ? 1 : 1000 + a;
    x.grand2 = b == 1 ? 1000 + sommets + 2 : 1000 + b;  // never 1: a partial relation
    r.push_back(x);
  }
  return r;
}

// Edges - vertices + components, the components found by a depth-first
// search of the whole graph.
uint64_t cyclesDuGraphe(const std::vector<qs::Relation>& relations) {
  std::map<uint64_t, std::vector<uint64_t>> voisins;
  for (const qs::Relation& r : relations) {
    voisins[r.grand1].push_back(r.grand2);
    voisins[r.grand2].push_back(r.grand1);
  }
  std::map<uint64_t, bool> vu;
  uint64_t composantes = 0;
  for (const auto& [s, _] : voisins) {
    if (vu[s]) continue;
    ++composantes;
    std::vector<uint64_t> pile{s};
    vu[s] = true;
    while (!pile.empty()) {
      const uint64_t t = pile.back();
      pile.pop_back();
      for (uint64_t v : voisins[t])
        if (!vu[v]) {
          vu[v] = true;
          pile.push_back(v);
        }
    }
  }
  return relations.size() - voisins.size() + composantes;
}

TEST(CyclesDesGrandsPremiers, LeCompteEgaleAretesMoinsSommetsPlusComposantes) {
  for (uint32_t sommets : {5u, 50u, 2000u}) {
    for (uint32_t aretes : {3u, 40u, 1500u, 4000u}) {
      const std::vector<qs::Relation> relations = graphe(sommets, aretes, sommets * 7919 + aretes);
      qs::Collection c;
      for (const qs::Relation& r : relations) c.ajouter(r);
      for (uint32_t i = 0; i < c.taille(); ++i) {
        const qs::Relation r = c.relation(i);  // kept as given
        ASSERT_EQ(r.u, relations[i].u);
        ASSERT_EQ(r.grand1, relations[i].grand1);
        ASSERT_EQ(r.grand2, relations[i].grand2);
      }
      ASSERT_EQ(c.cycles(), cyclesDuGraphe(relations)) << sommets << " " << aretes;
      EXPECT_EQ(c.pleines(), 0u);
      EXPECT_EQ(c.colonnes(), c.cycles());
      const auto colonnes = c.combiner();
      ASSERT_EQ(colonnes.size(), c.cycles());
      for (const auto& colonne : colonnes) {
        std::map<uint64_t, int> fois;
        for (uint32_t i : colonne) {
          ++fois[c.grand1(i)];
          ++fois[c.grand2(i)];
        }
        for (const auto& [l, f] : fois) {
          if (l != 1) {
            EXPECT_EQ(f % 2, 0) << l;
          }
        }
      }
    }
  }
}

TEST(CyclesDesGrandsPremiers, UneRelationRepeteeNeCompteQuUneFois) {
  qs::Collection c;
  qs::Relation r;
  r.u = 12345;
  r.grand2 = 1009;
  c.ajouter(r);
  c.ajouter(r);  // the same u: the same relation, found twice
  EXPECT_EQ(c.taille(), 1u);
  EXPECT_EQ(c.cycles(), 0u);
  r.u = 12346;
  c.ajouter(r);
  EXPECT_EQ(c.cycles(), 1u);
}

// The relations of a real sieve: each column's product is a square modulo
// N times the square of its large primes, X^2 = Y^2 once its primes of the
// base are counted too: checked by the square root with the column taken
// twice (every exponent even).
TEST(CyclesDesGrandsPremiers, LesRelationsPartiellesCombineesSeRemultiplient) {
  const ZZ n = zz("3706489135585926436935625048157132324399");
  qs::Parametres p = qs::parametresPour(40);
  p.grands = 2;
  p.tolerance += 20;
  const qs::Base base = qs::construireBase(n, qs::multiplicateur(n), p.premiers, 1.0);
  const qs::ChoixA choix = qs::preparerChoixA(base, p.blocs * qs::octetsBloc);
  qs::Cribleur cribleur(base, p);
  const std::atomic<bool> jamais{false};
  qs::Collection c;
  std::vector<qs::Relation> toutes;
#ifdef NDEBUG
  const uint64_t nombreDeA = 40;
#else
  const uint64_t nombreDeA = 15;  // the unoptimised builds
#endif
  for (uint64_t numero = 0; numero < nombreDeA; ++numero) {
    std::vector<qs::Relation> trouvees;
    const qs::PreparationA a = qs::preparerA(base, qs::choisirA(base, choix, 1, numero), p.blocs * qs::octetsBloc);
    ASSERT_TRUE(cribleur.cribler(a, 0, a.a.polynomes(), trouvees, jamais));
    for (const qs::Relation& r : trouvees) c.ajouter(r);
    toutes.insert(toutes.end(), trouvees.begin(), trouvees.end());
  }
  ASSERT_GT(c.cycles(), 5u);
  // Kept as they were given, their primes packed.
  ASSERT_EQ(c.taille(), toutes.size());
  for (uint32_t i = 0; i < c.taille(); ++i) {
    const qs::Relation r = c.relation(i);
    ASSERT_EQ(r.u, toutes[i].u);
    ASSERT_EQ(r.facteurs, toutes[i].facteurs);
    ASSERT_EQ(r.grand1, toutes[i].grand1);
    ASSERT_EQ(r.grand2, toutes[i].grand2);
  }
  const auto colonnes = c.combiner();
  ASSERT_EQ(colonnes.size(), c.colonnes());
  size_t longues = 0;  // the columns made of partial relations
  for (const auto& colonne : colonnes) {
    if (c.relation(colonne[0]).pleine()) continue;
    ++longues;
    std::map<uint64_t, int> fois;
    for (uint32_t i : colonne) {
      EXPECT_FALSE(c.relation(i).pleine());
      ++fois[c.grand1(i)];
      ++fois[c.grand2(i)];
    }
    for (const auto& [l, f] : fois) {
      if (l != 1) {
        EXPECT_EQ(f % 2, 0) << l;
      }
    }
    std::vector<uint32_t> deuxFois = colonne;
    deuxFois.insert(deuxFois.end(), colonne.begin(), colonne.end());
    // A square taken twice: X = +-Y, so the gcd is 1 or n, never 0.
    const ZZ g = qs::diviseurDeDependance(base, c, deuxFois);
    EXPECT_TRUE(g == 1 || g == n) << g;
  }
  EXPECT_EQ(longues, c.cycles());
}

}  // namespace
