// The polynomials of the self-initialising quadratic sieve. For a = q_1 ...
// q_s, a product of primes of the base, and b with b^2 = kN mod a, the
// values g(x) = ((a x + b)^2 - kN) / a = a x^2 + 2 b x + c are sieved over
// x in [-M, M); a is chosen near sqrt(2 kN) / M, so that |g| stays below
// about M sqrt(kN / 2). When kN = 1 mod 8 they are g(x) = ((2 a x + b)^2 -
// kN) / 4a = a x^2 + b x + c instead, for an odd b (b^2 = kN mod 8 then),
// and a near sqrt(2 kN) / 2M: values half as large, one bit less to find
// in the base. Each a serves 2^(s-1) values of b, the sums B_1 +- B_2 +-
// ... +- B_s (plus a when they are even and kN = 1 mod 8), taken in
// Gray-code order: each b differs from the one before by 2 B_l for one l,
// and the sieve's roots move by one addition a prime.
//
// Sources: S. Contini, "Factoring integers with the self-initializing
// quadratic sieve" (thesis, 1997), sections 2.2-2.4 (the B_l, the Gray
// code, the choice of the q_l in the middle of the base); the polynomials
// over 4a as P. L. Montgomery proposed them for kN = 1 mod 8 (R. D.
// Silverman, "The multiple polynomial quadratic sieve", Math. Comp. 48,
// 1987, section 4) and B. Buhrow's YAFU takes them.
#pragma once

#include "theorie/qs/base.h"
#include "theorie/qs/vecteurs.h"

#include <NTL/ZZ.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace qs {

// Whether kN = 1 mod 8: the polynomials over 4a.
bool surQuatreA(const NTL::ZZ& kn);

// log2 of the largest |g(x)| over [-M, M), m = M: M sqrt(kN / 2), half of
// it over 4a.
double bitsDesValeurs(const NTL::ZZ& kn, uint32_t m);
inline double bitsDesValeurs(const Base& base, uint32_t m) { return bitsDesValeurs(base.kn, m); }

struct CoefficientA {
  NTL::ZZ a;
  // kN = 1 mod 8: u = 2 a x + b and g(x) = (u^2 - kN) / 4a, every b odd;
  // else u = a x + b and g(x) = (u^2 - kN) / a.
  bool quatre = false;
  // What every b adds to its sum of the B_l: a when `quatre` and that sum
  // is even, else 0.
  NTL::ZZ impair;
  // The indices in the base of q_1 < ... < q_s.
  std::vector<uint32_t> indices;
  // B_l = (a / q_l) g_l, with g_l = t_l (a / q_l)^-1 mod q_l taken at most
  // q_l / 2: B_l^2 = kN mod q_l and B_l = 0 mod the other q.
  std::vector<NTL::ZZ> B;
  std::vector<uint32_t> g;  // the g_l


  uint32_t s() const { return static_cast<uint32_t>(indices.size()); }
  // The values of b that this a serves.
  uint32_t polynomes() const { return 1u << (s() - 1); }
};

// Where the a's primes are drawn from, for a base and a target size of a.
struct ChoixA {
  NTL::ZZ cible;     // about sqrt(2 kN) / M, or sqrt(2 kN) / 2M over 4a
  uint32_t s = 0;    // primes in a
  uint32_t bas = 0;  // the s - 1 first primes are drawn from the base's
  uint32_t haut = 0; // indices [bas, haut); the last one makes up the size
};

// The choice for the interval [-M, M) (m = M).
ChoixA preparerChoixA(const Base& base, uint32_t m);

// The a of batch `numero`, a function of the seed and of `numero` alone,
// within a factor 2 of the target (or the nearest found in some tries),
// with its B_l.
CoefficientA choisirA(const Base& base, const ChoixA& choix, uint64_t graine, uint64_t numero);

// The step from the b of index i - 1 to that of index i (1 <= i <
// 2^(s-1)) in Gray-code order: b_i = b_(i-1) - 2 B_l when `moins`, else
// + 2 B_l. b_0 is the sum of all the B_l.
struct PasGray {
  uint32_t l;
  bool moins;
};
PasGray pasGray(uint32_t i);

// b_0 = B_1 + ... + B_s (+ a, see `impair`).
NTL::ZZ premierB(const CoefficientA& a);

// b_i, the sum of the B_l with a minus for each bit l of i ^ (i >> 1) (+ a,
// see `impair`).
NTL::ZZ coefficientB(const CoefficientA& a, uint32_t i);

// A root that never hits: above every interval. The primes of a have it,
// and so has the second root of those of k (t = 0: a single root).
inline constexpr uint32_t sansRacine = 0x7ffffff0;

// The lanes of the sieve's tables: the base's primes rounded up to 16, a
// 64-byte line, for the vector instructions; lanes 0 and 1 (-1 and 2) and
// those past the base stand for no prime.
uint32_t voies(const Base& base);

// Allocates on 64-byte lines: a vector load across two lines costs about
// two, and the widest (64 bytes) would cross one at every load.
template <class T>
struct SurLignes {
  using value_type = T;
  static constexpr std::align_val_t ligne{64};

  SurLignes() = default;
  template <class U>
  SurLignes(const SurLignes<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), ligne)); }
  void deallocate(T* p, size_t n) { ::operator delete(p, n * sizeof(T), ligne); }
  friend bool operator==(const SurLignes&, const SurLignes&) { return true; }
};

// A table of lanes, each of its rows of `voies` on its own lines.
using Voies = std::vector<uint32_t, SurLignes<uint32_t>>;

// What all the polynomials of one a share, computed once for all the
// threads that sieve them: the roots of b_0 as positions in the interval
// [-M, M) (position 0 is x = -M), a^-1 (+-t - b_0) + M mod p, and the move
// 2 B_l a^-1 mod p that b - 2 B_l gives them, lane by lane (with 2a in
// place of a over 4a).
struct PreparationA {
  CoefficientA a;
  uint32_t voies = 0;
  Voies racine1, racine2;
  Voies deltas;  // s rows of `voies`

  const uint32_t* delta(uint32_t l) const { return deltas.data() + static_cast<size_t>(l) * voies; }
};

// On the processor's vector path unless told otherwise: the same values
// on every path.
PreparationA preparerA(const Base& base, CoefficientA a, uint32_t m, Vecteurs vecteurs = vecteursDisponibles());

// c = (b^2 - kN) / a, or / 4a, exact when b is one of a's.
NTL::ZZ coefficientC(const Base& base, const CoefficientA& a, const NTL::ZZ& b);

}  // namespace qs
