// The factor base (see base.h).
#include "theorie/qs/base.h"

#include <primesieve.hpp>

#include <cmath>

namespace qs {

namespace {

uint32_t puissanceModulaire(uint64_t b, uint64_t e, uint64_t m) {
  uint64_t r = 1 % m;
  b %= m;
  for (; e; e >>= 1) {
    if (e & 1) r = r * b % m;
    b = b * b % m;
  }
  return static_cast<uint32_t>(r);
}

}  // namespace

uint32_t racineModulaire(uint32_t a, uint32_t p) {
  if (a == 0) return 0;
  if (p % 4 == 3) return puissanceModulaire(a, (p + 1) / 4, p);
  // Tonelli-Shanks: p - 1 = q 2^s with q odd, z a non-residue.
  uint32_t q = p - 1, s = 0;
  while (q % 2 == 0) {
    q /= 2;
    ++s;
  }
  uint32_t z = 2;
  while (puissanceModulaire(z, (p - 1) / 2, p) != p - 1) ++z;
  uint64_t c = puissanceModulaire(z, q, p);
  uint64_t r = puissanceModulaire(a, (q + 1) / 2, p);
  uint64_t t = puissanceModulaire(a, q, p);
  uint32_t m = s;
  while (t != 1) {
    // The least i with t^(2^i) = 1.
    uint32_t i = 0;
    for (uint64_t u = t; u != 1; u = u * u % p) ++i;
    uint64_t b = c;
    for (uint32_t j = 0; j + i + 1 < m; ++j) b = b * b % p;
    r = r * b % p;
    c = b * b % p;
    t = t * c % p;
    m = i;
  }
  return static_cast<uint32_t>(r);
}

uint32_t inverseModulaire(uint32_t a, uint32_t m) {
  // Euclid, its divisions on 32-bit words (half the cost of 64 bits); the
  // coefficients stay within m in absolute value.
  uint32_t r0 = m, r1 = a % m;
  int64_t s0 = 0, s1 = 1;
  while (r1 != 0) {
    const uint32_t q = r0 / r1;
    const uint32_t r2 = r0 - q * r1;
    const int64_t s2 = s0 - static_cast<int64_t>(q) * s1;
    r0 = r1;
    r1 = r2;
    s0 = s1;
    s1 = s2;
  }
  return static_cast<uint32_t>(s0 < 0 ? s0 + m : s0);
}

Base construireBase(const NTL::ZZ& n, uint32_t k, uint32_t premiers, double echelle) {
  Base b;
  b.n = n;
  b.k = k;
  b.kn = n * k;
  b.echelle = echelle;
  auto ajouter = [&](uint32_t p, uint32_t t) {
    b.premiers.push_back(p);
    b.racines.push_back(t);
    b.logs.push_back(static_cast<uint8_t>(std::lround(std::log2(static_cast<double>(p)) * echelle)));
  };
  ajouter(1, 0);  // -1
  ajouter(2, NTL::IsOdd(b.kn) ? 1 : 0);
  primesieve::iterator it(3);  // the odd primes, from 3
  while (b.premiers.size() < premiers) {
    const auto p = static_cast<uint32_t>(it.next_prime());
    const auto r = static_cast<uint32_t>(NTL::rem(b.kn, static_cast<long>(p)));
    if (r == 0 && NTL::rem(n, static_cast<long>(p)) == 0) {
      b.diviseur = p;
      break;
    }
    if (r == 0) ajouter(p, 0);
    else if (puissanceModulaire(r, (p - 1) / 2, p) == 1) ajouter(p, racineModulaire(r, p));
  }
  b.logs[0] = 0;
  for (uint32_t p : b.premiers) b.barrett.push_back(UINT64_MAX / p);
  return b;
}

}  // namespace qs
