// Primality without the table (see primalite.h).
#include "theorie/primalite.h"

#include "console/interruption.h"
#include "console/progres.h"
#include "theorie/arith64.h"
#include "theorie/zz_gmp.h"

#include <flint/fmpz.h>
#include <primesieve.hpp>

#include <string_view>

namespace {

// One strong probable-prime round to base a (in Montgomery form): false
// when a proves n composite. n - 1 = d * 2^s, d odd.
bool temoinPasse(const Montgomery& m, uint64_t a, uint64_t d, int s) {
  const uint64_t un = m.un();
  const uint64_t moinsUn = m.module() - un;
  uint64_t x = m.puissance(m.forme(a), d);
  if (x == un || x == moinsUn) return true;
  for (int r = 1; r < s; ++r) {
    x = m.produit(x, x);
    if (x == moinsUn) return true;
  }
  return false;
}

// Composites with a factor below 50 are sorted out by division first.
bool aUnPetitFacteur(const NTL::ZZ& n) {
  for (long p : {3L, 5L, 7L, 11L, 13L, 17L, 19L, 23L, 29L, 31L, 37L, 41L, 43L, 47L})
    if (NTL::divide(n, p)) return true;
  return false;
}

// Products modulo n by Barrett's reduction: with k the bits of n and
// mu = floor(4^k / n), a product x < n^2 leaves x - q n with
// q = floor(floor(x / 2^(k-1)) mu / 2^(k+1)), at most 2 n below x mod n.
// Two products in place of a division, which costs GMP twice as much
// (computing its own inverse every time) at a million digits.
class Barrett {
public:
  explicit Barrett(mpz_srcptr n) : n_(n), k_(mpz_sizeinbase(n, 2)) {
    mpz_setbit(mu_.get(), 2 * k_);
    mpz_tdiv_q(mu_.get(), mu_.get(), n_);
  }

  mpz_srcptr module() const { return n_; }

  // r = a b mod n, for a and b below n; r may be a or b.
  void produit(mpz_ptr r, mpz_srcptr a, mpz_srcptr b) {
    mpz_mul(x_.get(), a, b);
    reduire(r);
  }
  void carre(mpz_ptr r, mpz_srcptr a) { produit(r, a, a); }

  // r = a / 2 mod n, for a below n.
  void moitie(mpz_ptr r, mpz_srcptr a) {
    if (mpz_odd_p(a)) mpz_add(r, a, n_);
    else mpz_set(r, a);
    mpz_tdiv_q_2exp(r, r, 1);
  }

  // r = a mod n, for a of any sign and a few times n at most: a division
  // with a quotient of a few bits, one pass over a.
  void ramener(mpz_ptr r, mpz_srcptr a) {
    if (mpz_sgn(a) >= 0 && mpz_cmp(a, n_) < 0) mpz_set(r, a);
    else mpz_mod(r, a, n_);
  }

private:
  void reduire(mpz_ptr r) {
    mpz_tdiv_q_2exp(q_.get(), x_.get(), k_ - 1);
    mpz_mul(q_.get(), q_.get(), mu_.get());
    mpz_tdiv_q_2exp(q_.get(), q_.get(), k_ + 1);
    mpz_mul(q_.get(), q_.get(), n_);
    mpz_sub(r, x_.get(), q_.get());
    while (mpz_cmp(r, n_) >= 0) mpz_sub(r, r, n_);
  }

  mpz_srcptr n_;
  mp_bitcnt_t k_;
  Mpz mu_, x_, q_;
};

// One product modulo n is one step: between two, the command may be
// abandoned, and the progress is reported in bits of the exponent.
class Etapes {
public:
  Etapes(Progression* suivi, std::string_view phase, double bits) : suivi_(suivi), phase_(phase), bits_(bits) {}

