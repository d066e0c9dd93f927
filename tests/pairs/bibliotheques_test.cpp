// The libraries' factorizations, the tests' peers: they split what they are
// given, they stop when the command is abandoned, and their child process
// dies with the process that started it, however that one ends, holds none
// of its descriptors but its own pipe, and leaves no file behind in the
// temporary directory.
#include "pairs/bibliotheques.h"

#include "console/interruption.h"
#include "support/harness.h"
#include "support/nombres.h"
#include "support/processus.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using nombres::zz;

// Two primes of 35 digits: FLINT's sieve, some seconds on several threads.
const char* const semipremier69 = "300000000000000000000000013580250460000000000000000121932727162026771";

// PARI below chiffresMaxPari digits, FLINT above: each gives the primes.
TEST(Bibliotheques, DonnentLesPremiers) {
  // Two primes of 19 digits: PARI's.
  std::vector<NTL::ZZ> parts = diviseursBibliotheques(zz("85070602471838789696608415445743299963"));
  std::sort(parts.begin(), parts.end());
  EXPECT_EQ(parts, (std::vector<NTL::ZZ>{zz("9223372287329662807"), zz("9223372950986922109")}));
}

TEST(Bibliotheques, AbandonArreteLeCalcul) {
  // 60 digits, two 30-digit primes: FLINT's sieve does not finish at once.
  const NTL::ZZ n = zz("371152319391620632205354899752920612361179601891091545976817");
  interruption::etat::demande.store(true);
  EXPECT_THROW(diviseursBibliotheques(n), CommandeInterrompue);
  interruption::effacer();
}

// Killed, the parent can remove nothing: the child, told by its death
// signal, removes its folder and ends.
TEST(Bibliotheques, LEnfantMeurtAvecSonParentEtEmporteSonDossier) {
  const DossierTemporaire temporaire;
  const processus::Adoptant adoptant;
  const processus::VariableDEnvironnement tmpdir("TMPDIR", temporaire.chemin());
  const pid_t parent = fork();
  if (parent == 0) {
    diviseursBibliotheques(NTL::conv<NTL::ZZ>(semipremier69));
    _exit(0);
  }
  const pid_t enfant = processus::attendreEnfant(parent, temporaire.chemin(), "premiers-crible-");
  ASSERT_GT(enfant, 0) << "no sieving child";
  EXPECT_TRUE(processus::seulementSesPropresDescripteurs(enfant, {}, temporaire.chemin()));
  kill(parent, SIGKILL);
  waitpid(parent, nullptr, 0);
  EXPECT_TRUE(processus::disparu(enfant, 2));
  EXPECT_TRUE(processus::vide(temporaire.chemin(), 5)) << "a folder of the sieve is left";
}

}  // namespace
