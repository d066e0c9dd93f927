// Ctrl-C as the handler sees it, in a child process of its own (the end of
// the program is the child's end): one press asks to abandon the command,
// two within a second end the program once nothing is lost by it, one at a
// prompt ends it at once.
#include "console/interruption.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct Fin {
  int statut = 0;
  std::string ecrit;  // what the child wrote on its pipe
  std::chrono::milliseconds duree{};
};

// Runs `corps` in a child with the handler installed; it writes its steps
// on `fd`.
Fin dansUnEnfant(const std::function<void(int fd)>& corps) {
  int tube[2];
  EXPECT_EQ(pipe(tube), 0);
  const auto debut = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(tube[0]);
    interruption::installer();
    corps(tube[1]);
    _exit(0);
  }
  close(tube[1]);
  Fin fin;
  char bloc[256];
  for (ssize_t n; (n = read(tube[0], bloc, sizeof bloc)) > 0;) fin.ecrit.append(bloc, static_cast<size_t>(n));
  close(tube[0]);
  waitpid(pid, &fin.statut, 0);
  fin.duree = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut);
  return fin;
}

void ecrire(int fd, const char* texte) { EXPECT_GT(write(fd, texte, std::char_traits<char>::length(texte)), 0); }

bool parCtrlC(const Fin& f) { return WIFSIGNALED(f.statut) && WTERMSIG(f.statut) == SIGINT; }

}  // namespace

TEST(Interruption, UnCtrlCDemandeLAbandonJusquALaQuestionSuivante) {
  const Fin f = dansUnEnfant([](int fd) {
    if (!interruption::demandee()) ecrire(fd, "calme ");
    raise(SIGINT);
    try {
      interruption::verifier();
    } catch (const CommandeInterrompue&) {
      ecrire(fd, "levee ");
    }
    interruption::effacer();  // the next question
    interruption::verifier();
    ecrire(fd, "effacee");
  });
  EXPECT_TRUE(WIFEXITED(f.statut) && WEXITSTATUS(f.statut) == 0);
  EXPECT_EQ(f.ecrit, "calme levee effacee");
}

TEST(Interruption, CtrlCALInviteTermine) {
  const Fin f = dansUnEnfant([](int fd) {
    interruption::AttenteReponse attente;
    raise(SIGINT);
    ecrire(fd, "survecu");
  });
  EXPECT_TRUE(parCtrlC(f));
  EXPECT_EQ(f.ecrit, "");
}

// The second press waits for the recording of the pass, even past the
// second that a work which does not stop is given.
TEST(Interruption, DeuxCtrlCAttendentLaFinDeLEnregistrement) {
  const Fin f = dansUnEnfant([](int fd) {
    raise(SIGINT);
    raise(SIGINT);
    {
      interruption::Enregistrement enregistrement;
      std::this_thread::sleep_for(1500ms);
      ecrire(fd, "enregistre");
    }
    ecrire(fd, " puis continue");
  });
  EXPECT_TRUE(parCtrlC(f));
  EXPECT_EQ(f.ecrit, "enregistre");
}

// Work that never asks: the program ends about a second after the second
// press.
TEST(Interruption, DeuxCtrlCTerminentUnTravailQuiNeSArretePas) {
  const Fin f = dansUnEnfant([](int fd) {
    raise(SIGINT);
    raise(SIGINT);
    const auto limite = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < limite) {
    }
    ecrire(fd, "jamais interrompu");
  });
  EXPECT_TRUE(parCtrlC(f));
  EXPECT_EQ(f.ecrit, "");
  EXPECT_LT(f.duree, 20s);
}

// Presses more than a second apart are one request each.
TEST(Interruption, DeuxCtrlCEspacesRestentUneDemande) {
  const Fin f = dansUnEnfant([](int fd) {
    raise(SIGINT);
    std::this_thread::sleep_for(1200ms);
    raise(SIGINT);
    std::this_thread::sleep_for(1500ms);
    if (interruption::demandee()) ecrire(fd, "demandee");
  });
  EXPECT_TRUE(WIFEXITED(f.statut) && WEXITSTATUS(f.statut) == 0);
  EXPECT_EQ(f.ecrit, "demandee");
}
