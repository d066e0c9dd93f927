// The sieve (see crible.h).
#include "theorie/qs/crible.h"

#include "theorie/gmp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qs {

namespace {

// The result is in [0, p) for a negative x too, such as a b that the Gray steps took below zero.
uint32_t reste(const NTL::ZZ& x, uint32_t p) {
  const long r = NTL::rem(x, static_cast<long>(p));
  return static_cast<uint32_t>(r < 0 ? r + p : r);
}

uint32_t produitModulo(uint32_t a, uint32_t b, uint32_t p) {
  return static_cast<uint32_t>(static_cast<uint64_t>(a) * b % p);
}

}  // namespace

// The search for the first sieved prime starts at entry 2, past -1 and 2, and relies on the odd
// primes being in increasing order.
Crible::Crible(const Base& base, const Parametres& parametres)
    : base_(base), parametres_(parametres), m_(parametres.blocs * octetsBloc),
      premierCrible_(static_cast<uint32_t>(
          std::lower_bound(base.premiers.begin() + 2, base.premiers.end(), std::max(parametres.petitCrible, 3u)) -
          base.premiers.begin())) {
  const uint32_t f = base.taille();
  const uint64_t plusGrand = base.plusGrand();
  // The cap at 2^32 - 1 lets the square on the next line fit 64 bits.
  borneGrand_ = std::min<uint64_t>(plusGrand * std::max(parametres.multipleGrand, 1u), UINT32_MAX);
  borneCarre_ = borneGrand_ * borneGrand_;
  dansA_.assign(f, 0);
  inverseA_.assign(f, 0);
  racine1_.assign(f, 0);
  racine2_.assign(f, 0);
  suivant1_.assign(f, 0);
  suivant2_.assign(f, 0);
  logs_.assign(f, 0);
  bloc_.assign(octetsBloc, 0);
  // This is log2(M sqrt(kn / 2)). With 115.5 bits, a tolerance of 25.5 and a scale of 1, the
  // threshold is 90 and bytes start at 38, so logarithms adding up to 90 set the top bit.
  const double bits = std::log2(static_cast<double>(m_)) + 0.5 * (NTL::log(base.kn) / std::log(2.0) - 1);
  const long seuil = std::lround((bits - parametres.tolerance) * base.echelle);
  initial_ = static_cast<uint8_t>(128 - std::clamp(seuil, 0L, 127L));
  for (mpz_ptr z : {g_, t_, az_, bz_, cz_}) mpz_init(z);
}

Crible::~Crible() {
  for (mpz_ptr z : {g_, t_, az_, bz_, cz_}) mpz_clear(z);
}

// Keeps a pointer to a, which must outlive the sieving of its polynomials.
void Crible::preparerA(const CoefficientA& a) {
  a_ = &a;
  const uint32_t f = base_.taille();
  std::fill(dansA_.begin(), dansA_.end(), 0);
  for (uint32_t i : a.indices) dansA_[i] = 1;
  deltas_.assign(a.s(), std::vector<uint32_t>(f, 0));
  for (uint32_t i = 2; i < f; ++i) {
    const uint32_t p = base_.premiers[i];
    // Primes of k get no logarithm, but still get roots below, so that examiner can divide by
    // them.
    const bool sieve = i >= premierCrible_ && !dansA_[i] && base_.racines[i] != 0;
    logs_[i] = sieve ? base_.logs[i] : 0;
    // A prime of a has no inverse of a modulo itself; its deltas stay 0.
    if (dansA_[i]) continue;
    inverseA_[i] = inverseModulaire(reste(a.a, p), p);
    for (uint32_t l = 0; l < a.s(); ++l)
      deltas_[l][i] = produitModulo(2 * reste(a.B[l], p) % p, inverseA_[i], p);
  }
  versMpz(az_, a.a);
}

void Crible::preparerB(const NTL::ZZ& b) {
  b_ = b;
  c_ = coefficientC(base_, *a_, b_);
  const uint32_t f = base_.taille();
  for (uint32_t i = 2; i < f; ++i) {
    const uint32_t p = base_.premiers[i];
    if (dansA_[i]) {
      // No remainder modulo p equals p, so this value matches no position.
      racine1_[i] = racine2_[i] = p;
      continue;
    }
    const uint32_t bp = reste(b_, p), t = base_.racines[i], decalage = m_ % p;
    // With p = 7, t = 3, b = 1, a^-1 = 2 and M = 5 mod 7, the roots are positions 2 and 4.
    racine1_[i] = (produitModulo((t + p - bp) % p, inverseA_[i], p) + decalage) % p;
    racine2_[i] = (produitModulo((2 * p - t - bp) % p, inverseA_[i], p) + decalage) % p;
  }
}

// Steps from the previous polynomial's b and roots, so the steps must be taken in order after
// preparerB.
void Crible::avancerB(const PasGray& pas) {
  const NTL::ZZ deuxB = 2 * a_->B[pas.l];
  if (pas.moins) b_ -= deuxB;
  else b_ += deuxB;
  c_ = coefficientC(base_, *a_, b_);
  const std::vector<uint32_t>& delta = deltas_[pas.l];
  const uint32_t f = base_.taille();
  for (uint32_t i = 2; i < f; ++i) {
    if (dansA_[i]) continue;
    const uint32_t p = base_.premiers[i];
    // b - 2 B_l moves the roots a^-1 (+-t - b) up by 2 B_l a^-1.
    const uint32_t d = pas.moins ? delta[i] : (p - delta[i]) % p;
    racine1_[i] += d;
    if (racine1_[i] >= p) racine1_[i] -= p;
    racine2_[i] += d;
    if (racine2_[i] >= p) racine2_[i] -= p;
  }
}

