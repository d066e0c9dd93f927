// The self-initialising quadratic sieve (FLINT's qsieve, on several
// threads): the method for a composite of up to about 100 digits with no
// factor that ECM finds quickly; its time depends on the size of n alone.
#pragma once

#include <NTL/ZZ.h>

#include <vector>

// Beyond this many digits the sieve would run for hours: it is not tried.
inline constexpr long chiffresMaxCrible = 100;

// Divisors of the composite n (odd, no factor below 2^16, no perfect
// power) whose product is n, at least two. The library call cannot be
// stopped, so it runs in a child process that an abandoned command ends;
// throws CommandeInterrompue then. An empty result means the sieve failed.
std::vector<NTL::ZZ> diviseursCrible(const NTL::ZZ& n);
