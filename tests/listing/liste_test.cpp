// The table pass of the primes between two bounds, seen from the table's
// registers: only the divisors are brought in, `pos` follows a pass that only
// reads, and the count goes in `w1`.
#include "listing/liste.h"

#include "console/dialogue.h"
#include "support/divisions_litterales.h"
#include "support/dossier.h"
#include "support/harness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

class PasseListe : public DossierDeTravail {};

TEST_F(PasseListe, CalculJusquauPremierAuDelaDeLaRacine) {
  ecrire("2 3 ", "2");
  repondre("1\n10000\n1\n");
  liste();
  EXPECT_EQ(partage.w1, 1229);
  EXPECT_EQ(table.np, 26);
  EXPECT_EQ(table.npmax, 26);
  EXPECT_EQ(table.Npremmax, 101);
  EXPECT_EQ(table.pos, 4);
}

TEST_F(PasseListe, LectureSeuleDeplacePos) {
  const DonneesFichiers prepares = fichiersAvecPremiers(1000);
  ecrire(*prepares.liste2, *prepares.NN2);
  repondre("1\n10000\n1\n");
  liste();
  EXPECT_EQ(partage.w1, 1229);
  EXPECT_EQ(table.npmax, 26);
  EXPECT_EQ(table.pos, static_cast<int64_t>(fichiersAvecPremiers(26).liste2->size()) - 1);
  EXPECT_EQ(contenu("NN2.txt"), "1000");
}

}  // namespace

// ---------------------------------------------------------------------------
// The fast pass against the literal divisions: same count, same table
// registers, same files, same registers of the last candidate.
// ---------------------------------------------------------------------------

namespace {

struct Bornes {
  int64_t inferieure, superieure;
  const char* choix = "1";
};

struct CasDivisions {
  const char* nom;
  int64_t prepares;  // primes in the files before (2: fresh files)
  std::vector<Bornes> listages;
};
CAS_NOMME(CasDivisions)

class PasseCommeLesDivisions : public DossierDeTravail {
protected:
  void comparer(const CasDivisions& cas) {
    int64_t plusGrande = 0;
    for (const Bornes& b : cas.listages) plusGrande = std::max(plusGrande, b.superieure);
    // Enough primes for the stops of these bounds; near 2^63 only prime-free
    // ranges are listed, whose stops are small factors.
    const DivisionsLitterales modele(
        std::min<int64_t>(static_cast<int64_t>(std::sqrt(static_cast<double>(plusGrande))) + 60000, 10000000));
    const DonneesFichiers prepares = fichiersAvecPremiers(cas.prepares);
    ecrire(*prepares.liste2, *prepares.NN2);
    table = TablePremiers{};
    table.semer();
    DivisionsLitterales::Etat etat{2, cas.prepares, 4, cas.prepares};
    for (const Bornes& b : cas.listages) {
      SCOPED_TRACE(std::to_string(b.inferieure) + " a " + std::to_string(b.superieure));
      std::fflush(stdout);  // failures already told, before the screen goes away
      repondre(std::to_string(b.inferieure) + "\n" + std::to_string(b.superieure) + "\n" + b.choix + "\n");
      const int ecranGarde = dup(STDOUT_FILENO);
      liste();
      ecran.vider();
      dup2(ecranGarde, STDOUT_FILENO);  // so that failures are seen
      close(ecranGarde);
      const DivisionsLitterales::Resultat attendu = modele.lister(b.inferieure, b.superieure, etat);
      EXPECT_EQ(partage.w1, attendu.w1);
      EXPECT_EQ(table.np, etat.npmax);
      EXPECT_EQ(table.npmax, etat.npmax);
      EXPECT_EQ(table.Npremmax, modele.premier(etat.npmax));
      EXPECT_EQ(table.pos, etat.pos);
    }
    EXPECT_EQ(contenu("NN2.txt"), std::to_string(etat.nn2));
    EXPECT_EQ(contenu("liste2.txt"), *fichiersAvecPremiers(std::max(cas.prepares, etat.npmax)).liste2);
  }
};

class DivisionsNommees : public PasseCommeLesDivisions,
                         public ::testing::WithParamInterface<CasDivisions> {};

TEST_P(DivisionsNommees, MemeTableQueLesDivisions) { comparer(GetParam()); }

const CasDivisions casDivisions[] = {
    {"sans_candidat", 2, {{1, 4}, {2, 3}}},
    {"un_seul_candidat_premier", 2, {{101, 101}}},
    // 49 = 7^2 ties with the stop of 47 (the first prime above 6).
    {"compose_apres_le_dernier_premier", 2, {{45, 49}}},
    {"carre_seul", 2, {{961, 961}}},
    // No prime from 1328 to 1360: the composites alone set the stop.
    {"sans_premier", 2, {{1328, 1360}}},
    {"sans_premier_grand", 2, {{4652354, 4652452}}},
    {"sans_premier_lecture", 100, {{1328, 1360}}},
    // The file holds 10 primes (up to 29): the stops pass it at 853.
    {"passe_le_fichier_en_cours_de_route", 10, {{1, 2000}}},
    {"passe_le_fichier_au_premier_candidat", 10, {{1000001, 1000100}}},
    {"passe_le_fichier_apres_des_composes", 10, {{842, 860}}},
    {"reste_dans_le_fichier", 1000, {{1, 100000}}},
    {"atteint_juste_le_fichier", 26, {{1, 10000}}},
    // The second run starts with the file's count in memory.
    {"deux_passes_puis_au_dela", 2, {{1, 10000}, {1, 5}, {20000, 20010}}},
    {"lecture_puis_lecture", 500, {{1, 1000}, {900, 100000}, {1, 3}}},
    {"liste_entiere", 30, {{1, 20000, "0"}}},
    // Counts by pi(x) (see Effectif.ChoixDuPlusRapide), from fresh files and
    // from files the stops go beyond.
    {"effectif_par_pi", 2, {{1, 3000000}}},
    {"effectif_par_pi_passe_le_fichier", 200, {{1, 3000000}, {2000000, 4000000}}},
    // Near 2^63 with no prime: ...783 is the largest prime below 2^63.
    {"pres_de_2_puissance_63_sans_premier", 2,
     {{9223372036854775785, 9223372036854775807}, {9223372036854775806, 9223372036854775807}}},
};

INSTANTIATE_TEST_SUITE_P(Liste, DivisionsNommees, ::testing::ValuesIn(casDivisions), NomDuCas());

// Bounds drawn log-uniformly, files fresh or prepared, one or two runs.
TEST_F(PasseCommeLesDivisions, BornesAuHasard) {
  std::mt19937_64 hasard(20260417);
  auto logUniforme = [&](double bas, double haut) {
    std::uniform_real_distribution<double> d(std::log(bas), std::log(haut));
    return static_cast<int64_t>(std::exp(d(hasard)));
  };
  for (int tour = 0; tour < 40; ++tour) {
    CasDivisions cas{"hasard", 2, {}};
    const int sorte = tour % 4;
    if (sorte == 1 || sorte == 2) cas.prepares = logUniforme(3, 3000);
    const int runs = sorte == 3 ? 2 : 1;
    for (int r = 0; r < runs; ++r) {
      const int64_t a = sorte == 1 ? logUniforme(1, 1000) : logUniforme(1, 1e9);
      const int64_t b = sorte == 1 ? logUniforme(1e4, 1e6) : a + logUniforme(1, 2e4);
      cas.listages.push_back({a, b, hasard() % 2 ? "1" : "0"});
    }
    SCOPED_TRACE("tour " + std::to_string(tour) + ", " + std::to_string(cas.prepares) + " prepares");
    comparer(cas);
  }
}

}  // namespace
