// FLINT's integers for the peers, the tests and the bench, which link FLINT
// itself (the program loads it at its first use, theorie/flint.h): an
// fmpz_t that clears itself, made from a ZZ.
#pragma once

#include <NTL/ZZ.h>

#include <flint/fmpz.h>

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
