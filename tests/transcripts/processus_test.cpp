// The program as a process among others: started with a standard descriptor
// closed, ended by a signal while it computes or waits, its child processes
// outliving it. Whatever comes, the data files hold exactly the primes they
// count, the next start finds them sound, and nothing of the program stays
// behind.
#include "support/harness.h"
#include "support/oracle.h"
#include "support/processus.h"
#include "transcripts/ecrans.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string premiers(long n) { return oracle::texteListe(n); }

// The count of NN2.txt, -1 when there is none.
long compte(const Session& s) { return s.apres.NN2 ? std::stol(*s.apres.NN2) : -1; }

// ---------------------------------------------------------------------------
// Standard descriptors closed at the start
// ---------------------------------------------------------------------------

struct CasDescripteurs {
  const char* nom;
  int fermes;  // bit d: descriptor d closed
};
CAS_NOMME(CasDescripteurs)

class DescripteursFermes : public ::testing::TestWithParam<CasDescripteurs> {};

// A closed descriptor is opened on /dev/null, so that no data file takes its
// number: the files end as after the same session with all three open, and
// the next start reads them without a word. The session writes a long
// listing and one line on standard error (a partial value after the count
// is cut).
TEST_P(DescripteursFermes, AucunFichierNePrendLeurPlace) {
  const CasDescripteurs& cas = GetParam();
  const DonneesFichiers avant{premiers(100000) + "1", "100000"};
  const std::string entree = lignes({"2", "100000", "0", "0"});
  const Session ouverts = lancer(entree, avant);
  ASSERT_EQ(compte(ouverts), 100002);
  DossierTemporaire dossier;
  dossier.ecrire(avant);
  Limites limites;
  limites.descripteursFermes = cas.fermes;
  const Session s = executer(dossier.chemin(), entree, limites);
  EXPECT_EQ(s.statut, 1);
  if (cas.fermes & 1) {
    // No answer can be read: the program ends at its first question.
    EXPECT_EQ(s.apres.liste2, avant.liste2);
    EXPECT_EQ(s.apres.NN2, avant.NN2);
    return;
  }
  EXPECT_TRUE(memesOctets(*ouverts.apres.liste2, s.apres.liste2.value_or("")));
  EXPECT_EQ(s.apres.NN2, ouverts.apres.NN2);
  EXPECT_TRUE(memesOctets(cas.fermes & 2 ? "" : ouverts.sortie, s.sortie));
  EXPECT_EQ(s.erreurs, cas.fermes & 4 ? "" : ouverts.erreurs);
  const Session suite = executer(dossier.chemin(), lignes({"2", "=100002", "0", "0"}));
  EXPECT_EQ(suite.erreurs, "");
  EXPECT_EQ(suite.apres.liste2, s.apres.liste2);
  EXPECT_EQ(suite.apres.NN2, s.apres.NN2);
}

const CasDescripteurs casDescripteurs[] = {
    {"entree", 1}, {"sortie", 2}, {"erreurs", 4}, {"sortie_et_erreurs", 6}, {"les_trois", 7},
};

INSTANTIATE_TEST_SUITE_P(Processus, DescripteursFermes, ::testing::ValuesIn(casDescripteurs), NomDuCas());

// ---------------------------------------------------------------------------
// SIGTERM and SIGHUP
// ---------------------------------------------------------------------------

class SignalDeFin : public ::testing::TestWithParam<int> {};

