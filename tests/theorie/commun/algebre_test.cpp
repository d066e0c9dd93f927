// The dependencies among the columns of a matrix over GF(2), checked by
// multiplying back (the columns of each sum to zero), against the rank found
// by inserting the columns one by one into a basis, on matrices shaped like
// a sieve's (a few dense rows for the small primes, sparse elsewhere).
#include "theorie/commun/algebre.h"

#include "theorie/commun/filtrage.h"
#include "theorie/commun/gauss.h"
#include "theorie/commun/lanczos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace {

using commun::MatriceCreuse;

// Row i holds a 1 with probability about 2 / (i + 3), as the small primes
// divide the relations' values more often than the large ones.
MatriceCreuse commeUnCrible(uint32_t lignes, size_t colonnes, uint64_t graine) {
  std::mt19937_64 hasard(graine);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  MatriceCreuse m;
  m.lignes = lignes;
  m.colonnes.resize(colonnes);
  for (auto& colonne : m.colonnes)
    for (uint32_t i = 0; i < lignes; ++i)
      if (u(hasard) < 2.0 / (i + 3)) colonne.push_back(i);
  return m;
}

// A column as bits, a row listed twice cancelling.
std::vector<uint64_t> enBits(const std::vector<uint32_t>& colonne, uint32_t lignes) {
  std::vector<uint64_t> v((lignes + 63) / 64, 0);
  for (uint32_t i : colonne) v[i / 64] ^= uint64_t{1} << (i % 64);
  return v;
}

// A basis in echelon form: each vector with its pivot, the lowest bit it
// holds, which the vectors inserted after it lack.
struct Base {
  std::vector<std::pair<size_t, std::vector<uint64_t>>> vecteurs;

  // Inserts v; false when v depends on the basis.
  bool inserer(std::vector<uint64_t> v) {
    for (const auto& [pivot, b] : vecteurs)
      if (v[pivot / 64] >> (pivot % 64) & 1)
        for (size_t w = 0; w < v.size(); ++w) v[w] ^= b[w];
    for (size_t w = 0; w < v.size(); ++w)
      if (v[w]) {
        vecteurs.emplace_back(w * 64 + __builtin_ctzll(v[w]), std::move(v));
        return true;
      }
    return false;
  }
};

// The rank of the columns of m, inserted one by one into a basis.
size_t rang(const MatriceCreuse& m) {
  Base base;
  for (const auto& colonne : m.colonnes) base.inserer(enBits(colonne, m.lignes));
  return base.vecteurs.size();
}

// The checks every result must pass: each dependency is non-empty and its
// columns sum to zero, and the dependencies are independent. Their number.
size_t verifier(const MatriceCreuse& m, const std::vector<uint64_t>& deps) {
  if (deps.empty()) return 0;
  EXPECT_EQ(deps.size(), m.colonnes.size());
  std::vector<std::vector<uint64_t>> somme(64, std::vector<uint64_t>((m.lignes + 63) / 64, 0));
  std::vector<std::vector<uint64_t>> membres(64, std::vector<uint64_t>((deps.size() + 63) / 64, 0));
  uint64_t presents = 0;
  for (size_t j = 0; j < deps.size(); ++j) {
    presents |= deps[j];
    const auto c = enBits(m.colonnes[j], m.lignes);
    for (int d = 0; d < 64; ++d)
      if (deps[j] >> d & 1) {
        membres[d][j / 64] |= uint64_t{1} << (j % 64);
        for (size_t w = 0; w < c.size(); ++w) somme[d][w] ^= c[w];
      }
  }
  EXPECT_NE(presents, 0u) << "a result that names no column";
  Base base;
  for (int d = 0; d < 64; ++d) {
    if (!(presents >> d & 1)) continue;
    EXPECT_TRUE(std::all_of(somme[d].begin(), somme[d].end(), [](uint64_t w) { return w == 0; }))
        << "dependency " << d << " does not sum to zero";
    EXPECT_TRUE(base.inserer(membres[d])) << "dependency " << d << " repeats others";
  }
  return base.vecteurs.size();
}

struct Forme {
  uint32_t lignes;
  size_t colonnes;
};

