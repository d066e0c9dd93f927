// Perfect powers: n = r^k with k >= 2, for any r, prime or not. Recognised
// by an integer root test, at once, where a search for factors would take
// as long as for r itself, or longer.
#pragma once

#include <NTL/ZZ.h>

// The largest k for which n (>= 2) is a k-th power, with its root in
// `racine` (which is then no perfect power); 1 and n itself when n is none.
// `racineMin` is a lower bound of any root, known to the caller (n has no
// factor below it), which spares the larger exponents.
long puissanceParfaite(const NTL::ZZ& n, NTL::ZZ& racine, long racineMin = 2);
