// The square root of the quadratic sieve. The relations of a dependency
// multiply to X^2 = Y^2 (mod N): X the product of their u, Y the product of
// their primes, each to half its exponent in the product (every exponent is
// even there). gcd(X - Y, N) is then a proper divisor of N about half of
// the time.
//
// Sources: R. D. Silverman, "The multiple polynomial quadratic sieve" (Math.
// Comp. 48, 1987), section 2; the products taken modulo N as they go, so
// that no integer grows beyond N^2.
#pragma once

#include "theorie/qs/base.h"
#include "theorie/qs/relations.h"

#include <NTL/ZZ.h>

#include <cstdint>
#include <vector>

namespace qs {

// gcd(X - Y, n) for the relations of `indices` in `relations` (a relation
// may come more than once: it counts as often); 0 when their product is no
// square (a fault of the algebra) or X^2 != Y^2 mod n (a fault of a
// relation).
NTL::ZZ diviseurDeDependance(const Base& base, const Collection& relations, const std::vector<uint32_t>& indices);

}  // namespace qs
