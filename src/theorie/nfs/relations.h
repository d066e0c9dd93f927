// The relations of the number field sieve: pairs (a, b), b > 0 and
// gcd(a, b) = 1, whose two norms factor over primes of at most 32 bits,
// each factorization held whole (the primes of the base and the large
// ones alike, each as often as it divides). On the algebraic side a prime
// p stands for the ideal above it that divides a - b alpha, whose root
// base.h's racineDe finds again from (a, b).
#pragma once

#include "theorie/nfs/polynome.h"

#include <cstdint>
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

}  // namespace nfs
