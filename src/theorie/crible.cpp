// The quadratic sieve in a child process (see crible.h).
#include "theorie/crible.h"

#include "console/decimal.h"
#include "console/interruption.h"
#include "console/progres.h"
#include "theorie/ecm.h"
#include "theorie/gmp.h"
#include "theorie/pari.h"

#include <flint/flint.h>
#include <flint/fmpz_factor.h>
#include <flint/qsieve.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {


// Writes all of `texte` to `sortie`; false when the pipe failed.
bool ecrireTout(int sortie, const std::string& texte) {
  const char* p = texte.data();
  size_t reste = texte.size();
  while (reste > 0) {
    const ssize_t ecrit = write(sortie, p, reste);
    if (ecrit <= 0) return false;
    p += ecrit;
    reste -= static_cast<size_t>(ecrit);
  }
  return true;
}

std::string qsieveFlint(const NTL::ZZ& n) {
  flint_set_num_threads(filsDeCalcul());
  Fmpz f(n);
  fmpz_factor_t facteurs;
  fmpz_factor_init(facteurs);
  qsieve_factor(facteurs, f.get());
  std::string texte;
  for (slong i = 0; i < facteurs->num; ++i) {
    char* s = fmpz_get_str(nullptr, 10, facteurs->p + i);
    for (ulong e = 0; e < facteurs->exp[i]; ++e) texte += std::string(s) + "\n";
    flint_free(s);
  }
  fmpz_factor_clear(facteurs);
  return texte;
}

std::string factorisationPari(const NTL::ZZ& n) {
  std::ostringstream decimal;
  decimal << n;
  std::string texte;
  for (const std::string& p : facteursPari(decimal.str())) texte += p + "\n";
  return texte;
}

// In the child: sieves, writes the factors in decimal, one per line, and
// ends without running the parent's exit handlers. Whatever it throws
// (memory that ran out) ends it too: unwound, it would go on as a second
// copy of the program, reading the parent's input.
[[noreturn]] void cribler(const NTL::ZZ& n, int sortie) {
  signal(SIGINT, SIG_IGN);  // the parent decides, and ends this process
  try {
    const std::string texte = chiffresDecimaux(n) <= chiffresMaxPari ? factorisationPari(n) : qsieveFlint(n);
    _exit(ecrireTout(sortie, texte) ? 0 : 1);
  } catch (...) {
    _exit(2);
  }
}

// Ends the child and collects it.
void terminer(pid_t enfant) {
  kill(enfant, SIGKILL);
  waitpid(enfant, nullptr, 0);
}

std::vector<NTL::ZZ> lire(const std::string& texte) {
  std::vector<NTL::ZZ> diviseurs;
  std::istringstream flux(texte);
  std::string ligne;
  while (std::getline(flux, ligne))
    if (!ligne.empty()) diviseurs.push_back(NTL::conv<NTL::ZZ>(ligne.c_str()));
  return diviseurs;
}

}  // namespace

long chiffresDecimaux(const NTL::ZZ& n) { return decimal::chiffres(n); }

// A directory of its own for the child: FLINT's sieve keeps its relations
// in a file of the working directory, which a child ended halfway would
// leave behind among the user's files. Removed with what it holds.
class DossierDuCrible {
public:
  DossierDuCrible() {
    std::string modele = (std::filesystem::temp_directory_path() / "premiers-crible-XXXXXX").string();
    if (mkdtemp(modele.data())) chemin_ = modele;
  }
  ~DossierDuCrible() {
    std::error_code e;
    if (!chemin_.empty()) std::filesystem::remove_all(chemin_, e);
  }
  DossierDuCrible(const DossierDuCrible&) = delete;
  DossierDuCrible& operator=(const DossierDuCrible&) = delete;
  const std::string& chemin() const { return chemin_; }

private:
  std::string chemin_;
};

std::vector<NTL::ZZ> diviseursCrible(const NTL::ZZ& n) {
  const DossierDuCrible dossier;
  if (dossier.chemin().empty()) return {};
  int tube[2];
  if (pipe(tube) != 0) return {};
  const pid_t enfant = fork();
  if (enfant < 0) {
    close(tube[0]);
    close(tube[1]);
    return {};
  }
  if (enfant == 0) {
    close(tube[0]);
    if (chdir(dossier.chemin().c_str()) != 0) _exit(1);
    cribler(n, tube[1]);
  }
  close(tube[1]);
  Progression suivi("Crible quadratique, secondes");
  const auto debut = std::chrono::steady_clock::now();
  std::string texte;
  char morceau[4096];
  for (;;) {
    pollfd attente{tube[0], POLLIN, 0};
    const int pret = poll(&attente, 1, 20);
    if (interruption::demandee()) {
      close(tube[0]);
      terminer(enfant);
      interruption::verifier();
    }
    if (Progression::due())
      suivi.avancer(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count(), 0);
    if (pret <= 0) continue;
    const ssize_t lu = read(tube[0], morceau, sizeof morceau);
    if (lu < 0 && errno == EINTR) continue;
    if (lu <= 0) break;
    texte.append(morceau, static_cast<size_t>(lu));
  }
  close(tube[0]);
  int statut = 0;
  waitpid(enfant, &statut, 0);
  interruption::verifier();
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return {};
  std::vector<NTL::ZZ> diviseurs = lire(texte);
  NTL::ZZ produit(1);
  for (const NTL::ZZ& d : diviseurs) produit *= d;
  if (diviseurs.size() < 2 || produit != n) return {};
  return diviseurs;
}
