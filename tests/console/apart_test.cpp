// Computations run apart: the result comes back from a thread or from a
// child process, the child's failure falls back on computing here, and
// Ctrl-C during the wait abandons it at once, the child ended with it.
#include "console/apart.h"

#include "console/interruption.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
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

// Abandoned without a wait (the command was interrupted before it needed
// the result): the child is ended, not left computing.
TEST(CalculApart, AbandonTermineLEnfant) {
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  {
    CalculApart calcul(
        [&tube] {
          const pid_t moi = getpid();
          if (write(tube[1], &moi, sizeof moi) != sizeof moi) _exit(1);
          sleep(60);
          return uint64_t{0};
        },
        long_, "Essai");
    pid_t enfant = 0;
    ASSERT_EQ(read(tube[0], &enfant, sizeof enfant), static_cast<ssize_t>(sizeof enfant));
    EXPECT_EQ(kill(enfant, 0), 0);
  }
  close(tube[1]);
  pid_t reste = 0;
  // The child wrote its pid once: the pipe ends there (all writers gone).
  EXPECT_EQ(read(tube[0], &reste, sizeof reste), 0);
  close(tube[0]);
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
