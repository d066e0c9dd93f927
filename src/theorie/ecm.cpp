// GMP-ECM on several threads (see ecm.h).
#include "theorie/ecm.h"

#include "console/epuisement.h"
#include "console/fils.h"
#include "console/interruption.h"
#include "console/memoire.h"
#include "console/progres.h"
#include "theorie/zz_gmp.h"

#include <ecm.h>
#include <sched.h>
#include <stdio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Set when one curve of the current call found a factor: the others end
// the curve they run and start no other.
std::atomic<bool> arreter{false};

// GMP-ECM asks this through stop_asap inside a curve: only an abandoned
// command stops a curve halfway (GMP-ECM then leaves some of its integers
// unfreed, which a found factor is not worth).
int abandonDemande() { return interruption::demandee(); }

bool fini() { return arreter.load(std::memory_order_relaxed) || interruption::demandee(); }

const NiveauECM niveaux[] = {
    {15, 2e3, 25},    {20, 11e3, 90},    {25, 5e4, 300},     {30, 25e4, 700},
    {35, 1e6, 1800},  {40, 3e6, 5100},   {45, 11e6, 10600},  {50, 43e6, 19300},
};

// What the threads share in one call.
struct Travail {
  const Mpz* n;
  double B1;
  long courbes;
  std::atomic<long> suivante{0};
  std::atomic<long> faites{0};
  std::mutex verrou;
  std::condition_variable fini;
  NTL::ZZ diviseur;  // under verrou
  int actifs = 0;    // under verrou
  // Bytes of stage 2 for one curve, 0 for GMP-ECM's own choice.
  double memoireParCourbe = 0;
  // Stage 2 does not fit that memory: the curves run stage 1 alone.
  std::atomic<bool> sansEtape2{false};
  // What a thread threw (memory that ran out), for the thread that waits.
  std::exception_ptr faute;  // under verrou
};

// Where GMP-ECM's messages go: nowhere. It says on standard error why a
// curve failed (a stage 2 that does not fit its memory, once a curve), and
// the program says what a command could not do in one line of its own.
FILE* sansMessages() {
  static FILE* const muet = [] {
    cookie_io_functions_t fonctions{};
    fonctions.write = [](void*, const char*, size_t n) { return static_cast<ssize_t>(n); };
    return fopencookie(nullptr, "w", fonctions);
  }();
  return muet;
}

// One curve from the seed `graine`, with stage 2 or without it; GMP-ECM's
// result. Each curve starts from fresh parameters: a curve leaves its
// starting point and parametrization in them, which the next must not
// inherit.
int courbe(const Travail& t, Mpz& f, Mpz& n, unsigned long graine, bool etape2) {
  ecm_params p;
  ecm_init(p);
  gmp_randseed_ui(p->rng, graine);
  p->stop_asap = abandonDemande;
  // GMP-ECM's own arithmetic for numbers of the form 2^k +- 1 fails an
  // assertion on some of them (2^128 + 1): the general one serves all.
  p->repr = ECM_MOD_NOBASE2;
  p->nobase2step2 = 1;
  // Stage 2 takes its memory with malloc, and a failure there aborts in
  // GMP-ECM: its parameters are chosen to fit a share of what is left.
  p->maxmem = t.memoireParCourbe;
  // A bound below B1: no stage 2.
  if (!etape2) mpz_set_ui(p->B2, 1);
  if (FILE* muet = sansMessages()) p->os = p->es = muet;
  int r;
  try {
    r = ecm_factor(f.get(), n.get(), t.B1, p);
  } catch (...) {
    ecm_clear(p);
    throw;
  }
  ecm_clear(p);
  return r;
}

// One thread: curves one after another until none is left or one succeeds.
// A curve whose stage 2 cannot have the memory asked fails before its stage
// 1: it is run again without stage 2, and so are the curves after it.
void courirCourbes(Travail& t, unsigned long graine) {
  Mpz n, f;
  mpz_set(n.get(), t.n->get());
  for (long c; !fini() && (c = t.suivante.fetch_add(1)) < t.courbes;) {
    const unsigned long sienne = graine + static_cast<unsigned long>(c);
    const bool etape2 = !t.sansEtape2.load();
    int r = courbe(t, f, n, sienne, etape2);
    if (r == ECM_ERROR && etape2 && !interruption::demandee()) {
      t.sansEtape2.store(true);
      r = courbe(t, f, n, sienne, false);
    }
    t.faites.fetch_add(1);
    if (r > 0 && mpz_cmp_ui(f.get(), 1) > 0 && mpz_cmp(f.get(), n.get()) < 0) {
      std::lock_guard<std::mutex> g(t.verrou);
      if (t.diviseur == 0) t.diviseur = depuisMpz(f.get());
      arreter.store(true);
    }
  }
}

