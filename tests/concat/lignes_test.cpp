// The rows of lengths that hold only the prime pieces, against the literal
// enumeration: a square table of (n + 2)^2 entries filled and walked exactly
// as the cutting enumeration is written, for the same verdicts. Short numbers
// at random and of every shape, and long ones whose pieces the table answers
// at once (every long piece a multiple of 2, 3 or 5); the pieces of long
// numbers told of in lots on several threads, against one at a time.
#include "concat/decoupages.h"
#include "concat/en_cours.h"

#include "console/dialogue.h"
#include "support/dossier.h"
#include "support/harness.h"
#include "support/oracle.h"

#include <random>
#include <string>
#include <vector>

namespace {

using NTL::ZZ;

bool estPremierOracle(const ZZ& v) {
  if (NTL::NumBits(v) <= 40) return oracle::parDivisions(NTL::conv<unsigned long>(v));
  return NTL::ProbPrime(v, 40) != 0;
}

// The enumeration as written, on a square table.
struct Litterale {
  std::vector<int32_t> Nchif, Ndeb;
  std::vector<std::vector<int32_t>> Nlong;
  int32_t n0 = 0, k2 = 0;
  std::vector<std::string> decoupages;

  explicit Litterale(const std::string& chiffres) {
    n0 = static_cast<int32_t>(chiffres.size());
    const size_t taille = chiffres.size() + 2;
    Nchif.assign(taille, 0);
    Ndeb.assign(taille, 0);
    Nlong.assign(taille, std::vector<int32_t>(taille, 0));
    for (int32_t p = 1; p <= n0; ++p) Nchif[at(p)] = chiffres[at(p - 1)] - '0';
    piecesPremieres();
    if (Ndeb[1] != 0) marcher();
  }

  static size_t at(int32_t i) { return static_cast<size_t>(i); }

  void piecesPremieres() {
    Ndeb[1] = 0;
    int32_t stop = 0;
    for (int32_t t1 = 1; t1 <= n0 && stop == 0; ++t1) {
      int32_t j2 = 0;
      const int32_t k3 = k2;
      for (int32_t u1 = 1; u1 <= n0 - t1 + 1; ++u1) {
        ZZ P1(0);
        for (int32_t i1 = 1; i1 <= u1; ++i1) P1 = P1 * 10 + Nchif[at(t1 + i1 - 1)];
        if (!estPremierOracle(P1)) continue;
        ++j2;
        if (j2 == 1) Ndeb[at(++k2)] = t1;
        Nlong[at(k2)][at(j2)] = u1;
      }
      if (k2 != k3) Nlong[at(k2)][at(j2 + 1)] = 0;
      if (Ndeb[1] == 0) stop = 1;
    }
    Ndeb[at(k2 + 1)] = 0;
  }

  std::string decoupage(const std::vector<int32_t>& Nlig, const std::vector<int32_t>& Ncol, int32_t k1) const {
    std::string texte;
    for (int32_t k = 1; k <= k1; ++k) {
      if (k > 1) texte += "|";
      const int32_t debut = Ndeb[at(Nlig[at(k)])];
      for (int32_t p = debut; p < debut + Nlong[at(Nlig[at(k)])][at(Ncol[at(k)])]; ++p)
        texte += static_cast<char>('0' + Nchif[at(p)]);
    }
    return texte;
  }

