// FLINT's integers for the peers (see fmpz.h).
#include "pairs/fmpz.h"

#include "theorie/zz_gmp.h"

Fmpz::Fmpz(const NTL::ZZ& a) {
  fmpz_init(v_);
  if (NTL::NumBits(a) < 63) {
    fmpz_set_si(v_, NTL::conv<long>(a));
    return;
  }
  Mpz m(a);
  fmpz_set_mpz(v_, m.get());
}
