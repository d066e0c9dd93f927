// The relations of the number field sieve: a relation's line read back as
// it was written; lines of other forms refused; the check against the
// norms refuses every way a relation can be false; the cofactors split
// into their primes within the bound, and only then.
#include "theorie/nfs/relations.h"

#include "theorie/nfs/cofacteurs.h"
#include "theorie/nfs/selection.h"
#include "support/nombres.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

using NTL::ZZ;

std::vector<uint32_t> premiersDe(ZZ v) {
  v = NTL::abs(v);
  std::vector<uint32_t> premiers;
  for (uint32_t p = 2; v > 1; ++p) {
    if (NTL::ProbPrime(v)) {
      // A prime beyond 32 bits stands as 0, which no check accepts.
      premiers.push_back(NTL::NumBits(v) <= 32 ? NTL::conv<uint32_t>(v) : 0);
      break;
    }
    if (p > 100000) {
      premiers.push_back(0);
      break;
    }
    while (NTL::divide(v, static_cast<long>(p))) {
      v /= p;
      premiers.push_back(p);
    }
  }
  return premiers;
}

// A small pair whose norms are small enough to factor here.
struct Exemple {
  nfs::Polynomes p;
  nfs::Relation r;
};

// The first pair from (-12345, 678) on whose norms factor into primes of
// 32 bits, with at least two primes on the algebraic side.
Exemple exemple() {
  Exemple e;
  e.p = nfs::baseM(NTL::conv<ZZ>("1000000016000000063"), 3, 1);  // 1000000007 * 1000000009
  for (e.r.a = -12345, e.r.b = 678;; ++e.r.a) {
    if (std::gcd(static_cast<uint64_t>(e.r.a < 0 ? -e.r.a : e.r.a), e.r.b) != 1) continue;
    e.r.rationnels = premiersDe(nfs::normeRationnelle(e.p, ZZ(e.r.a), ZZ(e.r.b)));
    e.r.algebriques = premiersDe(nfs::normeAlgebrique(e.p, ZZ(e.r.a), ZZ(e.r.b)));
    if (nfs::verifierRelation(e.p, e.r) && e.r.algebriques.size() >= 2) return e;
  }
}

TEST(RelationsNFS, LaLigneRelueEstLaRelation) {
  const Exemple e = exemple();
  ASSERT_TRUE(nfs::verifierRelation(e.p, e.r));
  const std::string ligne = nfs::texteRelation(e.r);
  nfs::Relation relue;
  ASSERT_TRUE(nfs::lireRelation(ligne, relue)) << ligne;
  EXPECT_EQ(relue, e.r);
  nfs::Relation vide{5, 1, {}, {}};
  EXPECT_EQ(nfs::texteRelation(vide), "5,1::");
  ASSERT_TRUE(nfs::lireRelation("5,1::", relue));
  EXPECT_EQ(relue, vide);
  ASSERT_TRUE(nfs::lireRelation("-7,3:2,b:ffffffbb", relue));
  EXPECT_EQ(relue, (nfs::Relation{-7, 3, {2, 11}, {4294967227u}}));
}

TEST(RelationsNFS, LesLignesDAutresFormesSontRefusees) {
  nfs::Relation r;
  for (const char* ligne : {"", "5", "5,", "5,1", "5,1:", "5,1:2", "x,1::", "5,y::", "5,1:2,:3", "5,1:,2:3",
                            "5,1:2:3:4", "5,1:g:3", "5,1:2:3 ", "5,-1::", "5,1:100000000:", "5 ,1::"})
    EXPECT_FALSE(nfs::lireRelation(ligne, r)) << '"' << ligne << '"';
}

TEST(RelationsNFS, LaVerificationRefuseLesFausses) {
  const Exemple e = exemple();
  auto faux = [&](auto&& changer) {
    nfs::Relation r = e.r;
    changer(r);
    return !nfs::verifierRelation(e.p, r);
  };
  EXPECT_TRUE(faux([](nfs::Relation& r) { r.a += 1; }));
  EXPECT_TRUE(faux([](nfs::Relation& r) { r.b = 0; }));
  EXPECT_TRUE(faux([](nfs::Relation& r) { r.rationnels.pop_back(); }));
  EXPECT_TRUE(faux([](nfs::Relation& r) { r.algebriques.push_back(2); }));
  EXPECT_TRUE(faux([](nfs::Relation& r) { std::swap(r.rationnels, r.algebriques); }));
  // A composite in place of its two primes.
  EXPECT_TRUE(faux([](nfs::Relation& r) {
    const uint32_t produit = r.algebriques[0] * r.algebriques[1];
    r.algebriques.erase(r.algebriques.begin(), r.algebriques.begin() + 2);
    r.algebriques.insert(r.algebriques.begin(), produit);
    std::sort(r.algebriques.begin(), r.algebriques.end());
  }));
  // Not coprime: a and b both doubled, each norm's primes made to match.
  nfs::Relation double_{2 * e.r.a, 2 * e.r.b, {}, {}};
  double_.rationnels = premiersDe(nfs::normeRationnelle(e.p, ZZ(double_.a), ZZ(double_.b)));
  double_.algebriques = premiersDe(nfs::normeAlgebrique(e.p, ZZ(double_.a), ZZ(double_.b)));
  EXPECT_FALSE(nfs::verifierRelation(e.p, double_));
}

