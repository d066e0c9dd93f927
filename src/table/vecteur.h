// The storage of the prime table: a growable array of increasing 64-bit
// entries in about 4 bytes each, read by rank in constant time.
//
// The entries are cut into blocks of 2^16 ranks. Each block keeps its first
// entry whole (its base) and every entry as a 32-bit offset from it: 2^16
// consecutive primes below 2^63 span far less than 2^32. A block whose
// entries do not fit (values of a prepared file far apart) keeps them whole
// on the side. The offsets live in an anonymous memory mapping that the
// kernel enlarges in place (mremap), so that growing a table of hundreds of
// millions of primes needs no second copy of it; each growth asks the memory
// budget (memoire.h) first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class VecteurPremiers {
public:
  static constexpr int bitsBloc = 16;
  static constexpr size_t rangsParBloc = size_t{1} << bitsBloc;

  VecteurPremiers() = default;
  VecteurPremiers(size_t n, int64_t valeur);
  VecteurPremiers(const VecteurPremiers& autre);
  VecteurPremiers& operator=(const VecteurPremiers& autre);
  VecteurPremiers(VecteurPremiers&& autre) noexcept;
  VecteurPremiers& operator=(VecteurPremiers&& autre) noexcept;
  ~VecteurPremiers();

  // The entry of rank `r`, r < size().
  int64_t operator[](size_t r) const {
    const int64_t base = bases_[r >> bitsBloc];
    if (base >= 0) [[likely]]
      return base + ecarts_[r];
    return entiers_[static_cast<size_t>(-base - 1)][r & (rangsParBloc - 1)];
  }
  size_t size() const { return taille_; }
  size_t capacity() const { return capacite_; }

  // Appends `valeur`, at least the last entry, without allocating: false
  // when it needs room (reserve) or a block kept whole (reserverPour).
  bool ajouterSansAllouer(int64_t valeur) {
    if (taille_ == capacite_) return false;
    const size_t bloc = taille_ >> bitsBloc;
    const int64_t base = bases_[bloc];
    if ((taille_ & (rangsParBloc - 1)) == 0 && base >= 0) {
      if (valeur < 0) return false;
      prechaufferDevant(bloc);
      bases_[bloc] = valeur;
      ecarts_[taille_++] = 0;
      return true;
    }
    if (base >= 0) {
      const uint64_t ecart = static_cast<uint64_t>(valeur) - static_cast<uint64_t>(base);
      if (valeur < base || ecart > UINT32_MAX) return false;
      ecarts_[taille_++] = static_cast<uint32_t>(ecart);
      return true;
    }
    entiers_[static_cast<size_t>(-base - 1)][taille_ & (rangsParBloc - 1)] = valeur;
    ++taille_;
    return true;
  }
  // How many entries can be appended after the last one as offsets from
  // the base of its block, without allocating: none when the next entry
  // begins a block, or the block is kept whole.
  size_t placeDansLeBloc() const {
    if (taille_ == 0 || (taille_ & (rangsParBloc - 1)) == 0 || bases_[taille_ >> bitsBloc] < 0) return 0;
    return std::min(capacite_, (taille_ | (rangsParBloc - 1)) + 1) - taille_;
  }
  // The base of the last entry's block (placeDansLeBloc() > 0).
  int64_t baseDuDernierBloc() const { return bases_[(taille_ - 1) >> bitsBloc]; }
  // Appends the entry of offset `ecart` from that base; placeDansLeBloc()
  // said there was room.
  void ajouterDansLeBloc(uint32_t ecart) { ecarts_[taille_++] = ecart; }

  // Appends `valeur`; throws std::bad_alloc when memory is out.
  void push_back(int64_t valeur) {
    if (!ajouterSansAllouer(valeur)) {
      reserverPour(valeur);
      ajouterSansAllouer(valeur);
    }
  }
  // Makes room for appending `valeur`; throws std::bad_alloc when memory is
  // out. After it, push_back(valeur) cannot fail.
  void reserverPour(int64_t valeur);
  // Replaces the entry of rank `r` (r < size()); throws std::bad_alloc when
  // its block must be kept whole and memory is out.
  void placer(size_t r, int64_t valeur);
  void resize(size_t n, int64_t valeur = 0);
  // Makes room for `n` entries; throws std::bad_alloc when memory is out
  // or the memory budget refuses it.
  void reserve(size_t n) {
    if (n > capacite_) agrandir(n);
  }

  // The first rank in [debut, fin) whose entry is at least `p`, `fin` when
  // none is; the entries there being in increasing order.
  size_t rangAuMoins(int64_t p, size_t debut, size_t fin) const;

  // Whether the pages a few blocks ahead of the last entry are faulted in
  // on another core (console/pages.h) before they are written: worth it
  // only when the machine has cores to spare.
  void prechauffer(bool oui) { prechauffage_ = oui; }

private:
  void agrandir(size_t minimum);
  // Has the pages of a block further on faulted in ahead, on another core.
  void prechaufferDevant(size_t bloc) const;
  void remapper(size_t n);
  void garderEntier(size_t bloc);
  void liberer();

  uint32_t* ecarts_ = nullptr;
  // Per block: its first entry, or -(1 + i) for a block kept whole in entiers_[i].
  std::vector<int64_t> bases_;
  std::vector<std::unique_ptr<int64_t[]>> entiers_;
  size_t taille_ = 0;
  size_t capacite_ = 0;
  size_t octetsReserves_ = 0;  // address space of the mapping
  bool prechauffage_ = false;
};