// The dense elimination finds every dependency there is, up to 64.
TEST(AlgebreGF2, GaussTrouveToutLeNoyau) {
  const Forme formes[] = {{0, 0},     {0, 5},     {5, 0},     {10, 3},    {1, 70},    {50, 50},
                          {64, 64},   {100, 120}, {200, 300}, {300, 330}, {130, 129}, {400, 470},
                          {300, 700}};
  uint64_t graine = 7;
  for (const Forme& f : formes) {
    const MatriceCreuse m = commeUnCrible(f.lignes, f.colonnes, ++graine);
    const size_t attendu = std::min<size_t>(64, f.colonnes - rang(m));
    EXPECT_EQ(verifier(m, commun::dependancesDenses(m, 1, {})), attendu)
        << f.lignes << " x " << f.colonnes;
    EXPECT_EQ(verifier(m, commun::dependances(m)), attendu) << f.lignes << " x " << f.colonnes;
  }
}

// The seed names the result; on a wide kernel another seed draws others.
TEST(AlgebreGF2, LaGraineNommeLeResultat) {
  const MatriceCreuse m = commeUnCrible(200, 400, 3);
  EXPECT_EQ(commun::dependances(m, 5), commun::dependances(m, 5));
  EXPECT_NE(commun::dependances(m, 5), commun::dependances(m, 6));
}

// Columns that are zero, that repeat, or that list a row twice.
TEST(AlgebreGF2, ColonnesParticulieres) {
  MatriceCreuse m;
  m.lignes = 6;
  m.colonnes = {{0, 1}, {}, {2, 3, 4}, {4, 2, 3}, {5, 5}, {1, 5}, {0, 5}};
  // Column 1 and column 4 are zero, 2 and 3 the same, 0 + 5 + 6 zero.
  const std::vector<uint64_t> deps = commun::dependances(m);
  EXPECT_EQ(verifier(m, deps), 4u);
  EXPECT_EQ(rang(m), 3u);
}

// The filtering keeps columns of the original whole, leaves no row of weight
// below 2, loses none of the kernel but what exceeds the excess it keeps, and
// takes that excess away where there is much.
TEST(AlgebreGF2, LeFiltrageGardeLeNoyau) {
  const Forme formes[] = {{300, 310}, {300, 340}, {600, 650}, {600, 1200}, {50, 400}};
  const size_t garde = 80;
  uint64_t graine = 40;
  for (const Forme& f : formes) {
    const MatriceCreuse m = commeUnCrible(f.lignes, f.colonnes, ++graine);
    const commun::MatriceFiltree filtree = commun::filtrer(m, garde);
    const MatriceCreuse& r = filtree.m;
    ASSERT_EQ(filtree.origine.size(), r.colonnes.size());
    std::vector<uint32_t> poids(r.lignes, 0);
    for (size_t j = 0; j < r.colonnes.size(); ++j) {
      EXPECT_TRUE(j == 0 || filtree.origine[j - 1] < filtree.origine[j]);
      EXPECT_EQ(r.colonnes[j].size(), m.colonnes[filtree.origine[j]].size());
      for (uint32_t i : r.colonnes[j]) ++poids[i];
    }
    EXPECT_TRUE(std::all_of(poids.begin(), poids.end(), [](uint32_t p) { return p >= 2; }));
    const size_t noyau = m.colonnes.size() - rang(m), reste = r.colonnes.size() - rang(r);
    EXPECT_LE(reste, noyau);
    EXPECT_GE(reste, std::min(noyau, garde)) << f.lignes << " x " << f.colonnes;
    if (noyau > 2 * garde) {
      EXPECT_LT(r.colonnes.size(), m.colonnes.size() - garde);
    }
  }
}

// A chain of singletons goes whole; a row listed twice cancels first.
TEST(AlgebreGF2, SingletonsEnChaine) {
  MatriceCreuse m;
  m.lignes = 8;
  // 0 alone in row 0 takes 1 with it, then 2; 3 to 5 are a dependency; row 7
  // listed twice in column 6 leaves it {6}, a singleton.
  m.colonnes = {{0}, {0, 1}, {1, 2}, {3, 4}, {4, 5}, {3, 5}, {6, 7, 7}};
  const commun::MatriceFiltree f = commun::filtrer(m, 0);
  EXPECT_EQ(f.origine, (std::vector<uint32_t>{3, 4, 5}));
  EXPECT_EQ(f.m.lignes, 3u);
  EXPECT_EQ(commun::dependances(m), (std::vector<uint64_t>{0, 0, 0, 1, 1, 1, 0}));
}

