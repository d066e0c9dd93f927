// The lots of the work ahead, their queue and their workers (see lots.h).
#include "table/anticipation/lots.h"

#include "console/fils.h"
#include "console/memoire.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace parallele {

Reglages& reglages() {
  static Reglages r;
  return r;
}

namespace {

// Address space a worker may take: its stack, and the lots it works on
// (under an address-space limit, every thread allocates from one arena).
constexpr size_t espaceParFil = size_t{8} << 20;
// The table's own thread takes the lots one value at a time and is the
// slowest step: past a few workers, more only take the cores it and the
// writer need on a busy machine (measured: a prepared liste2.txt of 10^8
// primes, each value checked against a sieve, is read at full speed by 6
// workers, not by 4).
constexpr int plusDeFils = 6;

}  // namespace

int fils() {
  // Found once: the table asks at every prime it computes alone.
  static const int possibles = [] {
    int n = std::min(filsDeCalcul() - 1, plusDeFils);
    const size_t espace = memoire::espaceRestant();
    if (espace != SIZE_MAX) n = static_cast<int>(std::min<int64_t>(n, static_cast<int64_t>(espace / espaceParFil) - 2));
    return std::max(n, 0);
  }();
  return reglages().fils >= 0 ? reglages().fils : possibles;
}

}  // namespace parallele

namespace {

// The workers: started on the first lot, stopped when the program ends.
class Ateliers {
public:
  static Ateliers& instance() {
    static Ateliers ateliers;
    return ateliers;
  }

  // Runs `tache` on a worker, or here when there is none.
  void soumettre(std::function<void()> tache) {
    demarrer();
    if (fils_.empty()) {
      tache();
      return;
    }
    {
      std::lock_guard<std::mutex> verrou(mutex_);
      taches_.push_back(std::move(tache));
    }
    reveil_.notify_one();
  }

  ~Ateliers() {
    {
      std::lock_guard<std::mutex> verrou(mutex_);
      fin_ = true;
      taches_.clear();
    }
    reveil_.notify_all();
    for (FilLeger& fil : fils_) fil.join();
  }

private:
  Ateliers() = default;

  void demarrer() {
    if (demarre_) return;
    demarre_ = true;
    const int n = parallele::fils();
    try {
      for (int k = 0; k < n; ++k) fils_.emplace_back([this] { travailler(); });
    } catch (...) {
      // Fewer threads than asked: the ones started will do.
    }
  }

  void travailler() {
    for (;;) {
      std::function<void()> tache;
      {
        std::unique_lock<std::mutex> verrou(mutex_);
        reveil_.wait(verrou, [this] { return fin_ || !taches_.empty(); });
        if (fin_) return;
        tache = std::move(taches_.front());
        taches_.pop_front();
      }
      tache();
    }
  }

  bool demarre_ = false;
  std::vector<FilLeger> fils_;
  std::mutex mutex_;
  std::condition_variable reveil_;
  std::deque<std::function<void()>> taches_;
  bool fin_ = false;
};

}  // namespace

// ---------------------------------------------------------------------------
// The queue of lots
// ---------------------------------------------------------------------------

struct FileDeLots::Etat {
  std::mutex mutex;
  std::condition_variable fini;
  bool abandonnee = false;  // the lots not begun yet are not worked on
  int enCours = 0;          // lots being worked on
};

FileDeLots::FileDeLots(Travail travail) : etat_(std::make_shared<Etat>()), travail_(std::move(travail)) {}

// The lots not begun are dropped and the ones being worked on are waited
// for: once the table lets the work ahead go (a pass ended, a command
// abandoned), no worker is busy with it any more.
FileDeLots::~FileDeLots() {
  std::unique_lock<std::mutex> verrou(etat_->mutex);
  etat_->abandonnee = true;
  etat_->fini.wait(verrou, [&] { return etat_->enCours == 0; });
}

void FileDeLots::ajouter(std::shared_ptr<Lot> lot) {
  lots_.push_back(lot);
  Ateliers::instance().soumettre([etat = etat_, lot, travail = travail_]() mutable {
    {
      std::lock_guard<std::mutex> verrou(etat->mutex);
      if (etat->abandonnee) return;
      ++etat->enCours;
    }
    try {
      travail(*lot);
    } catch (...) {
      lot->echec = true;
    }
    {
      std::lock_guard<std::mutex> verrou(etat->mutex);
      lot->pret = true;
      // Let go before the lot is told done: a queue that drops its lots
      // frees their memory once none is being worked on.
      lot.reset();
      --etat->enCours;
    }
    etat->fini.notify_all();
  });
}

std::shared_ptr<Lot> FileDeLots::prendre() {
  if (lots_.empty()) return nullptr;
  std::shared_ptr<Lot> lot = lots_.front();
  {
    std::unique_lock<std::mutex> verrou(etat_->mutex);
    etat_->fini.wait(verrou, [&] { return lot->pret; });
  }
  lots_.pop_front();
  return lot;
}

// ---------------------------------------------------------------------------
// The lots' buffers
// ---------------------------------------------------------------------------

namespace {

// A new lot with used buffers, which it gives back when it goes.
std::shared_ptr<Lot> nouveauLot(const std::shared_ptr<Tampons>& tampons) {
  auto* lot = new Lot;
  tampons->garnir(*lot);
  return std::shared_ptr<Lot>(lot, [tampons](Lot* l) {
    tampons->reprendre(*l);
    delete l;
  });
}

}  // namespace

// ---------------------------------------------------------------------------
// The window of lots
// ---------------------------------------------------------------------------

LotsDevant::LotsDevant(Travail travail, int64_t debut, int64_t limite, int64_t premier, int64_t plusGrand,
                       Etendue etendue)
    : tampons_(std::make_shared<Tampons>()),
      file_([travail = std::move(travail), tampons = tampons_](Lot& lot) { travail(lot, *tampons); }),
      prochain_(debut),
      limite_(limite),
      premier_(premier),
      plusGrand_(plusGrand),
      etendue_(std::move(etendue)) {}

// The buffers are freed as the lots worked on end (file_ waits for them).
LotsDevant::~LotsDevant() { tampons_->fermer(); }

void LotsDevant::remplir() {
  const int64_t fenetre = std::min<int64_t>(1 + pris_, parallele::reglages().fenetre);
  while (static_cast<int64_t>(file_.enAttente()) < fenetre && prochain_ < limite_) {
    const int64_t rang = pris_ + static_cast<int64_t>(file_.enAttente());
    const int64_t unites = rang >= 40 ? plusGrand_ : std::min(premier_ << rang, plusGrand_);
    std::shared_ptr<Lot> lot = nouveauLot(tampons_);
    lot->debut = prochain_;
    lot->fin = std::min(limite_, etendue_(prochain_, unites));
    prochain_ = lot->fin;
    file_.ajouter(lot);
  }
}

std::shared_ptr<Lot> LotsDevant::prendre() {
  remplir();
  std::shared_ptr<Lot> lot = file_.prendre();
  if (!lot || lot->echec) return nullptr;
  ++pris_;
  remplir();
  return lot;
}
