// The searches on long values timed on 150-digit pieces, each method beside
// the one it replaces, in one run: the bounded search for a factor below
// 2^32 (rho on NTL's residues, rho on GMP's limbs, FLINT's rho, trial
// division by every prime below 2^32 extrapolated from word-sized products)
// and the division by the primes below 2^16. Run by bench/banc.py longs.
#include "litteral/rho.h"
#include "theorie/zz_gmp.h"
#include "theorie/petits.h"
#include "theorie/rho.h"

#include <NTL/ZZ_limbs.h>
#include <flint/fmpz_factor.h>
#include <gmp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using NTL::ZZ;

double maintenant() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

uint32_t petitFacteurUnParUn(const ZZ& n) {
  if (!NTL::IsOdd(n)) return 2;
  for (const PetitPremier& pp : petitsPremiersImpairs())
    if (NTL::rem(n, static_cast<long>(pp.p)) == 0) return pp.p;
  return 0;
}

}  // namespace

int main() {
  NTL::SetSeed(ZZ(150));
  std::vector<ZZ> pieces;
  for (int i = 0; i < 3; ++i) {
    ZZ p, q;
    NTL::RandomPrime(p, 249);
    NTL::RandomPrime(q, 249);
    pieces.push_back(p * q);  // 150 digits, no factor below 2^32
  }
  const long pas = pasPourBorne(4294967311.0);
  std::printf("150-digit pieces (%ld limbs), no factor below 2^32; rho for %ld steps (miss below 1e-12)\n",
              pieces[0].size(), pas);

  double t = maintenant();
  for (const ZZ& n : pieces) litteral::rho(n, pas);
  const double residus = (maintenant() - t) / pieces.size();
  t = maintenant();
  for (const ZZ& n : pieces) diviseurRhoMuet(n, pas);
  const double limbes = (maintenant() - t) / pieces.size();
  std::printf("rho on NTL residues (before)     %8.3f s a piece\n", residus);
  std::printf("rho on GMP limbs, Montgomery     %8.3f s a piece   (%.1fx)\n", limbes, residus / limbes);

  {
    flint_rand_t etat;
    flint_randinit(etat);
    double total = 0;
    for (const ZZ& n : pieces) {
      Fmpz f, v(n), y, a;
      fmpz_set_ui(y.get(), 2);
      fmpz_set_ui(a.get(), 1);
      t = maintenant();
      // FLINT's walk doubles r up to max_iters: about 2 max_iters steps.
      fmpz_factor_pollard_brent_single(f.get(), v.get(), y.get(), a.get(), static_cast<mp_limb_t>(pas / 2));
      total += maintenant() - t;
    }
    flint_randclear(etat);
    std::printf("FLINT fmpz_factor_pollard_brent  %8.3f s a piece\n", total / pieces.size());
  }

  {
    // Trial division by every prime below 2^32 as remainders by products of
    // two primes fitting a word: 203,280,221 primes, about 1.02e8 products.
    const mp_limb_t* l = NTL::ZZ_limbs_get(pieces[0]);
    const long k = pieces[0].size();
    const long appels = 2000000;
    mp_limb_t somme = 0, m = (4294967291ULL * 4294967279ULL);
    t = maintenant();
    for (long i = 0; i < appels; ++i) somme += mpn_mod_1(l, k, m - 2 * static_cast<mp_limb_t>(i));
    const double parAppel = (maintenant() - t) / appels;
    std::printf("trial division below 2^32 by mpn_mod_1 on products of 2 primes: %.1f ns a call, %8.3f s a piece"
                " (extrapolated from %ld calls)%s\n",
                parAppel * 1e9, parAppel * 1.0164e8, appels, somme == 1 ? " " : "");
  }

  {
    std::vector<ZZ> valeurs;
    for (int i = 0; i < 2000; ++i) {
      ZZ v;
      NTL::RandomBits(v, 498);
      valeurs.push_back(v | 1);
    }
    for (ZZ& v : valeurs)
      if (petitFacteurUnParUn(v) != 0) v = pieces[0];  // the costly case: no small factor at all
    t = maintenant();
    uint64_t s1 = 0, s2 = 0;
    for (const ZZ& v : valeurs) s1 += petitFacteurUnParUn(v);
    const double avant = (maintenant() - t) / valeurs.size();
    t = maintenant();
    for (const ZZ& v : valeurs) s2 += petitFacteur(v, bornePetits);
    const double apres = (maintenant() - t) / valeurs.size();
    std::printf("division by the primes below 2^16, no factor there: one NTL::rem a prime %.1f us,"
                " word products %.1f us (%.1fx)%s\n",
                avant * 1e6, apres * 1e6, avant / apres, s1 == s2 ? "" : "  RESULTS DIFFER");
  }
}
