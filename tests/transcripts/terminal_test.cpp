// Sessions at a terminal (a pseudo-terminal): line editing and history,
// the progress line on standard error, Ctrl-C during work and at a prompt,
// the end of input. Pipes see none of it, which every other transcript
// shows byte for byte; here, the one long search that shows progress at a
// terminal leaves standard error empty on a pipe.
#include "support/harness.h"
#include "support/oracle.h"
#include "support/terminal.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

const std::string menu = "Quel est votre choix ? : ";
const std::string nouvelleValeur = "Nouvelle valeur de N ? Oui [1] , Non [0] : ";
const std::string invitePremier = "[K]  ou  [-K]  ou  [=K]  ou   [=-K]  ou   [0]   ? : ";
const std::string invitePremierEtoile = "[K]  ou  [-K]  ou  [=K]  ou  [=-K]   ou   [*]  ou   [0]  ? : ";

constexpr const char* gauche = "\x1b[D";
constexpr const char* haut = "\x1b[A";
constexpr const char* debut = "\x1b[H";
constexpr const char* fin = "\x1b[F";
constexpr const char* effacerArriere = "\x7f";
constexpr const char* ctrlC = "\x03";
constexpr const char* ctrlD = "\x04";

bool finitPar(const std::string& texte, const std::string& queue) {
  return texte.size() >= queue.size() && texte.compare(texte.size() - queue.size(), queue.size(), queue) == 0;
}

// The rank shown after "Dernier nombre charge/calcule  :    [ " the last time.
long dernierRangAffiche(const std::string& sortie) {
  const std::string marque = "Dernier nombre charge/calcule  :    [ ";
  const size_t ici = sortie.rfind(marque);
  if (ici == std::string::npos) return -1;
  return std::strtol(sortie.c_str() + ici + marque.size(), nullptr, 10);
}

// The files hold exactly the first n primes.
void attendreFichiersExacts(const DossierTemporaire& dossier, long n) {
  const DonneesFichiers apres = dossier.lire();
  ASSERT_TRUE(apres.NN2 && apres.liste2);
  EXPECT_EQ(*apres.NN2, std::to_string(n));
  EXPECT_TRUE(memesOctets(oracle::texteListe(n), *apres.liste2));
}

// The processes whose parent is `parent`, from /proc.
int enfantsDe(pid_t parent) {
  int n = 0;
  for (const auto& entree : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entree.path() / "stat");
    std::string ligne;
    if (!std::getline(stat, ligne)) continue;
    // pid (name) state ppid ...: the name may hold spaces, not a ')'.
    const size_t nom = ligne.rfind(')');
    if (nom == std::string::npos) continue;
    char etat = 0;
    long ppid = 0;
    if (std::sscanf(ligne.c_str() + nom + 1, " %c %ld", &etat, &ppid) == 2 && ppid == parent) ++n;
  }
  return n;
}

bool finiParCtrlC(int statut) { return statut != -1 && WIFSIGNALED(statut) && WTERMSIG(statut) == SIGINT; }
bool finiAvec1(int statut) { return statut != -1 && WIFEXITED(statut) && WEXITSTATUS(statut) == 1; }

}  // namespace

// Left, Backspace, Up, Home and End edit the line; the prompt goes out
// whole, its tab included, before the editor takes over its last line.
TEST(Terminal, FlechesEtHistoriqueEditentLaLigne) {
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  SessionTerminal t(dossier.chemin());
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("1\r");
  ASSERT_TRUE(t.attendreSortie(" \t N ? : "));
  // "12", Left (before the 2), Backspace (the 1 goes), "3": the line "32".
  t.taper(std::string("12") + gauche + effacerArriere + "3\r");
  ASSERT_TRUE(t.attendreSortie(" \t 32 =  (2)^5")) << t.sortie();
  ASSERT_TRUE(t.attendreSortie(nouvelleValeur));
  t.taper("1\r");
  ASSERT_TRUE(t.attendreSortie(" \t N ? : "));
  // Up gives the "1" just typed, Up again the "32"; then "1" in front, "0" at the end.
  t.taper(std::string(haut) + haut + debut + "1" + fin + "0\r");
  ASSERT_TRUE(t.attendreSortie(" \t 1320 =  (2)^3 X (3) X (5) X (11)")) << t.sortie();
  ASSERT_TRUE(t.attendreSortie(nouvelleValeur));
  t.taper("0\r");
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("0\r");
  EXPECT_TRUE(finiAvec1(t.attendreFin()));
  EXPECT_EQ(t.sortie().find("^["), std::string::npos) << "keys echoed raw";
  attendreFichiersExacts(dossier, 4);  // the division of 1320 stops at 7, 11 being left
}

