// The factorization of numbers that trial division never finishes, through
// the built program: the result line of each shape, with factors known from
// the construction, and the data files where the division's rule leaves
// them (extended to the stopping prime while it lies below 2^32, untouched
// beyond). At a terminal, a number no method finishes soon shows its phase
// on standard error and Ctrl-C abandons it for the next question.
#include "console/decimal.h"
#include "support/harness.h"
#include "support/oracle.h"
#include "support/terminal.h"
#include "theorie/petits.h"
#include "transcripts/ecrans.h"

#include <sys/wait.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace ecrans::decomposition;

struct CasGrand {
  const char* nom;
  std::string n;
  std::string resultat;  // after N
  long rangApres;         // primes in the files afterwards; 2 for untouched
};
CAS_NOMME(CasGrand)

class DecompositionGrande : public ::testing::TestWithParam<CasGrand> {};

TEST_P(DecompositionGrande, SortieEtFichiers) {
  const CasGrand& cas = GetParam();
  const Session s = lancer(lignes({"1", cas.n, "0", "0"}), fichiersNeufs());
  EXPECT_TRUE(memesOctets(ecrans::accueil + entete + demandeN + " \n \n \t " + cas.n + cas.resultat + encore +
                              ecrans::accueil,
                          s.sortie));
  EXPECT_EQ(s.statut, 1);
  const DonneesFichiers attendu = cas.rangApres == 2 ? fichiersNeufs() : fichiersAvecPremiers(cas.rangApres);
  EXPECT_EQ(s.apres.liste2, attendu.liste2);
  EXPECT_EQ(s.apres.NN2, attendu.NN2);
}

const std::string m127 = "170141183460469231731687303715884105727";

const CasGrand casGrands[] = {
    {"deux_premiers_de_20_chiffres", "300000000000000378860000000000009853311",
     " =  (10000000000000012363) X (30000000000000000797)", 2},
    {"cube_d_un_premier_de_19_chiffres", "130514165081794783199399680126657749606479224136452402489",
     " =  (5072466838482034729)^3", 2},
    {"deux_puissance_128_plus_un", "340282366920938463463374607431768211457",
     " =  (59649589127497217) X (5704689200685129054721)", 2},
    {"deux_premiers_de_19_chiffres", "85070602471838789696608415445743299963",
     " =  (9223372287329662807) X (9223372950986922109)", 2},
    {"premier_de_24_et_de_25_chiffres", "2844272591930644010343462909908143514508072404101",
     " =  (1000000000000000000000007) X (2844272591930644010343443)", 2},
    {"premier_de_39_chiffres", m127, "  est un nombre premier. ", 2},
    // What is left after 2^70, 1000003, is taken by the root test at 1009,
    // the first prime above its root 1000: the table goes to rank 169.
    {"grand_exposant_et_premier_de_7_chiffres", "1180595162492273455657910272",
     " =  (2)^70 X (1000003)", 169},
    // The cube of a composite: 1000033, rank 78500, divides last.
    {"cube_d_un_compose", "1000108004185068040414316058508970299",
     " =  (1000003)^3 X (1000033)^3", 78500},
};

INSTANTIATE_TEST_SUITE_P(Decomp, DecompositionGrande, ::testing::ValuesIn(casGrands), NomDuCas());

// PREMIERS_METHODE=nfs: two semiprimes of 40 and 44 digits split by the
// number field sieve (ECM is not tried before a sieve asked for), the
// choice said once on standard error for both; a value of another word is
// said and left, the factors the same.
TEST(DecompositionMethode, CribleAlgebriqueDemande) {
  const std::string n1 = "5811006229713879578528747212405879867463",
                    r1 = " =  (58327375795720611533) X (99627424523018298211)";
  const std::string n2 = "13951122399782327054131781945787729703979767",
                    r2 = " =  (1535160431281668833287) X (9087729279300709745041)";
  const std::string attendue = ecrans::accueil + entete + demandeN + " \n \n \t " + n1 + r1 + encore + demandeN +
                               " \n \n \t " + n2 + r2 + encore + ecrans::accueil;
  Limites nfs;
  nfs.methode = "nfs";
  const Session s = lancer(lignes({"1", n1, "1", n2, "0", "0"}), fichiersNeufs(), nfs);
  EXPECT_TRUE(memesOctets(attendue, s.sortie));
  EXPECT_EQ(s.statut, 1);
  EXPECT_EQ(s.erreurs, "PREMIERS_METHODE=nfs : crible algebrique (NFS) pour toute factorisation qui demande un crible.\n");
  Limites autre;
  autre.methode = "gnfs";
  const Session t = lancer(lignes({"1", n1, "0", "0"}), fichiersNeufs(), autre);
  EXPECT_TRUE(memesOctets(ecrans::accueil + entete + demandeN + " \n \n \t " + n1 + r1 + encore + ecrans::accueil,
                          t.sortie));
  EXPECT_EQ(t.erreurs, "PREMIERS_METHODE=gnfs n'est pas l'un de qs, nfs : le crible suit la taille du nombre.\n");
}

