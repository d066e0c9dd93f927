// The table-backed primality test (see prem.h).
//
// The table gains only the ranks beyond `npmax` that the test needs.
//
// The verdict comes without the division: a search in the table for a value
// it covers, the tests of theorie/primalite.h above. What the division would leave behind is how
// far it brings the table, and with it liste2.txt, NN2.txt and `pos`: it stops
// at the smallest prime factor of a composite, and at the first prime above
// the integer root of a prime (the remainder is tested before the root at
// every try, so that prime is still tried). The pass goes to that prime and no
// further: the ranks in memory cost nothing to bring in again, and the table
// places the read cursor where reading them would leave it.
#include "table/verdicts/prem.h"

#include "console/epuisement.h"
#include "console/fils.h"
#include "console/interruption.h"
#include "console/progres.h"
#include "table/parcours.h"
#include "table/table.h"
#include "table/verdicts/garde.h"
#include "theorie/arith64.h"
#include "theorie/factorisation.h"
#include "theorie/ecm.h"
#include "theorie/petits.h"
#include "theorie/primalite.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// `v` at most Npremmax.
bool dansLaTable(int64_t v) { return table.Nprem[static_cast<size_t>(table.rangAuMoins(v))] == v; }

// The first table prime above `r`, which is below Npremmax.
int64_t premierDeLaTableApres(int64_t r) { return table.Nprem[static_cast<size_t>(table.rangAuMoins(r + 1))]; }

uint64_t plusGrandEnTable() { return static_cast<uint64_t>(table.Npremmax); }

ArretDivision arret64(uint64_t n) {
  const bool premier = n <= plusGrandEnTable() ? dansLaTable(static_cast<int64_t>(n)) : estPremier64(n);
  if (!premier) return {false, static_cast<int64_t>(plusPetitFacteur64(n))};
  const auto r = static_cast<int64_t>(racine64(n));
  return {true, static_cast<uint64_t>(r) < plusGrandEnTable() ? premierDeLaTableApres(r) : premierApres(r)};
}

// The first prime above the root of 2^64 - 1: no pass goes beyond it or
// beyond the table in memory, so no smallest factor beyond both is sought.
constexpr int64_t premierApresRacine64 = 4294967311;

// Beyond 2^32 a prime that is not in memory yet is not sought: the division
// there would take hours and tens of gigabytes of liste2.txt, so the table
// is left as it is (the verdict does not need it).
bool horsDePortee(int64_t p) { return p > table.Npremmax && p > porteeDesDivisions; }

ArretDivision aPortee(ArretDivision arret) {
  if (horsDePortee(arret.diviseur)) arret.diviseur = 0;
  return arret;
}

}  // namespace

ArretDivision arretDivision64(uint64_t n) { return aPortee(arret64(n)); }

ArretDivision arretDivision(const NTL::ZZ& n) {
  if (NTL::NumBits(n) <= 64) return arretDivision64(NTL::conv<unsigned long>(n));
  return aPortee(arretSelon(n, releverGrand(n)));
}

ReleveGrand releverGrand(const NTL::ZZ& n) {
  // Most long values have a small factor, and dividing by the small primes
  // costs far less than a probable-prime test of a long value; found in
  // increasing order, the first one is the smallest factor.
  if (const uint32_t p = petitFacteur(n, bornePetits); p != 0) return {false, p};
  if (estPremier(n)) return {true, 0};
  return {false, plusPetitFacteur(n, std::max(premierApresRacine64, table.Npremmax))};
}

namespace {

// The values handed out to the threads, and what they found.
struct Releves {
  const std::vector<NTL::ZZ>* valeurs = nullptr;
  std::vector<ReleveGrand> trouves;
  std::atomic<size_t> suivant{0};
  std::atomic<size_t> faits{0};
  std::atomic<bool> arreter{false};
  std::mutex verrou;
  std::condition_variable fini;
  int actifs = 0;
  std::exception_ptr faute;
  bool interrompu = false;
};

void releverTour(Releves& r) {
  epuisement::surCeFil();
  try {
    for (size_t i = r.suivant++; i < r.valeurs->size() && !r.arreter.load(); i = r.suivant++) {
      r.trouves[i] = releverGrand((*r.valeurs)[i]);
      ++r.faits;
    }
  } catch (const CommandeInterrompue&) {
    std::lock_guard<std::mutex> g(r.verrou);
    r.interrompu = true;
    r.arreter.store(true);
  } catch (...) {
    std::lock_guard<std::mutex> g(r.verrou);
    if (!r.faute) r.faute = std::current_exception();
    r.arreter.store(true);
  }
  std::lock_guard<std::mutex> g(r.verrou);
  --r.actifs;
  r.fini.notify_one();
}

}  // namespace

std::vector<ReleveGrand> releverGrands(const std::vector<NTL::ZZ>& valeurs, Progression& suivi) {
  Releves r;
  r.valeurs = &valeurs;
  r.trouves.resize(valeurs.size());
  const int fils = static_cast<int>(std::min<size_t>(static_cast<size_t>(filsDeCalcul()), valeurs.size()));
  std::vector<std::thread> equipe;
  // A single value is told of here: a thread would only cost its start.
  if (fils > 1) {
    // The threads take no signal: Ctrl-C is for the thread that waits here.
    equipe.reserve(static_cast<size_t>(fils));
    std::lock_guard<std::mutex> g(r.verrou);
    try {
      for (int i = 0; i < fils; ++i) {
        equipe.push_back(lancerFilMasque([&r] { releverTour(r); }));
        ++r.actifs;
      }
    } catch (const std::system_error&) {
      // No room for another thread (a capped address space): those started
      // do the work, or this one alone.
    }
  }
  if (equipe.empty()) {
    ++r.actifs;
    releverTour(r);
  }
  {
    std::unique_lock<std::mutex> g(r.verrou);
    while (r.actifs > 0) {
      r.fini.wait_for(g, std::chrono::milliseconds(20));
      if (interruption::demandee()) r.arreter.store(true);
      if (Progression::due()) {
        g.unlock();
        suivi.avancer(static_cast<double>(r.faits.load()), static_cast<double>(valeurs.size()));
        g.lock();
      }
    }
  }
  for (std::thread& f : equipe) f.join();
  if (r.faute) std::rethrow_exception(r.faute);
  interruption::verifier();
  if (r.interrompu) interruption::lever();
  return std::move(r.trouves);
}

ArretDivision arretSelon(const NTL::ZZ& n, const ReleveGrand& releve) {
  if (!releve.premier) return {false, horsDePortee(releve.facteur) ? 0 : releve.facteur};
  NTL::ZZ r;
  NTL::SqrRoot(r, n);
  if (r < table.Npremmax) return {true, premierDeLaTableApres(NTL::conv<long>(r))};
  return {true, 0};
}

int premJusqua(const ArretDivision& arret, int64_t& relu) {
  table.ouvrirtable(Placement::depart);
  GardePasse garde;
  amenerJusquAuPremier(arret.diviseur);
  relu = table.fermertable();
  table.fermerpasse();
  return arret.premier ? 1 : 0;
}

int prem(const NTL::ZZ& n) {
  if (n == 2) return 1;
  if (n == 1 || n == 0) return 0;
  int64_t relu = 0;
  return premJusqua(arretDivision(n), relu);
}

int prem64(uint64_t n) {
  if (n == 2) return 1;
  if (n <= 1) return 0;
  int64_t relu = 0;
  return premJusqua(arretDivision64(n), relu);
}
