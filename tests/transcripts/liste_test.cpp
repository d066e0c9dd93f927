// Whole sessions of the primes between two bounds, entry [3]: the bounds and
// their re-asking, the list on one line or the count alone, and the divisors
// (only they) that the table pass brings into the data files.
#include "console/apart.h"
#include "support/divisions_litterales.h"
#include "listing/effectif.h"
#include "support/harness.h"
#include "transcripts/ecrans.h"

#include <NTL/ZZ.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>

namespace {

const std::string demandeInf = "\n \t Limite inferieure ? : ";
const std::string demandeSup = "\n \t Limite superieure ? : ";
const std::string demandeChoix =
    "\n \n \t Afficher,  [1] L'effectif seulement / [0] Toute la liste : ? ";
const std::string enteteListe = " \n \n \t  Entre ces limites, les nombres premiers sont : ";

// One asking of both bounds: the lines typed for each, refused ones first.
struct Tour {
  std::vector<std::string> inferieure;
  std::vector<std::string> superieure;
};

// One run of the dialogue; `premiers` is the list expected when `choix` is "0".
struct Listage {
  std::vector<Tour> tours;
  std::string choix;
  std::vector<int64_t> premiers;
  int64_t effectif;
  std::vector<std::string> refusChoix = {};
};

struct CasListe {
  const char* nom;
  std::vector<Listage> listages;
  DonneesFichiers avant;
  DonneesFichiers apres;
};
CAS_NOMME(CasListe)

std::string entreeDe(const CasListe& cas) {
  std::vector<std::string> l;
  for (const Listage& listage : cas.listages) {
    l.push_back("3");
    for (const Tour& tour : listage.tours) {
      l.insert(l.end(), tour.inferieure.begin(), tour.inferieure.end());
      l.insert(l.end(), tour.superieure.begin(), tour.superieure.end());
    }
    l.insert(l.end(), listage.refusChoix.begin(), listage.refusChoix.end());
    l.push_back(listage.choix);
  }
  l.push_back("0");
  return lignes(l);
}

std::string repete(const std::string& texte, size_t fois) {
  std::string r;
  for (size_t i = 0; i < fois; ++i) r += texte;
  return r;
}

std::string sortieDe(const CasListe& cas) {
  std::string s = ecrans::accueil;
  for (const Listage& listage : cas.listages) {
    s += " \n ";
    for (const Tour& tour : listage.tours)
      s += repete(demandeInf, tour.inferieure.size()) + " \n  " +
           repete(demandeSup, tour.superieure.size());
    s += repete(demandeChoix, listage.refusChoix.size() + 1);
    if (listage.choix == "0") {
      s += enteteListe;
      for (int64_t p : listage.premiers) {
        s += ' ';
        s += std::to_string(p);
        s += " , ";
      }
    }
    s += " \n \n \t  Il y a  " + std::to_string(listage.effectif) +
         "  nombres premiers entre ces limites. \n \n \n " + ecrans::accueil;
  }
  return s;
}

// The primes from `a` to `b`, by the simplest trial division.
std::vector<int64_t> premiersEntre(int64_t a, int64_t b) {
  std::vector<int64_t> r;
  for (int64_t c = a; c <= b; ++c)
    if (oracle::parDivisions(static_cast<uint64_t>(c))) r.push_back(c);
  return r;
}

Listage liste(int64_t a, int64_t b) {
  std::vector<int64_t> p = premiersEntre(a, b);
  return {{{{std::to_string(a)}, {std::to_string(b)}}}, "0", p, static_cast<int64_t>(p.size())};
}

Listage effectif(int64_t a, int64_t b, int64_t n) {
  return {{{{std::to_string(a)}, {std::to_string(b)}}}, "1", {}, n};
}

class PremiersEntreBornes : public ::testing::TestWithParam<CasListe> {};

TEST_P(PremiersEntreBornes, SortieEtFichiers) {
  const CasListe& cas = GetParam();
  Session s = lancer(entreeDe(cas), cas.avant);
  EXPECT_TRUE(memesOctets(sortieDe(cas), s.sortie));
  EXPECT_EQ(s.statut, 1);
  EXPECT_EQ(s.apres.liste2, cas.apres.liste2);
  EXPECT_EQ(s.apres.NN2, cas.apres.NN2);
}

const std::string maximum = "9223372036854775807";  // 7^2 x 73 x 127 x ...

const CasListe casListe[] = {
        // 5 and 7 need no divisor beyond 3, 9 falls to 3: nothing is written.
        CasListe{"un_a_dix_liste", {{{{{"1"}, {"10"}}}, "0", {2, 3, 5, 7}, 4}},
                 fichiersNeufs(), fichiersNeufs()},
        CasListe{"un_a_dix_effectif", {effectif(1, 10, 4)}, fichiersNeufs(), fichiersNeufs()},
        CasListe{"un_seul", {liste(1, 1)}, fichiersNeufs(), fichiersNeufs()},
        CasListe{"deux_seul", {liste(2, 2)}, fichiersNeufs(), fichiersNeufs()},
        CasListe{"trois_seul", {liste(3, 3)}, fichiersNeufs(), fichiersNeufs()},
        CasListe{"quatre_seul", {liste(4, 4)}, fichiersNeufs(), fichiersNeufs()},
        CasListe{"cinq_seul_effectif", {effectif(5, 5, 1)}, fichiersNeufs(), fichiersNeufs()},
        // A prime square falls to its prime, which is brought in as a divisor.
        CasListe{"vingt_cinq_seul", {liste(25, 25)}, fichiersNeufs(), {"2 3 5 ", "3"}},
        CasListe{"quarante_neuf_seul", {liste(49, 49)}, fichiersNeufs(), {"2 3 5 7 ", "4"}},
        // An upper bound below the lower one: both asked again, the lower first.
        CasListe{"bornes_redemandees",
                 {{{{{"20"}, {"10"}}, {{"10"}, {"9"}}, {{"1"}, {"10"}}}, "0", {2, 3, 5, 7}, 4}},
                 fichiersNeufs(), fichiersNeufs()},
        CasListe{"bornes_refusees",
                 {{{{{"0", "-1", "01", "x", "+", "5"}, {"+0", "7 ", "0", "+7"}}}, "0", {5, 7}, 2}},
                 fichiersNeufs(), fichiersNeufs()},
        CasListe{"choix_refuse",
                 {{{{{"1"}, {"10"}}}, "1", {}, 4, {"2", "10", "", "a"}}},
                 fichiersNeufs(), fichiersNeufs()},
        // The divisors needed reach 101, the first prime above the root of 9999.
        CasListe{"un_a_dix_mille_effectif", {effectif(1, 10000, 1229)},
                 fichiersNeufs(), fichiersAvecPremiers(26)},
        // Ranks 11 to 15 (up to 47) are computed after the ten read.
        CasListe{"lus_puis_calcules", {effectif(1, 2000, 303)},
                 fichiersAvecPremiers(10), fichiersAvecPremiers(15)},
        // Read only: the primes found are not added to the file.
        CasListe{"entre_quatre_vingt_dix_et_cent_dix", {liste(90, 110)},
                 fichiersAvecPremiers(100), fichiersAvecPremiers(100)},
        CasListe{"un_a_trois_mille_sur_une_ligne", {liste(1, 3000)},
                 fichiersNeufs(), fichiersAvecPremiers(17)},
        CasListe{"pair_au_dela_de_trois", {liste(8, 30)}, fichiersNeufs(), {"2 3 5 7 ", "4"}},
        // Each run starts afresh, and from the rank the previous one reached.
        CasListe{"deux_listages", {effectif(1, 100, 25), liste(1, 10)},
                 fichiersNeufs(), fichiersAvecPremiers(5)},
        // The last candidate is the largest 64-bit value: the loop stops
        // there. ...805 falls to 5 and ...807 to 7.
        CasListe{"borne_maximale",
                 {{{{{"9223372036854775805"}, {maximum}}}, "0", {}, 0}},
                 fichiersNeufs(), {"2 3 5 7 ", "4"}},
        CasListe{"borne_maximale_seule", {{{{{maximum}, {maximum}}}, "0", {}, 0}},
                 fichiersNeufs(), {"2 3 5 7 ", "4"}},
        CasListe{"borne_paire_avant_la_maximale",
                 {{{{{"9223372036854775806"}, {maximum}}}, "1", {}, 0}},
                 fichiersNeufs(), {"2 3 5 7 ", "4"}},
        // Beyond 64 bits the bound is refused and asked again.
        CasListe{"borne_hors_limite",
                 {{{{{"1"}, {"9223372036854775808", "10"}}}, "1", {}, 4}},
                 fichiersNeufs(), fichiersNeufs()},
};

INSTANTIATE_TEST_SUITE_P(Liste, PremiersEntreBornes, ::testing::ValuesIn(casListe), NomDuCas());

// ---------------------------------------------------------------------------
// Random bounds against the literal divisions: the screens, and the files as
// the divisions would leave them, from fresh or prepared files.
// ---------------------------------------------------------------------------

std::vector<CasListe> casAuHasard() {
  static std::deque<std::string> noms;
  const DivisionsLitterales modele(100000);
  std::mt19937_64 hasard(424242);
  auto logUniforme = [&](double bas, double haut) {
    std::uniform_real_distribution<double> d(std::log(bas), std::log(haut));
    return static_cast<int64_t>(std::exp(d(hasard)));
  };
  std::vector<CasListe> cas;
  for (int tour = 0; tour < 16; ++tour) {
    const int64_t prepares = tour % 2 ? logUniforme(3, 3000) : 2;
    DivisionsLitterales::Etat etat{2, prepares, 4, prepares};
    std::vector<Listage> listages;
    for (int r = 0; r < 1 + tour % 3; ++r) {
      const int64_t a = tour % 4 == 1 ? logUniforme(1, 1000) : logUniforme(1, 1e9);
      const int64_t b = tour % 4 == 1 ? logUniforme(1e3, 3e5) : a + logUniforme(1, 20000);
      const std::string choix = hasard() % 2 ? "1" : "0";
      const DivisionsLitterales::Resultat r2 = modele.lister(a, b, etat);
      listages.push_back({{{{std::to_string(a)}, {std::to_string(b)}}},
                          choix,
                          choix == "0" ? r2.premiers : std::vector<int64_t>{},
                          r2.w1});
    }
    noms.emplace_back("hasard_");
    noms.back() += std::to_string(tour);
    cas.push_back({noms.back().c_str(), listages, fichiersAvecPremiers(prepares),
                   fichiersAvecPremiers(std::max(prepares, etat.npmax))});
  }
  return cas;
}

INSTANTIATE_TEST_SUITE_P(ListeAuHasard, PremiersEntreBornes, ::testing::ValuesIn(casAuHasard()), NomDuCas());

// A count long enough to run in a process apart, by pi(x): the count from
// pi(10^16) - pi(10^15), and the table brought to 100000007, the first prime
// above the truncated root of 10^16 - 63, the last prime of the range.
TEST(ListeEffectif, ParPiDansUnProcessusApart) {
  const int64_t a = 1000000000000001, b = 10000000000000000;
  ASSERT_EQ(methodePour(a, b), Methode::pi);
  ASSERT_GE(dureeEstimee(Methode::pi, a, b), CalculApart::dureeApart);
  const CasListe cas{"par_pi", {effectif(a, b, 279238341033925 - 29844570422669)}, fichiersNeufs(), {}};
  const Session s = lancer(entreeDe(cas), cas.avant);
  EXPECT_TRUE(memesOctets(sortieDe(cas), s.sortie));
  EXPECT_EQ(s.statut, 1);
  const DonneesFichiers apres = fichiersAvecPremiers(5761456);
  EXPECT_EQ(s.apres.NN2, apres.NN2);
  EXPECT_TRUE(s.apres.liste2 && memesOctets(*apres.liste2, *s.apres.liste2));
}

// Near 2^63 a prime's division would bring in every prime up to the root of
// 2^63: when liste2.txt cannot grow that far, the count is still exact, the
// file keeps whole values only, it is said once, and the program goes on.
TEST(ListeEpuisement, PresDe2Puissance63FichierPlein) {
  const std::string debut = "9223372036854775001";
  int64_t attendu = 0;
  for (NTL::ZZ c = NTL::conv<NTL::ZZ>(debut.c_str()); c <= NTL::conv<NTL::ZZ>(maximum.c_str()); c += 2)
    attendu += NTL::ProbPrime(c);
  const Limites limites{100000, 0};
  const Session s = lancer(lignes({"3", debut, maximum, "1", "3", "1", "100", "1", "0"}), fichiersNeufs(), limites);
  EXPECT_EQ(s.statut, 1);
  std::string ligneEffectif = "Il y a  ";
  ligneEffectif += std::to_string(attendu);
  ligneEffectif += "  nombres premiers";
  EXPECT_NE(s.sortie.find(ligneEffectif), std::string::npos);
  EXPECT_NE(s.sortie.find("Il y a  25  nombres premiers"), std::string::npos);
  ASSERT_TRUE(s.apres.NN2 && s.apres.liste2);
  const long compte = std::stol(*s.apres.NN2);
  EXPECT_GT(compte, 1000);
  EXPECT_EQ(*s.apres.liste2, *fichiersAvecPremiers(compte).liste2);
  EXPECT_EQ(std::count(s.erreurs.begin(), s.erreurs.end(), '\n'), 1) << s.erreurs;
}

}  // namespace
