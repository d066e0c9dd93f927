// The cutting enumeration on real table files: the cuttings of each N, their
// order and count, the tables the worked example fills, the stop rule, and a
// plain recursive enumeration that the walk must match cutting for cutting.
#include "concat/decoupages.h"
#include "concat/en_cours.h"

#include "console/decimal.h"
#include "console/dialogue.h"
#include "support/dossier.h"
#include "support/harness.h"
#include "support/oracle.h"

#include <string>
#include <vector>

namespace {

using NTL::ZZ;

std::vector<std::string> decoupagesDe(const ZZ& N) {
  std::vector<std::string> trouves;
  piecesUneAUne(N);
  decoupages([&] { trouves.push_back(decoupageEnCours()); });
  return trouves;
}

// The same cuttings by plain recursion on the digits, shortest piece first.
void referenceDepuis(const std::string& chiffres, size_t debut, std::string avant,
                     std::vector<std::string>& trouves) {
  for (size_t lg = 1; debut + lg <= chiffres.size(); ++lg) {
    const std::string piece = chiffres.substr(debut, lg);
    if (!oracle::parDivisions(std::stoull(piece))) continue;
    const std::string suite = avant.empty() ? piece : avant + "|" + piece;
    if (debut + lg == chiffres.size()) trouves.push_back(suite);
    else referenceDepuis(chiffres, debut + lg, suite, trouves);
  }
}

std::vector<std::string> reference(unsigned long long n) {
  std::vector<std::string> trouves;
  referenceDepuis(std::to_string(n), 0, "", trouves);
  return trouves;
}

struct CasDecoupage {
  const char* nom;
  long N;
  std::vector<std::string> attendus;
};
CAS_NOMME(CasDecoupage)

class Decoupages : public DossierDeTravail, public ::testing::WithParamInterface<CasDecoupage> {};

TEST_P(Decoupages, OrdreEtEffectif) {
  const CasDecoupage& cas = GetParam();
  EXPECT_EQ(decoupagesDe(ZZ(cas.N)), cas.attendus);
  EXPECT_EQ(partage.w1, static_cast<int32_t>(cas.attendus.size()));
  EXPECT_EQ(decoupe.k1, 0);
  EXPECT_EQ(decoupe.stop2, 0);
  EXPECT_EQ(table.np, table.npmax);
}

const CasDecoupage casDecoupage[] = {
    {"deux", 2, {"2"}},
    {"trois", 3, {"3"}},
    {"cinq", 5, {"5"}},
    {"sept", 7, {"7"}},
    {"onze", 11, {"11"}},
    {"un", 1, {}},
    {"quatre", 4, {}},
    {"six", 6, {}},
    {"huit", 8, {}},
    {"neuf", 9, {}},
    {"dix", 10, {}},
    // 2, then nothing starts at the 0: the walk retreats past level 1.
    {"vingt", 20, {}},
    {"vingt_deux", 22, {"2|2"}},
    {"vingt_trois", 23, {"2|3", "23"}},
    // 01 and 1 have the value 1.
    {"cent_un", 101, {"101"}},
    {"cent_treize", 113, {"11|3", "113"}},
    // 00 has the value 0.
    {"deux_cents", 200, {}},
    {"deux_cent_deux", 202, {"2|02"}},
    {"trois_cent_sept", 307, {"3|07", "307"}},
    {"trois_cent_treize", 313, {"3|13", "31|3", "313"}},
    {"trois_cent_soixante_treize", 373, {"3|7|3", "3|73", "37|3", "373"}},
    {"deux_mille_trois", 2003, {"2|003", "2003"}},
    // 3737373 = 3 x 1245791: 36 cuttings, none of one piece.
    {"beaucoup", 3737373,
     {"3|7|3|7|3|7|3", "3|7|3|7|3|73", "3|7|3|7|37|3", "3|7|3|7|373", "3|7|3|73|7|3",
      "3|7|3|73|73", "3|7|37|3|7|3", "3|7|37|3|73", "3|7|37|37|3", "3|7|37|373",
      "3|7|373|7|3", "3|7|373|73", "3|73|7|3|7|3", "3|73|7|3|73", "3|73|7|37|3",
      "3|73|7|373", "3|73|73|7|3", "3|73|73|73", "37|3|7|3|7|3", "37|3|7|3|73",
      "37|3|7|37|3", "37|3|7|373", "37|3|73|7|3", "37|3|73|73", "37|37|3|7|3",
      "37|37|3|73", "37|37|37|3", "37|37|373", "37|373|7|3", "37|373|73",
      "373|7|3|7|3", "373|7|3|73", "373|7|37|3", "373|7|373", "373|73|7|3",
      "373|73|73"}},
};

INSTANTIATE_TEST_SUITE_P(Concat, Decoupages, ::testing::ValuesIn(casDecoupage), NomDuCas());

class Enumeration : public DossierDeTravail {};

TEST_F(Enumeration, TablesDeLExempleTroisCentSoixanteTreize) {
  piecesUneAUne(ZZ(373));
  EXPECT_EQ(decoupe.n0, 3);
  EXPECT_EQ(decoupe.k2, 3);
  EXPECT_EQ(std::vector<int32_t>(decoupe.Nchif.begin() + 1, decoupe.Nchif.begin() + 4),
            (std::vector<int32_t>{3, 7, 3}));
  EXPECT_EQ(std::vector<int32_t>(decoupe.Ndeb.begin() + 1, decoupe.Ndeb.begin() + 5),
            (std::vector<int32_t>{1, 2, 3, 0}));
  EXPECT_EQ(std::vector<int32_t>(decoupe.Nlong[1].begin() + 1, decoupe.Nlong[1].begin() + 5),
            (std::vector<int32_t>{1, 2, 3, 0}));
  EXPECT_EQ(std::vector<int32_t>(decoupe.Nlong[2].begin() + 1, decoupe.Nlong[2].begin() + 4),
            (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(std::vector<int32_t>(decoupe.Nlong[3].begin() + 1, decoupe.Nlong[3].begin() + 3),
            (std::vector<int32_t>{1, 0}));
}

TEST_F(Enumeration, RegleDArretDemandeeApresChaqueDecoupage) {
  std::vector<int32_t> vus;
  piecesUneAUne(ZZ(373));
  decoupages({}, [&] {
    vus.push_back(partage.w1);
    return partage.w1 > 1;
  });
  EXPECT_EQ(vus, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(decoupe.stop2, 1);
  EXPECT_EQ(partage.w1, 2);
  // A stop after the last cutting still reports the stop.
  piecesUneAUne(ZZ(7));
  decoupages({}, [] { return partage.w1 > 0; });
  EXPECT_EQ(decoupe.stop2, 1);
  EXPECT_EQ(decoupe.k1, 0);
  EXPECT_EQ(partage.w1, 1);
  // A rule that never says stop leaves the full count.
  piecesUneAUne(ZZ(373));
  decoupages({}, [] { return false; });
  EXPECT_EQ(decoupe.stop2, 0);
  EXPECT_EQ(partage.w1, 4);
}

TEST_F(Enumeration, UnNouveauNRepartDeZero) {
  decoupagesDe(ZZ(373));
  EXPECT_EQ(decoupagesDe(ZZ(4)), std::vector<std::string>{});
  EXPECT_EQ(partage.w1, 0);
  EXPECT_EQ(decoupagesDe(ZZ(23)), (std::vector<std::string>{"2|3", "23"}));
}

TEST_F(Enumeration, EgaleLaRecursionJusqua3000DansDesTablesCommunes) {
  // As the search between two values does: tables made once, for the upper
  // bound's digits, and reused for every N.
  fairetables(decimal::chiffres(ZZ(3000)));
  for (long n = 1; n <= 3000; ++n)
    ASSERT_EQ(decoupagesDe(ZZ(n)), reference(static_cast<unsigned long long>(n))) << n;
}

TEST_F(Enumeration, TablesAgrandiesPourUnNombrePlusLong) {
  decoupagesDe(ZZ(23));
  for (unsigned long long n : {2357111317ULL, 3137373113ULL, 1000000007ULL, 7777777777ULL})
    EXPECT_EQ(decoupagesDe(ZZ(n)), reference(n)) << n;
}

}  // namespace