// The packed store gives back every relation as it was given: negative and
// large a, b up to 2^64 - 1, primes up to 2^32 - 5, sides empty or long.
TEST(RelationsNFS, LeReleveRendCeQuIlGarde) {
  std::mt19937_64 alea(11);
  std::vector<nfs::Relation> donnees = {{INT64_MIN, UINT64_MAX, {}, {}}, {INT64_MAX, 1, {4294967291u}, {2, 2, 2}},
                                        {-1, 1, {}, {3}}, {0, 7, {5}, {}}};
  for (int k = 0; k < 100000; ++k) {
    nfs::Relation r;
    r.a = static_cast<int64_t>(alea()) >> (alea() % 60);
    r.b = alea() >> (alea() % 60);
    for (nfs::Cote c : {nfs::rationnel, nfs::algebrique}) {
      std::vector<uint32_t>& v = c == nfs::rationnel ? r.rationnels : r.algebriques;
      for (size_t i = alea() % (k % 100 == 0 ? 600 : 20); i > 0; --i) v.push_back(static_cast<uint32_t>(alea() >> (32 + alea() % 32)) | 1);
      std::sort(v.begin(), v.end());
    }
    donnees.push_back(std::move(r));
  }
  nfs::Releve releve;
  for (const nfs::Relation& r : donnees) releve.ajouter(r);
  ASSERT_EQ(releve.taille(), donnees.size());
  nfs::Relation lue;
  for (size_t k = 0; k < donnees.size(); ++k) {
    releve.lire(k, lue);
    ASSERT_EQ(lue, donnees[k]) << k;
    int64_t a;
    uint64_t b;
    releve.paire(k, a, b);
    EXPECT_EQ(a, donnees[k].a);
    EXPECT_EQ(b, donnees[k].b);
  }
}

TEST(CofacteursNFS, ScinderDansLaBorne) {
  struct Cas {
    uint64_t c;
    uint64_t borne;
    bool scinde;
    std::vector<uint32_t> premiers;
    uint32_t base = 0;  // no prime factor below it
  };
  const uint64_t p1 = 1000003, p2 = 1000033, grand = 4294967291ull;
  const std::vector<Cas> cas = {
      {1, 1 << 20, true, {}},
      {p1, 1 << 20, true, {1000003}},
      {p1, 1 << 19, false, {}},
      {p1 * p2, 1 << 20, true, {1000003, 1000033}},
      {p1 * p2, 1000020, false, {}},
      {p1 * p1, 1 << 20, true, {1000003, 1000003}},
      {grand * 3, uint64_t{1} << 32, true, {3, 4294967291u}},
      // Three primes below the bound, but their product above its square.
      {uint64_t{1000003} * 1000033 * 101, 1 << 20, false, {}},
      {uint64_t{1013} * 1019 * 1021, 1 << 20, true, {1013, 1019, 1021}},
      // Without a factor below the base's bound, below its square: prime.
      {1000003, 1 << 20, true, {1000003}, 1009},
      {1000003, 1 << 19, false, {}, 1009},
      {uint64_t{1009} * 1013, 1 << 20, true, {1009, 1013}, 1009},
      {uint64_t{1000003} * 1000033, 1 << 20, true, {1000003, 1000033}, 1000003},
  };
  for (const Cas& x : cas) {
    std::vector<uint32_t> premiers;
    EXPECT_EQ(nfs::scinderCofacteur(x.c, x.borne, premiers, x.base), x.scinde) << x.c;
    std::sort(premiers.begin(), premiers.end());
    if (x.scinde) {
      EXPECT_EQ(premiers, x.premiers) << x.c;
    }
  }
}

}  // namespace
