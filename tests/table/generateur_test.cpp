// Primes computed by the table against an independent sieve, and the table's
// storage growing without losing what it holds.
#include "support/dossier.h"
#include "table/table.h"
#include "table/vecteur.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <algorithm>
#include <vector>

namespace {

class Generateur : public DossierDeTravail {};

TEST_F(Generateur, LePremierMillionEgaleLOracle) {
  const auto attendu = oracle::premiersJusqua(15485863);  // the millionth prime is 15485863
  ASSERT_EQ(attendu.size(), 1000000u);
  // In several passes, so that the sieve is started again after a pause.
  for (int64_t cible : {10, 100000, 1000000}) {
    table.ouvrirtable(Placement::reprise);
    while (table.np < cible) table.premiersuivant();
    table.fermertable();
    table.fermerpasse();
  }
  for (size_t r = 1; r <= attendu.size(); ++r) ASSERT_EQ(table.Nprem[r], attendu[r - 1]) << r;
  std::ostringstream texte;
  for (int64_t p : attendu) texte << p << ' ';
  std::ifstream f("liste2.txt", std::ios::binary);
  std::string fichier((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(fichier, texte.str());
  EXPECT_EQ(table.finApres(1000000), static_cast<int64_t>(fichier.size()) - 1);
}

TEST_F(Generateur, CompteReecritSeulementQuandIlChange) {
  table.ouvrirtable(Placement::saut);
  table.premiersuivant();
  table.fermertable();
  struct stat avant {};
  ASSERT_EQ(stat("NN2.txt", &avant), 0);
  // Recording again in the same pass, with nothing new, leaves the file be.
  table.fermertable();
  table.fermertable();
  struct stat apres {};
  ASSERT_EQ(stat("NN2.txt", &apres), 0);
  EXPECT_EQ(avant.st_ino, apres.st_ino);
  table.premiersuivant();
  table.fermertable();
  table.fermerpasse();
  std::ifstream f("NN2.txt");
  int64_t compte = 0;
  f >> compte;
  EXPECT_EQ(compte, 4);
}

TEST(Stockage, GrandirGardeLesValeurs) {
  VecteurPremiers v(3, 0);
  for (int64_t n = 0; n < 3000000; ++n) v.push_back(n * 3);
  ASSERT_EQ(v.size(), 3000003u);
  for (size_t r = 3; r < v.size(); r += 9973) ASSERT_EQ(v[r], static_cast<int64_t>(r - 3) * 3);
  VecteurPremiers copie = v;
  v.placer(5, -1);  // below its block's first entry: the block is kept whole
  EXPECT_EQ(v[5], -1);
  EXPECT_EQ(v[6], 9);
  EXPECT_EQ(copie[5], 6);
  copie.resize(10);
  EXPECT_EQ(copie.size(), 10u);
  EXPECT_EQ(copie[9], 18);
}

// Entries too far apart for 32-bit offsets are kept whole, wherever in a
// block the gap falls; every rank reads back, and the search by value
// agrees with a search of the plain values.
TEST(Stockage, EcartsAuDelaDe32Bits) {
  std::mt19937_64 hasard(11);
  std::vector<int64_t> valeurs{0};
  VecteurPremiers v(1, 0);
  for (int n = 0; n < 400000; ++n) {
    const bool saut = hasard() % 50000 == 0;
    const int64_t ecart = saut ? int64_t{1} << (33 + hasard() % 20) : 1 + static_cast<int64_t>(hasard() % 300);
    valeurs.push_back(valeurs.back() + ecart);
    v.push_back(valeurs.back());
  }
  ASSERT_EQ(v.size(), valeurs.size());
  for (size_t r = 0; r < valeurs.size(); ++r) ASSERT_EQ(v[r], valeurs[r]) << r;
  for (int essai = 0; essai < 20000; ++essai) {
    const int64_t p = static_cast<int64_t>(hasard() % static_cast<uint64_t>(valeurs.back() + 2));
    const size_t debut = 1 + hasard() % 1000;
    const size_t attendu = static_cast<size_t>(std::lower_bound(valeurs.begin() + debut, valeurs.end(), p) - valeurs.begin());
    ASSERT_EQ(v.rangAuMoins(p, debut, valeurs.size()), attendu) << p;
    ASSERT_EQ(v.rangAuMoins(valeurs[attendu < valeurs.size() ? attendu : 1], debut, valeurs.size()),
              attendu < valeurs.size() ? attendu : debut) << p;
  }
}

}  // namespace