void courir(Travail& t, unsigned long graine) {
  epuisement::surCeFil();
  try {
    courirCourbes(t, graine);
  } catch (...) {
    std::lock_guard<std::mutex> g(t.verrou);
    if (!t.faute) t.faute = std::current_exception();
    arreter.store(true);
  }
  std::lock_guard<std::mutex> g(t.verrou);
  --t.actifs;
  t.fini.notify_all();
}

std::string detail(double B1) { return "B1 = " + std::to_string(static_cast<long long>(B1)); }

}  // namespace

const NiveauECM* niveauxECM(int& combien) {
  combien = static_cast<int>(std::size(niveaux));
  return niveaux;
}

NTL::ZZ diviseurECM(const NTL::ZZ& n, double B1, long courbes) {
  const Mpz nn(n);
  Travail t;
  t.n = &nn;
  t.B1 = B1;
  t.courbes = courbes;
  arreter.store(false);
  int fils = static_cast<int>(std::min<long>(filsDeCalcul(), courbes));
  if (const size_t reste = memoire::disponible(); reste != SIZE_MAX) {
    // Under a capped address space each thread's stack comes out of what
    // is left first: no more threads than leave as much again for their
    // curves (none at all: the curves run on this thread). Half of the
    // rest goes to the stages 2, a share each.
    const size_t pile = espaceDUnFilMasque();
    if (pile > 0) fils = static_cast<int>(std::min<size_t>(static_cast<size_t>(fils), reste / (2 * pile)));
    const size_t apresPiles = reste - static_cast<size_t>(fils) * pile;
    t.memoireParCourbe = std::max(1.0, static_cast<double>(apresPiles) / (2.0 * std::max(fils, 1)));
    t.sansEtape2.store(apresPiles == 0);
  }
  std::vector<std::thread> equipe;
  equipe.reserve(static_cast<size_t>(fils));
  static std::atomic<unsigned long> graines{0x5eed};
  {
    // The curves take no signal: Ctrl-C is for the thread that waits here.
    std::lock_guard<std::mutex> g(t.verrou);
    try {
      for (int i = 0; i < fils; ++i) {
        const unsigned long graine = graines.fetch_add(1000003);
        equipe.push_back(lancerFilMasque([&t, graine] { courir(t, graine); }));
        ++t.actifs;
      }
    } catch (const std::system_error&) {
      // No room for another thread (a capped address space): those started
      // run the curves, or this one alone.
    }
  }
  if (equipe.empty()) {
    ++t.actifs;
    courir(t, graines.fetch_add(1000003));
  }
  Progression suivi("ECM, courbes");
  {
    std::unique_lock<std::mutex> g(t.verrou);
    while (t.actifs > 0) {
      t.fini.wait_for(g, std::chrono::milliseconds(20));
      if (Progression::due()) {
        const long faites = t.faites.load();
        g.unlock();
        suivi.avancer(static_cast<double>(std::min(faites + 1, courbes)), static_cast<double>(courbes), detail(B1));
        g.lock();
      }
    }
  }
  for (std::thread& f : equipe) f.join();
  if (t.faute) std::rethrow_exception(t.faute);
  interruption::verifier();
  return t.diviseur;
}

#if defined(__SANITIZE_ADDRESS__)
// GMP-ECM 7.0.5 leaves four small integers of every curve unfreed (made by
// ell_curve_init inside ecm_factor, whatever the parameters): the leak
// checker of a sanitized build is told so, and unwinds every allocation in
// full, since GMP-ECM keeps no frame pointers and the short unwinding would
// lose the frame the suppression names. The leak so suppressed is not
// listed at the end either: standard error holds the program's own lines.
extern "C" const char* __lsan_default_suppressions() { return "leak:ell_curve_init\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif
