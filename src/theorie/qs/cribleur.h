// The sieve of the quadratic sieve: for each polynomial g of an a, the
// logarithms of the base's primes added over [-M, M) where they divide
// g(x), one block of the first-level cache at a time; the places whose sum
// comes near log2 |g(x)| are divided out, and kept as relations when what
// is left is 1 or large primes.
//
// The primes fall in three ranges. The smallest (below petitCrible) are not
// sieved: they add little for their many hits, and the threshold is lowered
// to match (the small-prime variation). Those up to 1.5 blocks (the middle
// primes) are sieved block by block from their two roots, in bands of one
// logarithm and in lanes of 16 bits (the prime and the next hit of each
// root): on the vector paths 16 or 32 primes at a time, their roots moved,
// checked against the block's end and carried to the next block one vector
// at a time, the byte adds alone one by one. The larger ones hit a block at
// most once a root: each polynomial moves their roots and sorts their hits
// into buckets in the same pass, 16 primes at a time, the hits compressed
// in a register (a vector of as many hits as there are blocks stored block
// by block at once); a bucket holds one block's hits of a slice of primes of
// one logarithm, the entry the prime's rank in its slice and the place, and
// each block then adds its buckets (bucket sieving). A candidate is divided
// by the primes whose roots it meets: the small and middle ones by a
// divisibility test of its distance to each root, many primes at once, the
// large ones found in its block's buckets; what is left, on a word, goes to
// theorie/commun/cofacteur64.h.
//
// The kernels (noyaux.h) come on three paths, chosen at run time: AVX-512,
// AVX2 and the portable one, which find the same relations from the same
// candidates. Measured on this machine (bench/siqs --vecteurs, one core,
// processor seconds): the portable path takes 1.22-1.25 s at 60 digits, AVX2
// 0.67 s, AVX-512 0.56 s; at 70 digits 14.1 s, 7.8 s and 5.4 s.
//
// Sources: R. D. Silverman, "The multiple polynomial quadratic sieve" (Math.
// Comp. 48, 1987): the sieve by logarithms and its threshold, the
// small-prime variation; S. Contini's thesis (1997): the roots
// a^-1 (+-t - b) mod p and their moves by 2 B_l a^-1 from one b to the next;
// K. Aoki and H. Ueda, "Sieving using bucket sort" (Asiacrypt 2004): the
// buckets; B. Buhrow's notes on YAFU's SIQS: the vectorised root updates,
// the middle primes in 16-bit lanes, the bucket fill by compressed stores,
// the scan.
#pragma once

#include "theorie/qs/base.h"
#include "theorie/qs/noyaux.h"
#include "theorie/qs/parametres.h"
#include "theorie/qs/polynomes.h"
#include "theorie/qs/relations.h"
#include "theorie/qs/vecteurs.h"

#include <gmp.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace qs {

// What one thread sieves with: the base, shared, and its own tables.
class Cribleur {
public:
  Cribleur(const Base& base, const Parametres& parametres, Vecteurs vecteurs = vecteursDisponibles());
  ~Cribleur();
  Cribleur(const Cribleur&) = delete;
  Cribleur& operator=(const Cribleur&) = delete;

  // Sieves the polynomials [debut, fin) of a in order, appending the
  // relations found to `trouvees`. Looks at `arret` before each
  // polynomial: false when it stopped there.
  bool cribler(const PreparationA& a, uint32_t debut, uint32_t fin, std::vector<Relation>& trouvees,
               const std::atomic<bool>& arret);

  // For the tests: the bytes of block `bloc` of the polynomial `numero` of
  // a, once sieved (128 less the threshold, plus the logarithms of the
  // primes whose roots meet each place). Sieves the blocks before it.
  std::vector<uint8_t> sommes(const PreparationA& a, uint32_t numero, uint32_t bloc);

  // Sieve positions whose value was divided out, all polynomials together.
  uint64_t candidats() const { return candidats_; }

private:

