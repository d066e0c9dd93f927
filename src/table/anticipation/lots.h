// Work done ahead of the table on the other cores, in lots that workers
// finish in any order and the table takes in order, one value at a time as
// its callers ask for them: the next primes sieved and written out
// (production.h), the next values of a prepared liste2.txt parsed
// (lecture.h). Nothing here touches the table or writes a file: a lot is
// only a proposal, and what the table does not take is thrown away.
//
// Lots grow as they are taken, and only a few are worked on ahead of the
// one in hand, so that a pass that needs three primes sieves a few thousand
// and a pass that needs a hundred million keeps every core busy.
#pragma once

#include "table/fichiers/liste.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace parallele {

// How the work ahead is cut; the tests make the lots small to reach their
// edges on small files.
struct Reglages {
  // Workers besides the table's own thread; -1: one per other core.
  int fils = -1;
  // Primes computed one by one before the lots start (after every restart).
  int64_t calculsAvantLots = 512;
  // Values read one by one in a pass before the lots start, and the fewest
  // values left to read for them to start.
  int64_t lecturesAvantLots = 1024;
  int64_t resteMinimalPourLots = 1 << 16;
  // Primes in the first lot computed, and in the largest.
  int64_t premierLotCalcule = 1 << 10;
  int64_t plusGrandLotCalcule = 1 << 17;
  // Bytes of liste2.txt in the first lot read, and in the largest.
  int64_t premierLotLu = 1 << 16;
  int64_t plusGrandLotLu = 1 << 21;
  // Lots worked on ahead of the one taken, at most.
  int fenetre = 16;
};
Reglages& reglages();

// The number of workers the work ahead may use: 0 on a single core, or when
// the address space left (RLIMIT_AS) is too small for their stacks.
int fils();

}  // namespace parallele

// A lot of the work ahead: consecutive values (a series of liste2.txt's
// form, table/fichiers/liste.h) and, for computed primes, their text.
struct Lot : Serie {
  // The work: primes in [debut, fin), or values whose first digit lies at a
  // byte offset in [debut, fin) of liste2.txt.
  int64_t debut = 0;
  int64_t fin = 0;

  // Computed primes: each in decimal followed by one space.
  std::string texte;
  // Values read: offset of the first digit of the first value, or where
  // parsing stopped when there is none.
  int64_t debutTexte = 0;
  // Values read: false when parsing stopped before `fin` at something not
  // of the usual form (or not fit for offsets), or at a value that is not
  // the prime after the one before it: the careful reader of the table
  // takes over just after the last value of the lot.
  bool complet = true;
  // Values read: the prime before the first value (0 before 2, or when the
  // first value is no prime), which must be the largest prime of the table
  // when the lot's first value is taken.
  int64_t precedent = 0;
  // The work could not be done (memory, sieve, the file).
  bool echec = false;
  bool pret = false;
};

// Lots worked on by the workers and taken in the order they were added.
class FileDeLots {
public:
  using Travail = std::function<void(Lot&)>;
  // `travail` runs on the workers: it holds by value all it needs.
  explicit FileDeLots(Travail travail);
  ~FileDeLots();
  FileDeLots(const FileDeLots&) = delete;
  FileDeLots& operator=(const FileDeLots&) = delete;

  void ajouter(std::shared_ptr<Lot> lot);
  // The oldest lot, once done; nullptr when none was added.
  std::shared_ptr<Lot> prendre();
  size_t enAttente() const { return lots_.size(); }

private:
  struct Etat;
  std::shared_ptr<Etat> etat_;
  std::deque<std::shared_ptr<Lot>> lots_;
  Travail travail_;
};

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

// The lots of one work ahead, taken in order: a window of lots worked on
// ahead of the one taken, one more at each lot taken up to the window of
// the settings, each one larger than the one before up to a limit.
class LotsDevant {
public:
  // The work on one lot, on a worker; it holds by value all it needs, and
  // may keep a buffer of its own from one lot to the next in `tampons`.
  using Travail = std::function<void(Lot&, Tampons& tampons)>;
  // Where a lot of `unites` units from `debut` ends (primes or bytes).
  using Etendue = std::function<int64_t(int64_t debut, int64_t unites)>;

  // Lots that cover [debut, limite), the first of `premier` units, the
  // largest of `plusGrand`.
  LotsDevant(Travail travail, int64_t debut, int64_t limite, int64_t premier, int64_t plusGrand, Etendue etendue);
  ~LotsDevant();
  LotsDevant(const LotsDevant&) = delete;
  LotsDevant& operator=(const LotsDevant&) = delete;

  // The next lot in order, once done; nullptr when it failed, or when none
  // is left before the limit.
  std::shared_ptr<Lot> prendre();

private:
  void remplir();

  std::shared_ptr<Tampons> tampons_;
  FileDeLots file_;
  int64_t prochain_;
  int64_t limite_;
  int64_t premier_;
  int64_t plusGrand_;
  Etendue etendue_;
  int64_t pris_ = 0;
};