// Block Lanczos on raw matrices (rows of weight 0 and 1, columns that
// repeat or are zero) and on what the filtering leaves: every dependency it
// gives is one; it finds every one of a narrow kernel and most of 64 of a
// wide one; one thread or several give the same.
TEST(AlgebreGF2, LanczosContreGauss) {
  const Forme formes[] = {{1000, 1000}, {1000, 1010}, {1000, 1100}, {2000, 2150},
                          {300, 2000},  {1500, 1400}, {200, 230}};
  uint64_t graine = 90;
  for (const Forme& f : formes) {
    MatriceCreuse m = commeUnCrible(f.lignes, f.colonnes, ++graine);
    m.colonnes[7] = m.colonnes[3];
    m.colonnes[11].clear();
    const size_t noyau = f.colonnes - rang(m);
    for (const MatriceCreuse& forme : {m, commun::filtrer(m, 128).m}) {
      const std::vector<uint64_t> deps = commun::dependancesLanczos(forme, 3, {}, 1);
      const size_t n = verifier(forme, deps);
      if (noyau < 40)
        EXPECT_EQ(n, noyau) << f.lignes << " x " << f.colonnes;
      else
        EXPECT_GE(n, 40u) << f.lignes << " x " << f.colonnes;
      EXPECT_EQ(commun::dependancesLanczos(forme, 3, {}, 4), deps);
    }
  }
}

// The whole path on matrices large enough for block Lanczos.
TEST(AlgebreGF2, DependancesDeGrandesMatrices) {
  const Forme formes[] = {{2500, 2600}, {2500, 3000}};
  for (const Forme& f : formes) {
    const MatriceCreuse m = commeUnCrible(f.lignes, f.colonnes, f.colonnes);
    const std::vector<uint64_t> deps = commun::dependances(m, 9);
    EXPECT_GE(verifier(m, deps), std::min<size_t>(40, f.colonnes - rang(m)));
    EXPECT_EQ(commun::dependances(m, 9), deps);
  }
}

// Nothing but zero columns, few or many (each method): any set of them is a
// dependency.
TEST(AlgebreGF2, ToutesLesColonnesNulles) {
  for (uint32_t lignes : {0u, 5u})
    for (size_t colonnes : {1, 300, 2000}) {
      MatriceCreuse m;
      m.lignes = lignes;
      m.colonnes.assign(colonnes, {});
      EXPECT_EQ(verifier(m, commun::dependances(m)), std::min<size_t>(64, colonnes));
      EXPECT_EQ(verifier(m, commun::dependancesLanczos(m, 1, {})), std::min<size_t>(64, colonnes));
    }
}

TEST(AlgebreGF2, SansDependance) {
  MatriceCreuse identite;
  identite.lignes = 100;
  for (uint32_t i = 0; i < 100; ++i) identite.colonnes.push_back({i});
  EXPECT_TRUE(commun::dependances(identite).empty());
  EXPECT_TRUE(commun::dependances(MatriceCreuse{}).empty());
  const MatriceCreuse carre = commeUnCrible(300, 300, 11);
  EXPECT_EQ(verifier(carre, commun::dependances(carre)), 300 - rang(carre));
}

TEST(AlgebreGF2, LigneHorsDeLaMatrice) {
  MatriceCreuse m;
  m.lignes = 3;
  m.colonnes = {{0}, {3}};
  EXPECT_THROW(commun::dependances(m), std::invalid_argument);
}

// A stop asked at once, or after a few questions, in each method.
TEST(AlgebreGF2, ArretDemande) {
  for (const MatriceCreuse& m : {commeUnCrible(200, 300, 4), commeUnCrible(2000, 2100, 5)})
    for (int apres : {0, 3}) {
      int questions = 0;
      const commun::DoitSArreter arreter = [&] { return ++questions > apres; };
      EXPECT_TRUE(commun::dependances(m, 1, arreter).empty());
      EXPECT_TRUE(commun::dependancesDenses(m, 1, arreter).empty());
      EXPECT_TRUE(commun::dependancesLanczos(m, 1, arreter).empty());
      EXPECT_FALSE(commun::dependances(m, 1, [] { return false; }).empty());
    }
}

}  // namespace
