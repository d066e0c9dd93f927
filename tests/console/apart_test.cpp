// Computations run apart: the result comes back from a thread or from a
// child process, the child's failure falls back on computing here, and
// Ctrl-C during the wait abandons it at once, the child ended with it.
#include "console/apart.h"

#include "console/ecriture.h"
#include "console/interruption.h"

#include "support/harness.h"
#include "support/processus.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr double court = 0.01;
constexpr double long_ = 5;

TEST(CalculApart, ResultatDUnFilOuDUnEnfant) {
  struct Cas {
    double duree;
    bool apart;
  } cas[] = {{court, false}, {CalculApart::dureeApart, true}, {long_, true}};
  for (const Cas& c : cas) {
    const pid_t ici = getpid();
    // The child says where it ran by its result.
    CalculApart calcul([ici] { return getpid() == ici ? uint64_t{1} : uint64_t{2}; }, c.duree, "Essai");
    EXPECT_EQ(calcul.apart(), c.apart) << c.duree;
    EXPECT_EQ(calcul.attendre(), c.apart ? 2u : 1u) << c.duree;
  }
}

// A child that dies before it answers (killed, out of memory): the result is
// computed here.
TEST(CalculApart, EnfantMortCalculeIci) {
  const pid_t ici = getpid();
  CalculApart calcul(
      [ici] {
        if (getpid() != ici) _exit(9);
        return uint64_t{42};
      },
      long_, "Essai");
  EXPECT_EQ(calcul.attendre(), 42u);
}

TEST(CalculApart, ExceptionDuFilTransmise) {
  CalculApart calcul([]() -> uint64_t { throw std::bad_alloc(); }, court, "Essai");
  EXPECT_THROW(calcul.attendre(), std::bad_alloc);
}

// A child's result of any length comes back whole, past what the pipe
// holds at once (the sieve's factors); a child that fails says so by its
// status, whatever it wrote.
TEST(EnfantApart, OctetsEntiersEtStatut) {
  const std::string resultat = [] {
    std::string t;
    for (int i = 0; t.size() < 300000; ++i) t += std::to_string(i) + "\n";
    return t;
  }();
  for (const int statut : {0, 3}) {
    apart::Enfant enfant([&](int tube, pid_t parent) {
      tube = apart::preparerEnfant(parent, tube, SIGKILL);
      _exit(ecrireTout(tube, resultat) ? statut : 9);
    });
    ASSERT_TRUE(enfant.lance());
    EXPECT_EQ(enfant.lireTout([] {}), resultat) << statut;
    EXPECT_EQ(enfant.finir(false), statut == 0);
  }
}

// The pid the child writes into the file at `chemin` (it keeps none of the
// test's descriptors), once it is there.
pid_t pidEcrit(const std::string& chemin) {
  for (int essai = 0; essai < 2000; ++essai) {
    std::ifstream f(chemin);
    pid_t pid = 0;
    if (f >> pid && pid > 0) return pid;
    std::this_thread::sleep_for(5ms);
  }
  return -1;
}

[[noreturn]] void ecrirePidPuisAttendre(const std::string& chemin) {
  const std::string provisoire = chemin + ".t";
  std::ofstream(provisoire) << getpid();
  std::rename(provisoire.c_str(), chemin.c_str());
  sleep(60);
  _exit(0);
}

// Abandoned without a wait (the command was interrupted before it needed
// the result): the child is ended, not left computing.
TEST(CalculApart, AbandonTermineLEnfant) {
  const DossierTemporaire dossier;
  const std::string chemin = dossier.chemin() + "/pid";
  pid_t enfant = -1;
  {
    CalculApart calcul([chemin]() -> uint64_t { ecrirePidPuisAttendre(chemin); }, long_, "Essai");
    enfant = pidEcrit(chemin);
    ASSERT_GT(enfant, 0);
    EXPECT_EQ(kill(enfant, 0), 0);
  }
  // Ended and collected.
  EXPECT_EQ(kill(enfant, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

// The child holds none of the process's descriptors but its own pipe (a
// reader of the program's output would wait for it, and the data files'
// lock would stay held), and dies with the process however that one ends.
TEST(CalculApart, EnfantSansDescripteurNiSurvie) {
  const DossierTemporaire dossier;
  const std::string chemin = dossier.chemin() + "/pid";
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);  // inherited by the child, which must not keep it
  const processus::Adoptant adoptant;
  const pid_t parent = fork();
  if (parent == 0) {
    CalculApart calcul([chemin]() -> uint64_t { ecrirePidPuisAttendre(chemin); }, long_, "Essai");
    calcul.attendre();
    _exit(0);
  }
  const std::string herite = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(tube[1])).string();
  const pid_t enfant = pidEcrit(chemin);
  ASSERT_GT(enfant, 0);
  EXPECT_TRUE(processus::seulementSesPropresDescripteurs(enfant, {herite}, {}));
  close(tube[0]);
  close(tube[1]);
  kill(parent, SIGKILL);
  waitpid(parent, nullptr, 0);
  EXPECT_TRUE(processus::disparu(enfant, 2));
}

// Ctrl-C while the command waits for a child that would compute for a
// minute: the wait throws within a second and the child is gone. Run in a
// process of its own, where the handler is installed.
TEST(CalculApart, CtrlCPendantLAttente) {
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  const pid_t test = fork();
  if (test == 0) {
    close(tube[0]);
    interruption::installer();
    int64_t ms = -1;
    {
      CalculApart calcul(
          [] {
            sleep(60);
            return uint64_t{0};
          },
          long_, "Essai");
      std::thread ctrlC([] {
        std::this_thread::sleep_for(200ms);
        kill(getpid(), SIGINT);
      });
      const auto debut = std::chrono::steady_clock::now();
      try {
        calcul.attendre();
      } catch (const CommandeInterrompue&) {
        ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut)
                 .count();
      }
      ctrlC.join();
    }
    // The child computing for a minute was ended and waited for.
    const int64_t sansEnfant = waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
    const int64_t rapport[2] = {ms, sansEnfant};
    if (write(tube[1], rapport, sizeof rapport) != sizeof rapport) _exit(1);
    _exit(0);
  }
  close(tube[1]);
  int64_t rapport[2] = {-2, -2};
  EXPECT_EQ(read(tube[0], rapport, sizeof rapport), static_cast<ssize_t>(sizeof rapport));
  close(tube[0]);
  int statut = 0;
  waitpid(test, &statut, 0);
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << statut;
  EXPECT_GE(rapport[0], 150) << "thrown before the Ctrl-C";
  EXPECT_LT(rapport[0], 1000) << "thrown long after the Ctrl-C";
  EXPECT_EQ(rapport[1], 1);
}

}  // namespace
