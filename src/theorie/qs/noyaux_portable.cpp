// The portable path of the sieve's kernels (see noyaux.h): one lane at a
// time, the model the vector paths are held to.
#include "theorie/qs/noyaux.h"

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
  static const Noyaux n{deplacerPortable, compresserPortable, moyensPortable,  grandsPortable,
                        scannerPortable,  divisiblesPortable, dansSeauPortable};
  return n;
}

}  // namespace qs
