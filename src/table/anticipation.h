// Work done ahead of the table on the other cores: the next primes sieved
// and written out in decimal, and the next values of a prepared liste2.txt
// parsed, in lots that workers finish in any order and the table takes in
// order, one value at a time as its callers ask for them. Nothing here
// touches the table or writes a file: a lot is only a proposal, and what the
// table does not take is thrown away.
//
// Lots grow as they are taken, and only a few are worked on ahead of the
// one in hand, so that a pass that needs three primes sieves a few thousand
// and a pass that needs a hundred million keeps every core busy.
#pragma once

#include "table/fichiers/liste.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

// The large buffers of the lots, handed from one lot to the next while the
// work goes on (see anticipation.cpp).
class Tampons;

// The primes after a given one, sieved, written out and checked ahead.
class Production {
public:
  // Primes after `dernier`, up to the range where sieving ahead pays
  // (beyond it, the table computes one prime at a time).
  explicit Production(int64_t dernier);
  ~Production();
  Production(const Production&) = delete;
  Production& operator=(const Production&) = delete;
  // The largest prime of the lots taken so far (`dernier` before any).
  int64_t dernierPris() const { return dernierPris_; }
  // The next lot in order; nullptr when it failed or lies beyond the range.
  std::shared_ptr<Lot> prendre();

private:
  void remplir();

  std::shared_ptr<Tampons> tampons_;
  FileDeLots file_;
  int64_t prochainDebut_;
  int64_t dernierPris_;
  int64_t pris_ = 0;
};

// The values of liste2.txt after a given offset, parsed ahead.
class LectureAnticipee {
public:
  // Values after the one that ends just before byte `depuis`, in a file of
  // `taille` bytes open as `fd` (kept open by a duplicate of its own).
  LectureAnticipee(int fd, int64_t depuis, int64_t taille);
  ~LectureAnticipee();
  LectureAnticipee(const LectureAnticipee&) = delete;
  LectureAnticipee& operator=(const LectureAnticipee&) = delete;
  // The next lot in order; nullptr past the end of the file or on failure.
  std::shared_ptr<Lot> prendre();

private:
  void remplir();

  std::shared_ptr<int> fd_;
  std::shared_ptr<Tampons> tampons_;
  FileDeLots file_;
  int64_t prochainOctet_;
  int64_t taille_;
  int64_t pris_ = 0;
};
