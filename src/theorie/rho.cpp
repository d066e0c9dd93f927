// Pollard-Brent rho (see rho.h).
#include "theorie/rho.h"

#include "console/interruption.h"
#include "console/progres.h"
#include "theorie/arith64.h"
#include "theorie/zz_gmp.h"

#include <NTL/ZZ_limbs.h>
#include <gmp.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

constexpr uint64_t lot = 128;  // differences multiplied between two gcds

}  // namespace

uint64_t diviseurRho64(uint64_t n) {
  const uint64_t racine = racine64(n);
  if (racine * racine == n) return racine;
  const Montgomery m(n);
  for (uint64_t c = 1; c < 200; ++c) {
    const uint64_t cm = m.forme(c);
    auto suivant = [&](uint64_t x) { return m.somme(m.produit(x, x), cm); };
    uint64_t y = m.forme(2), x = y, ys = y, q = m.un(), g = 1;
    for (uint64_t r = 1; g == 1; r <<= 1) {
      x = y;
      for (uint64_t i = 0; i < r; ++i) y = suivant(y);
      for (uint64_t k = 0; k < r && g == 1; k += lot) {
        ys = y;
        const uint64_t fin = std::min(lot, r - k);
        for (uint64_t i = 0; i < fin; ++i) {
          y = suivant(y);
          q = m.produit(q, m.difference(x, y));
        }
        g = std::gcd(q, n);
      }
    }
    if (g == n) {
      // The batch overshot: walk it again one step at a time.
      do {
        ys = suivant(ys);
        g = std::gcd(m.difference(x, ys), n);
      } while (g == 1);
    }
    if (g != n) return g;
  }
  return 0;
}

namespace {

// Arithmetic modulo an odd n of any size in Montgomery's form (x stands for
// x * 2^(64 k) mod n, k the limbs of n), on GMP's limbs: a product costs a
// k x k multiplication and a reduction of the same cost, where NTL's MulMod
// divides. Values are k limbs below n.
class MontgomeryLong {
public:
  explicit MontgomeryLong(const NTL::ZZ& n)
      : k_(n.size()), n_(NTL::ZZ_limbs_get(n), NTL::ZZ_limbs_get(n) + n.size()),
        moinsInverse_(0 - inverseModulo64(n_[0])), produit_(2 * static_cast<size_t>(k_)) {}

  mp_size_t limbes() const { return k_; }

  // The form of a (0 <= a < n).
  std::vector<mp_limb_t> forme(const NTL::ZZ& a, const NTL::ZZ& n) const {
    const NTL::ZZ f = NTL::LeftShift(a, 64 * static_cast<long>(k_)) % n;
    std::vector<mp_limb_t> r(static_cast<size_t>(k_), 0);
    std::copy(NTL::ZZ_limbs_get(f), NTL::ZZ_limbs_get(f) + f.size(), r.begin());
    return r;
  }

  // r = a * b (r may be a or b).
  void produit(mp_limb_t* r, const mp_limb_t* a, const mp_limb_t* b) {
    mpn_mul_n(produit_.data(), a, b, k_);
    reduire(r);
  }
  void carre(mp_limb_t* r, const mp_limb_t* a) {
    mpn_sqr(produit_.data(), a, k_);
    reduire(r);
  }
  void somme(mp_limb_t* r, const mp_limb_t* a, const mp_limb_t* b) const {
    if (mpn_add_n(r, a, b, k_) != 0 || mpn_cmp(r, n_.data(), k_) >= 0) mpn_sub_n(r, r, n_.data(), k_);
  }
  void difference(mp_limb_t* r, const mp_limb_t* a, const mp_limb_t* b) const {
    if (mpn_sub_n(r, a, b, k_) != 0) mpn_add_n(r, r, n_.data(), k_);
  }

