// The transcript harness (see harness.h).
#include "support/harness.h"

#include "support/oracle.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Only regular files are read: a FIFO would block, a device never end.
std::optional<std::string> lireFichier(const fs::path& chemin) {
  std::error_code erreur;
  if (!fs::is_regular_file(chemin, erreur)) return std::nullopt;
  std::ifstream f(chemin, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream contenu;
  contenu << f.rdbuf();
  return contenu.str();
}

void ecrireFichier(const fs::path& chemin, const std::optional<std::string>& contenu) {
  if (!contenu) return;
  std::ofstream(chemin, std::ios::binary) << *contenu;
}

std::string visible(const std::string& texte) {
  std::string v;
  for (char c : texte) {
    if (c == ' ') v += "\xC2\xB7";        // middle dot
    else if (c == '\t') v += "\\t";
    else if (c == '\n') v += "\\n";
    else v += c;
  }
  return v;
}

}  // namespace

DossierTemporaire::DossierTemporaire() {
  std::string modele = (fs::temp_directory_path() / "premiers-XXXXXX").string();
  if (!mkdtemp(modele.data())) throw std::runtime_error("mkdtemp");
  chemin_ = modele;
}

DossierTemporaire::~DossierTemporaire() {
  std::error_code ignoree;
  fs::remove_all(chemin_, ignoree);
}

void DossierTemporaire::ecrire(const DonneesFichiers& fichiers) const {
  ecrireFichier(fs::path(chemin_) / "liste2.txt", fichiers.liste2);
  ecrireFichier(fs::path(chemin_) / "NN2.txt", fichiers.NN2);
}

DonneesFichiers DossierTemporaire::lire() const {
  return {lireFichier(fs::path(chemin_) / "liste2.txt"), lireFichier(fs::path(chemin_) / "NN2.txt")};
}

