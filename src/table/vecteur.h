// The storage of the prime table: a growable array of 64-bit entries that
// costs 8 bytes per entry and never copies itself when it grows. It lives in
// an anonymous memory mapping that the kernel enlarges in place (mremap), so
// growing a table of hundreds of millions of primes needs no second copy of
// it, as a doubling std::vector would.
#pragma once

#include <cstddef>
#include <cstdint>

class VecteurPremiers {
public:
  VecteurPremiers() = default;
  VecteurPremiers(size_t n, int64_t valeur);
  VecteurPremiers(const VecteurPremiers& autre);
  VecteurPremiers& operator=(const VecteurPremiers& autre);
  VecteurPremiers(VecteurPremiers&& autre) noexcept;
  VecteurPremiers& operator=(VecteurPremiers&& autre) noexcept;
  ~VecteurPremiers();

  int64_t& operator[](size_t r) { return donnees_[r]; }
  const int64_t& operator[](size_t r) const { return donnees_[r]; }
  size_t size() const { return taille_; }
  size_t capacity() const { return capacite_; }
  int64_t* begin() { return donnees_; }
  int64_t* end() { return donnees_ + taille_; }
  const int64_t* begin() const { return donnees_; }
  const int64_t* end() const { return donnees_ + taille_; }

  void push_back(int64_t valeur) {
    if (taille_ == capacite_) agrandir(taille_ + 1);  // never throws after reserve
    donnees_[taille_++] = valeur;
  }
  void resize(size_t n, int64_t valeur = 0);
  // Makes room for `n` entries; throws std::bad_alloc when memory is out.
  void reserve(size_t n) {
    if (n > capacite_) agrandir(n);
  }

private:
  void agrandir(size_t minimum);
  void remapper(size_t n);
  void liberer();

  int64_t* donnees_ = nullptr;
  size_t taille_ = 0;
  size_t capacite_ = 0;
};