  // gcd(a, n): the form of a value has the same gcd with n as the value,
  // 2^64 being prime to n.
  void pgcd(mpz_ptr g, const mp_limb_t* a) const {
    mpz_t va, vn;
    mpz_gcd(g, mpz_roinit_n(va, a, k_), mpz_roinit_n(vn, n_.data(), k_));
  }

private:
  // r = produit_ / 2^(64 k) mod n, for produit_ below n^2: each round clears
  // the lowest limb left by adding a multiple of n, its carry kept in the
  // limb it cleared and added back at the end (GMP's own reduction).
  void reduire(mp_limb_t* r) {
    mp_limb_t* t = produit_.data();
    for (mp_size_t i = 0; i < k_; ++i) t[i] = mpn_addmul_1(t + i, n_.data(), k_, t[i] * moinsInverse_);
    if (mpn_add_n(r, t + k_, t, k_) != 0 || mpn_cmp(r, n_.data(), k_) >= 0) mpn_sub_n(r, r, n_.data(), k_);
  }

  mp_size_t k_;
  std::vector<mp_limb_t> n_;
  mp_limb_t moinsInverse_;  // -1/n mod 2^64
  std::vector<mp_limb_t> produit_;
};

NTL::ZZ rho(const NTL::ZZ& n, long pas, Progression* suivi) {
  if (!NTL::IsOdd(n)) return NTL::ZZ(2);
  MontgomeryLong m(n);
  const size_t k = static_cast<size_t>(m.limbes());
  const std::vector<mp_limb_t> un = m.forme(NTL::ZZ(1), n), depart = m.forme(NTL::ZZ(2), n);
  std::vector<mp_limb_t> y(k), x(k), ys(k), q(k), d(k), c;
  Mpz g;
  long restant = pas;
  for (long ci = 1; restant > 0; ++ci) {
    c = m.forme(NTL::ZZ(ci) % n, n);
    // A step of a value of 10^5 digits takes milliseconds: Ctrl-C is heard
    // at every one.
    auto avancer = [&](std::vector<mp_limb_t>& v) {
      interruption::verifier();
      m.carre(v.data(), v.data());
      m.somme(v.data(), v.data(), c.data());
    };
    y = depart;
    x = depart;
    ys = depart;
    q = un;
    mpz_set_ui(g.get(), 1);
    for (long r = 1; mpz_cmp_ui(g.get(), 1) == 0 && restant > 0; r <<= 1) {
      x = y;
      for (long i = 0; i < r; ++i) avancer(y);
      for (long j = 0; j < r && mpz_cmp_ui(g.get(), 1) == 0; j += static_cast<long>(lot)) {
        interruption::verifier();
        if (suivi && Progression::due())
          suivi->avancer(static_cast<double>(pas - restant + j), static_cast<double>(pas));
        ys = y;
        const long fin = std::min(static_cast<long>(lot), r - j);
        for (long i = 0; i < fin; ++i) {
          avancer(y);
          m.difference(d.data(), x.data(), y.data());
          m.produit(q.data(), q.data(), d.data());
        }
        m.pgcd(g.get(), q.data());
      }
      restant -= 2 * r;
    }
    if (mpz_cmp_ui(g.get(), 1) == 0) break;
    const NTL::ZZ tout = depuisMpz(g.get());
    if (tout == n) {
      // The batch overshot: walk it again one step at a time.
      do {
        avancer(ys);
        m.difference(d.data(), x.data(), ys.data());
        m.pgcd(g.get(), d.data());
      } while (mpz_cmp_ui(g.get(), 1) == 0);
    }
    const NTL::ZZ diviseur = depuisMpz(g.get());
    if (diviseur != n) return diviseur;
  }
  return NTL::ZZ(0);
}

}  // namespace

NTL::ZZ diviseurRho(const NTL::ZZ& n, long pas) {
  Progression suivi("Rho, pas");
  return rho(n, pas, &suivi);
}

NTL::ZZ diviseurRhoMuet(const NTL::ZZ& n, long pas) { return rho(n, pas, nullptr); }

long pasPourBorne(double borne) {
  // t = sqrt(2 p ln(10^12)), doubled for the steps Brent's search spends
  // before the cycle is entered, at least a few batches.
  const double t = 2 * std::sqrt(2 * std::max(borne, 2.0) * 27.7);
  return std::max(4096L, static_cast<long>(t));
}