// While the table computes: the pass is recorded as at the end of input,
// so that the count matches every value on disk, then the program ends by
// the signal. The next start goes on from there without a word.
TEST_P(SignalDeFin, PendantLeCalculLeCompteSuitLeDisque) {
  const int signal = GetParam();
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  Limites limites;
  limites.octetsParFichier = 40L << 20;  // should the signal come after the pass
  ProgrammeEnCours programme(dossier.chemin(), limites);
  programme.ecrire(lignes({"2", "=100000000"}));
  const fs::path liste = fs::path(dossier.chemin()) / "liste2.txt";
  for (int essai = 0; essai < 60000; ++essai) {
    std::error_code ignoree;
    if (fs::file_size(liste, ignoree) > (1u << 20) && !ignoree) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  programme.signaler(signal);
  const Session s = programme.finir();
  EXPECT_EQ(s.signal, signal);
  const long n = compte(s);
  ASSERT_GT(n, 2);
  EXPECT_TRUE(memesOctets(premiers(n), s.apres.liste2.value_or("")));
  std::string rang = "=";  // built in two steps: GCC 12 warns wrongly on "=" + to_string
  rang += std::to_string(n + 1000);
  const std::string suite = lignes({"2", rang, "0", "0"});
  const Session apres = executer(dossier.chemin(), suite);
  EXPECT_TRUE(memesOctets(lancer(suite, fichiersNeufs()).sortie, apres.sortie));
  EXPECT_EQ(apres.erreurs, "");
  EXPECT_EQ(compte(apres), n + 1000);
}

// At a question no pass is open: the program ends at once, by the signal,
// its screen written.
TEST_P(SignalDeFin, ALaQuestionFinitAussitot) {
  const int signal = GetParam();
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  ProgrammeEnCours programme(dossier.chemin());
  const std::string entree = lignes({"2", "=1000"});
  programme.ecrire(entree);
  ASSERT_TRUE(programme.attendreSortie(ecrans::invite(1000, 7919)));
  programme.signaler(signal);
  const Session s = programme.finir();
  EXPECT_EQ(s.signal, signal);
  EXPECT_TRUE(memesOctets(lancer(entree, fichiersNeufs()).sortie, s.sortie));
  EXPECT_EQ(s.apres.liste2, premiers(1000));
  EXPECT_EQ(s.apres.NN2, "1000");
  EXPECT_EQ(s.erreurs, "");
}

INSTANTIATE_TEST_SUITE_P(Processus, SignalDeFin, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == SIGTERM ? "SIGTERM" : "SIGHUP");
                         });

// ---------------------------------------------------------------------------
// The children of the program
// ---------------------------------------------------------------------------

struct CasEnfant {
  const char* nom;
  std::vector<std::string> reponses;  // a command that computes apart for seconds
  const char* dossierDeLEnfant;       // what the child makes in TMPDIR ("": nothing)
  int signal;                         // what ends the program
};
CAS_NOMME(CasEnfant)

class EnfantDuProgramme : public ::testing::TestWithParam<CasEnfant> {};

// A count between bounds 10^14 apart near 10^18: a library call of seconds,
// in a child.
const std::vector<std::string> compteLong = {"3", "1000000000000000000", "1000100000000000000", "1"};

// Whatever ends the program, its child ends with it, holds neither its
// standard output (a reader of it sees the end at once) nor any of its
// files, and leaves nothing in the temporary directory.
TEST_P(EnfantDuProgramme, MeurtAvecLuiSansRienLaisser) {
  const CasEnfant& cas = GetParam();
  DossierTemporaire dossier, temporaire;
  dossier.ecrire(fichiersNeufs());
  const processus::Adoptant adoptant;
  Limites limites;
  limites.dossierTemporaire = temporaire.chemin();
  ProgrammeEnCours programme(dossier.chemin(), limites);
  programme.ecrire(lignes(cas.reponses));
  const pid_t enfant = processus::attendreEnfant(programme.pid(), temporaire.chemin(), cas.dossierDeLEnfant);
  ASSERT_GT(enfant, 0) << "no child came";
  const std::string sortie = fs::read_symlink("/proc/" + std::to_string(programme.pid()) + "/fd/1").string();
  EXPECT_TRUE(processus::seulementSesPropresDescripteurs(enfant, {sortie}, temporaire.chemin()));
  programme.signaler(cas.signal);
  programme.attendreFin();
  EXPECT_TRUE(programme.sortieFinie(2)) << "the standard output is still held";
  EXPECT_TRUE(processus::disparu(enfant, 2));
  EXPECT_TRUE(processus::vide(temporaire.chemin(), 2)) << "the child left a file";
  const Session s = programme.finir();
  EXPECT_EQ(s.signal, cas.signal);
  // The values counted are the primes; ended by SIGTERM or SIGHUP, the
  // pass was recorded and they are all there is; killed, some may follow,
  // which the next start takes back.
  const std::string liste = s.apres.liste2.value_or(""), comptes = premiers(compte(s));
  const bool enregistree = cas.signal == SIGTERM || cas.signal == SIGHUP;
  EXPECT_TRUE(memesOctets(comptes, enregistree ? liste : liste.substr(0, comptes.size())));
}