// A search of half a second or more shows its progress on standard error
// only, and takes it away when it ends. What was typed meanwhile is
// discarded before the next question.
TEST(Terminal, ProgressionSurLesErreursPuisEffacee) {
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  SessionTerminal t(dossier.chemin());
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("4\r");
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("2\r");
  ASSERT_TRUE(t.attendreSortie("Limite inferieure ? : "));
  t.taper("1\r");
  ASSERT_TRUE(t.attendreSortie("Limite superieure ? : "));
  t.taper("3000000\r");
  ASSERT_TRUE(t.attendreSortie("Toute la liste : ? "));
  t.taper("1\r");
  ASSERT_TRUE(t.attendreErreurs("Recherche entre les deux valeurs : ")) << t.erreurs();
  // Typed ahead: it would open the analysis of one number.
  t.taperSansAttendre("1\r");
  ASSERT_TRUE(t.attendreSortie("nombres de ce type."));
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("0\r");
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("0\r");
  EXPECT_TRUE(finiAvec1(t.attendreFin()));
  EXPECT_TRUE(finitPar(t.erreurs(), "\r\x1b[K")) << t.erreurs();
  EXPECT_EQ(t.sortie().find("Recherche entre"), std::string::npos);
  EXPECT_EQ(t.sortie().find("N ? : "), std::string::npos) << "a line typed ahead was answered";
}

TEST(Terminal, RienSurLesErreursParUnTube) {
  const Session s = lancer(lignes({"4", "2", "1", "3000000", "1", "0", "0"}), fichiersNeufs());
  EXPECT_EQ(s.statut, 1);
  EXPECT_EQ(s.erreurs, "");
  EXPECT_NE(s.sortie.find("nombres de ce type."), std::string::npos);
}

// Ctrl-C in the middle of [2] =300000000: one line on standard error, the
// next command of the listing, which goes on from the primes loaded, and
// both files exact.
TEST(Terminal, CtrlCPendantLeCalculRendLaCommandeSuivante) {
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  SessionTerminal t(dossier.chemin());
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("2\r");
  ASSERT_TRUE(t.attendreSortie(invitePremier));
  t.taper("=300000000\r");
  ASSERT_TRUE(t.attendreErreurs("Rang atteint : ")) << t.erreurs();
  t.taperSansAttendre(ctrlC);
  ASSERT_TRUE(t.attendreErreurs("Commande interrompue.")) << t.erreurs();
  ASSERT_TRUE(t.attendreSortie(invitePremierEtoile)) << t.sortie();
  const long n = dernierRangAffiche(t.sortie());
  EXPECT_GT(n, 2);
  EXPECT_LT(n, 300000000);
  EXPECT_EQ(t.sortie().find("300000000 eme nombre premier"), std::string::npos);
  t.taper("10\r");
  ASSERT_TRUE(t.attendreSortie("Nombres premiers suivants"));
  ASSERT_TRUE(t.attendreSortie(invitePremierEtoile));
  t.taper("0\r");
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("0\r");
  EXPECT_TRUE(finiAvec1(t.attendreFin()));
  EXPECT_EQ(dernierRangAffiche(t.sortie()), n + 10);
  attendreFichiersExacts(dossier, n + 10);
}

