// NTL's ZZ to and from GMP's mpz_t, limb by limb (NTL is built on GMP, so a
// ZZ holds GMP limbs). The libraries that do the hard number theory take
// GMP integers (FLINT's, theorie/flint.h, are made from them).
#pragma once

#include <NTL/ZZ.h>

#include <gmp.h>

// An mpz_t that clears itself.
class Mpz {
public:
  Mpz() { mpz_init(v_); }
  explicit Mpz(const NTL::ZZ& a);
  ~Mpz() { mpz_clear(v_); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  mpz_ptr get() { return v_; }
  mpz_srcptr get() const { return v_; }

private:
  mpz_t v_;
};

// r = a, for a >= 0.
void versMpz(mpz_ptr r, const NTL::ZZ& a);
// The value of a >= 0.
NTL::ZZ depuisMpz(mpz_srcptr a);
