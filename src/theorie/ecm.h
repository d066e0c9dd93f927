// The elliptic curve method (GMP-ECM): finds a prime factor p in a time
// that grows with the size of p, not of n, up to about 35 digits in
// seconds. Curves are independent, so several run at once, one per thread.
//
// Sources: H. W. Lenstra, Jr., "Factoring integers with elliptic curves",
// Ann. of Math. 126 (1987), the method; P. Zimmermann and B. Dodson,
// "20 years of ECM", ANTS VII (2006), GMP-ECM, which runs each curve. The
// B1 and curve counts of `niveauxECM` are the long-standing table of
// recommended parameters of ECMNET (P. Zimmermann), drawn for an earlier
// stage 2: a little more than Table 1 of GMP-ECM 7's README asks with its
// default B2 (90 curves against 74 at 20 digits), so each level runs a
// little past the point where a factor of its size is missed with
// probability exp(-1).
#pragma once

#include <NTL/ZZ.h>

#include <string>

// A proper divisor of the composite n (not a perfect power), from up to
// `courbes` curves with stage-1 bound B1, or 0 when none gave one. Stage 2
// is sized to a share of the memory left (console/epuisement.h); where not
// even its smallest form fits, the curves run stage 1 alone, and GMP-ECM's
// own messages are never shown. Reports its curves to the progress display
// ("ECM, courbes : 12 / 40 ... B1 = 250000") and throws CommandeInterrompue
// when the command is abandoned.
NTL::ZZ diviseurECM(const NTL::ZZ& n, double B1, long courbes);

// One level of the rising schedule: the curves that find a factor of
// `chiffres` digits with probability 1 - exp(-1) at B1, or a little more
// (the table named above).
struct NiveauECM {
  int chiffres;
  double B1;
  long courbes;
};

// The schedule, from 15 to 50 digits.
const NiveauECM* niveauxECM(int& combien);
