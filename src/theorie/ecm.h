// The elliptic curve method (GMP-ECM): finds a prime factor p in a time
// that grows with the size of p, not of n, up to about 35 digits in
// seconds. Curves are independent, so several run at once, one per thread.
#pragma once

#include <NTL/ZZ.h>

#include <string>

// Threads given to the curves (and to the quadratic sieve): the cores the
// process may run on (all of the machine's, or those `taskset` leaves it).
int filsDeCalcul();

// A proper divisor of the composite n (not a perfect power), from up to
// `courbes` curves with stage-1 bound B1, or 0 when none gave one.
// Reports its curves to the progress display ("ECM, courbes : 12 / 40 ...
// B1 = 250000")
// and throws CommandeInterrompue when the command is abandoned.
NTL::ZZ diviseurECM(const NTL::ZZ& n, double B1, long courbes);

// One level of the rising schedule: the curves that find a factor of
// `chiffres` digits with probability 1 - exp(-1) at B1 (GMP-ECM's table).
struct NiveauECM {
  int chiffres;
  double B1;
  long courbes;
};

// The schedule, from 15 to 50 digits.
const NiveauECM* niveauxECM(int& combien);