  void marcher() {
    std::vector<int32_t> Nlig(at(n0) + 2, 0), Ncol(at(n0) + 2, 0);
    int32_t k1 = 1, L = Nlong[1][1];
    Nlig[1] = 1;
    Ncol[1] = 1;
    auto longueur = [&](int32_t k) { return Nlong[at(Nlig[at(k)])][at(Ncol[at(k)])]; };
    auto reculer = [&] {
      while (k1 != 0 && Nlong[at(Nlig[at(k1)])][at(Ncol[at(k1)] + 1)] == 0) {
        --k1;
        if (k1 > 0) L -= longueur(k1 + 1);
      }
      if (k1 > 0) {
        const int32_t r = Nlig[at(k1)], c = Ncol[at(k1)];
        L = L - Nlong[at(r)][at(c)] + Nlong[at(r)][at(c + 1)];
        Ncol[at(k1)] = c + 1;
      }
    };
    while (k1 != 0) {
      if (L == n0) {
        decoupages.push_back(decoupage(Nlig, Ncol, k1));
        --k1;
        if (k1 > 0) L -= longueur(k1 + 1);
        reculer();
        continue;
      }
      int32_t i1 = Nlig[at(k1)] + 1;
      while (Ndeb[at(i1)] != 0 && Ndeb[at(i1)] <= L) ++i1;
      if (Ndeb[at(i1)] == L + 1) {
        ++k1;
        Nlig[at(k1)] = i1;
        Ncol[at(k1)] = 1;
        L += Nlong[at(i1)][1];
      } else {
        reculer();
      }
    }
  }
};

class LignesCreuses : public DossierDeTravail {
protected:
  // The program's tables and cuttings for N, against the literal ones: the
  // same start positions, each row the same lengths up to its end mark, the
  // same cuttings in the same order.
  void comparer(const std::string& chiffres) {
    const Litterale l(chiffres);
    const ZZ N = NTL::conv<ZZ>(chiffres.c_str());
    piecesUneAUne(N);
    std::vector<std::string> trouves;
    decoupages([&] { trouves.push_back(decoupageEnCours()); });
    ASSERT_EQ(decoupe.n0, l.n0) << chiffres;
    ASSERT_EQ(decoupe.k2, l.k2) << chiffres;
    ASSERT_EQ(decoupe.Nlong.lignes(), static_cast<size_t>(l.k2)) << chiffres;
    for (int32_t r = 1; r <= l.k2 + 1; ++r) ASSERT_EQ(decoupe.Ndeb[static_cast<size_t>(r)], l.Ndeb[Litterale::at(r)]);
    for (int32_t r = 1; r <= l.k2; ++r) {
      const auto ligne = decoupe.Nlong[static_cast<size_t>(r)];
      const auto& dense = l.Nlong[Litterale::at(r)];
      ASSERT_GE(ligne.size(), 3U) << chiffres << " row " << r;
      ASSERT_EQ(ligne.back(), 0) << chiffres << " row " << r;
      for (size_t c = 1; c < ligne.size(); ++c) ASSERT_EQ(ligne[c], dense[c]) << chiffres << " row " << r;
    }
    EXPECT_EQ(trouves, l.decoupages) << chiffres;
    EXPECT_EQ(partage.w1, static_cast<int64_t>(l.decoupages.size())) << chiffres;
  }
};

TEST_F(LignesCreuses, CommeLaTableCarreeSurDesNombresAuHasard) {
  std::mt19937_64 alea(1515);
  for (int tirage = 0; tirage < 300; ++tirage) {
    const int chiffres = 1 + static_cast<int>(alea() % 12);
    std::string n(1, static_cast<char>('1' + alea() % 9));
    for (int i = 1; i < chiffres; ++i) n += static_cast<char>('0' + alea() % 10);
    comparer(n);
  }
}

struct CasLignes {
  const char* nom;
  std::string chiffres;
};
CAS_NOMME(CasLignes)

std::string repete(const std::string& motif, int fois, std::string texte = {}) {
  for (int i = 0; i < fois; ++i) texte += motif;
  return texte;
}

class LignesDeFormes : public LignesCreuses, public ::testing::WithParamInterface<CasLignes> {};

TEST_P(LignesDeFormes, CommeLaTableCarree) { comparer(GetParam().chiffres); }

// Digits of few kinds, so that rows are long or empty, and long numbers
// whose long pieces are multiples of 2, 3 or 5 (0 and 3 only: every piece a
// multiple of 3; a piece that ends on an even digit or a 5 is a multiple of
// 2 or 5).
const CasLignes casLignes[] = {
    {"trois_et_sept", "3737373737"},
    {"deux_et_trois", "2323232323"},
    {"uns", "111111111111"},
    {"zeros_au_milieu", "3000000007"},
    {"premier_seul", "2357111317"},
    {"aucun_depart", "1000000000"},
    {"trois_zeros_long", repete("003", 40, "3")},
    {"trois_zeros_tres_long", repete("0303", 75, "3")},
    {"deux_long", repete("2", 150)},
    {"deux_cinq_long", repete("25", 60)},
    {"trois_puis_deux", repete("2", 40, repete("30", 40))},
};

INSTANTIATE_TEST_SUITE_P(Concat, LignesDeFormes, ::testing::ValuesIn(casLignes), NomDuCas());

TEST_F(LignesCreuses, PiecesLonguesEnLotsCommeUneAUne) {
  // Once with every piece asked by its own pass, once with the verdicts kept
  // for the analysis and the long pieces told of in lots: the same rows, the
  // same cuttings, the same files.
  const ZZ N = NTL::conv<ZZ>(repete("2", 30, repete("0303", 60, "3")).c_str());
  piecesUneAUne(N);
  const std::vector<int32_t> ndeb(decoupe.Ndeb.begin(), decoupe.Ndeb.begin() + decoupe.k2 + 2);
  std::vector<std::vector<int32_t>> lignes;
  for (size_t r = 1; r <= decoupe.Nlong.lignes(); ++r)
    lignes.emplace_back(decoupe.Nlong[r].begin(), decoupe.Nlong[r].end());
  const auto liste = contenu("liste2.txt");
  const auto compte = contenu("NN2.txt");
  {
    VerdictsRetenus retenus;
    piecespremieres(N, retenus);
  }
  EXPECT_EQ(std::vector<int32_t>(decoupe.Ndeb.begin(), decoupe.Ndeb.begin() + decoupe.k2 + 2), ndeb);
  ASSERT_EQ(decoupe.Nlong.lignes(), lignes.size());
  for (size_t r = 1; r <= decoupe.Nlong.lignes(); ++r)
    EXPECT_EQ(std::vector<int32_t>(decoupe.Nlong[r].begin(), decoupe.Nlong[r].end()), lignes[r - 1]);
  EXPECT_EQ(contenu("liste2.txt"), liste);
  EXPECT_EQ(contenu("NN2.txt"), compte);
  EXPECT_EQ(table.np, table.npmax);
}

}  // namespace