bool Crible::cribler(const CoefficientA& a, std::vector<Relation>& trouvees, const std::atomic<bool>& arret) {
  preparerA(a);
  for (uint32_t i = 0; i < a.polynomes(); ++i) {
    if (arret.load(std::memory_order_relaxed)) return false;
    if (i == 0) preparerB(premierB(a));
    else avancerB(pasGray(i));
    cribler(trouvees);
  }
  return true;
}

void Crible::cribler(std::vector<Relation>& trouvees) {
  versMpz(bz_, NTL::abs(b_));
  if (b_ < 0) mpz_neg(bz_, bz_);
  versMpz(cz_, NTL::abs(c_));
  if (c_ < 0) mpz_neg(cz_, cz_);
  // Sieving advances these copies; the roots themselves must stay intact for examiner's tests and
  // for the next step of b.
  std::copy(racine1_.begin(), racine1_.end(), suivant1_.begin());
  std::copy(racine2_.begin(), racine2_.end(), suivant2_.begin());
  const uint32_t blocs = 2 * parametres_.blocs;
  for (uint32_t bloc = 0; bloc < blocs; ++bloc) {
    cribleBloc(bloc);
    const uint8_t* octets = bloc_.data();
    for (uint32_t j = 0; j < octetsBloc; j += 8) {
      uint64_t mot;
      std::memcpy(&mot, octets + j, 8);
      // A byte's top bit marks a sum that reached the threshold. The lowest set bit gives the
      // first such place: bit 23 is byte 2.
      mot &= 0x8080808080808080ULL;
      while (mot) {
        const uint32_t k = static_cast<uint32_t>(__builtin_ctzll(mot)) / 8;
        mot &= mot - 1;
        examiner(bloc * octetsBloc + j + k, trouvees);
      }
    }
  }
}

// Blocks must be sieved in order from the first, because each root's next hit is carried over,
// less the block's length. A prime longer than the block may simply have no hit in it.
void Crible::cribleBloc(uint32_t /*bloc*/) {
  std::memset(bloc_.data(), initial_, octetsBloc);
  uint8_t* octets = bloc_.data();
  const uint32_t f = base_.taille();
  for (uint32_t i = premierCrible_; i < f; ++i) {
    const uint8_t lg = logs_[i];
    if (lg == 0) continue;
    const uint32_t p = base_.premiers[i];
    uint32_t r = suivant1_[i];
    for (; r < octetsBloc; r += p) octets[r] += lg;
    suivant1_[i] = r - octetsBloc;
    r = suivant2_[i];
    for (; r < octetsBloc; r += p) octets[r] += lg;
    suivant2_[i] = r - octetsBloc;
  }
}

void Crible::examiner(uint32_t position, std::vector<Relation>& trouvees) {
  ++candidats_;
  const long x = static_cast<long>(position) - static_cast<long>(m_);
  // g = (a x + 2 b) x + c, u = a x + b.
  mpz_mul_si(t_, az_, x);
  mpz_add(g_, t_, bz_);
  mpz_add(g_, g_, bz_);
  mpz_mul_si(g_, g_, x);
  mpz_add(g_, g_, cz_);
  mpz_add(t_, t_, bz_);
  Relation r;
  // Zero has no set bit for the scan below to find.
  if (mpz_sgn(g_) == 0) return;
  if (mpz_sgn(g_) < 0) {
    r.facteurs.push_back(0);
    mpz_neg(g_, g_);
  }
  // Entry 1 is listed once per factor 2: g = -24 gives entries 0, 1, 1, 1 and leaves 3.
  const mp_bitcnt_t deux = mpz_scan1(g_, 0);
  r.facteurs.insert(r.facteurs.end(), deux, 1);
  mpz_tdiv_q_2exp(g_, g_, deux);
  const uint32_t f = base_.taille();
  for (uint32_t i = 2; i < f; ++i) {
    const uint32_t p = base_.premiers[i];
    if (dansA_[i]) {
      // Since u^2 - kn = a g, each prime of a counts once for a, and again below for each time it
      // divides g.
      r.facteurs.push_back(i);  // from a
    } else {
      // A remainder on words spares the long division for primes that cannot divide g, unsieved
      // small primes included.
      const uint32_t reste = position % p;
      if (reste != racine1_[i] && reste != racine2_[i]) continue;
    }
    while (mpz_divisible_ui_p(g_, p)) {
      mpz_divexact_ui(g_, g_, p);
      r.facteurs.push_back(i);
    }
  }
  // Beyond 64 bits, the conversion to a word would drop the high part.
  if (mpz_sizeinbase(g_, 2) > 64) return;
  const uint64_t cofacteur = mpz_get_ui(g_);
  if (parametres_.grands == 0 && cofacteur != 1) return;
  if (!grandsPremiers(cofacteur, borneGrand_, borneCarre_, parametres_.grands == 2, r.grand1, r.grand2)) return;
  // Only u^2 enters the relation, so the sign can go.
  mpz_abs(t_, t_);
  r.u = depuisMpz(t_);
  trouvees.push_back(std::move(r));
}

}  // namespace qs
