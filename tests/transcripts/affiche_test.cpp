// Whole sessions of the selection browser, opened with "*" from the ranked
// listing over the 200 primes of a prepared liste2.txt (ranks up to 200, the
// prime 1223): each option at its limits, and the re-asking of each question.
// The browser never touches the data files, so every case ends with them as
// they were.
#include "support/harness.h"
#include "transcripts/ecrans.h"

#include <sstream>

namespace {

using ecrans::item;
using ecrans::resultat;

const std::vector<long>& premiers() {
  static const std::vector<long> p = [] {
    std::vector<long> v{0};
    std::istringstream liste(*fichiersAvecPremiers(200).liste2);
    for (long x; liste >> x;) v.push_back(x);
    return v;
  }();
  return p;
}

std::string items(long de, long a) { return ecrans::itemsGroupes(premiers(), de, a); }

// The browser's menu and prompt, shown on entry and after every option.
const std::string M = ecrans::menuAffiche(200, 1223);

const std::string rang = " \n \n \t Rang du nombre ? : ";
const std::string majorantSeul = "\n \n \t Majorant du nombre ? : ";
const std::string petitRang = "\n \n \t Plus petit rang ? : ";
const std::string grandRang = "\n \t Plus grand rang ? : ";
const std::string minorant = "\n \n \t Minorant ? : ";
const std::string majorant = "\n \n \t Majorant ? : ";
const std::string difference = "\n \n \t Difference entre les nombres premiers consecutifs cherches ? : ";
const std::string minimum =
    " \n \n \t Minimum de nombres premiers consecutifs pour que l'affichage ait lieu ? : ";
// Between the two questions of a pair.
const std::string entre = " \n  ";
// Before every listing.
const std::string avant = " \n \n ";
// Heading of a run of option 5.
std::string serie(long numero) { return " \n    " + std::to_string(numero) + "  :  "; }

// Minorant, majorant, gap and minimum of option 5, each asked once.
const std::string questionsSeries = minorant + entre + majorant + difference + minimum;

struct CasAffiche {
  const char* nom;
  std::vector<std::string> reponses;  // typed in the browser, before its final 0
  std::string sortie;                 // written after its first menu, up to its final 0
};
CAS_NOMME(CasAffiche)

class Navigateur : public ::testing::TestWithParam<CasAffiche> {};

TEST_P(Navigateur, SortieEtFichiersIntacts) {
  const CasAffiche& cas = GetParam();
  std::vector<std::string> reponses{"2", "198", "*"};
  reponses.insert(reponses.end(), cas.reponses.begin(), cas.reponses.end());
  reponses.insert(reponses.end(), {"0", "0", "0"});
  const std::string attendu = ecrans::accueil + ecrans::entetePremier(2, 3) + ecrans::inviteDebut +
                              ecrans::listeDebut + items(3, 200) + ecrans::invite(200, 1223) + M +
                              cas.sortie + ecrans::invite(200, 1223) + ecrans::listeSuite +
                              ecrans::accueil;
  Session s = lancer(lignes(reponses), fichiersAvecPremiers(200));
  EXPECT_TRUE(memesOctets(attendu, s.sortie));
  EXPECT_EQ(s.statut, 1);
  EXPECT_EQ(s.apres.liste2, fichiersAvecPremiers(200).liste2);
  EXPECT_EQ(s.apres.NN2, "200");
}

const CasAffiche casAffiche[] = {
    CasAffiche{"rien_que_le_menu", {}, ""},
    CasAffiche{"choix_refuses", {"6", "12", "", "a"},
               ecrans::choix + ecrans::choix + ecrans::choix + ecrans::choix},
    CasAffiche{"rang_dernier", {"1", "200"}, rang + resultat(200, 1223) + M},
    // 201 is past the last rank; 0 and -3 never pass the reader.
    CasAffiche{"rang_redemande", {"1", "201", "0", "-3", "1"},
               rang + rang + rang + rang + resultat(1, 2) + M},
    CasAffiche{"majorant_1", {"2", "1"}, majorantSeul + resultat(0, 0) + M},
    CasAffiche{"majorant_dernier", {"2", "1223"}, majorantSeul + resultat(200, 1223) + M},
    CasAffiche{"majorant_redemande", {"2", "1224", "100"},
               majorantSeul + majorantSeul + resultat(25, 97) + M},
    CasAffiche{"majorant_entre_deux_premiers", {"2", "1222"}, majorantSeul + resultat(199, 1217) + M},
    CasAffiche{"rangs_99_a_102", {"3", "99", "102"},
               petitRang + entre + grandRang + avant + item(99, 523) + item(100, 541) + " \n \n \n " +
                   item(101, 547) + item(102, 557) + M},
    CasAffiche{"rangs_egaux", {"3", "7", "7"}, petitRang + entre + grandRang + avant + item(7, 17) + M},
    CasAffiche{"rangs_depuis_1", {"3", "1", "2"},
               petitRang + entre + grandRang + avant + " \n \n \n " + item(1, 2) + item(2, 3) + M},
    CasAffiche{"rangs_tous", {"3", "1", "200"}, petitRang + entre + grandRang + avant + items(1, 200) + M},
    // A rank past 200 asks that rank again; a smaller rank above the larger
    // asks both again, the smaller first.
    CasAffiche{"rangs_redemandes", {"3", "201", "5", "201", "4", "5", "5"},
               petitRang + petitRang + entre + grandRang + grandRang + petitRang + entre + grandRang +
                   avant + item(5, 11) + M},
    CasAffiche{"valeurs_sans_premier", {"4", "24", "28"}, minorant + entre + majorant + avant + M},
    CasAffiche{"valeurs_un_seul_premier", {"4", "541", "541"},
               minorant + entre + majorant + avant + item(100, 541) + M},
    CasAffiche{"valeurs_autour_du_rang_101", {"4", "540", "560"},
               minorant + entre + majorant + avant + item(100, 541) + " \n \n \n " + item(101, 547) +
                   item(102, 557) + M},
    CasAffiche{"valeurs_jusquau_dernier", {"4", "1213", "1223"},
               minorant + entre + majorant + avant + item(198, 1213) + item(199, 1217) +
                   item(200, 1223) + M},
    CasAffiche{"valeurs_redemandees", {"4", "1224", "30", "1224", "20", "25", "29"},
               minorant + minorant + entre + majorant + majorant + minorant + entre + majorant +
                   avant + item(10, 29) + M},
    // The pair (5, 7), the second, continues the run 3, 5, 7 and starts no line.
    CasAffiche{"jumeaux_jusqua_20", {"5", "1", "20", "2", "2"},
               questionsSeries + avant + serie(1) + item(2, 3) + item(3, 5) + item(4, 7) + serie(3) +
                   item(5, 11) + item(6, 13) + serie(4) + item(7, 17) + item(8, 19) + M},
    // Pairs of runs too short to show are counted all the same.
    CasAffiche{"ecart_6_au_moins_3_jusqua_200", {"5", "1", "200", "6", "3"},
               questionsSeries + avant + serie(3) + item(15, 47) + item(16, 53) + item(17, 59) +
                   serie(9) + item(36, 151) + item(37, 157) + item(38, 163) + serie(11) +
                   item(39, 167) + item(40, 173) + item(41, 179) + M},
    CasAffiche{"ecart_1", {"5", "2", "1223", "1", "2"},
               questionsSeries + avant + serie(1) + item(1, 2) + item(2, 3) + M},
    // Both primes of a pair must lie in the range.
    CasAffiche{"ecart_1_depuis_3", {"5", "3", "1223", "1", "2"}, questionsSeries + avant + M},
    CasAffiche{"ecart_impair", {"5", "1", "1223", "3", "2"}, questionsSeries + avant + M},
    CasAffiche{"serie_a_la_borne_superieure", {"5", "1", "7", "2", "2"},
               questionsSeries + avant + serie(1) + item(2, 3) + item(3, 5) + item(4, 7) + M},
    CasAffiche{"serie_coupee_par_la_borne", {"5", "1", "6", "2", "3"}, questionsSeries + avant + M},
    // The gap is asked again only by the reader (0); a minimum below 2 is asked again.
    CasAffiche{"questions_de_series_redemandees", {"5", "30", "20", "1", "20", "0", "2", "1", "0", "3"},
               minorant + entre + majorant + minorant + entre + majorant + difference + difference +
                   minimum + minimum + minimum + avant + serie(1) + item(2, 3) + item(3, 5) +
                   item(4, 7) + M},
    CasAffiche{"deux_options_a_la_suite", {"1", "5", "2", "10"},
               rang + resultat(5, 11) + M + majorantSeul + resultat(4, 7) + M},
};

INSTANTIATE_TEST_SUITE_P(Affiche, Navigateur, ::testing::ValuesIn(casAffiche), NomDuCas());

}  // namespace
