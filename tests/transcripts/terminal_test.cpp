// Sessions at a terminal (a pseudo-terminal): line editing and history,
// the progress line on standard error, Ctrl-C during work and at a prompt,
// the end of input. Pipes see none of it, which every other transcript
// shows byte for byte; here, the one long search that shows progress at a
// terminal leaves standard error empty on a pipe.
#include "support/ecran_virtuel.h"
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
#include <vector>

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

// At a terminal, [2] and the command `commande`, until standard error shows
// each of `progression` in turn.
void listerJusquaLaProgression(SessionTerminal& t, const std::string& commande,
                               std::initializer_list<const char*> progression) {
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("2\r");
  ASSERT_TRUE(t.attendreSortie(invitePremier));
  t.taper(commande + "\r");
  for (const char* texte : progression) ASSERT_TRUE(t.attendreErreurs(texte)) << t.erreurs();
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

// The suite's sessions run at a pseudo-terminal (the one through a pipe,
// there to be compared with them, is skipped with them where none exists).
class Terminal : public AvecTerminal {};

bool finiParCtrlC(int statut) { return statut != -1 && WIFSIGNALED(statut) && WTERMSIG(statut) == SIGINT; }
bool finiAvec1(int statut) { return statut != -1 && WIFEXITED(statut) && WEXITSTATUS(statut) == 1; }

}  // namespace

