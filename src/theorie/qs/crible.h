// The sieve of the quadratic sieve: for each polynomial g of an a, the
// logarithms of the base's primes added over [-M, M) where they divide
// g(x), one cache-sized block at a time; the places whose sum comes near
// log2 |g(x)| are divided out, and kept as relations when what is left is 1
// or large primes.
//
// Sources: R. D. Silverman, "The multiple polynomial quadratic sieve" (Math.
// Comp. 48, 1987): the sieve by logarithms and its threshold; S. Contini's
// thesis (1997) for the roots a^-1 (+-t - b) mod p and their moves from one
// b to the next.
#pragma once

#include "theorie/qs/base.h"
#include "theorie/qs/parametres.h"
#include "theorie/qs/polynomes.h"
#include "theorie/qs/relations.h"

#include <gmp.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace qs {

// What one thread sieves with: the base, shared, and its own tables.
class Crible {
public:
  Crible(const Base& base, const Parametres& parametres);
  ~Crible();
  Crible(const Crible&) = delete;
  Crible& operator=(const Crible&) = delete;

  // Sieves the polynomials of a in order, appending the relations found
  // to `trouvees`. Looks at `arret` before each polynomial: false when it
  // stopped there.
  bool cribler(const CoefficientA& a, std::vector<Relation>& trouvees, const std::atomic<bool>& arret);

  // Sieve positions whose value was divided out, all polynomials together.
  uint64_t candidats() const { return candidats_; }

private:
  void preparerA(const CoefficientA& a);
  void preparerB(const NTL::ZZ& b);
  void avancerB(const PasGray& pas);
  void cribler(std::vector<Relation>& trouvees);
  void cribleBloc(uint32_t bloc);
  void examiner(uint32_t position, std::vector<Relation>& trouvees);

  const Base& base_;
  const Parametres parametres_;
  const uint32_t m_;          // the interval is [-m_, m_)
  const uint32_t premierCrible_;  // the first index sieved
  uint64_t borneGrand_, borneCarre_;
  uint8_t initial_ = 0;  // a block's bytes before the sieve: 128 less the threshold

  // For the current a: its primes flagged, a^-1 mod p, and 2 B_l a^-1 mod
  // p, one row per l.
  const CoefficientA* a_ = nullptr;
  std::vector<uint8_t> dansA_;
  std::vector<uint32_t> inverseA_;
  std::vector<std::vector<uint32_t>> deltas_;
  // For the current b: the two roots, as positions in the interval modulo
  // p (position 0 is x = -M); p itself for the primes of a.
  NTL::ZZ b_, c_;
  std::vector<uint32_t> racine1_, racine2_;
  // The logarithms sieved: 0 for the primes of a and those of k.
  std::vector<uint8_t> logs_;
  // The next hit of each root in the block being sieved.
  std::vector<uint32_t> suivant1_, suivant2_;
  std::vector<uint8_t> bloc_;

  mpz_t g_, t_, az_, bz_, cz_;
  uint64_t candidats_ = 0;
};

}  // namespace qs
