// Growable storage of the prime table (see vecteur.h).
#include "table/vecteur.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr size_t octetsParPage = 1 << 16;  // mappings grow by whole 64 KiB

size_t octetsPour(size_t entrees) {
  size_t octets = entrees * sizeof(int64_t);
  return (octets + octetsParPage - 1) / octetsParPage * octetsParPage;
}

}  // namespace

VecteurPremiers::VecteurPremiers(size_t n, int64_t valeur) { resize(n, valeur); }

VecteurPremiers::VecteurPremiers(const VecteurPremiers& autre) { *this = autre; }

VecteurPremiers& VecteurPremiers::operator=(const VecteurPremiers& autre) {
  if (this == &autre) return *this;
  taille_ = 0;
  reserve(autre.taille_);
  if (autre.taille_ > 0) std::memcpy(donnees_, autre.donnees_, autre.taille_ * sizeof(int64_t));
  taille_ = autre.taille_;
  return *this;
}

VecteurPremiers::VecteurPremiers(VecteurPremiers&& autre) noexcept { *this = std::move(autre); }

VecteurPremiers& VecteurPremiers::operator=(VecteurPremiers&& autre) noexcept {
  if (this == &autre) return *this;
  liberer();
  donnees_ = std::exchange(autre.donnees_, nullptr);
  taille_ = std::exchange(autre.taille_, 0);
  capacite_ = std::exchange(autre.capacite_, 0);
  return *this;
}

VecteurPremiers::~VecteurPremiers() { liberer(); }

void VecteurPremiers::liberer() {
  if (donnees_) munmap(donnees_, octetsPour(capacite_));
  donnees_ = nullptr;
  taille_ = capacite_ = 0;
}

void VecteurPremiers::resize(size_t n, int64_t valeur) {
  reserve(n);
  for (size_t r = taille_; r < n; ++r) donnees_[r] = valeur;
  taille_ = n;
}

void VecteurPremiers::remapper(size_t n) {
  const size_t octets = octetsPour(n);
  void* zone = donnees_ ? mremap(donnees_, octetsPour(capacite_), octets, MREMAP_MAYMOVE)
                        : mmap(nullptr, octets, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (zone == MAP_FAILED) throw std::bad_alloc();
  // Large pages: a table of millions of primes then costs a few hundred
  // page faults instead of hundreds of thousands.
  if (octets >= (size_t{4} << 20)) madvise(zone, octets, MADV_HUGEPAGE);
  donnees_ = static_cast<int64_t*>(zone);
  capacite_ = octets / sizeof(int64_t);
}

// Doubles the room: remapping costs no copy, only address space.
void VecteurPremiers::agrandir(size_t minimum) { remapper(std::max(minimum, 2 * capacite_)); }