bool finiAvec1(int statut) { return statut != -1 && WIFEXITED(statut) && WEXITSTATUS(statut) == 1; }

// Starts [1] on n at a terminal, waits for the phase `phase` on standard
// error (and then for `puis`), presses Ctrl-C: the command is abandoned,
// the repeat question asked, nothing printed of a result, the data files as
// they were and no other file but, after a sieve, the file of the relations
// it found (named from `relations`), for the next factorization of n to go
// on from.
void abandonner(const std::string& n, const std::string& phase, const std::string& puis = "",
                const std::string& relations = "") {
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  SessionTerminal t(dossier.chemin());
  ASSERT_TRUE(t.attendreSortie("Quel est votre choix ? : "));
  t.taper("1\r");
  ASSERT_TRUE(t.attendreSortie("N ? : "));
  t.taper(n + "\r");
  ASSERT_TRUE(t.attendreErreurs(phase)) << t.erreurs();
  if (!puis.empty()) {
    ASSERT_TRUE(t.attendreErreurs(puis)) << t.erreurs();
  }
  t.taperSansAttendre("\x03");
  ASSERT_TRUE(t.attendreErreurs("Commande interrompue.")) << t.erreurs();
  ASSERT_TRUE(t.attendreSortie("Nouvelle valeur de N ? Oui [1] , Non [0] : "));
  t.taper("0\r");
  ASSERT_TRUE(t.attendreSortie("Quel est votre choix ? : "));
  t.taper("0\r");
  EXPECT_TRUE(finiAvec1(t.attendreFin()));
  EXPECT_EQ(t.sortie().find(" =  ("), std::string::npos);
  const DonneesFichiers apres = dossier.lire();
  EXPECT_EQ(apres.liste2, fichiersNeufs().liste2);
  EXPECT_EQ(apres.NN2, fichiersNeufs().NN2);
  int fichiersDeRelations = 0;
  for (const auto& f : std::filesystem::directory_iterator(dossier.chemin())) {
    const std::string nom = f.path().filename().string();
    if (nom == "liste2.txt" || nom == "NN2.txt") continue;
    EXPECT_TRUE(!relations.empty() && nom.rfind(relations, 0) == 0) << nom;
    std::ifstream fichier(f.path());
    std::string premiere;
    std::getline(fichier, premiere);
    EXPECT_NE(premiere.find(" n " + n + " "), std::string::npos) << premiere;
    ++fichiersDeRelations;
  }
  EXPECT_EQ(fichiersDeRelations, relations.empty() ? 0 : 1);
}

// 120 digits, two 60-digit primes: ECM, for half the time the number
// field sieve would take, before it.
TEST(DecompositionAbandon, CtrlCPendantECM) {
  abandonner("373253324043157447241411833973401661647156511624765050897994536969725986245450970489630022225181"
             "210004989523869833664481",
             "ECM, courbes : ");
}

// 75 digits, two primes of 37 and 38 digits: the quadratic sieve, on the
// program's own threads, shows the relations found against those needed
// and stops at Ctrl-C, its relations kept on disk.
TEST(DecompositionAbandon, CtrlCPendantLeCrible) {
  abandonner("568354539030985603829578785214651897196945996706332535521978141046646809289",
             "Crible quadratique, relations : ", " s", "relations_qs_");  // "... (12,5 %)  reste 9 s"
}

// 60 digits, two primes of 30, the number field sieve asked for: it shows
// the relations found against those needed and stops at Ctrl-C, its
// relations kept on disk (pressed once the time left is shown, when the
// first lots are taken: before them there is nothing to keep, as on a slow
// build).
TEST(DecompositionAbandon, CtrlCPendantLeCribleAlgebrique) {
  setenv("PREMIERS_METHODE", "nfs", 1);
  abandonner("199353993684295411722286832516692615316995431065655086821627", "Crible algebrique, relations : ", " s",
             "relations_nfs_");
  unsetenv("PREMIERS_METHODE");
}

// 20,001 digits and no factor below 2^16: Baillie-PSW, one product modulo N
// at a time, shows how many bits of its exponent are done, and stops at the
// next product.
TEST(DecompositionAbandon, CtrlCPendantLeTestDePrimalite) {
  NTL::ZZ n = NTL::power(NTL::ZZ(10), 20000) + 1;
  while (petitFacteur(n, bornePetits) != 0) n += 2;
  abandonner(decimal::texte(n), "Test de primalite, bits : ");
}

}  // namespace