  void faite(double bit) {
    interruption::verifier();
    if (suivi_ && Progression::due()) suivi_->avancer(bit, bits_, phase_);
  }

private:
  Progression* suivi_;
  std::string_view phase_;
  double bits_;
};

// The Jacobi symbol (D/n) for odd n > 0.
int jacobi(long D, mpz_srcptr n) { return mpz_si_kronecker(D, n); }

}  // namespace

bool fortEnBase2(const NTL::ZZ& n, Progression* suivi) {
  const Mpz m(n);
  Barrett b(m.get());
  Mpz d, moinsUn, x;
  mpz_sub_ui(moinsUn.get(), m.get(), 1);
  const mp_bitcnt_t s = mpz_scan1(moinsUn.get(), 0);
  mpz_tdiv_q_2exp(d.get(), moinsUn.get(), s);
  // 2^d from the leading bit of d down: a square at each bit, and a
  // doubling where the bit is set.
  const long bits = static_cast<long>(mpz_sizeinbase(d.get(), 2));
  Etapes etapes(suivi, "base 2", static_cast<double>(bits));
  mpz_set_ui(x.get(), 2);
  for (long i = bits - 2; i >= 0; --i) {
    b.carre(x.get(), x.get());
    if (mpz_tstbit(d.get(), static_cast<mp_bitcnt_t>(i))) {
      mpz_mul_2exp(x.get(), x.get(), 1);
      if (mpz_cmp(x.get(), m.get()) >= 0) mpz_sub(x.get(), x.get(), m.get());
    }
    etapes.faite(static_cast<double>(bits - 1 - i));
  }
  if (mpz_cmp_ui(x.get(), 1) == 0 || mpz_cmp(x.get(), moinsUn.get()) == 0) return true;
  for (mp_bitcnt_t r = 1; r < s; ++r) {
    b.carre(x.get(), x.get());
    interruption::verifier();
    if (mpz_cmp(x.get(), moinsUn.get()) == 0) return true;
    if (mpz_cmp_ui(x.get(), 1) == 0) return false;
  }
  return false;
}

bool lucasFort(const NTL::ZZ& n, Progression* suivi) {
  const Mpz m(n);
  // A square has no D of symbol -1.
  if (mpz_perfect_square_p(m.get())) return false;
  long D = 5;
  for (;; D = D > 0 ? -(D + 2) : -D + 2) {
    const int j = jacobi(D, m.get());
    if (j == -1) break;
    // (D/n) = 0: D shares a factor with n, which is composite unless it is
    // that factor, below 2^64 here never.
    if (j == 0) return false;
  }
  const long Q = (1 - D) / 4;
  Barrett b(m.get());
  Mpz d, U, V, Qk, t, qn;
  mpz_add_ui(d.get(), m.get(), 1);
  const mp_bitcnt_t s = mpz_scan1(d.get(), 0);
  mpz_tdiv_q_2exp(d.get(), d.get(), s);
  mpz_set_si(qn.get(), Q);
  b.ramener(qn.get(), qn.get());
  // U_1 = 1, V_1 = P = 1, Q^1; then from the leading bit of d down:
  // U_2k = U_k V_k, V_2k = V_k^2 - 2 Q^k, Q^2k = (Q^k)^2, and for a set bit
  // U_2k+1 = (U_2k + V_2k) / 2, V_2k+1 = (D U_2k + V_2k) / 2, Q^2k+1 = Q^2k Q.
  mpz_set_ui(U.get(), 1);
  mpz_set_ui(V.get(), 1);
  mpz_set(Qk.get(), qn.get());
  const long bits = static_cast<long>(mpz_sizeinbase(d.get(), 2));
  Etapes etapes(suivi, "Lucas", static_cast<double>(bits));
  for (long i = bits - 2; i >= 0; --i) {
    b.produit(U.get(), U.get(), V.get());
    b.carre(V.get(), V.get());
    mpz_submul_ui(V.get(), Qk.get(), 2);
    b.ramener(V.get(), V.get());
    b.carre(Qk.get(), Qk.get());
    if (mpz_tstbit(d.get(), static_cast<mp_bitcnt_t>(i))) {
      // (D U + V) / 2 before U changes; D and Q are small.
      mpz_mul_si(t.get(), U.get(), D);
      mpz_add(t.get(), t.get(), V.get());
      b.ramener(t.get(), t.get());
      mpz_add(U.get(), U.get(), V.get());
      b.ramener(U.get(), U.get());
      b.moitie(U.get(), U.get());
      b.moitie(V.get(), t.get());
      mpz_mul_si(Qk.get(), Qk.get(), Q);
      b.ramener(Qk.get(), Qk.get());
    }
    etapes.faite(static_cast<double>(bits - 1 - i));
  }
  if (mpz_sgn(U.get()) == 0 || mpz_sgn(V.get()) == 0) return true;
  // V_(d 2^r) = V_(d 2^(r-1))^2 - 2 Q^(d 2^(r-1)).
  for (mp_bitcnt_t r = 1; r < s; ++r) {
    b.carre(V.get(), V.get());
    mpz_submul_ui(V.get(), Qk.get(), 2);
    b.ramener(V.get(), V.get());
    if (mpz_sgn(V.get()) == 0) return true;
    b.carre(Qk.get(), Qk.get());
    interruption::verifier();
  }
  return false;
}