const CasEnfant casEnfants[] = {
    {"compte_tue", compteLong, "", SIGKILL},
    {"compte_sigterm", compteLong, "", SIGTERM},
};

INSTANTIATE_TEST_SUITE_P(Processus, EnfantDuProgramme, ::testing::ValuesIn(casEnfants), NomDuCas());

// ---------------------------------------------------------------------------
// The quadratic sieve, on the program's own threads
// ---------------------------------------------------------------------------

// Processor seconds of `pid` so far, all its threads together.
double secondesProcesseur(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string ligne;
  std::getline(stat, ligne);
  std::istringstream champs(ligne.substr(ligne.rfind(')') + 2));
  std::string champ;
  long utilisateur = 0, systeme = 0;
  for (int i = 3; i <= 15 && champs >> champ; ++i) {
    if (i == 14) utilisateur = std::stol(champ);
    if (i == 15) systeme = std::stol(champ);
  }
  return static_cast<double>(utilisateur + systeme) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

class SignalPendantLeCrible : public ::testing::TestWithParam<int> {};

// Two primes of 35 digits: seconds of the sieve, on every core, after a
// short ECM. Whatever signal ends the program there, it ends by it at once
// (the threads take no signal and the program's own thread ends them), with
// no child and nothing in the temporary directory, the files as they were:
// no pass is open while the factors are sought.
TEST_P(SignalPendantLeCrible, FinitAussitotSansRienLaisser) {
  const int signal = GetParam();
  DossierTemporaire dossier, temporaire;
  dossier.ecrire(fichiersNeufs());
  Limites limites;
  limites.dossierTemporaire = temporaire.chemin();
  ProgrammeEnCours programme(dossier.chemin(), limites);
  programme.ecrire(lignes({"1", "300000000000000000000000013580250460000000000000000121932727162026771"}));
  // Three processor seconds in, the ECM before the sieve is long over, and
  // the sieve, about ten, is not.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (secondesProcesseur(programme.pid()) < 3 && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(processus::enfantsDe(programme.pid()).empty());
  programme.signaler(signal);
  programme.attendreFin();
  EXPECT_TRUE(programme.sortieFinie(2));
  EXPECT_TRUE(processus::vide(temporaire.chemin(), 2)) << "the sieve left a file";
  const Session s = programme.finir();
  EXPECT_EQ(s.signal, signal);
  EXPECT_EQ(s.sortie.find(" =  ("), std::string::npos);
  EXPECT_EQ(s.apres.liste2, fichiersNeufs().liste2);
  EXPECT_EQ(s.apres.NN2, fichiersNeufs().NN2);
}

INSTANTIATE_TEST_SUITE_P(Processus, SignalPendantLeCrible, ::testing::Values(SIGKILL, SIGTERM, SIGHUP, SIGPIPE),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == SIGKILL   ? "SIGKILL"
                                              : i.param == SIGTERM ? "SIGTERM"
                                              : i.param == SIGHUP  ? "SIGHUP"
                                                                   : "SIGPIPE");
                         });

}  // namespace
