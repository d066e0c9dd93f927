// The cofactorisation (see cofacteurs.h).
#include "theorie/nfs/cofacteurs.h"

#include "theorie/primalite.h"
#include "theorie/rho.h"
#include "theorie/zz_gmp.h"

#include <algorithm>

namespace nfs {

bool scinderCofacteur(uint64_t c, uint64_t borne, std::vector<uint32_t>& premiers, uint32_t base) {
  if (c == 1) return true;
  if ((base > 1 && c / base < base) || estPremier64(c)) {
    if (c >= borne) return false;
    premiers.push_back(static_cast<uint32_t>(c));
    return true;
  }
  // Composite: its factors are below the bound only if it is below the
  // bound's square, and each must be.
  if (c / borne >= borne) return false;
  const uint64_t d = diviseurRho64(c);
  if (d == 0) return false;
  return scinderCofacteur(d, borne, premiers, base) && scinderCofacteur(c / d, borne, premiers, base);
}

Cofactorisation::Cofactorisation(const Polynomes& p, const BornesCofacteurs& bornes)
    : polynomes_(p), bornes_(bornes), f_(p.f.size()) {
  for (size_t k = 0; k < f_.size(); ++k) {
    mpz_init(&f_[k]);
    const Mpz c(NTL::abs(p.f[k]));
    mpz_set(&f_[k], c.get());
    if (p.f[k] < 0) mpz_neg(&f_[k], &f_[k]);
  }
  mpz_inits(g0_, g1_, norme_, t_, u_, nullptr);
  const Mpz g0(NTL::abs(p.g0)), g1(NTL::abs(p.g1));
  mpz_set(g0_, g0.get());
  if (p.g0 < 0) mpz_neg(g0_, g0_);
  mpz_set(g1_, g1.get());
  if (p.g1 < 0) mpz_neg(g1_, g1_);
}

Cofactorisation::~Cofactorisation() {
  for (auto& c : f_) mpz_clear(&c);
  mpz_clears(g0_, g1_, norme_, t_, u_, nullptr);
}

void Cofactorisation::norme(Cote cote, int64_t a, uint64_t b) {
  if (cote == rationnel) {
    mpz_mul_si(norme_, g1_, a);
    mpz_set_ui(t_, b);
    mpz_addmul(norme_, g0_, t_);
    return;
  }
  // Horner on the homogeneous form, b^k kept in u_.
  mpz_set(norme_, &f_.back());
  mpz_set_ui(u_, 1);
  for (size_t k = f_.size() - 1; k-- > 0;) {
    mpz_mul_ui(u_, u_, b);
    mpz_mul_si(norme_, norme_, a);
    mpz_addmul(norme_, &f_[k], u_);
  }
}

bool Cofactorisation::diviser(Cote cote, const std::vector<uint32_t>& premiers, uint32_t q,
                              std::vector<uint32_t>& sortie) {
  sortie.clear();
  mpz_abs(norme_, norme_);
  if (mpz_sgn(norme_) == 0) return false;
  auto enlever = [&](uint32_t p) {
    while (mpz_divisible_ui_p(norme_, p)) {
      mpz_divexact_ui(norme_, norme_, p);
      sortie.push_back(p);
    }
  };
  if (q != 0) enlever(q);
  for (uint32_t p : premiers) enlever(p);
  if (mpz_sizeinbase(norme_, 2) > static_cast<size_t>(bornes_.cofacteur[cote]) || mpz_sizeinbase(norme_, 2) > 64)
    return false;
  const uint64_t reste = mpz_get_ui(norme_);
  if (!scinderCofacteur(reste, uint64_t{1} << bornes_.grands[cote], sortie, bornes_.base[cote])) return false;
  std::sort(sortie.begin(), sortie.end());
  return true;
}

bool Cofactorisation::cote(Cote cote, int64_t a, uint64_t b, const std::vector<uint32_t>& premiers, uint32_t q,
                           std::vector<uint32_t>& sortie) {
  norme(cote, a, b);
  return diviser(cote, premiers, q, sortie);
}

}  // namespace nfs