bool bpswParEtapes(const NTL::ZZ& n, Progression* suivi) { return fortEnBase2(n, suivi) && lucasFort(n, suivi); }

bool estPremier64(uint64_t n) {
  if (n < 2) return false;
  for (uint64_t p : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}) {
    if (n % p == 0) return n == p;
  }
  if (n < 1369) return true;  // 37^2
  uint64_t d = n - 1;
  const int s = __builtin_ctzll(d);
  d >>= s;
  const Montgomery m(n);
  // Below 2^32 the bases 2, 7 and 61 decide; Jim Sinclair's seven bases
  // decide every n below 2^64.
  if (n < (uint64_t{1} << 32)) {
    for (uint64_t a : {2ULL, 7ULL, 61ULL})
      if (a % n && !temoinPasse(m, a, d, s)) return false;
    return true;
  }
  for (uint64_t a : {2ULL, 325ULL, 9375ULL, 28178ULL, 450775ULL, 9780504ULL, 1795265022ULL}) {
    if (a % n == 0) continue;
    if (!temoinPasse(m, a, d, s)) return false;
  }
  return true;
}

bool estPremier(const NTL::ZZ& n, Progression* suivi) {
  if (n < 2) return false;
  if (NTL::NumBits(n) <= 64) return estPremier64(NTL::conv<unsigned long>(n));
  if (!NTL::IsOdd(n) || aUnPetitFacteur(n)) return false;
  if (NTL::NumBits(n) <= bitsParEtapes) {
    const Fmpz f(n);
    return fmpz_is_probabprime_BPSW(f.get()) == 1;
  }
  thread_local NTL::ZZ dernierPremierLong;
  if (n == dernierPremierLong) return true;
  if (!bpswParEtapes(n, suivi)) return false;
  dernierPremierLong = n;
  return true;
}

Certitude certitude(const NTL::ZZ& n) {
  const long bits = NTL::NumBits(n);
  if (bits <= 64) return Certitude::exacte;
  return bits <= bitsDePreuve ? Certitude::preuve : Certitude::bpsw;
}

bool estPremierCertifie(const NTL::ZZ& n, Progression* suivi) {
  if (certitude(n) != Certitude::preuve) return estPremier(n, suivi);
  if (!estPremier(n)) return false;
  const Fmpz f(n);
  return fmpz_is_prime(f.get()) == 1;
}

int64_t premierApres(int64_t x) {
  primesieve::iterator it(static_cast<uint64_t>(x) + 1);
  return static_cast<int64_t>(it.next_prime());
}
