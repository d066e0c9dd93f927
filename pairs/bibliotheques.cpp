// The libraries' factorizations in a child process (see bibliotheques.h).
#include "pairs/bibliotheques.h"

#include "console/apart.h"
#include "console/decimal.h"
#include "console/ecriture.h"
#include "console/fils.h"
#include "console/interruption.h"
#include "console/progres.h"
#include "pairs/pari.h"
#include "theorie/zz_gmp.h"

#include <flint/flint.h>
#include <flint/fmpz_factor.h>
#include <flint/qsieve.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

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

// The child's folder, which it empties and removes when it is told to end
// (the program ended, however it ended): only the parent could otherwise,
// and it may be gone.
char dossierDeLEnfant[4096];

// Removes what the folder holds, then the folder; the sieve's threads may
// still be writing to it, hence a few tries. Safe in a signal handler:
// system calls only.
void viderDossier(const char* chemin) {
  for (int essai = 0; essai < 20; ++essai) {
    const int dossier = open(chemin, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dossier < 0) return;
    alignas(8) char entrees[4096];
    ssize_t n;
    while ((n = getdents64(dossier, entrees, sizeof entrees)) > 0) {
      for (ssize_t o = 0; o < n;) {
        const auto* e = reinterpret_cast<const dirent64*>(entrees + o);
        const bool point = e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0));
        if (!point) unlinkat(dossier, e->d_name, 0);
        o += e->d_reclen;
      }
    }
    close(dossier);
    if (rmdir(chemin) == 0 || errno == ENOENT) return;
  }
}

void finirEnfant(int) {
  viderDossier(dossierDeLEnfant);
  _exit(1);
}

// In the child, in its folder: sieves, writes the factors in decimal, one
// per line, and ends without running the parent's exit handlers. The
// program's end, or SIGTERM or SIGHUP sent to it, ends it with its folder.
// Whatever it throws (memory that ran out) ends it too: unwound, it would
// go on as a second copy of the program, reading the parent's input.
[[noreturn]] void cribler(const NTL::ZZ& n, int sortie, pid_t parent, const std::string& dossier) {
  signal(SIGINT, SIG_IGN);  // the parent decides, and ends this process
  signal(SIGALRM, SIG_DFL);
  if (dossier.size() >= sizeof dossierDeLEnfant) _exit(1);
  dossier.copy(dossierDeLEnfant, dossier.size());
  struct sigaction fin {};
  fin.sa_handler = finirEnfant;
  sigfillset(&fin.sa_mask);
  for (int s : {SIGTERM, SIGHUP}) sigaction(s, &fin, nullptr);
  sortie = apart::preparerEnfant(parent, sortie, SIGTERM);
  if (chdir(dossier.c_str()) != 0) _exit(1);
  try {
    const std::string texte = decimal::chiffres(n) <= chiffresMaxPari ? factorisationPari(n) : qsieveFlint(n);
    _exit(ecrireTout(sortie, texte) ? 0 : 1);
  } catch (...) {
    _exit(2);
  }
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

// A directory of its own for the child: FLINT's sieve keeps its relations
// in a file of the working directory, which a child ended halfway would
// leave behind among the user's files. Removed with what it holds, by the
// parent, or by the child when the parent is gone.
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

std::vector<NTL::ZZ> diviseursBibliotheques(const NTL::ZZ& n) {
  const DossierDuCrible dossier;
  if (dossier.chemin().empty()) return {};
  apart::Enfant enfant([&](int tube, pid_t parent) { cribler(n, tube, parent, dossier.chemin()); });
  if (!enfant.lance()) return {};
  Progression suivi("Crible quadratique, secondes");
  const auto debut = std::chrono::steady_clock::now();
  const std::string texte = enfant.lireTout([&] {
    if (Progression::due())
      suivi.avancer(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count(), 0);
  });
  const bool fini = enfant.finir(false);
  interruption::verifier();
  if (!fini) return {};
  std::vector<NTL::ZZ> diviseurs = lire(texte);
  NTL::ZZ produit(1);
  for (const NTL::ZZ& d : diviseurs) produit *= d;
  if (diviseurs.size() < 2 || produit != n) return {};
  return diviseurs;
}