// Left, Backspace, Up, Home and End edit the line; the prompt goes out
// whole, its tab included, before the editor takes over its last line.
TEST_F(Terminal, FlechesEtHistoriqueEditentLaLigne) {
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
TEST_F(Terminal, ProgressionSurLesErreursPuisEffacee) {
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
  EXPECT_TRUE(finitPar(t.erreurs(), "\r\x1b[J")) << t.erreurs();
  EXPECT_EQ(t.sortie().find("Recherche entre"), std::string::npos);
  EXPECT_EQ(t.sortie().find("N ? : "), std::string::npos) << "a line typed ahead was answered";
}

TEST_F(Terminal, RienSurLesErreursParUnTube) {
  const Session s = lancer(lignes({"4", "2", "1", "3000000", "1", "0", "0"}), fichiersNeufs());
  EXPECT_EQ(s.statut, 1);
  EXPECT_EQ(s.erreurs, "");
  EXPECT_NE(s.sortie.find("nombres de ce type."), std::string::npos);
}

// Ctrl-C in the middle of [2] =300000000: one line on standard error, the
// next command of the listing, which goes on from the primes loaded, and
// both files exact.
TEST_F(Terminal, CtrlCPendantLeCalculRendLaCommandeSuivante) {
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  SessionTerminal t(dossier.chemin());
  ASSERT_NO_FATAL_FAILURE(listerJusquaLaProgression(t, "=300000000", {"Rang atteint : "}));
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

// [2] =-K toward a prime far beyond the table: the progress line follows
// the prime reached, against K, and says the primes are computed, until
// Ctrl-C gives the next command of the listing.
TEST_F(Terminal, ProgressionVersUnNombrePremierCalcule) {
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  SessionTerminal t(dossier.chemin());
  ASSERT_NO_FATAL_FAILURE(
      listerJusquaLaProgression(t, "=-9000000000", {"Nombre premier atteint : ", " / 9000000000 (", "%)  calcule"}));
  t.taperSansAttendre(ctrlC);
  ASSERT_TRUE(t.attendreErreurs("Commande interrompue.")) << t.erreurs();
  ASSERT_TRUE(t.attendreSortie(invitePremierEtoile)) << t.sortie();
  EXPECT_GT(dernierRangAffiche(t.sortie()), 2);
  t.taper("0\r");
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("0\r");
  EXPECT_TRUE(finiAvec1(t.attendreFin()));
}

// Ctrl-C during a count of [3] that takes seconds, while the table is
// extended or while pi(x) runs in its process apart: the command is
// abandoned, no process is left computing, and the files hold what the
// table had reached.
TEST_F(Terminal, CtrlCPendantUnLongComptage) {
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
TEST_F(Terminal, DeuxCtrlCTerminentSansPerte) {
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  SessionTerminal t(dossier.chemin());
  ASSERT_NO_FATAL_FAILURE(listerJusquaLaProgression(t, "=300000000", {"Rang atteint : "}));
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
TEST_F(Terminal, CtrlCALInviteTermine) {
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
TEST_F(Terminal, FinDeSaisieTermineLaLigne) {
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
TEST_F(Terminal, CtrlCPendantLesMorceauxDUnLongNombre) {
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

// The progress line as a person sees it, standard error on the same screen
// as the questions: at a window of 80 and of 40 columns, and across a change
// of width while the work goes on, in a terminal that rewraps its lines and
// in one that cuts them. Each progress line fits the width less one column,
// and none of its characters is left on the screen once the work is over,
// ended by Ctrl-C (whose echo "^C" the terminal writes over it) or by itself.
namespace {

// A progress line among the bytes the terminal received, as it is drawn in
// place: "\r", its text, then an erasure ("\x1b[K" or "\x1b[J").
struct Trace {
  size_t debut, longueur;
};

std::vector<Trace> traces(const std::string& flux) {
  std::vector<Trace> t;
  for (size_t ici = flux.find("\x1b["); ici != std::string::npos; ici = flux.find("\x1b[", ici + 1)) {
    if (ici + 2 >= flux.size() || (flux[ici + 2] != 'J' && flux[ici + 2] != 'K')) continue;
    const size_t retour = ici == 0 ? std::string::npos : flux.rfind('\r', ici - 1);
    if (retour == std::string::npos || retour + 1 == ici) continue;
    const std::string texte = flux.substr(retour + 1, ici - retour - 1);
    if (texte.find_first_of("\n\x1b") == std::string::npos) t.push_back({retour + 1, texte.size()});
  }
  return t;
}

// The window changed width once the terminal had received `octet` bytes.
struct Redimension {
  size_t octet;
  int colonnes;
};

// The screen at the end, the characters of the progress lines marked.
EcranVirtuel ecranFinal(const std::string& flux, int colonnes, const std::vector<Redimension>& changements,
                        bool rewrap) {
  std::vector<bool> marques(flux.size(), false);
  for (const Trace& t : traces(flux)) std::fill_n(marques.begin() + static_cast<std::ptrdiff_t>(t.debut), t.longueur, true);
  EcranVirtuel ecran(colonnes);
  size_t prochain = 0;
  for (size_t i = 0; i < flux.size(); ++i) {
    for (; prochain < changements.size() && changements[prochain].octet == i; ++prochain)
      ecran.redimensionner(changements[prochain].colonnes, rewrap);
    ecran.ecrire(flux[i], marques[i]);
  }
  return ecran;
}

// The widest progress line drawn between bytes `de` and `a`.
size_t plusLarge(const std::string& flux, size_t de, size_t a) {
  size_t l = 0;
  for (const Trace& t : traces(flux))
    if (t.debut >= de && t.debut < a) l = std::max(l, t.longueur);
  return l;
}

// Waits for a progress line, drawn past byte `depuis`, exactly as wide as
// a window of `colonnes` allows (every line of the search is wider).
bool attendreLigneALaLargeur(SessionTerminal& t, size_t depuis, int colonnes) {
  while (t.attendreSortie("\x1b[")) {
    for (const Trace& tr : traces(t.sortie()))
      if (tr.debut >= depuis && tr.longueur == static_cast<size_t>(colonnes - 1)) return true;
  }
  return false;
}

// [4][2]: the concatenations counted from 1 to `borne`, the search started.
void compterLesConcatenations(SessionTerminal& t, const std::string& borne) {
  t.taper("2\r");
  ASSERT_TRUE(t.attendreSortie("Limite inferieure ? : "));
  t.taper("1\r");
  ASSERT_TRUE(t.attendreSortie("Limite superieure ? : "));
  t.taper(borne + "\r");
  ASSERT_TRUE(t.attendreSortie("Toute la liste : ? "));
  t.taper("1\r");
}

// From the concatenation menu, out of the program.
void sortir(SessionTerminal& t) {
  t.taper("0\r");
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("0\r");
  EXPECT_TRUE(finiAvec1(t.attendreFin()));
}

struct Fenetre {
  const char* nom;
  int colonnes;
  // The width the window takes while the search goes on, or 0.
  int ensuite;
  bool rewrap;
};

CAS_NOMME(Fenetre)

class ProgressionALEcran : public AvecTerminal, public ::testing::WithParamInterface<Fenetre> {};

}  // namespace

TEST_P(ProgressionALEcran, TientDansLaLargeurEtSEffaceAuCtrlC) {
  const Fenetre f = GetParam();
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  SessionTerminal t(dossier.chemin(), f.colonnes, SessionTerminal::Erreurs::surLeMemeTerminal);
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("4\r");
  ASSERT_TRUE(t.attendreSortie(menu));
  compterLesConcatenations(t, "10000000000");
  ASSERT_TRUE(attendreLigneALaLargeur(t, 0, f.colonnes)) << t.sortie();
  std::vector<Redimension> changements;
  if (f.ensuite) {
    t.redimensionner(f.ensuite);
    changements.push_back({t.sortie().size(), f.ensuite});
    ASSERT_TRUE(attendreLigneALaLargeur(t, t.sortie().size(), f.ensuite)) << t.sortie();
  }
  t.taperSansAttendre(ctrlC);
  ASSERT_TRUE(t.attendreSortie("Commande interrompue.")) << t.sortie();
  ASSERT_TRUE(t.attendreSortie(menu));
  sortir(t);

  const std::string& flux = t.sortie();
  const size_t coupure = changements.empty() ? flux.size() : changements[0].octet;
  EXPECT_EQ(plusLarge(flux, 0, coupure), static_cast<size_t>(f.colonnes - 1));
  if (f.ensuite) {
    // Lines drawn before the program learnt of the change keep the old width.
    size_t premiere = flux.size();
    for (const Trace& tr : traces(flux))
      if (tr.debut >= coupure && tr.longueur == static_cast<size_t>(f.ensuite - 1)) premiere = std::min(premiere, tr.debut);
    EXPECT_LE(plusLarge(flux, coupure, flux.size()), static_cast<size_t>(std::max(f.colonnes, f.ensuite) - 1));
    EXPECT_EQ(plusLarge(flux, premiere, flux.size()), static_cast<size_t>(f.ensuite - 1));
  }
  const EcranVirtuel ecran = ecranFinal(flux, f.colonnes, changements, f.rewrap);
  EXPECT_EQ(ecran.lignesMarquees(), std::vector<std::string>{}) << ecran.texte();
  const std::vector<std::string> lignes = ecran.lignes();
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "Commande interrompue."), lignes.end()) << ecran.texte();
}

INSTANTIATE_TEST_SUITE_P(Terminal, ProgressionALEcran,
                         ::testing::Values(Fenetre{"A80", 80, 0, true}, Fenetre{"A40", 40, 0, true},
                                           Fenetre{"De80A40Repliee", 80, 40, true},
                                           Fenetre{"De80A40Coupee", 80, 40, false},
                                           Fenetre{"De40A80", 40, 80, true}),
                         NomDuCas());

// The window narrowed while a question waits: the next work's line is cut
// to the new width; a work that ends by itself leaves nothing either.
TEST_F(Terminal, ProgressionALaLargeurChangeeALaQuestion) {
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  SessionTerminal t(dossier.chemin(), 80, SessionTerminal::Erreurs::surLeMemeTerminal);
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("4\r");
  ASSERT_TRUE(t.attendreSortie(menu));
  compterLesConcatenations(t, "3000000");
  ASSERT_TRUE(t.attendreSortie("nombres de ce type."));
  ASSERT_TRUE(t.attendreSortie(menu));
  t.taper("");  // the line editor reads the keyboard
  t.redimensionner(40);
  const size_t coupure = t.sortie().size();
  compterLesConcatenations(t, "3000000");
  ASSERT_TRUE(t.attendreSortie("nombres de ce type."));
  ASSERT_TRUE(t.attendreSortie(menu));
  sortir(t);

  const std::string& flux = t.sortie();
  EXPECT_EQ(plusLarge(flux, 0, coupure), 79u);
  EXPECT_EQ(plusLarge(flux, coupure, flux.size()), 39u);
  for (const bool rewrap : {true, false}) {
    const EcranVirtuel ecran = ecranFinal(flux, 80, {{coupure, 40}}, rewrap);
    EXPECT_EQ(ecran.lignesMarquees(), std::vector<std::string>{}) << ecran.texte();
  }
}
