// Work done ahead of the table (see anticipation.h).
#include "table/anticipation.h"

#include "console/fils.h"
#include "table/fichiers/liste.h"
#include "table/memoire.h"

#include <sched.h>
#include <unistd.h>

#include <primesieve.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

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
// writer need on a busy machine (measured: 3 as fast as 14 before the
// values read were checked against a sieve; with the check, a prepared
// liste2.txt of 10^8 primes is read as fast as before by 6, not by 4).
constexpr int plusDeFils = 6;

int coeurs() {
  cpu_set_t ensemble;
  if (sched_getaffinity(0, sizeof ensemble, &ensemble) == 0) return CPU_COUNT(&ensemble);
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

int fils() {
  // Found once: the table asks at every prime it computes alone.
  static const int possibles = [] {
    int n = std::min(coeurs() - 1, plusDeFils);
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

// A lot's offsets and text, and what a worker reads of the file, take a
// megabyte or two each: allocated afresh for every lot, they would be
// mapped and unmapped every time (the program's allocator maps such blocks
// apart), with a page fault for every page and the unmapping felt on every
// core, which costs the work ahead as much as its work. They go from one
// lot to the next instead, as long as the work goes on; once it ends, what
// is kept is freed and nothing more is kept, so that the work ahead gives
// all its memory back when it gives way to the table.
class Tampons {
public:
  // Buffers for a new lot, used ones when there are.
  void garnir(Lot& lot) {
    std::lock_guard<std::mutex> verrou(mutex_);
    lot.ecarts = prendreDans(ecarts_);
    lot.texte = prendreDans(textes_);
  }
  // What a lot that goes had.
  void reprendre(Lot& lot) {
    lot.ecarts.clear();
    std::lock_guard<std::mutex> verrou(mutex_);
    garderDans(ecarts_, std::move(lot.ecarts));
    garderDans(textes_, std::move(lot.texte));
  }
  // A buffer to read part of the file into, and back.
  std::string lecture() {
    std::lock_guard<std::mutex> verrou(mutex_);
    return prendreDans(lectures_);
  }
  void rendreLecture(std::string&& tampon) {
    std::lock_guard<std::mutex> verrou(mutex_);
    garderDans(lectures_, std::move(tampon));
  }
  // The work has ended.
  void fermer() {
    std::lock_guard<std::mutex> verrou(mutex_);
    ouverts_ = false;
    ecarts_.clear();
    textes_.clear();
    lectures_.clear();
  }

private:
  // As many as the lots worked on and waiting for the disk at once.
  static constexpr size_t plafond = 24;

  template <class T>
  static T prendreDans(std::vector<T>& gardes) {
    if (gardes.empty()) return T{};
    T t = std::move(gardes.back());
    gardes.pop_back();
    return t;
  }
  template <class T>
  void garderDans(std::vector<T>& gardes, T&& t) {
    if (ouverts_ && gardes.size() < plafond && t.capacity() > 0) gardes.push_back(std::move(t));
  }

  std::mutex mutex_;
  bool ouverts_ = true;
  std::vector<std::vector<uint32_t>> ecarts_;
  std::vector<std::string> textes_;
  std::vector<std::string> lectures_;
};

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
// Computing ahead
// ---------------------------------------------------------------------------

namespace {

// Beyond this, the sieve's start-up for each lot (the primes up to the
// square root) costs more than the lot saves.
constexpr int64_t limiteDesLots = int64_t{1} << 44;

void calculerLot(Lot& lot) {
  primesieve::iterator it(static_cast<uint64_t>(lot.debut), static_cast<uint64_t>(lot.fin));
  const double attendus = static_cast<double>(lot.fin - lot.debut) / std::log(static_cast<double>(lot.debut) + 2);
  lot.ecarts.reserve(static_cast<size_t>(attendus * 1.1) + 64);
  bool premier = true;
  for (;;) {
    it.generate_next_primes();
    for (size_t k = 0; k < it.size_; ++k) {
      const uint64_t p = it.primes_[k];
      if (p >= static_cast<uint64_t>(lot.fin)) {
        ecrireEnTexte(lot, lot.texte);
        if (!texteConforme(lot, lot.texte)) lot.echec = true;
        return;
      }
      if (premier) {
        lot.base = static_cast<int64_t>(p);
        premier = false;
      }
      lot.ecarts.push_back(static_cast<uint32_t>(p - static_cast<uint64_t>(lot.base)));
    }
  }
}

}  // namespace

Production::Production(int64_t dernier)
    : tampons_(std::make_shared<Tampons>()), file_(calculerLot), prochainDebut_(dernier + 1), dernierPris_(dernier) {}

// The buffers are freed as the lots worked on end (file_ waits for them).
Production::~Production() { tampons_->fermer(); }

void Production::remplir() {
  const parallele::Reglages& r = parallele::reglages();
  const int64_t fenetre = std::min<int64_t>(1 + pris_, r.fenetre);
  while (static_cast<int64_t>(file_.enAttente()) < fenetre && prochainDebut_ < limiteDesLots) {
    const int64_t rang = pris_ + static_cast<int64_t>(file_.enAttente());
    const int64_t voulus = rang >= 40 ? r.plusGrandLotCalcule : std::min(r.premierLotCalcule << rang, r.plusGrandLotCalcule);
    // About `voulus` primes: they lie ln(x) apart around x.
    const double largeur = static_cast<double>(voulus) * std::log(static_cast<double>(prochainDebut_) + 2) + 64;
    std::shared_ptr<Lot> lot = nouveauLot(tampons_);
    lot->debut = prochainDebut_;
    lot->fin = std::min<int64_t>(limiteDesLots, prochainDebut_ + static_cast<int64_t>(largeur));
    prochainDebut_ = lot->fin;
    file_.ajouter(lot);
  }
}

std::shared_ptr<Lot> Production::prendre() {
  remplir();
  std::shared_ptr<Lot> lot = file_.prendre();
  if (!lot || lot->echec) return nullptr;
  ++pris_;
  if (lot->taille() > 0) dernierPris_ = lot->valeur(lot->taille() - 1);
  remplir();
  return lot;
}

// ---------------------------------------------------------------------------
// Reading ahead
// ---------------------------------------------------------------------------

namespace {

// No two consecutive primes below 2^64 lie further apart: the prime before
// a lot's first value is within this distance of it.
constexpr uint64_t ecartMaximal = 1550;

// Each value parsed must be the prime after the one before it: the primes
// of the lot's range, sieved here, are compared with them one by one, and
// the lot ends before the first that differs, for the careful reader of the
// table to meet it and mend the file. The same sieve, started a little
// lower, finds the prime before the first value. Done on the worker that
// parsed the lot, beside the table.
void verifierLot(Lot& lot) {
  const size_t n = lot.taille();
  if (n == 0) return;
  const auto base = static_cast<uint64_t>(lot.base);
  primesieve::iterator crible(base > ecartMaximal ? base - ecartMaximal : 0, static_cast<uint64_t>(lot.valeur(n - 1)));
  uint64_t p = crible.next_prime(), avant = 0;
  for (; p < base; p = crible.next_prime()) avant = p;
  lot.precedent = static_cast<int64_t>(avant);
  for (size_t k = 0; k < n; ++k, p = crible.next_prime()) {
    if (p != static_cast<uint64_t>(lot.valeur(k))) {
      lot.ecarts.resize(k);
      lot.complet = false;
      break;
    }
  }
}

}  // namespace

LectureAnticipee::LectureAnticipee(int fd, int64_t depuis, int64_t taille)
    : fd_(new int(::dup(fd)),
          [](int* d) {
            if (*d >= 0) ::close(*d);
            delete d;
          }),
      tampons_(std::make_shared<Tampons>()),
      file_([fd = fd_, taille, tampons = tampons_](Lot& lot) {
        if (*fd < 0) {
          lot.echec = true;
          return;
        }
        std::string tampon = tampons->lecture();
        const PartieLue lue = lireEnSerie(*fd, taille, lot.debut, lot.fin, tampon, lot);
        tampons->rendreLecture(std::move(tampon));
        lot.debutTexte = lue.debutTexte;
        lot.complet = lue.complet;
        lot.echec = lue.echec;
        verifierLot(lot);
      }),
      prochainOctet_(depuis + 1),
      taille_(taille) {}

// The buffers are freed as the lots worked on end (file_ waits for them).
LectureAnticipee::~LectureAnticipee() { tampons_->fermer(); }

void LectureAnticipee::remplir() {
  const parallele::Reglages& r = parallele::reglages();
  const int64_t fenetre = std::min<int64_t>(1 + pris_, r.fenetre);
  while (static_cast<int64_t>(file_.enAttente()) < fenetre && prochainOctet_ < taille_) {
    const int64_t rang = pris_ + static_cast<int64_t>(file_.enAttente());
    const int64_t octets = rang >= 40 ? r.plusGrandLotLu : std::min(r.premierLotLu << rang, r.plusGrandLotLu);
    std::shared_ptr<Lot> lot = nouveauLot(tampons_);
    lot->debut = prochainOctet_;
    lot->fin = std::min(taille_, prochainOctet_ + octets);
    prochainOctet_ = lot->fin;
    file_.ajouter(lot);
  }
}

std::shared_ptr<Lot> LectureAnticipee::prendre() {
  remplir();
  std::shared_ptr<Lot> lot = file_.prendre();
  if (!lot || lot->echec) return nullptr;
  ++pris_;
  remplir();
  return lot;
}