  // Consecutive large primes of one log, the hits of one polynomial in
  // their buckets: as many primes as fill a bucket, 65536 at most (a bucket
  // entry holds the prime's rank in its slice, high 16 bits, and the place
  // in the block, low 15). The slices are made again for each polynomial,
  // each in one of the buckets' pieces of storage, which are kept.
  struct Tranche {
    uint32_t debut = 0, fin = 0;  // indices in the base
    uint8_t log = 0;
    // Block by block, parSeau entries each from a line.
    std::vector<uint32_t, SurLignes<uint32_t>> entrees;
    std::vector<uint32_t> compte;  // entries of each block
  };
  // The large primes in bands of one log: the slices end at least there.
  struct BandeGrande {
    uint32_t debut, fin;
    uint8_t log;
  };

  // The roots and the buckets of polynomial `numero` of a: from those of
  // `numero` - 1 when `suite`, else from those of b_0.
  void preparerPolynome(const PreparationA& a, uint32_t numero, bool suite);
  void cribleBloc(uint32_t bloc);
  void examinerBloc(uint32_t bloc, std::vector<Relation>& trouvees);
  void examiner(uint32_t bloc, uint32_t place, std::vector<Relation>& trouvees);
  void placerSentinelles();
  void compresserMoyens();
  void remplirSeaux(const uint32_t* delta, bool moins);

  const Base& base_;
  const Parametres parametres_;
  const Noyaux& noyaux_;
  const uint32_t m_;          // the interval is [-m_, m_), positions [0, longueur_)
  const uint32_t longueur_;
  const uint32_t blocs_;
  uint32_t taille_ = 0;       // primes in the base, rounded up to 16 lanes
  uint32_t premierCrible_ = 0, premierGrand_ = 0;
  BornesCofacteur bornes_;
  uint8_t initial_ = 0;  // a block's bytes before the sieve: 128 less the threshold

  // The base, lane by lane: primes, their inverses modulo 2^32 and the
  // largest quotient (2^32 - 1) / p, for divisibility tests.
  Voies premiers_, inverses_, limites_;
  std::vector<uint8_t> logs_;
  std::vector<BandeGrande> bandesGrandes_;
  std::vector<Tranche> tranches_;  // those of the polynomial first, then those kept
  uint32_t tranchesDuPolynome_ = 0;
  // As the buckets of a slice fill: the next entry of each block, and the
  // entry from which it may no longer take another batch.
  std::vector<uint32_t*> fins_, pleins_;

  const PreparationA* a_ = nullptr;    // the current a
  std::vector<uint32_t> sansRacine2_;  // the primes of k: one root
  // For the current b: the two roots, as positions in the interval modulo
  // p (position 0 is x = -M); `sansRacine` for the primes of a.
  NTL::ZZ b_, c_;
  Voies racine1_, racine2_;
  // The middle primes, from premierCrible_ to premierGrand_ (all below
  // 2^16), lane by lane in 16 bits: each prime, 0 for those not sieved
  // with the others (the primes of a and of k), and the next hits of its
  // two roots in the block being sieved, the lower one first; a lane of
  // no prime holds two places past the block (of the 64 bytes there).
  std::vector<uint16_t, SurLignes<uint16_t>> moyens_, prochain1_, prochain2_;
  // The middle primes in bands of one log, each all below 2^15 or all
  // above (then a root hits a block at most once).
  struct Bande {
    uint32_t debut, fin;
    uint8_t log;
    bool unCoup;
  };
  std::vector<Bande> bandes_;
  // The middle primes of k, sieved apart from the others: a single root.
  struct Seul {
    uint32_t p, prochain;
    uint8_t log;
  };
  std::vector<Seul> seuls_;
  std::vector<uint8_t, SurLignes<uint8_t>> bloc_;
  std::vector<uint32_t> places_;     // the candidates of a block
  std::vector<uint32_t> diviseurs_;  // the primes of a candidate

  mpz_t g_, t_, az_, bz_, cz_;
  uint64_t candidats_ = 0;
};

}  // namespace qs
