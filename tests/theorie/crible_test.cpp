// The quadratic sieve's child process: it dies with the process that started
// it, however that one ends, holds none of its descriptors but its own pipe,
// and leaves no file behind in the temporary directory.
#include "support/harness.h"
#include "support/processus.h"
#include "theorie/crible.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Two primes of 35 digits: FLINT's sieve, some seconds on several threads.
const char* const semipremier69 = "300000000000000000000000013580250460000000000000000121932727162026771";

// Killed, the parent can remove nothing: the child, told by its death
// signal, removes its folder and ends.
TEST(CribleEnfant, MeurtAvecSonParentEtEmporteSonDossier) {
  const DossierTemporaire temporaire;
  const processus::Adoptant adoptant;
  const processus::VariableDEnvironnement tmpdir("TMPDIR", temporaire.chemin());
  const pid_t parent = fork();
  if (parent == 0) {
    diviseursCrible(NTL::conv<NTL::ZZ>(semipremier69));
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
