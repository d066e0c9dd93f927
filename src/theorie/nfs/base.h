// The factor bases of the number field sieve, one a side: the primes p
// below the side's bound, each with every root r of the side's polynomial
// modulo p. The pairs (a, b) whose norm p divides are those with a = r b
// (mod p) for one of the roots: the prime ideals of degree one above p, on
// the algebraic side. Where p divides the leading coefficient, the root at
// infinity (b = 0 mod p) is one more, written r = p.
//
// Source: J. P. Buhler, H. W. Lenstra, Jr., C. Pomerance, "Factoring
// integers with the number field sieve" (LNM 1554, 1993), sections 5 and
// 12: the first-degree prime ideals and their roots.
#pragma once

#include "theorie/nfs/polynome.h"

#include <cstdint>
#include <vector>

namespace nfs {

struct Base {
  // One entry a root: the primes increasing, the roots of one prime
  // increasing, the projective one (r = p) last.
  std::vector<uint32_t> premiers;
  std::vector<uint32_t> racines;
  uint32_t borne = 0;  // every prime below it is there, with all its roots

  size_t taille() const { return premiers.size(); }
};

// The rational side's base: g = g1 x + g0 has the one root -g0 / g1 modulo
// each p, at infinity where p divides g1. Throws CommandeInterrompue when
// the command is abandoned.
Base baseRationnelle(const Polynomes& p, uint32_t borne);

// The algebraic side's base: the distinct roots of f modulo each p. Shows
// its progress; throws CommandeInterrompue when the command is abandoned.
Base baseAlgebrique(const Polynomes& p, uint32_t borne);

// The roots of f modulo the prime p (the projective one as p), in the
// order of the base.
std::vector<uint32_t> racinesAlgebriques(const std::vector<NTL::ZZ>& f, uint32_t p);

// The root of the ideal above p that divides a - b alpha (gcd(a, b) = 1):
// a / b modulo p, or p when p divides b.
uint32_t racineDe(int64_t a, uint64_t b, uint32_t p);

}  // namespace nfs
