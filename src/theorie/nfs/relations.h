// The relations of the number field sieve: pairs (a, b), b > 0 and
// gcd(a, b) = 1, whose two norms factor over primes of at most 32 bits,
// each factorization held whole (the primes of the base and the large
// ones alike, each as often as it divides). On the algebraic side a prime
// p stands for the ideal above it that divides a - b alpha, whose root
// base.h's racineDe finds again from (a, b).
#pragma once

#include "theorie/nfs/polynome.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nfs {

struct Relation {
  int64_t a = 0;
  uint64_t b = 0;
  // The primes of |G(a, b)| and of |F(a, b)|, increasing, each as often as
  // it divides.
  std::vector<uint32_t> rationnels, algebriques;

  friend bool operator==(const Relation&, const Relation&) = default;
};

// True when b > 0, gcd(a, b) = 1, every prime listed is prime and the
// products of each side are |G(a, b)| and |F(a, b)|.
bool verifierRelation(const Polynomes& p, const Relation& r);

// The relation as one line of text, a and b in decimal, the primes in
// hexadecimal: "a,b:p,p,...:q,q,..." (the form of the sieves' relation
// files).
std::string texteRelation(const Relation& r);

// The relation of a line of that form; false when the line is not of it.
bool lireRelation(const std::string& ligne, Relation& r);

// The relations a factorization holds, packed: each as bytes, a and b then
// each side's count of primes and the primes as differences from the one
// before, 7 bits a byte (the high bit set on every byte of a value but its
// last): about 45 bytes a relation of 110 digits, where its vectors would
// take some 200. The bytes are kept in chunks of a megabyte that never
// move, so that the store grows without copying what it holds.
class Releve {
public:
  Releve() = default;
  explicit Releve(const std::vector<Relation>& relations);
  Releve(Releve&&) = default;
  Releve& operator=(Releve&&) = default;

  void ajouter(const Relation& r);
  size_t taille() const { return debuts_.size(); }
  // Relation k, into r (whose vectors' room is used again).
  void lire(size_t k, Relation& r) const;
  Relation operator[](size_t k) const;
  // Its pair alone.
  void paire(size_t k, int64_t& a, uint64_t& b) const;
  // Bytes held, for the bench.
  uint64_t octets() const { return paquets_.size() * taillePaquet + debuts_.capacity() * sizeof(uint64_t); }

private:
  static constexpr size_t taillePaquet = size_t{1} << 20;
  const uint8_t* debut(size_t k) const {
    return paquets_[debuts_[k] / taillePaquet].get() + debuts_[k] % taillePaquet;
  }
  std::vector<std::unique_ptr<uint8_t[]>> paquets_;
  size_t plein_ = taillePaquet;  // bytes used of the last chunk
  std::vector<uint64_t> debuts_;  // chunk * taillePaquet + offset
};

}  // namespace nfs
