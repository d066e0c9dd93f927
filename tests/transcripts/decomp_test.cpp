// Whole sessions of the factorization, entry [1]: the result lines, the
// reading of N and of the repeat question, and what the table pass of each
// number leaves in the data files.
#include "support/harness.h"
#include "transcripts/ecrans.h"

namespace {

using namespace ecrans::decomposition;

// One number of the dialogue: the lines typed for N (refused ones first),
// the result line after its prefix, and the refused answers to the question.
struct Nombre {
  std::vector<std::string> lignesN;
  std::string resultat;
  std::vector<std::string> refusEncore = {};
};

struct CasDecomp {
  const char* nom;
  std::vector<Nombre> nombres;
  DonneesFichiers avant;
  DonneesFichiers apres;
};
CAS_NOMME(CasDecomp)

std::string entreeDe(const CasDecomp& cas) {
  std::vector<std::string> l{"1"};
  for (size_t n = 0; n < cas.nombres.size(); ++n) {
    const Nombre& nombre = cas.nombres[n];
    l.insert(l.end(), nombre.lignesN.begin(), nombre.lignesN.end());
    l.insert(l.end(), nombre.refusEncore.begin(), nombre.refusEncore.end());
    l.push_back(n + 1 < cas.nombres.size() ? "1" : "0");
  }
  l.push_back("0");
  return lignes(l);
}

std::string sortieDe(const CasDecomp& cas) {
  std::string s = ecrans::accueil + entete;
  for (const Nombre& nombre : cas.nombres) {
    for (size_t i = 0; i < nombre.lignesN.size(); ++i) s += demandeN;
    s += " \n \n \t " + nombre.resultat;
    for (size_t i = 0; i <= nombre.refusEncore.size(); ++i) s += encore;
  }
  return s + ecrans::accueil;
}

class Decomposition : public ::testing::TestWithParam<CasDecomp> {};

TEST_P(Decomposition, SortieEtFichiers) {
  const CasDecomp& cas = GetParam();
  Session s = lancer(entreeDe(cas), cas.avant);
  EXPECT_TRUE(memesOctets(sortieDe(cas), s.sortie));
  EXPECT_EQ(s.statut, 1);
  EXPECT_EQ(s.apres.liste2, cas.apres.liste2);
  EXPECT_EQ(s.apres.NN2, cas.apres.NN2);
}

// 60 digits, every factor small: 2^81 3^30 5^12 7^5 97 101 9973.
const std::string soixanteChiffres = "199579747833697585810424316762635836175413149696000000000000";

const CasDecomp casDecomp[] = {
        // The loop is never entered: N and the sign alone.
        CasDecomp{"un", {{{"1"}, "1 =  "}}, fichiersNeufs(), fichiersNeufs()},
        CasDecomp{"deux_premier", {{{"2"}, "2  est un nombre premier. "}},
                  fichiersNeufs(), fichiersNeufs()},
        CasDecomp{"trois_premier", {{{"3"}, "3  est un nombre premier. "}},
                  fichiersNeufs(), fichiersNeufs()},
        CasDecomp{"quatre", {{{"4"}, "4 =  (2)^2"}}, fichiersNeufs(), fichiersNeufs()},
        // 3 is left after the 2 and is taken by the root test, from S2.
        CasDecomp{"six", {{{"6"}, "6 =  (2) X (3)"}}, fichiersNeufs(), fichiersNeufs()},
        CasDecomp{"douze", {{{"12"}, "12 =  (2)^2 X (3)"}}, fichiersNeufs(), fichiersNeufs()},
        // 5 is computed and appended: NN2.txt is rewritten.
        CasDecomp{"vingt_cinq", {{{"25"}, "25 =  (5)^2"}}, fichiersNeufs(), {"2 3 5 ", "3"}},
        CasDecomp{"trois_cent_soixante", {{{"360"}, "360 =  (2)^3 X (3)^2 X (5)"}},
                  fichiersNeufs(), {"2 3 5 ", "3"}},
        // At 97 the root of 97^2 is 97 itself: the test does not fire.
        CasDecomp{"carre_de_premier", {{{"9409"}, "9409 =  (97)^2"}},
                  fichiersNeufs(), fichiersAvecPremiers(25)},
        // A prime: the table grows to the first prime above its root, 11.
        CasDecomp{"premier_101", {{{"101"}, "101  est un nombre premier. "}},
                  fichiersNeufs(), fichiersAvecPremiers(5)},
        // Ranks 999 and 1000 are read from the prepared file: nothing written.
        CasDecomp{"produit_de_deux_premiers_lus", {{{"62615533"}, "62615533 =  (7907) X (7919)"}},
                  fichiersAvecPremiers(1000), fichiersAvecPremiers(1000)},
        // 31 and 37 lie past the ten primes of the file: both are computed.
        CasDecomp{"produit_au_dela_du_fichier", {{{"1147"}, "1147 =  (31) X (37)"}},
                  fichiersAvecPremiers(10), fichiersAvecPremiers(12)},
        CasDecomp{"soixante_chiffres",
                  {{{soixanteChiffres},
                    soixanteChiffres + " =  (2)^81 X (3)^30 X (5)^12 X (7)^5 X (97) X (101) X (9973)"}},
                  fichiersNeufs(), fichiersAvecPremiers(27)},
        // The second result shows only its own factors, though the first had more.
        CasDecomp{"deux_nombres",
                  {{{"360"}, "360 =  (2)^3 X (3)^2 X (5)"}, {{"12"}, "12 =  (2)^2 X (3)"}},
                  fichiersNeufs(), {"2 3 5 ", "3"}},
        CasDecomp{"trois_nombres_dont_un",
                  {{{"9409"}, "9409 =  (97)^2"}, {{"1"}, "1 =  "}, {{"7"}, "7  est un nombre premier. "}},
                  fichiersNeufs(), fichiersAvecPremiers(25)},
        // The second number starts from the rank the first one reached.
        CasDecomp{"second_nombre_plus_loin",
                  {{{"25"}, "25 =  (5)^2"}, {{"1147"}, "1147 =  (31) X (37)"}},
                  fichiersNeufs(), fichiersAvecPremiers(12)},
        // 0, signs, leading zeros and other characters bring the prompt back.
        CasDecomp{"n_refuse_puis_lu",
                  {{{"0", "-4", "007", "+0", "+", "4 ", "a", "+28"}, "28 =  (2)^2 X (7)"}},
                  fichiersNeufs(), fichiersNeufs()},
        CasDecomp{"question_refusee",
                  {{{"4"}, "4 =  (2)^2", {"2", "11", "oui"}}},
                  fichiersNeufs(), fichiersNeufs()},
};

INSTANTIATE_TEST_SUITE_P(Decomp, Decomposition, ::testing::ValuesIn(casDecomp), NomDuCas());

}  // namespace