namespace {

bool mesuresFaussees(const Limites& limites) { return limites.memoireDisponible > 0 || limites.limiteCgroupe > 0; }

// Where the faked measures are kept, beside the working directory's files.
constexpr const char* dossierMesures = ".mesures";

// Writes the files that stand for /proc/meminfo, /proc/self/cgroup and the
// cgroup's directory, in `dossier`/.mesures.
void ecrireMesures(const std::string& dossier, const Limites& limites) {
  const fs::path m = fs::path(dossier) / dossierMesures;
  fs::create_directories(m / "cgroupe");
  const long totale = limites.memoireTotale > 0 ? limites.memoireTotale : 2 * limites.memoireDisponible;
  std::ofstream(m / "meminfo") << "MemTotal:       " << totale / 1024 << " kB\nMemFree:        "
                               << limites.memoireDisponible / 2048 << " kB\nMemAvailable:   "
                               << limites.memoireDisponible / 1024 << " kB\n";
  // The unified hierarchy, the process at its root.
  std::ofstream(m / "cgroup") << "0::/\n";
  std::ofstream(m / "cgroupe" / "cgroup.controllers") << "cpu memory pids\n";
  std::ofstream(m / "cgroupe" / "memory.max") << limites.limiteCgroupe << "\n";
  std::ofstream(m / "cgroupe" / "memory.current") << limites.usageCgroupe << "\n";
  std::ofstream(m / "cgroupe" / "memory.stat") << "anon " << limites.usageCgroupe << "\nfile 0\n";
}

// The mounts that put the faked measures in place of the machine's: the
// shell's own /proc/$$ is the program's once it execs.
std::string montageDesMesures(const Limites& limites) {
  if (!mesuresFaussees(limites)) return "";
  std::string script = "m=$PWD/" + std::string(dossierMesures) + "; ";
  if (limites.memoireDisponible > 0) script += "mount --bind \"$m/meminfo\" /proc/meminfo || exit 125; ";
  if (limites.limiteCgroupe > 0)
    script += "mount --bind \"$m/cgroup\" /proc/$$/cgroup && mount --bind \"$m/cgroupe\" /sys/fs/cgroup || exit 125; ";
  return script;
}

// The shell script that mounts what `limites` asks for around the working
// directory, runs the program and its arguments ($@) there and, for a disk
// of its own, copies the data files back before the namespace goes.
std::string scriptDeMontage(const Limites& limites) {
  // The program's output written to the small file system, then passed on.
  if (limites.octetsSortie > 0)
    return "mkdir .sortie && mount -t tmpfs -o size=" + std::to_string(limites.octetsSortie) +
           " none .sortie || exit 125; \"$@\" > .sortie/s; s=$?; cat .sortie/s; exit $s";
  const std::string mesures = montageDesMesures(limites);
  if (limites.montage == Montage::aucun) return mesures + "exec \"$@\"";
  if (limites.montage == Montage::lectureSeule)
    return mesures + "d=$PWD; mount --bind \"$d\" \"$d\" && mount -o remount,ro,bind \"$d\" \"$d\" || exit 125; "
           "cd \"$d\" && exec \"$@\"";
  return "d=$PWD; mkdir .disque && mount -t tmpfs -o size=" + std::to_string(limites.octetsDisque) +
         " none .disque || exit 125; "
         "for f in liste2.txt NN2.txt; do [ -e \"$f\" ] && cp -P \"$f\" .disque/; done; "
         "cd .disque && \"$@\"; s=$?; rm -f \"$d/liste2.txt\" \"$d/NN2.txt\"; "
         "for f in liste2.txt NN2.txt; do [ -e \"$f\" ] && cp -P \"$f\" \"$d/\"; done; exit $s";
}

// The environment of the program: the test's, with what `limites` sets.
std::vector<std::string> environnement(const Limites& limites) {
  const auto remplace = [&](std::string_view ligne) {
    return ligne.rfind("PREMIERS_RESERVE_DISQUE=", 0) == 0 || ligne.rfind("PREMIERS_RESERVE_MEMOIRE=", 0) == 0 ||
           ligne.rfind("PREMIERS_METHODE=", 0) == 0 ||
           (!limites.dossierTemporaire.empty() && ligne.rfind("TMPDIR=", 0) == 0);
  };
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!remplace(*e)) env.emplace_back(*e);
  if (limites.reserveDisque) env.push_back("PREMIERS_RESERVE_DISQUE=" + *limites.reserveDisque);
  if (limites.reserveMemoire) env.push_back("PREMIERS_RESERVE_MEMOIRE=" + *limites.reserveMemoire);
  if (!limites.dossierTemporaire.empty()) env.push_back("TMPDIR=" + limites.dossierTemporaire);
  if (limites.methode) env.push_back("PREMIERS_METHODE=" + *limites.methode);
  return env;
}

// In the child: keeps only the first core it may use.
void garderUnCoeur() {
  cpu_set_t ensemble;
  if (sched_getaffinity(0, sizeof ensemble, &ensemble) != 0) _exit(127);
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (!CPU_ISSET(c, &ensemble)) continue;
    CPU_ZERO(&ensemble);
    CPU_SET(c, &ensemble);
    if (sched_setaffinity(0, sizeof ensemble, &ensemble) != 0) _exit(127);
    return;
  }
}

// How unshare gives a process a mount namespace here, tried once: its
// options, or empty with the reason in `raison`.
struct Isolement {
  std::string options, raison;
};

// Mounts a small file system in a namespace made with `options`: empty when
// that worked, else what unshare or mount said.
std::optional<std::string> essayerIsolement(const std::string& options) {
  DossierTemporaire essai;
  const std::string commande = "unshare " + options + " sh -c 'mount -t tmpfs -o size=65536 none \"$1\"' sh '" +
                               essai.chemin() + "' 2>&1";
  FILE* tube = popen(commande.c_str(), "r");
  if (tube == nullptr) return "popen: " + std::string(std::strerror(errno));
  std::string dit;
  char bloc[512];
  for (size_t n; (n = fread(bloc, 1, sizeof bloc, tube)) > 0;) dit.append(bloc, n);
  const int statut = pclose(tube);
  if (statut == 0) return std::nullopt;
  while (!dit.empty() && (dit.back() == '\n' || dit.back() == ' ')) dit.pop_back();
  return "unshare " + options + ": " + (dit.empty() ? "exit status " + std::to_string(statut) : dit);
}

