// Runs the built program on one session: a fresh temporary directory holding
// the given data files, the input written through a pipe, and back come the
// exact bytes of standard output, the exit status and both data files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct DonneesFichiers {
  std::optional<std::string> liste2;  // liste2.txt, absent when empty
  std::optional<std::string> NN2;     // NN2.txt, absent when empty
};

struct Session {
  std::string sortie;      // standard output, every byte
  std::string erreurs;     // standard error
  int statut = -1;         // exit status (-1 when killed by a signal)
  int signal = 0;          // the signal that ended it, 0 when it exited
  DonneesFichiers apres;   // the data files at the end
};

// Where the working directory lies, for the program alone: as it is, mounted
// read-only, or replaced by a small file system of its own (a full disk).
// Both are made in a mount namespace of the program's (unshare), inside a
// user namespace so that no privilege is needed, or, for root where user
// namespaces are refused (a chroot), without one. A session where no such
// namespace can be made ends with the status `sansNamespace`.
enum class Montage { aucun, lectureSeule, disque };
inline constexpr int sansNamespace = 125;

// Why no mount namespace can be made here (unshare's own words), or empty.
const std::string& raisonSansNamespace();

// Skips the test that needs a mount namespace where none can be made, or
// where the session's mounts were refused in it (its status `sansNamespace`).
#define SAUTER_SANS_NAMESPACE()                              \
  if (!raisonSansNamespace().empty())                        \
  GTEST_SKIP() << "no mount namespace here: " << raisonSansNamespace()
#define SAUTER_SI_MONTAGE_REFUSE(session)                    \
  if ((session).statut == sansNamespace)                     \
  GTEST_SKIP() << "the mounts were refused in the namespace: " << (session).erreurs

// Limits put on the program's process (0: none), and what it starts with.
struct Limites {
  long octetsParFichier = 0;  // largest file it may write (RLIMIT_FSIZE)
  long octetsMemoire = 0;     // address space (RLIMIT_AS)
  Montage montage = Montage::aucun;
  long octetsDisque = 0;      // size of the file system of Montage::disque
  // Descriptors among 0, 1 and 2 left closed at the start (bit d for d).
  int descripteursFermes = 0;
  // On the first core it may use alone, as under taskset -c 0.
  bool unSeulCoeur = false;
  // PREMIERS_RESERVE_DISQUE as the program sees it, unset when empty. No
  // reserve by default, so that no session depends on the room left on the
  // disk of the machine that runs the tests.
  std::optional<std::string> reserveDisque = "0";
  // TMPDIR of the program, when not empty.
  std::string dossierTemporaire = {};
  // Its arguments after its name: none for the menu, a command for scripts.
  std::vector<std::string> arguments = {};
  // PREMIERS_RESERVE_MEMOIRE as the program sees it, unset when empty. No
  // reserve by default, so that no session depends on the memory the
  // machine that runs the tests has left (the margin the program keeps for
  // its own work stays).
  std::optional<std::string> reserveMemoire = "0";
  // PREMIERS_METHODE as the program sees it, unset when empty (the test's
  // own is never passed on).
  std::optional<std::string> methode = {};
  // What the memory measure reads, faked for the program alone in a mount
  // namespace of its own (with Montage::aucun or lectureSeule), 0 where the
  // machine's own is read: /proc/meminfo's MemTotal and MemAvailable, and
  // a memory cgroup with this limit and this much in use, in bytes. A
  // session whose fakes cannot be mounted ends with `sansNamespace`.
  long memoireTotale = 0, memoireDisponible = 0;
  long limiteCgroupe = 0, usageCgroupe = 0;
  // Standard output takes this many bytes and refuses the rest, as a full
  // disk does: /dev/full from the first byte when 0, else a small file
  // system of its own in a mount namespace (with Montage::aucun, nothing
  // faked); -1: no limit.
  long octetsSortie = -1;
  // Standard output a pipe that no one reads any more, and SIGPIPE ignored
  // as the program starts (as some shells and services leave it).
  bool sortieFermee = false;
  bool sigpipeIgnore = false;
};

// Runs the program with `entree` on its standard input (a pipe) in a new
// temporary directory that holds `avant`.
Session lancer(const std::string& entree, const DonneesFichiers& avant = {}, const Limites& limites = {});

// A temporary directory, removed with everything in it at the end.
class DossierTemporaire {
public:
  DossierTemporaire();
  ~DossierTemporaire();
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;
  const std::string& chemin() const { return chemin_; }
  void ecrire(const DonneesFichiers& fichiers) const;
  DonneesFichiers lire() const;

private:
  std::string chemin_;
};

// Starts the program in `dossier` with `entree` written to its standard
// input (a pipe, closed after it); standard output and errors are dropped.
// Returns its process id.
int demarrer(const std::string& dossier, const std::string& entree);

// Runs the program to its end in `dossier`; the whole session is returned.
Session executer(const std::string& dossier, const std::string& entree, const Limites& limites = {});

// The program running in `dossier`, its standard input and output pipes of
// the test's: answers are written as the test goes, the screen is waited
// for, signals are sent, and the end is awaited. Killed if still running
// when it goes.
class ProgrammeEnCours {
public:
  explicit ProgrammeEnCours(const std::string& dossier, const Limites& limites = {});
  ~ProgrammeEnCours();
  ProgrammeEnCours(const ProgrammeEnCours&) = delete;
  ProgrammeEnCours& operator=(const ProgrammeEnCours&) = delete;

  int pid() const { return pid_; }
  void ecrire(const std::string& texte);
  // Waits until standard output holds `texte` after what the last wait
  // found; false after `secondes`.
  bool attendreSortie(const std::string& texte, double secondes = 60);
  // True once standard output has reached its end (every writer gone),
  // waited for at most `secondes`.
  bool sortieFinie(double secondes);
  void signaler(int signal);
  // Waits for the program's end, standard input left open.
  void attendreFin();
  // Closes standard input, waits for the end and for standard output to
  // reach its end.
  Session finir();

private:
  struct Etat;
  std::string dossier_;
  std::string erreurs_;
  int pid_ = -1;
  int entree_ = -1;
  std::unique_ptr<Etat> etat_;
  size_t vu_ = 0;
  bool fini_ = false;
  int etatFin_ = 0;
};

// The answers typed, one per line.
std::string lignes(const std::vector<std::string>& reponses);

// Compares two texts byte for byte; on a difference, shows the first
// differing byte and its surroundings with spaces, tabs and line feeds made
// visible.
::testing::AssertionResult memesOctets(const std::string& attendu, const std::string& obtenu);

// Names each case of a table after its field `nom`, for ctest -R.
struct NomDuCas {
  template <class Cas>
  std::string operator()(const ::testing::TestParamInfo<Cas>& cas) const {
    return cas.param.nom;
  }
};

// Shows a case by its name in test logs, not as raw bytes.
#define CAS_NOMME(Cas) \
  inline void PrintTo(const Cas& cas, std::ostream* os) { *os << cas.nom; }

// The two data files as created at a first start.
DonneesFichiers fichiersNeufs();

// The first `n` primes in the format of liste2.txt, with their count.
DonneesFichiers fichiersAvecPremiers(long n);
