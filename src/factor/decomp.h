// The factorization, entry [1] of the main menu: N of any size split into
// prime powers, the table extended as trial division with its primes in rank
// order would extend it.
#pragma once

#include <NTL/ZZ.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class VerdictsRetenus;

// Registers of the factorization.
struct RegistresDecomp {
  // ZZ copy of N, printed in the result.
  NTL::ZZ S1;
  // ZZ last prime factor when the square-root test found it; may exceed 64 bits.
  NTL::ZZ S2;
  // Number of distinct prime factors recorded for N.
  int32_t nf = 0;
  // Entry t (1 to nf): the t-th prime factor, increasing; -1 stands for S2,
  // -2 for Ngrand[t]. Entry 0 is never used; the entries are made as the
  // factors come, none before main.
  std::vector<int64_t> Nfact;
  // Entry t: the exponent of the t-th factor.
  std::vector<int64_t> Nexpo;
  // ZZ entry t: the t-th prime factor when it is beyond the 64-bit range.
  std::vector<NTL::ZZ> Ngrand;
};

extern RegistresDecomp decompo;

// Runs the dialogue and returns 1, which the main menu ignores.
int decomp();

// Factors N (at least 1) as the dialogue factors each number: the factors
// recorded in the registers above (S1 = N), the table brought where the trial
// division would leave it, in a pass when that changes something, and
// `ecrire` run once they are recorded, within that pass. `retenus` is the
// caller's run (table/verdicts/retenus.h), as the dialogue's numbers share
// one until one is abandoned. Throws what the dialogue catches:
// CommandeInterrompue, FactorisationEnDefaut (nothing recorded is an answer
// then), std::bad_alloc; the pass is closed on the way out.
void decomposer(const NTL::ZZ& N, const std::function<void()>& ecrire, VerdictsRetenus& retenus);

// Writes the t-th prime factor recorded (1 <= t <= nf).
void ecrireFacteur(size_t t);
