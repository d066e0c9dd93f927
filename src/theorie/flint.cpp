// FLINT loaded at its first use (see flint.h). Only the type fmpz and its
// tag bit are taken from FLINT's headers: every call goes through the
// functions looked up in the library once it is loaded, so that the program
// is not linked against it.
#include "theorie/flint.h"

#include "console/epuisement.h"
#include "console/erreur.h"
#include "console/fils.h"

#include <flint/fmpz.h>

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <new>
#include <string>
#include <system_error>

namespace flint {

namespace {

// The library's functions that the program calls.
struct Fonctions {
  void (*fixerMemoire)(void* (*)(size_t), void* (*)(size_t, size_t), void* (*)(void*, size_t), void (*)(void*));
  void (*depuisMpz)(fmpz*, mpz_srcptr);
  void (*effacerMpz)(fmpz);
  int (*prouver)(const fmpz*);
  int (*bpsw)(const fmpz*);
};

Fonctions fonctions;
std::atomic<bool> chargee{false};
std::mutex verrou;

template <class F>
void trouver(void* bibliotheque, const char* nom, F& f) {
  void* adresse = dlsym(bibliotheque, nom);
  if (adresse == nullptr) {
    erreur::ligne(std::string("FLINT : ") + nom + " introuvable");
    throw std::bad_alloc();
  }
  f = reinterpret_cast<F>(adresse);
}

// An fmpz made from an mpz, cleared on the way out.
class Entier {
public:
  explicit Entier(mpz_srcptr n) { fonctions.depuisMpz(&v_, n); }
  ~Entier() {
    if (COEFF_IS_MPZ(v_)) fonctions.effacerMpz(v_);
  }
  Entier(const Entier&) = delete;
  Entier& operator=(const Entier&) = delete;
  const fmpz* get() const { return &v_; }

private:
  fmpz v_ = 0;
};

}  // namespace

void charger() {
  if (chargee.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> garde(verrou);
  if (chargee.load(std::memory_order_relaxed)) return;
  // The build found the library: only an address space too full to map it
  // keeps it from loading.
  void* bibliotheque = dlopen(PREMIERS_FLINT, RTLD_NOW | RTLD_LOCAL);
  if (bibliotheque == nullptr) throw std::bad_alloc();
  Fonctions f{};
  trouver(bibliotheque, "__flint_set_memory_functions", f.fixerMemoire);
  trouver(bibliotheque, "fmpz_set_mpz", f.depuisMpz);
  trouver(bibliotheque, "_fmpz_clear_mpz", f.effacerMpz);
  trouver(bibliotheque, "fmpz_is_prime", f.prouver);
  trouver(bibliotheque, "fmpz_is_probabprime_BPSW", f.bpsw);
  const epuisement::Allocateurs a = epuisement::allocateurs();
  f.fixerMemoire(a.allouer, a.allouerZeros, a.reallouer, a.liberer);
  fonctions = f;
  chargee.store(true, std::memory_order_release);
}

void chargerEnFond() {
  // The thread of the load; joined at exit, when it may still be loading.
  static std::mutex verrouDuFil;
  static FilLeger fil;
  if (chargee.load(std::memory_order_acquire) || filsDeCalcul() < 2) return;
  std::lock_guard<std::mutex> garde(verrouDuFil);
  if (fil.joinable()) return;
  try {
    fil = FilLeger([] {
      try {
        charger();
      } catch (const std::bad_alloc&) {
        // The first use loads it again, and says so if it still cannot.
      }
    });
  } catch (const std::system_error&) {
    // No thread: the first use loads it.
  }
}

bool premierProuve(mpz_srcptr n) {
  charger();
  const Entier f(n);
  return fonctions.prouver(f.get()) == 1;
}

bool premierBpsw(mpz_srcptr n) {
  charger();
  const Entier f(n);
  return fonctions.bpsw(f.get()) == 1;
}

}  // namespace flint