// Ctrl-C during a count of [3] that takes seconds, while the table is
// extended or while pi(x) runs in its process apart: the command is
// abandoned, no process is left computing, and the files hold what the
// table had reached.
TEST(Terminal, CtrlCPendantUnLongComptage) {
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  SessionTerminal t(dossier.chemin());
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("3\r");
  ASSERT_TRUE(t.attendreSortie("Limite inferieure ? : "));
  t.taper("10000000000000000\r");
  ASSERT_TRUE(t.attendreSortie("Limite superieure ? : "));
  t.taper("30000000000000000\r");
  ASSERT_TRUE(t.attendreSortie("Toute la liste : ? "));
  t.taper("1\r");
  ASSERT_TRUE(t.attendreErreurs("\r")) << t.erreurs();  // the first progress line
  t.taperSansAttendre(ctrlC);
  ASSERT_TRUE(t.attendreErreurs("Commande interrompue.")) << t.erreurs();
  ASSERT_TRUE(t.attendreSortie(menu)) << t.sortie();
  EXPECT_EQ(enfantsDe(t.pid()), 0);
  EXPECT_EQ(t.sortie().find("Il y a"), std::string::npos);
  t.taper("0\r");
  EXPECT_TRUE(finiAvec1(t.attendreFin()));
  const DonneesFichiers apres = dossier.lire();
  ASSERT_TRUE(apres.NN2);
  attendreFichiersExacts(dossier, std::stol(*apres.NN2));
}

// Two Ctrl-C a tenth of a second apart, as a person presses them: the
// program ends as SIGINT ends it, the pass open at the first one recorded.
TEST(Terminal, DeuxCtrlCTerminentSansPerte) {
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  SessionTerminal t(dossier.chemin());
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("2\r");
  ASSERT_TRUE(t.attendreSortie(invitePremier));
  t.taper("=300000000\r");
  ASSERT_TRUE(t.attendreErreurs("Rang atteint : ")) << t.erreurs();
  t.taperSansAttendre(ctrlC);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  t.taperSansAttendre(ctrlC);
  EXPECT_TRUE(finiParCtrlC(t.attendreFin()));
  const DonneesFichiers apres = dossier.lire();
  ASSERT_TRUE(apres.NN2);
  const long n = std::stol(*apres.NN2);
  EXPECT_GT(n, 2);
  EXPECT_LT(n, 300000000);
  attendreFichiersExacts(dossier, n);
}

// Ctrl-C at a prompt ends the program, as SIGINT always did; the files
// hold what the commands before it loaded.
TEST(Terminal, CtrlCALInviteTermine) {
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  SessionTerminal t(dossier.chemin());
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("2\r");
  ASSERT_TRUE(t.attendreSortie(invitePremier));
  t.taper("=1000\r");
  ASSERT_TRUE(t.attendreSortie(invitePremierEtoile));
  t.taper(ctrlC);
  EXPECT_TRUE(finiParCtrlC(t.attendreFin()));
  attendreFichiersExacts(dossier, 1000);
}

// End of input at a terminal: a line feed after the last prompt, so that
// the shell's prompt starts on a line of its own; status 1 as ever.
TEST(Terminal, FinDeSaisieTermineLaLigne) {
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  SessionTerminal t(dossier.chemin());
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper(ctrlD);
  EXPECT_TRUE(finiAvec1(t.attendreFin()));
  EXPECT_TRUE(finitPar(t.sortie(), menu + "\r\n")) << t.sortie();
  attendreFichiersExacts(dossier, 2);
}

// Ctrl-C while the pieces of a 4,000-digit number are examined: the progress
// of the pieces on standard error, one line when the analysis is abandoned,
// the question of another N, and the files as they were (every piece of this
// number is a multiple of 2 or 3).
TEST(Terminal, CtrlCPendantLesMorceauxDUnLongNombre) {
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  SessionTerminal t(dossier.chemin());
  std::string N = "3";
  for (int i = 0; i < 1333; ++i) N += "003";
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("4\r");
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("1\r");
  ASSERT_TRUE(t.attendreSortie("N ? : "));
  t.taper(N + "\r");
  ASSERT_TRUE(t.attendreErreurs("Morceaux essayes : ")) << t.erreurs();
  t.taperSansAttendre(ctrlC);
  ASSERT_TRUE(t.attendreErreurs("Commande interrompue.")) << t.erreurs();
  ASSERT_TRUE(t.attendreSortie(nouvelleValeur)) << t.sortie();
  EXPECT_EQ(t.sortie().find("Pour  "), std::string::npos);
  t.taper("0\r");
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("0\r");
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("0\r");
  EXPECT_TRUE(finiAvec1(t.attendreFin()));
  attendreFichiersExacts(dossier, 2);
}