const Isolement& isolement() {
  static const Isolement i = [] {
    const std::optional<std::string> sansPrivilege = essayerIsolement("-rm");
    if (!sansPrivilege) return Isolement{"-rm", ""};
    // A chroot refuses user namespaces to its processes; root needs none
    // (but its mounts must be kept from the rest of the system, which a
    // root that is no mount point of its own does not allow).
    if (geteuid() != 0) return Isolement{"", *sansPrivilege};
    const std::optional<std::string> enRoot = essayerIsolement("-m");
    if (!enRoot) return Isolement{"-m", ""};
    return Isolement{"", *sansPrivilege + "; " + *enRoot};
  }();
  return i;
}

// The session mounts something for the program alone.
bool dansUnNamespace(const Limites& limites) {
  return limites.montage != Montage::aucun || mesuresFaussees(limites) || limites.octetsSortie > 0;
}

// The command that runs the program with its arguments, inside its
// namespace (unshare with `options`) when a mount is asked: made before the
// fork, since the child of a process with threads may not allocate.
std::vector<std::string> ligneDeCommande(const Limites& limites, const std::string& options) {
  std::vector<std::string> ligne;
  if (dansUnNamespace(limites)) ligne = {"unshare", options, "sh", "-c", scriptDeMontage(limites), "sh"};
  ligne.push_back(PROGRAMME);
  ligne.insert(ligne.end(), limites.arguments.begin(), limites.arguments.end());
  return ligne;
}

std::vector<char*> pointeursDe(const std::vector<std::string>& textes) {
  std::vector<char*> pointeurs;
  for (const std::string& t : textes) pointeurs.push_back(const_cast<char*>(t.c_str()));
  pointeurs.push_back(nullptr);
  return pointeurs;
}

// In the child: becomes the program, with the environment `env`; a mount
// asked where no namespace can be made ends with `sansNamespace`.
[[noreturn]] void executerProgramme(const Limites& limites, const std::string& options, char* const arguments[],
                                    char* const env[]) {
  if (!dansUnNamespace(limites)) execve(PROGRAMME, arguments, env);
  else if (!options.empty()) execvpe("unshare", arguments, env);
  _exit(dansUnNamespace(limites) ? sansNamespace : 127);
}

// Forks the program in `dossier`, its standard output and error on the
// descriptors `sortie` and `erreurs`, its standard input the read end of a
// new pipe whose write end is returned in `ecriture`.
pid_t lancerProcessus(const std::string& dossier, int sortie, int erreurs, const Limites& limites, int& ecriture) {
  const std::vector<std::string> env = environnement(limites);
  const std::vector<char*> pointeurs = pointeursDe(env);
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  signal(SIGPIPE, SIG_IGN);
  if (limites.octetsSortie > 0 && (limites.montage != Montage::aucun || mesuresFaussees(limites)))
    throw std::logic_error("a small standard output goes with nothing else mounted");
  if (mesuresFaussees(limites)) {
    if (limites.montage == Montage::disque) throw std::logic_error("faked measures need the program's own process");
    ecrireMesures(dossier, limites);
  }
  const std::string options = dansUnNamespace(limites) ? isolement().options : "";
  const std::vector<std::string> ligne = ligneDeCommande(limites, options);
  const std::vector<char*> arguments = pointeursDe(ligne);
  pid_t pid = fork();
  if (pid == 0) {
    // Ignored here, which the program would inherit unless asked.
    signal(SIGPIPE, limites.sigpipeIgnore ? SIG_IGN : SIG_DFL);
    if (chdir(dossier.c_str()) != 0) _exit(127);
    dup2(tube[0], STDIN_FILENO);
    close(tube[0]);
    close(tube[1]);
    dup2(sortie, STDOUT_FILENO);
    dup2(erreurs, STDERR_FILENO);
    if (limites.octetsSortie == 0) {
      const int plein = open("/dev/full", O_WRONLY);
      if (plein < 0) _exit(127);
      dup2(plein, STDOUT_FILENO);
      close(plein);
    }
    if (limites.sortieFermee) {
      int ferme[2];
      if (pipe(ferme) != 0) _exit(127);
      close(ferme[0]);
      dup2(ferme[1], STDOUT_FILENO);
      close(ferme[1]);
    }
    if (limites.octetsParFichier > 0) {
      rlimit r{static_cast<rlim_t>(limites.octetsParFichier), static_cast<rlim_t>(limites.octetsParFichier)};
      setrlimit(RLIMIT_FSIZE, &r);
    }
    if (limites.octetsMemoire > 0) {
      rlimit r{static_cast<rlim_t>(limites.octetsMemoire), static_cast<rlim_t>(limites.octetsMemoire)};
      setrlimit(RLIMIT_AS, &r);
    }
    if (limites.unSeulCoeur) garderUnCoeur();
    for (int d = 0; d <= 2; ++d)
      if (limites.descripteursFermes & (1 << d)) close(d);
    executerProgramme(limites, options, arguments.data(), pointeurs.data());
  }
  close(tube[0]);
  ecriture = tube[1];
  return pid;
}

