// NTL's ZZ to and from GMP's mpz_t and FLINT's fmpz_t, limb by limb (NTL is
// built on GMP, so a ZZ holds GMP limbs). The libraries that do the hard
// number theory take GMP or FLINT integers.
#pragma once

#include <NTL/ZZ.h>

#include <flint/fmpz.h>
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

// An fmpz_t that clears itself.
class Fmpz {
public:
  Fmpz() { fmpz_init(v_); }
  explicit Fmpz(const NTL::ZZ& a);
  ~Fmpz() { fmpz_clear(v_); }
  Fmpz(const Fmpz&) = delete;
  Fmpz& operator=(const Fmpz&) = delete;
  fmpz* get() { return v_; }
  const fmpz* get() const { return v_; }

private:
  fmpz_t v_;
};

// r = a, for a >= 0.
void versMpz(mpz_ptr r, const NTL::ZZ& a);
// The value of a >= 0.
NTL::ZZ depuisMpz(mpz_srcptr a);
NTL::ZZ depuisFmpz(const fmpz* a);
