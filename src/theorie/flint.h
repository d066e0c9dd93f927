// FLINT, for what the program takes of it (a primality proof and
// Baillie-PSW on numbers above 64 bits), loaded at its first use rather
// than by the dynamic loader at every start: mapping and binding FLINT and
// the MPFR it stands on took 0.45 ms of a 2.4 ms start, and most runs (the
// menu, the numbers of a word, the lists and counts) never ask it.
//
// Loaded, it allocates through the functions that make a failure a
// std::bad_alloc (console/epuisement.h), as GMP does.
#pragma once

#include <gmp.h>

namespace flint {

// FLINT loaded, once for the process, from any thread; throws
// std::bad_alloc when it cannot be mapped (the address space exhausted),
// and tries again at the next call.
void charger();

// FLINT loaded on a light thread of its own (console/fils.h), when it is
// not yet and the machine has more than one core, for work that will ask
// it later: a factorization above 64 bits proves its factors, and the
// load (0.7 ms) then runs beside the search for them.
void chargerEnFond();

// n > 0 is prime, proved: FLINT's fmpz_is_prime.
bool premierProuve(mpz_srcptr n);

// n > 0 passes Baillie-PSW: FLINT's fmpz_is_probabprime_BPSW.
bool premierBpsw(mpz_srcptr n);

}  // namespace flint
