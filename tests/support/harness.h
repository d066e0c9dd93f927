// Runs the built program on one session: a fresh temporary directory holding
// the given data files, the input written through a pipe, and back come the
// exact bytes of standard output, the exit status and both data files.
#pragma once

#include <gtest/gtest.h>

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

// Limits put on the program's process (0: none).
struct Limites {
  long octetsParFichier = 0;  // largest file it may write (RLIMIT_FSIZE)
  long octetsMemoire = 0;     // address space (RLIMIT_AS)
  Montage montage = Montage::aucun;
  long octetsDisque = 0;      // size of the file system of Montage::disque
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
