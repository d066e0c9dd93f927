// Conversions between NTL, GMP and FLINT integers (see zz_gmp.h).
#include "theorie/zz_gmp.h"

#include <NTL/ZZ_limbs.h>

#include <cstring>

static_assert(sizeof(NTL::ZZ_limb_t) == sizeof(mp_limb_t), "NTL on GMP shares GMP's limbs");

void versMpz(mpz_ptr r, const NTL::ZZ& a) {
  const long n = a.size();
  if (n == 0) {
    mpz_set_ui(r, 0);
    return;
  }
  mp_limb_t* limbes = mpz_limbs_write(r, n);
  std::memcpy(limbes, NTL::ZZ_limbs_get(a), static_cast<size_t>(n) * sizeof(mp_limb_t));
  mpz_limbs_finish(r, n);
}

NTL::ZZ depuisMpz(mpz_srcptr a) {
  NTL::ZZ r;
  const size_t n = mpz_size(a);
  if (n) NTL::ZZ_limbs_set(r, mpz_limbs_read(a), static_cast<long>(n));
  return r;
}

NTL::ZZ depuisFmpz(const fmpz* a) {
  Mpz m;
  fmpz_get_mpz(m.get(), a);
  return depuisMpz(m.get());
}

Mpz::Mpz(const NTL::ZZ& a) {
  mpz_init(v_);
  versMpz(v_, a);
}

Fmpz::Fmpz(const NTL::ZZ& a) {
  fmpz_init(v_);
  if (NTL::NumBits(a) < 63) {
    fmpz_set_si(v_, NTL::conv<long>(a));
    return;
  }
  Mpz m(a);
  fmpz_set_mpz(v_, m.get());
}
