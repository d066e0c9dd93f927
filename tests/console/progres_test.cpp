// The progress line as a terminal on standard error receives it (the works
// are in progres_scenarios.cpp): nothing for a short work, one line
// rewritten in place for a long one, erased at its end, and for nested works
// the innermost one that has lasted.
#include "support/ecran_virtuel.h"
#include "support/harness.h"
#include "support/terminal.h"

#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Deroulement {
  // What the scenario wrote on its standard error, a terminal.
  std::string recu;
  int etat = 0;
};

// Runs the scenario at a terminal `colonnes` wide; once `attendu` has been
// received, `pendant` is told the scenario's process.
Deroulement deroulement(const char* scenario, int colonnes = 80, const std::string& attendu = {},
                        const std::function<void(pid_t)>& pendant = {}) {
  int maitre = -1, esclave = -1;
  winsize taille{};
  taille.ws_row = 24;
  taille.ws_col = static_cast<unsigned short>(colonnes);
  EXPECT_EQ(openpty(&maitre, &esclave, nullptr, nullptr, &taille), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(maitre);
    dup2(esclave, STDERR_FILENO);
    close(esclave);
    execl(SCENARIOS_PROGRES, SCENARIOS_PROGRES, scenario, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(esclave);
  Deroulement d;
  bool dit = attendu.empty();
  char bloc[4096];
  for (ssize_t n; (n = read(maitre, bloc, sizeof bloc)) > 0;) {
    d.recu.append(bloc, static_cast<size_t>(n));
    if (!dit && d.recu.find(attendu) != std::string::npos) {
      dit = true;
      if (pendant) pendant(pid);
    }
  }
  close(maitre);
  waitpid(pid, &d.etat, 0);
  return d;
}

std::string erreursDuScenario(const char* scenario) {
  const Deroulement d = deroulement(scenario);
  EXPECT_TRUE(WIFEXITED(d.etat) && WEXITSTATUS(d.etat) == 0) << scenario;
  return d.recu;
}

size_t occurrences(const std::string& texte, const std::string& motif) {
  size_t n = 0;
  for (size_t i = texte.find(motif); i != std::string::npos; i = texte.find(motif, i + 1)) ++n;
  return n;
}

bool finitEffacee(const std::string& recu) {
  const std::string efface = "\r\x1b[J";
  return recu.size() >= efface.size() && recu.substr(recu.size() - efface.size()) == efface;
}

// Each scenario runs at a pseudo-terminal.
class Progression : public AvecTerminal {};

}  // namespace

TEST_F(Progression, UnTravailCourtNAfficheRien) { EXPECT_EQ(erreursDuScenario("court"), ""); }

TEST_F(Progression, UnTravailLongEstAfficheSurPlacePuisEfface) {
  const std::string recu = erreursDuScenario("long");
  EXPECT_NE(recu.find("\rLong : "), std::string::npos) << recu;
  EXPECT_NE(recu.find(" / 100 ("), std::string::npos) << recu;
  // The cursor is brought back to the line's start, where the echo of a key
  // overwrites the line instead of wrapping it.
  EXPECT_NE(recu.find(" %)  detail\x1b[J\r"), std::string::npos) << recu;
  EXPECT_EQ(recu.find('\n'), std::string::npos) << "the line is rewritten in place";
  // A second of display, four times a second at most.
  EXPECT_LE(occurrences(recu, "\rLong : "), 6u) << recu;
  EXPECT_TRUE(finitEffacee(recu)) << recu;
}

TEST_F(Progression, LeTravailInterieurQuiDureEstMontre) {
  const std::string recu = erreursDuScenario("imbriques");
  EXPECT_EQ(recu.find("Bref"), std::string::npos) << recu;
  const size_t dehors = recu.find("\rDehors : "), dedans = recu.find("\rDedans : ");
  ASSERT_NE(dehors, std::string::npos) << recu;
  ASSERT_NE(dedans, std::string::npos) << recu;
  EXPECT_LT(dehors, dedans);
  // No Dehors while Dedans is shown; Dedans erased at its end, then Dehors again.
  const size_t dernierDedans = recu.rfind("\rDedans : ");
  const size_t finDedans = recu.find("\r\x1b[J", dernierDedans);
  ASSERT_NE(finDedans, std::string::npos) << recu;
  EXPECT_EQ(recu.substr(dedans, finDedans - dedans).find("Dehors"), std::string::npos) << recu;
  EXPECT_NE(recu.find("\rDehors : ", finDedans), std::string::npos) << recu;
  EXPECT_TRUE(finitEffacee(recu)) << recu;
}

TEST_F(Progression, SansTotalLeCompteSeul) {
  const std::string recu = erreursDuScenario("sansTotal");
  EXPECT_NE(recu.find("\rDecoupages trouves : "), std::string::npos) << recu;
  EXPECT_EQ(recu.find(" / "), std::string::npos) << recu;
  EXPECT_EQ(recu.find('%'), std::string::npos) << recu;
}

// The program ended by the end a second Ctrl-C, SIGTERM or SIGHUP asks for,
// while the work does not stop: the progress line is taken off the screen
// before the process dies, at any width.
struct FinParSignal {
  const char* nom;
  int signal;
  int fois;  // sent a tenth of a second apart
  int colonnes;
};

CAS_NOMME(FinParSignal)

class ProgressionALaFin : public AvecTerminal, public ::testing::WithParamInterface<FinParSignal> {};

TEST_P(ProgressionALaFin, EffaceeQuandLeProgrammeFinit) {
  const FinParSignal cas = GetParam();
  const Deroulement d = deroulement("sansFin", cas.colonnes, "\rSans fin : ", [&](pid_t pid) {
    for (int i = 0; i < cas.fois; ++i) {
      if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      kill(pid, cas.signal);
    }
  });
  EXPECT_TRUE(WIFSIGNALED(d.etat) && WTERMSIG(d.etat) == cas.signal) << d.etat;
  EXPECT_TRUE(finitEffacee(d.recu)) << d.recu;
  EcranVirtuel ecran(cas.colonnes);
  ecran.ecrire(d.recu);
  for (const std::string& ligne : ecran.lignes()) EXPECT_EQ(ligne.find_first_not_of(' '), std::string::npos) << ecran.texte();
}

INSTANTIATE_TEST_SUITE_P(Progression, ProgressionALaFin,
                         ::testing::Values(FinParSignal{"DeuxCtrlC", SIGINT, 2, 80},
                                           FinParSignal{"DeuxCtrlCA20Colonnes", SIGINT, 2, 20},
                                           FinParSignal{"SIGTERM", SIGTERM, 1, 80},
                                           FinParSignal{"SIGHUPA20Colonnes", SIGHUP, 1, 20}),
                         NomDuCas());

// Lines written on standard error by four threads while the main one
// redraws its progress: each arrives whole, once, and never while a progress
// line is on the screen (an erasure comes between the line drawn and it).
TEST_F(Progression, LesLignesDesFilsPassentEntieresSousLaProgression) {
  const std::string recu = erreursDuScenario("lignesDesFils");
  const std::string effacement = "\r\x1b[J", debutDeLigne = "\r\x1b[K", finDeLigne = "\r\n";
  std::vector<std::string> lignes;
  bool montree = false;
  int dessins = 0;
  for (size_t ici = 0; ici < recu.size();) {
    if (recu.compare(ici, effacement.size(), effacement) == 0) {
      montree = false;
      ici += effacement.size();
    } else if (recu.compare(ici, debutDeLigne.size(), debutDeLigne) == 0) {
      EXPECT_FALSE(montree) << "a line over the progress line at byte " << ici;
      const size_t fin = recu.find(finDeLigne, ici);
      ASSERT_NE(fin, std::string::npos) << recu.substr(ici);
      lignes.push_back(recu.substr(ici + debutDeLigne.size(), fin - ici - debutDeLigne.size()));
      ici = fin + finDeLigne.size();
    } else if (recu.compare(ici, 11, "\rTravail : ") == 0) {
      const size_t fin = recu.find("\x1b[J\r", ici);
      ASSERT_NE(fin, std::string::npos) << recu.substr(ici);
      EXPECT_EQ(recu.substr(ici + 1, fin - ici - 1).find_first_of("\r\n\x1b"), std::string::npos) << recu.substr(ici);
      montree = true;
      ++dessins;
      ici = fin + 4;
    } else {
      FAIL() << "unexpected bytes at " << ici << ": " << recu.substr(ici, 40);
    }
  }
  EXPECT_GT(dessins, 1);
  std::vector<std::string> attendues;
  for (int f = 0; f < 4; ++f)
    for (int i = 0; i < 50; ++i) attendues.push_back("Fil " + std::to_string(f) + " ligne " + std::to_string(i));
  std::sort(lignes.begin(), lignes.end());
  std::sort(attendues.begin(), attendues.end());
  EXPECT_EQ(lignes, attendues);
}
