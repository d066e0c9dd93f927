// The factorization opens a table pass for a number only when that pass
// would change something: within one run of [1], once a pass has read the
// table again without computing, the numbers whose trial division stays
// within the table in memory are factored without one. Each session is
// compared with the same numbers given one run of [1] each, where every
// number opens its pass as the first of its run: the same result lines, the
// same lines on standard error, the same files byte for byte.
#include "support/harness.h"
#include "transcripts/ecrans.h"

#include <algorithm>

namespace {

using namespace ecrans::decomposition;

std::string premiers(long n) { return *fichiersAvecPremiers(n).liste2; }
long lignesDe(const std::string& texte) { return std::count(texte.begin(), texte.end(), '\n'); }

// One number and its result line after its prefix.
struct Nombre {
  std::string N;
  std::string resultat;
};

struct CasPasses {
  const char* nom;
  DonneesFichiers avant;
  std::vector<Nombre> nombres;
  DonneesFichiers apres;
  long signale;  // lines on standard error
};
CAS_NOMME(CasPasses)

// All the numbers in one run of [1].
std::string entreeUneFois(const CasPasses& cas) {
  std::vector<std::string> l{"1"};
  for (size_t n = 0; n < cas.nombres.size(); ++n) {
    l.push_back(cas.nombres[n].N);
    l.push_back(n + 1 < cas.nombres.size() ? "1" : "0");
  }
  l.push_back("0");
  return lignes(l);
}

std::string sortieUneFois(const CasPasses& cas) {
  std::string s = ecrans::accueil + entete;
  for (const Nombre& nombre : cas.nombres) s += demandeN + " \n \n \t " + nombre.resultat + encore;
  return s + ecrans::accueil;
}

// One run of [1] for each number.
std::string entreeChaqueFois(const CasPasses& cas) {
  std::vector<std::string> l;
  for (const Nombre& nombre : cas.nombres) l.insert(l.end(), {"1", nombre.N, "0"});
  l.push_back("0");
  return lignes(l);
}

std::string sortieChaqueFois(const CasPasses& cas) {
  std::string s = ecrans::accueil;
  for (const Nombre& nombre : cas.nombres)
    s += entete + demandeN + " \n \n \t " + nombre.resultat + encore + ecrans::accueil;
  return s;
}

class PassesDeLaDecomposition : public ::testing::TestWithParam<CasPasses> {};

TEST_P(PassesDeLaDecomposition, MemesEcransEtFichiersQuAvecChaquePasse) {
  const CasPasses& cas = GetParam();
  const Session uneFois = lancer(entreeUneFois(cas), cas.avant);
  const Session chaqueFois = lancer(entreeChaqueFois(cas), cas.avant);
  EXPECT_TRUE(memesOctets(sortieUneFois(cas), uneFois.sortie));
  EXPECT_TRUE(memesOctets(sortieChaqueFois(cas), chaqueFois.sortie));
  EXPECT_EQ(uneFois.statut, 1);
  EXPECT_EQ(chaqueFois.statut, 1);
  EXPECT_EQ(uneFois.apres.liste2, chaqueFois.apres.liste2);
  EXPECT_EQ(uneFois.apres.NN2, chaqueFois.apres.NN2);
  EXPECT_EQ(uneFois.apres.liste2, cas.apres.liste2);
  EXPECT_EQ(uneFois.apres.NN2, cas.apres.NN2);
  EXPECT_EQ(uneFois.erreurs, chaqueFois.erreurs);
  EXPECT_EQ(lignesDe(uneFois.erreurs), cas.signale) << uneFois.erreurs;
}

const Nombre douze{"12", "12 =  (2)^2 X (3)"};
const Nombre six{"6", "6 =  (2) X (3)"};
const Nombre un{"1", "1 =  "};
const Nombre sept{"7", "7  est un nombre premier. "};
const Nombre quatre{"4", "4 =  (2)^2"};
const Nombre troisCentSoixante{"360", "360 =  (2)^3 X (3)^2 X (5)"};
const Nombre vingtCinq{"25", "25 =  (5)^2"};
// 31 and 37: ranks 11 and 12.
const Nombre produit1147{"1147", "1147 =  (31) X (37)"};
// 97: rank 25.
const Nombre carre9409{"9409", "9409 =  (97)^2"};
// Ranks 999 and 1000.
const Nombre produitLu{"62615533", "62615533 =  (7907) X (7919)"};
// The largest prime below 2^64: its division would stop beyond 2^32, where
// the table is not extended.
const Nombre grandPremier{"18446744073709551557", "18446744073709551557  est un nombre premier. "};
// 2^81 3^30 5^12 7^5 97 101 9973: the root test takes 9973 once 101 is
// divided out, at 103, rank 27.
const std::string soixante = "199579747833697585810424316762635836175413149696000000000000";
const Nombre soixanteChiffres{soixante,
                              soixante + " =  (2)^81 X (3)^30 X (5)^12 X (7)^5 X (97) X (101) X (9973)"};

// A value that cannot be read at rank 13, counted among 40.
DonneesFichiers abimeeAuRang13() {
  return {premiers(12) + "4x " + premiers(40).substr(premiers(13).size()), "40"};
}

const CasPasses casPasses[] = {
    // The numbers in between need no rank beyond those in memory.
    {"table_qui_grandit",
     fichiersNeufs(),
     {vingtCinq, douze, produit1147, six, carre9409, un, sept, quatre},
     fichiersAvecPremiers(25),
     0},
    // Damage the first number reads over is mended by its pass, the first
    // of the run; the numbers after it open none.
    {"dommage_repare_au_premier_n", abimeeAuRang13(), {carre9409, douze, troisCentSoixante, un}, {premiers(25), "25"},
     1},
    // Damage mended as a pass opens, by the first number's pass though it
    // needs no rank beyond those in memory.
    {"liste_absente_recreee_au_premier_n", {std::nullopt, "7"}, {quatre, six, un}, {"2 3 ", "2"}, 0},
    {"tete_abimee_reecrite_au_premier_n", {"2", "2"}, {quatre, douze}, {"2 3 ", "2"}, 1},
    // Damage beyond the ranks of the first numbers is mended by the first
    // pass that reads over it.
    {"dommage_repare_plus_tard", abimeeAuRang13(), {douze, six, carre9409, troisCentSoixante}, {premiers(25), "25"},
     1},
    // An incomplete end is cut at the first append, whenever that comes.
    {"fin_incomplete_coupee_a_la_croissance",
     {premiers(6) + "1", "6"},
     {douze, six, produit1147, quatre},
     fichiersAvecPremiers(12),
     1},
    // Ranks read from the file beyond those in memory: a pass, nothing written.
    {"rangs_lus_du_fichier",
     fichiersAvecPremiers(1000),
     {douze, produitLu, six, carre9409, produitLu},
     fichiersAvecPremiers(1000),
     0},
    {"division_hors_de_portee_puis_croissance",
     fichiersNeufs(),
     {grandPremier, douze, soixanteChiffres, six, grandPremier},
     fichiersAvecPremiers(27),
     0},
};

INSTANTIATE_TEST_SUITE_P(Decomp, PassesDeLaDecomposition, ::testing::ValuesIn(casPasses), NomDuCas());

}  // namespace
