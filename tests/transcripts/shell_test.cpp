// Whole sessions of the main menu: start-up file rules, the menu, the
// explanations page, re-prompting and the end of input.
#include "support/harness.h"
#include "transcripts/ecrans.h"

namespace {

// Runs whole program sessions from fixed input and compares what comes out byte for byte, so a
// changed space or line feed in a screen fails a test. Two tables drive two parameterised tests:
// one varies what is typed over freshly initialised data files, the other always types "0" and
// varies the files found at start-up. Both go through lancer(), then check the output, the exit
// status and the two files left behind. The page text here must stay defined above the menu table,
// which copies it while statics are initialised in order of definition.
const std::string explications =
    " \n \n \t  NOMBRES PREMIERS : "
    " \n \n \t  Ce programme utilise en lecture et ecriture les fichiers NN2.txt et liste2.txt qui doivent etre place dans le meme repertoire que lui. "
    " \n \t  Liste.txt contient les nombres premiers jusqu'au cent cinquante millionieme "
    " \n \t  Au dela de cette limite, les nombres sont calcules et memorises en memoire vive et le fichier liste.txt est complete "
    " \n \t  En dessous de cette limite les nombres sont seulement charges en memoire depuis liste2.txt  vive pour un acces direct. "
    " \n \n \t  La presente version permet de calculer des nombres premiers inferieurs a (2^63 - 1), soit environ 9 milliards de milliards. "
    " \n \t  Quand un nombre premier sera affiche, il le sera apres son rang."
    " \n \n \t  Si au debut un des deux fichiers ou les deux sont absents, le programme les initialise (vides). Il les remplira en cours d'utilisation."
    " \n \t  En cas d'interruption d'un calcul en cours avec corruption des fichiers, il suffit d'en supprimer un et de recommencer. "
    " \n  \n \t  Une option permet d'afficher rapidement tous les nombres premiers entre deux bornes, mais sans leurs rangs."
    " \n  \t  Dans ce cas, pour afficher les rangs, il faut se servir de 'lister les nombres premiers'. "
    " \n \n \t  Lancer 'lister les nombres premiers' pour voir les details du fonctionement. "
    " \n \n \n \t  DECOMPOSITION EN FACTEURS PREMIERS : "
    " \n  \n \t  En entree, un nombre N entier positif quelconque convient. "
    " \n \t  Ces programmes utilisent la librairie NTL du C++. Cela permet de factoriser des nombres superieurs a (2^63 - 1). "
    " \n \t  Neanmoins les facteurs premiers doivent etre inferieurs a (2^63 - 1). "
    " \n \t  La decomposition est tres rapide si ces facteurs ne sont pas trop grands."
    " \n \n \t  Les nombres premiers charges ou calcules a chaque etape restent en memoire vive tant qu'on ne ferme pas le programme. "
    " \n \t  A la fermeture du programme, tous les nombres premiers utilises sont conserves dans le fichier liste2.txt, meme au dela du cent millionieme. "
    " \n \n \n \t  NOMBRES PREMIERS JUMEAUX et GENERALISATION: "
    " \n \n \t  On peut afficher parmi les nombres deja calcules, tous les couples de nombres jumeaux ou ceux ayant un ecart choisi."
    " \n \n \n \t  CONCATENATION DE NOMBRES PREMIERS : "
    " \n \n \t  Cette option permet de determiner si un nombre est la concatenation de nombres premiers et d'afficher toutes les possibilites."
    " \n \t  Elle permet egalement de determiner tous les nombres de ce type entre 2 valeurs."
    " \n \t  On peut aussi determiner uniquement les nombres premiers de ce type entre 2 bornes. \n \n"
    "\n"
    "\t  Explorateur de nombres premiers, programme libre ecrit en C++ avec la librairie NTL."
    "\n\n";

// Rows fill these fields by position, so their order matters.
struct CasMenu {
  const char* nom;
  std::string entree;
  std::string sortie;
};
// Every case type listed with NomDuCas() in these tests goes through this macro first.
CAS_NOMME(CasMenu)

std::string repete(const std::string& texte, int fois) {
  // Starts empty, so a count of zero or less gives an empty string.
  std::string r;
  for (int i = 0; i < fois; ++i) r += texte;
  return r;
}

class MenuPrincipal : public ::testing::TestWithParam<CasMenu> {};

TEST_P(MenuPrincipal, SortieExacte) {
  const CasMenu& cas = GetParam();
  Session s = lancer(cas.entree, fichiersNeufs());
  EXPECT_TRUE(memesOctets(cas.sortie, s.sortie));
  // Status 1 is the normal end here, whether by "0" or by the end of input.
  EXPECT_EQ(s.statut, 1);
  // No menu case computes a prime, so the list must still hold just the two starting values, each
  // followed by a space.
  EXPECT_EQ(s.apres.liste2, "2 3 ");
  // The count has no trailing space or line feed, unlike the list.
  EXPECT_EQ(s.apres.NN2, "2");
}

// Nine of the ten lines in lignes_refusees are refused, hence nine prompts before "0" quits; "01",
// "1 " and " 1" show that an answer is matched exactly, neither trimmed nor read as a number. The
// explicit length 2 in octet_nul_et_retour_chariot keeps the NUL byte: without it the string would
// stop at "0" and quit at once. That line and "0\r" are each refused, giving two prompts.
const CasMenu casMenu[] = {
        CasMenu{"quitter", "0\n", ecrans::accueil},
        CasMenu{"quitter_sans_fin_de_ligne", "0", ecrans::accueil},
        CasMenu{"explications", "5\n0\n", ecrans::accueil + explications + ecrans::accueil},
        // A refused line brings back the prompt alone, not the menu.
        CasMenu{"lignes_refusees", lignes({"7", "12", "", "a", "01", "1 ", " 1", "-1", "+1", "0"}),
                ecrans::accueil + repete(ecrans::choix, 9)},
        // The end of input ends the program as [0] does.
        CasMenu{"fin_de_saisie", "", ecrans::accueil},
        CasMenu{"fin_de_saisie_apres_refus", "9\n", ecrans::accueil + ecrans::choix},
        // A very long line is one refused answer, not several.
        CasMenu{"ligne_tres_longue", std::string(100000, '0') + "\n0\n", ecrans::accueil + ecrans::choix},
        CasMenu{"octet_nul_et_retour_chariot", std::string("0\0", 2) + "\n0\r\n0\n",
                ecrans::accueil + repete(ecrans::choix, 2)},
};

INSTANTIATE_TEST_SUITE_P(Shell, MenuPrincipal, ::testing::ValuesIn(casMenu),
                         NomDuCas());

// An absent file is std::nullopt, so {} means that neither exists; the list comes first, then the
// count.
struct CasDemarrage {
  const char* nom;
  DonneesFichiers avant;
  // Filled in for both files in every row, since start-up must leave both present.
  DonneesFichiers apres;
};
CAS_NOMME(CasDemarrage)

class Demarrage : public ::testing::TestWithParam<CasDemarrage> {};

TEST_P(Demarrage, FichiersDeDonnees) {
  const CasDemarrage& cas = GetParam();
  // Quitting at the first question leaves start-up and exit as the only steps that could touch the
  // files.
  Session s = lancer("0\n", cas.avant);
  // The screen is the same for every row: files are created or recounted without a message.
  EXPECT_TRUE(memesOctets(ecrans::accueil, s.sortie));
  EXPECT_EQ(s.statut, 1);
  // Both sides are optionals, so a file that was not created fails the comparison instead of being
  // dereferenced.
  EXPECT_EQ(s.apres.liste2, cas.apres.liste2);
  EXPECT_EQ(s.apres.NN2, cas.apres.NN2);
}

// The list decides and the count follows: six values without a count give "6", while a count of 6
// without its list is dropped and both files restart at "2 3 " and "2".
const CasDemarrage casDemarrage[] = {
        CasDemarrage{"aucun_fichier", {}, {"2 3 ", "2"}},
        // The values are kept and counted again: a missing count loses nothing.
        CasDemarrage{"compte_absent", {"2 3 5 7 11 13 ", std::nullopt}, {"2 3 5 7 11 13 ", "6"}},
        CasDemarrage{"liste_absente", {std::nullopt, "6"}, {"2 3 ", "2"}},
        // Present files are left exactly as they are.
        CasDemarrage{"fichiers_presents", {"2 3 5 7 11 13 ", "6"}, {"2 3 5 7 11 13 ", "6"}},
};

INSTANTIATE_TEST_SUITE_P(Shell, Demarrage, ::testing::ValuesIn(casDemarrage),
                         NomDuCas());

}  // namespace
