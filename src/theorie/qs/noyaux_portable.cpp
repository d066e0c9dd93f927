// The portable path of the sieve's kernels (see noyaux.h): one lane at a
// time, the model the vector paths are held to.
#include "theorie/qs/noyaux.h"

#include "theorie/arith64.h"
#include "theorie/qs/base.h"

#include <algorithm>
#include <cstring>

namespace qs {

namespace {

// r - d mod p when `moins` is false, r + d mod p when it is (r, d < p):
// t = r - d or r + d - p lies in (-p, p), and p is added back when t < 0.
inline uint32_t deplacer(uint32_t r, uint32_t d, uint32_t p, bool moins) {
  const int32_t t = static_cast<int32_t>(moins ? r + d - p : r - d);
  return static_cast<uint32_t>(t + (static_cast<int32_t>(p) & (t >> 31)));
}

// x mod p, by Barrett's method: the quotient from x (2^64 / p) is at most
// one short.
inline uint64_t modulo(uint64_t x, uint64_t p, uint64_t barrett) {
  const uint64_t r = x - static_cast<uint64_t>((static_cast<u128>(x) * barrett) >> 64) * p;
  return r >= p ? r - p : r;
}

// Modulo each p, from the q_l and the g_l alone, with no division of a long
// integer: a/q_l = the product of the other q, B_l = (a/q_l) g_l, b_0 = the
// sum of the B_l (+ a).
void racinesPortable(const uint32_t* p, const uint64_t* barrett, const uint32_t* t, uint32_t debut, uint32_t fin,
                     const uint32_t* q, const uint32_t* g, uint32_t s, uint32_t e, bool plusA, uint32_t m,
                     uint32_t voies, uint32_t* r1, uint32_t* r2, uint32_t* deltas) {
  std::vector<uint64_t> avant(s + 1), apres(s + 1);
  for (uint32_t i = debut; i < fin; ++i) {
    const uint64_t pi = p[i], bi = barrett[i];
    auto mod = [&](uint64_t x) { return modulo(x, pi, bi); };
    avant[0] = apres[s] = 1;
    for (uint32_t l = 0; l < s; ++l) avant[l + 1] = mod(avant[l] * mod(q[l]));
    for (uint32_t l = s; l-- > 0;) apres[l] = mod(apres[l + 1] * mod(q[l]));
    if (avant[s] == 0) continue;  // a prime of a
    const uint64_t inverse = inverseModulaire(static_cast<uint32_t>(mod(e * avant[s])), static_cast<uint32_t>(pi));
    uint64_t bp = plusA ? avant[s] : 0;
    for (uint32_t l = 0; l < s; ++l) {
      const uint64_t Bl = mod(mod(avant[l] * apres[l + 1]) * mod(g[l]));
      bp += Bl;
      deltas[static_cast<size_t>(l) * voies + i] = static_cast<uint32_t>(mod(mod(2 * Bl) * inverse));
    }
    bp = mod(bp);
    const uint64_t ti = t[i], decalage = mod(m);
    r1[i] = static_cast<uint32_t>(mod(mod(inverse * mod(ti + pi - bp)) + decalage));
    r2[i] = ti == 0 ? sansRacine : static_cast<uint32_t>(mod(mod(inverse * mod(2 * pi - ti - bp)) + decalage));
  }
}

void deplacerPortable(uint32_t* r1, uint32_t* r2, const uint32_t* p, const uint32_t* d, uint32_t debut,
                      uint32_t fin, bool moins) {
  for (uint32_t i = debut; i < fin; ++i) {
    r1[i] = deplacer(r1[i], d[i], p[i], moins);
    r2[i] = deplacer(r2[i], d[i], p[i], moins);
  }
}

// Both roots while the higher one is in the block, then the lower one. The
// two next hits of a prime are less than p apart, and so they stay.
void moyensPortable(uint8_t* octets, const uint16_t* p, uint16_t* r1, uint16_t* r2, uint32_t debut, uint32_t fin,
                    uint8_t lg, bool) {
  for (uint32_t i = debut; i < fin; ++i) {
    const uint32_t q = p[i];
    if (q == 0) continue;
    uint32_t a = r1[i], b = r2[i];
    for (; b < octetsBloc; a += q, b += q) {
      octets[a] += lg;
      octets[b] += lg;
    }
    if (a < octetsBloc) {
      octets[a] += lg;
      a += q;
    }
    r1[i] = static_cast<uint16_t>(std::min(a, b) - octetsBloc);
    r2[i] = static_cast<uint16_t>(std::max(a, b) - octetsBloc);
  }
}

void compresserPortable(const uint32_t* p, const uint32_t* s1, const uint32_t* s2, uint16_t* q, uint16_t* r1,
                        uint16_t* r2, uint32_t debut, uint32_t fin) {
  for (uint32_t i = debut; i < fin; ++i) {
    const bool morte = s2[i] == sentinelle;
    q[i] = static_cast<uint16_t>(morte ? 0 : p[i]);
    r1[i] = static_cast<uint16_t>(morte ? octetsBloc + i % 32 : std::min(s1[i], s2[i]));
    r2[i] = static_cast<uint16_t>(morte ? octetsBloc + 32 + i % 32 : std::max(s1[i], s2[i]));
  }
}

// Whether one bucket has reached its mark.
inline bool plein(uint32_t* const* fins, uint32_t* const* pleins, uint32_t blocs) {
  for (uint32_t k = 0; k < blocs; ++k)
    if (fins[k] >= pleins[k]) return true;
  return false;
}

// In locals: the stores to the buckets could otherwise stand for the
// tables, loaded again at each hit.
uint32_t grandsPortable(const uint32_t* p, uint32_t* r1, uint32_t* r2, const uint32_t* d, bool moins, uint32_t n,
                        uint32_t longueur, uint32_t** fins, uint32_t* const* pleins) {
  const uint32_t blocs = longueur >> bitsPlace;
  for (uint32_t lot = 0; lot < n; lot += voiesParLot) {
    const uint32_t fin = std::min(n, lot + voiesParLot);
    for (uint32_t i = lot; i < fin; ++i) {
      const uint32_t q = p[i];
      uint32_t a = r1[i], b = r2[i];
      if (d) {
        a = r1[i] = deplacer(a, d[i], q, moins);
        b = r2[i] = deplacer(b, d[i], q, moins);
      }
      const uint32_t rang = i << 16;
      for (; a < longueur; a += q) *fins[a >> bitsPlace]++ = rang | (a & masquePlace);
      for (; b < longueur; b += q) *fins[b >> bitsPlace]++ = rang | (b & masquePlace);
    }
    if (plein(fins, pleins, blocs)) return fin;
  }
  return n;
}

void scannerPortable(const uint8_t* bloc, std::vector<uint32_t>& places) {
  for (uint32_t j = 0; j < octetsBloc; j += 32) {
    uint64_t mots[4];
    std::memcpy(mots, bloc + j, 32);
    if (((mots[0] | mots[1] | mots[2] | mots[3]) & 0x8080808080808080ULL) == 0) continue;
    for (uint32_t k = 0; k < 4; ++k) {
      uint64_t m = mots[k] & 0x8080808080808080ULL;
      while (m) {
        places.push_back(j + 8 * k + static_cast<uint32_t>(__builtin_ctzll(m)) / 8);
        m &= m - 1;
      }
    }
  }
}

void divisiblesPortable(uint32_t position, const uint32_t* p, const uint32_t* inverse, const uint32_t* limite,
                        const uint32_t* r1, const uint32_t* r2, uint32_t fin, std::vector<uint32_t>& indices) {
  for (uint32_t i = 0; i < fin; ++i) {
    const uint32_t d1 = (position + p[i] - r1[i]) * inverse[i], d2 = (position + p[i] - r2[i]) * inverse[i];
    if (d1 <= limite[i] || d2 <= limite[i]) indices.push_back(i);
  }
}

void dansSeauPortable(const uint32_t* entrees, uint32_t n, uint32_t place, uint32_t debut,
                      std::vector<uint32_t>& indices) {
  for (uint32_t j = 0; j < n; ++j)
    if ((entrees[j] & masquePlace) == place) indices.push_back(debut + (entrees[j] >> 16));
}

}  // namespace

const Noyaux& noyauxPortables() {
  static const Noyaux n{racinesPortable, deplacerPortable,   compresserPortable, moyensPortable,
                        grandsPortable,  scannerPortable,    divisiblesPortable, dansSeauPortable};
  return n;
}

const Noyaux& noyauxDe(Vecteurs vecteurs) {
  switch (vecteurs) {
    case Vecteurs::avx2: return noyauxAvx2();
    case Vecteurs::avx512: return noyauxAvx512();
    case Vecteurs::portable: break;
  }
  return noyauxPortables();
}

}  // namespace qs
