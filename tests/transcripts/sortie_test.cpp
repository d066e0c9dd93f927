// Standard output that refuses what is written, through the built program:
// it ends with one line on standard error and status 1, the files up to
// date, whether the refusal comes at the first question or halfway through
// a long listing; a closed pipe ends it quietly, by SIGPIPE.
#include "support/harness.h"
#include "support/oracle.h"
#include "transcripts/ecrans.h"

#include <signal.h>

#include <string>
#include <vector>

namespace {

const std::string ligneDeFin = "Ecriture impossible sur la sortie standard (disque plein) : fin du programme.\n";

// liste2.txt holds exactly the first primes, as many as NN2.txt counts.
::testing::AssertionResult fichiersCoherents(const DonneesFichiers& f) {
  if (!f.liste2 || !f.NN2) return ::testing::AssertionFailure() << "a file is missing";
  const long n = std::stol(*f.NN2);
  if (n < 2 || *f.liste2 != *fichiersAvecPremiers(n).liste2)
    return ::testing::AssertionFailure() << "liste2.txt is not the first " << n << " primes";
  return ::testing::AssertionSuccess();
}

struct CasSortie {
  const char* nom;
  std::vector<std::string> reponses;
  // What an unlimited run shows can be had (else it would run for hours):
  // what reached standard output is exactly its beginning.
  bool finie;
};
CAS_NOMME(CasSortie)

// Each dialogue that writes long output, and the menu alone.
const CasSortie casSortie[] = {
    {"menu", {"0"}, true},
    {"decomposition", {"1", "360", "0", "0"}, true},
    {"rangs_un_million", {"2", "1000000", "0", "0"}, true},
    {"selection_de_cent_mille_rangs", {"2", "100000", "*", "3", "1", "100000", "0", "0", "0"}, true},
    {"bornes_jusqu_a_10_puissance_12", {"3", "1", "1000000000000", "0", "0"}, false},
    {"concatenations_jusqu_a_2_puissance_63", {"4", "2", "1", "9223372036854775807", "0", "0", "0", "0"}, false},
};

class SortieRefusee : public ::testing::TestWithParam<CasSortie> {};

// /dev/full: the first question's prompt is refused, and the program ends
// there, the files as the start-up made them.
TEST_P(SortieRefusee, DesLaPremiereQuestion) {
  Limites limites;
  limites.octetsSortie = 0;
  const Session s = lancer(lignes(GetParam().reponses), {}, limites);
  EXPECT_EQ(s.statut, 1);
  EXPECT_EQ(s.erreurs, ligneDeFin);
  EXPECT_EQ(s.apres.liste2, fichiersNeufs().liste2);
  EXPECT_EQ(s.apres.NN2, fichiersNeufs().NN2);
}

// A small disk for standard output: the menu and the first screens go out,
// the long output stops where the disk is full, and the command under way
// stops there too, its pass recorded.
TEST_P(SortieRefusee, AuMilieuDUneLongueSortie) {
  SAUTER_SANS_NAMESPACE();
  const CasSortie& cas = GetParam();
  Limites limites;
  limites.octetsSortie = 64 << 10;
  const Session s = lancer(lignes(cas.reponses), {}, limites);
  SAUTER_SI_MONTAGE_REFUSE(s);
  EXPECT_EQ(s.statut, 1);
  EXPECT_TRUE(fichiersCoherents(s.apres));
  if (cas.finie) {
    const Session libre = lancer(lignes(cas.reponses));
    EXPECT_EQ(libre.sortie.compare(0, s.sortie.size(), s.sortie), 0);
    if (libre.sortie.size() <= static_cast<size_t>(limites.octetsSortie)) {
      // All of it fitted: nothing was refused.
      EXPECT_EQ(s.sortie, libre.sortie);
      EXPECT_EQ(s.erreurs, "");
      return;
    }
    EXPECT_EQ(s.apres.NN2, libre.apres.NN2);
  }
  EXPECT_EQ(s.sortie.rfind(ecrans::accueil, 0), 0u);
  EXPECT_EQ(s.erreurs, ligneDeFin);
}

INSTANTIATE_TEST_SUITE_P(Sortie, SortieRefusee, ::testing::ValuesIn(casSortie), NomDuCas());

class SortieFermee : public ::testing::TestWithParam<bool> {};

// A pipe that no one reads: the program ends by SIGPIPE and says nothing,
// whether the signal ends it at the write or, ignored, the program does
// once the command under way has stopped.
TEST_P(SortieFermee, FinitParSigpipeSansRienDire) {
  Limites limites;
  limites.sortieFermee = true;
  limites.sigpipeIgnore = GetParam();
  const Session s = lancer(lignes({"3", "1", "1000000000000", "0", "0"}), {}, limites);
  EXPECT_EQ(s.signal, SIGPIPE);
  EXPECT_EQ(s.erreurs, "");
  EXPECT_TRUE(fichiersCoherents(s.apres));
}

INSTANTIATE_TEST_SUITE_P(Sortie, SortieFermee, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& cas) {
                           return cas.param ? std::string("sigpipe_ignore") : std::string("sigpipe_par_defaut");
                         });

}  // namespace