void ecrireEntree(int fd, const std::string& entree) {
  const char* p = entree.data();
  size_t reste = entree.size();
  while (reste > 0) {
    ssize_t n = write(fd, p, reste);
    if (n <= 0) break;  // the program stopped reading
    p += n;
    reste -= static_cast<size_t>(n);
  }
}

void noterFin(Session& s, int etat) {
  s.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
  s.signal = WIFSIGNALED(etat) ? WTERMSIG(etat) : 0;
}

}  // namespace

Session executer(const std::string& dossier, const std::string& entree, const Limites& limites) {
  // Named apart, so that several sessions can run in one directory at once.
  static std::atomic<int> numero{0};
  const std::string n = std::to_string(getpid()) + "-" + std::to_string(numero++);
  const fs::path sortie = fs::path(dossier) / (".sortie-" + n), erreurs = fs::path(dossier) / (".erreurs-" + n);
  const int o = open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int e = open(erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int ecriture = -1;
  pid_t pid = lancerProcessus(dossier, o, e, limites, ecriture);
  close(o);
  close(e);
  ecrireEntree(ecriture, entree);
  close(ecriture);
  int etat = 0;
  waitpid(pid, &etat, 0);
  Session s;
  noterFin(s, etat);
  s.sortie = lireFichier(sortie).value_or("");
  s.erreurs = lireFichier(erreurs).value_or("");
  fs::remove(sortie);
  fs::remove(erreurs);
  s.apres.liste2 = lireFichier(fs::path(dossier) / "liste2.txt");
  s.apres.NN2 = lireFichier(fs::path(dossier) / "NN2.txt");
  return s;
}

const std::string& raisonSansNamespace() { return isolement().raison; }

Session lancer(const std::string& entree, const DonneesFichiers& avant, const Limites& limites) {
  DossierTemporaire dossier;
  dossier.ecrire(avant);
  return executer(dossier.chemin(), entree, limites);
}

int demarrer(const std::string& dossier, const std::string& entree) {
  const int nul = open("/dev/null", O_WRONLY | O_CLOEXEC);
  int ecriture = -1;
  pid_t pid = lancerProcessus(dossier, nul, nul, {}, ecriture);
  close(nul);
  ecrireEntree(ecriture, entree);
  close(ecriture);
  return pid;
}

// What the thread reading standard output has gathered.
struct ProgrammeEnCours::Etat {
  std::mutex mutex;
  std::condition_variable nouveau;
  std::string sortie;
  bool fin = false;
  std::thread lecteur;
};

ProgrammeEnCours::ProgrammeEnCours(const std::string& dossier, const Limites& limites)
    : dossier_(dossier), etat_(std::make_unique<Etat>()) {
  static std::atomic<int> numero{0};
  erreurs_ = (fs::path(dossier) / (".erreurs-en-cours-" + std::to_string(getpid()) + "-" +
                                    std::to_string(numero++))).string();
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const int e = open(erreurs_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_ = lancerProcessus(dossier, tube[1], e, limites, entree_);
  close(tube[1]);
  close(e);
  etat_->lecteur = std::thread([lecture = tube[0], etat = etat_.get()] {
    char morceau[4096];
    for (;;) {
      const ssize_t n = read(lecture, morceau, sizeof morceau);
      if (n < 0 && errno == EINTR) continue;
      std::lock_guard<std::mutex> verrou(etat->mutex);
      if (n <= 0) {
        etat->fin = true;
        etat->nouveau.notify_all();
        break;
      }
      etat->sortie.append(morceau, static_cast<size_t>(n));
      etat->nouveau.notify_all();
    }
    close(lecture);
  });
}

ProgrammeEnCours::~ProgrammeEnCours() {
  if (!fini_) kill(pid_, SIGKILL);
  finir();
  std::error_code ignoree;
  fs::remove(erreurs_, ignoree);
}

void ProgrammeEnCours::ecrire(const std::string& texte) { ecrireEntree(entree_, texte); }

bool ProgrammeEnCours::attendreSortie(const std::string& texte, double secondes) {
  std::unique_lock<std::mutex> verrou(etat_->mutex);
  size_t trouve = std::string::npos;
  const bool vu = etat_->nouveau.wait_for(verrou, std::chrono::duration<double>(secondes), [&] {
    trouve = etat_->sortie.find(texte, vu_);
    return trouve != std::string::npos || etat_->fin;
  });
  if (!vu || trouve == std::string::npos) return false;
  vu_ = trouve + texte.size();
  return true;
}

bool ProgrammeEnCours::sortieFinie(double secondes) {
  std::unique_lock<std::mutex> verrou(etat_->mutex);
  return etat_->nouveau.wait_for(verrou, std::chrono::duration<double>(secondes), [&] { return etat_->fin; });
}

void ProgrammeEnCours::signaler(int signal) { kill(pid_, signal); }

void ProgrammeEnCours::attendreFin() {
  if (fini_) return;
  while (waitpid(pid_, &etatFin_, 0) < 0 && errno == EINTR) {
  }
  fini_ = true;
}

Session ProgrammeEnCours::finir() {
  Session s;
  if (entree_ >= 0) close(entree_);
  entree_ = -1;
  attendreFin();
  if (etat_->lecteur.joinable()) etat_->lecteur.join();
  noterFin(s, etatFin_);
  s.sortie = etat_->sortie;
  s.erreurs = lireFichier(erreurs_).value_or("");
  s.apres.liste2 = lireFichier(fs::path(dossier_) / "liste2.txt");
  s.apres.NN2 = lireFichier(fs::path(dossier_) / "NN2.txt");
  return s;
}

std::string lignes(const std::vector<std::string>& reponses) {
  std::string texte;
  for (const auto& r : reponses) texte += r + "\n";
  return texte;
}

::testing::AssertionResult memesOctets(const std::string& attendu, const std::string& obtenu) {
  if (attendu == obtenu) return ::testing::AssertionSuccess();
  size_t i = 0;
  while (i < attendu.size() && i < obtenu.size() && attendu[i] == obtenu[i]) ++i;
  size_t debut = i > 60 ? i - 60 : 0;
  return ::testing::AssertionFailure()
         << "first difference at byte " << i << " (expected " << attendu.size()
         << " bytes, got " << obtenu.size() << ")\n  expected: ..."
         << visible(attendu.substr(debut, 120)) << "\n  obtained: ..."
         << visible(obtenu.substr(debut, 120));
}

DonneesFichiers fichiersNeufs() { return {"2 3 ", "2"}; }

DonneesFichiers fichiersAvecPremiers(long n) { return {oracle::texteListe(n), std::to_string(n)}; }
