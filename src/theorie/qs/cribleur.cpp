// One thread's sieve (see cribleur.h).
#include "theorie/qs/cribleur.h"

#include "theorie/arith64.h"
#include "theorie/zz_gmp.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qs {

namespace {

// A root that never hits, below the lanes' prime, and kept there by the
// moves (see placerSentinelles).
constexpr uint32_t sentinelle = sansRacine;
// The prime of the lanes that stand for no prime of the base (-1, 2 and
// the padding to 8 lanes): 2^31 - 1, above every root.
constexpr uint32_t premierInerte = 0x7fffffff;
// Large primes in one slice at most.
constexpr uint32_t parTranche = 8192;
constexpr uint32_t bitsPlace = 15;  // log2(octetsBloc)
constexpr uint32_t masquePlace = octetsBloc - 1;

// r - d mod p when `moins` is false, r + d mod p when it is (r, d < p):
// t = r - d or r + d - p lies in (-p, p), and p is added back when t < 0.
inline uint32_t deplacer(uint32_t r, uint32_t d, uint32_t p, bool moins) {
  const int32_t t = static_cast<int32_t>(moins ? r + d - p : r - d);
  return static_cast<uint32_t>(t + (static_cast<int32_t>(p) & (t >> 31)));
}

// The lanes of a vector just stored are read back from memory, one load
// each: left to itself the compiler takes them out of the register, two
// instructions a lane on a port that the loads do not use, and the sieve of
// the middle primes is 1.3 times as slow.
inline void relire() { asm volatile("" ::: "memory"); }

// ---- The portable path -------------------------------------------------

void deplacerPortable(uint32_t* r1, uint32_t* r2, const uint32_t* p, const uint32_t* d, uint32_t debut,
                      uint32_t fin, bool moins) {
  for (uint32_t i = debut; i < fin; ++i) {
    r1[i] = deplacer(r1[i], d[i], p[i], moins);
    r2[i] = deplacer(r2[i], d[i], p[i], moins);
  }
}

// The middle primes of the lanes [debut, fin), all of log lg, on a block:
// both roots while the higher one is in the block, then the lower one;
// left with their next hits in the next block, the lower one first. The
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

// The middle primes of the lanes [debut, fin) for a polynomial, from its
// roots s1, s2 (sentinelle for the primes of a, s2 alone for those of k):
// each prime or 0, its first hits in the first block, the lower one first;
// a lane of no prime adds at two bytes past the block of its own (the adds
// to one byte would wait for each other).
void compresserPortable(const uint32_t* p, const uint32_t* s1, const uint32_t* s2, uint16_t* q, uint16_t* r1,
                        uint16_t* r2, uint32_t debut, uint32_t fin) {
  for (uint32_t i = debut; i < fin; ++i) {
    const bool morte = s2[i] == sentinelle;
    q[i] = static_cast<uint16_t>(morte ? 0 : p[i]);
    r1[i] = static_cast<uint16_t>(morte ? octetsBloc + i % 32 : std::min(s1[i], s2[i]));
    r2[i] = static_cast<uint16_t>(morte ? octetsBloc + 32 + i % 32 : std::max(s1[i], s2[i]));
  }
}

// The candidates of a block: the places whose byte has its high bit set.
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

// The lanes i in [0, fin) where p_i divides P - r1_i or P - r2_i: the
// distance P + p - r (below 2^32) is a multiple of p exactly when its
// product by p^-1 modulo 2^32 is at most (2^32 - 1) / p.
void divisiblesPortable(uint32_t position, const uint32_t* p, const uint32_t* inverse, const uint32_t* limite,
                        const uint32_t* r1, const uint32_t* r2, uint32_t fin, std::vector<uint32_t>& indices) {
  for (uint32_t i = 0; i < fin; ++i) {
    const uint32_t d1 = (position + p[i] - r1[i]) * inverse[i], d2 = (position + p[i] - r2[i]) * inverse[i];
    if (d1 <= limite[i] || d2 <= limite[i]) indices.push_back(i);
  }
}

// The bucket entries of one block at `place`: the primes' ranks.
void dansSeauPortable(const uint32_t* entrees, uint32_t n, uint32_t place, uint32_t debut,
                      std::vector<uint32_t>& indices) {
  for (uint32_t j = 0; j < n; ++j)
    if ((entrees[j] & masquePlace) == place) indices.push_back(debut + (entrees[j] >> 16));
}

// ---- The AVX2 path -----------------------------------------------------

__attribute__((target("avx2"))) void deplacerAvx2(uint32_t* r1, uint32_t* r2, const uint32_t* p, const uint32_t* d,
                                                  uint32_t debut, uint32_t fin, bool moins) {
  for (uint32_t i = debut; i < fin; i += 8) {
    const __m256i vp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    __m256i vd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    // Both moves as r - d': d' = d, or p - d for + d.
    if (moins) vd = _mm256_sub_epi32(vp, vd);
    for (uint32_t* r : {r1, r2}) {
      __m256i t = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + i)), vd);
      t = _mm256_add_epi32(t, _mm256_and_si256(vp, _mm256_srai_epi32(t, 31)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + i), t);
    }
  }
}

// 16 lanes of 16 bits. A next hit x is in the block when x < 2^15, its
// high bit clear: among `vives`, the odd bits of the byte mask, one a lane.
__attribute__((target("avx2"))) inline uint32_t dedansAvx2(uint32_t vives, __m256i x) {
  return vives & ~static_cast<uint32_t>(_mm256_movemask_epi8(x));
}

// p in the lanes whose x is in the block, 0 elsewhere (p is 0 in the lanes
// of no prime).
__attribute__((target("avx2"))) inline __m256i pasAvx2(__m256i x, __m256i q) {
  return _mm256_andnot_si256(_mm256_srai_epi16(x, 15), q);
}

__attribute__((target("avx2"))) void moyensAvx2(uint8_t* octets, const uint16_t* p, uint16_t* r1, uint16_t* r2,
                                                uint32_t debut, uint32_t fin, uint8_t lg, bool unCoup) {
  const __m256i bloc = _mm256_set1_epi16(static_cast<short>(octetsBloc));
  alignas(32) uint16_t t1[16], t2[16];
  uint32_t i = debut;
  for (; i + 16 <= fin; i += 16) {
    const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i mortes = _mm256_cmpeq_epi16(q, _mm256_setzero_si256());
    const auto vives = ~static_cast<uint32_t>(_mm256_movemask_epi8(mortes)) & 0xaaaaaaaau;
    if (vives == 0) continue;
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + i));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r2 + i));
    if (!unCoup) {
      // Every second root in the block, then both roots of each lane in
      // it: the lanes of no prime add at the byte past the block.
      while (dedansAvx2(vives, b) == vives) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(t1), a);
        _mm256_store_si256(reinterpret_cast<__m256i*>(t2), b);
        relire();
        for (uint32_t k = 0; k < 16; ++k) {
          octets[t1[k]] += lg;
          octets[t2[k]] += lg;
        }
        a = _mm256_add_epi16(a, q);
        b = _mm256_add_epi16(b, q);
      }
      for (uint32_t m; (m = dedansAvx2(vives, b)) != 0;) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(t1), a);
        _mm256_store_si256(reinterpret_cast<__m256i*>(t2), b);
        const __m256i v = pasAvx2(b, q);
        for (; m; m &= m - 1) {
          const uint32_t k = static_cast<uint32_t>(__builtin_ctz(m)) / 2;
          octets[t1[k]] += lg;
          octets[t2[k]] += lg;
        }
        a = _mm256_add_epi16(a, v);
        b = _mm256_add_epi16(b, v);
      }
    } else {
      uint32_t m = dedansAvx2(vives, b);
      _mm256_store_si256(reinterpret_cast<__m256i*>(t2), b);
      b = _mm256_add_epi16(b, pasAvx2(b, q));
      for (; m; m &= m - 1) octets[t2[__builtin_ctz(m) / 2]] += lg;
    }
    uint32_t m = dedansAvx2(vives, a);
    _mm256_store_si256(reinterpret_cast<__m256i*>(t1), a);
    a = _mm256_add_epi16(a, pasAvx2(a, q));
    for (; m; m &= m - 1) octets[t1[__builtin_ctz(m) / 2]] += lg;
    // The lanes of no prime keep their place past the block.
    const __m256i moins = _mm256_andnot_si256(mortes, bloc);
    a = _mm256_sub_epi16(a, moins);
    b = _mm256_sub_epi16(b, moins);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r1 + i), _mm256_min_epu16(a, b));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r2 + i), _mm256_max_epu16(a, b));
  }
  moyensPortable(octets, p, r1, r2, i, fin, lg, unCoup);
}

// The low 16 bits of the eight 32-bit lanes of v, stored in order.
__attribute__((target("avx2"))) inline void rangerAvx2(__m256i v, uint16_t* sortie) {
  // Within each half, its four low halves first; then the two halves' side by side.
  const __m256i bas = _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 4, 5, 8, 9,
                                       12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m256i m = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, bas), 0x08);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(sortie), _mm256_castsi256_si128(m));
}

__attribute__((target("avx2"))) void compresserAvx2(const uint32_t* p, const uint32_t* s1, const uint32_t* s2,
                                                    uint16_t* q, uint16_t* r1, uint16_t* r2, uint32_t debut,
                                                    uint32_t fin) {
  const __m256i rang = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i sans = _mm256_set1_epi32(static_cast<int>(sentinelle));
  auto ranger = rangerAvx2;
  uint32_t i = debut;
  for (; i + 8 <= fin; i += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s1 + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s2 + i));
    const __m256i morte = _mm256_cmpeq_epi32(b, sans);
    const __m256i place = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(octetsBloc)),
                                           _mm256_and_si256(_mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(i)), rang),
                                                            _mm256_set1_epi32(31)));
    ranger(_mm256_andnot_si256(morte, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i))), q + i);
    ranger(_mm256_blendv_epi8(_mm256_min_epu32(a, b), place, morte), r1 + i);
    ranger(_mm256_blendv_epi8(_mm256_max_epu32(a, b), _mm256_add_epi32(place, _mm256_set1_epi32(32)), morte), r2 + i);
  }
  compresserPortable(p, s1, s2, q, r1, r2, i, fin);
}

__attribute__((target("avx2"))) void scannerAvx2(const uint8_t* bloc, std::vector<uint32_t>& places) {
  for (uint32_t j = 0; j < octetsBloc; j += 128) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bloc + j));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bloc + j + 32));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bloc + j + 64));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bloc + j + 96));
    if (_mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d))) == 0) continue;
    const __m256i v[4] = {a, b, c, d};
    for (uint32_t k = 0; k < 4; ++k) {
      auto m = static_cast<uint32_t>(_mm256_movemask_epi8(v[k]));
      while (m) {
        places.push_back(j + 32 * k + static_cast<uint32_t>(__builtin_ctz(m)));
        m &= m - 1;
      }
    }
  }
}

__attribute__((target("avx2"))) void divisiblesAvx2(uint32_t position, const uint32_t* p, const uint32_t* inverse,
                                                    const uint32_t* limite, const uint32_t* r1, const uint32_t* r2,
                                                    uint32_t fin, std::vector<uint32_t>& indices) {
  const __m256i vpos = _mm256_set1_epi32(static_cast<int>(position));
  for (uint32_t i = 0; i < fin; i += 8) {
    const __m256i vp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i vi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(inverse + i));
    const __m256i vl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(limite + i));
    const __m256i base = _mm256_add_epi32(vpos, vp);
    const __m256i q1 =
        _mm256_mullo_epi32(_mm256_sub_epi32(base, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + i))), vi);
    const __m256i q2 =
        _mm256_mullo_epi32(_mm256_sub_epi32(base, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r2 + i))), vi);
    // q <= limite, unsigned: max(q, limite) == limite.
    const __m256i m1 = _mm256_cmpeq_epi32(_mm256_max_epu32(q1, vl), vl);
    const __m256i m2 = _mm256_cmpeq_epi32(_mm256_max_epu32(q2, vl), vl);
    auto m = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(m1, m2))));
    while (m) {
      indices.push_back(i + static_cast<uint32_t>(__builtin_ctz(m)));
      m &= m - 1;
    }
  }
}

__attribute__((target("avx2"))) void dansSeauAvx2(const uint32_t* entrees, uint32_t n, uint32_t place,
                                                  uint32_t debut, std::vector<uint32_t>& indices) {
  const __m256i vplace = _mm256_set1_epi32(static_cast<int>(place));
  const __m256i vmasque = _mm256_set1_epi32(static_cast<int>(masquePlace));
  uint32_t j = 0;
  for (; j + 8 <= n; j += 8) {
    const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(entrees + j));
    const __m256i egal = _mm256_cmpeq_epi32(_mm256_and_si256(e, vmasque), vplace);
    auto m = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(egal)));
    while (m) {
      indices.push_back(debut + (entrees[j + static_cast<uint32_t>(__builtin_ctz(m))] >> 16));
      m &= m - 1;
    }
  }
  dansSeauPortable(entrees + j, n - j, place, debut, indices);
}

// ---- The AVX-512 path ---------------------------------------------------
//
// 16 lanes of 32 bits; the last lanes of a range, fewer than 16, under a
// mask.

#define AVX512 __attribute__((target("avx512f,avx512bw")))

// The lanes [i, fin) of the 16 from i.
AVX512 inline __mmask16 voiesDe(uint32_t i, uint32_t fin) {
  return fin - i >= 16 ? static_cast<__mmask16>(0xffff) : static_cast<__mmask16>((1u << (fin - i)) - 1);
}

// r - d mod p, lane by lane, for r, d < p: p added back where r < d.
AVX512 inline __m512i moinsModulo(__m512i r, __m512i d, __m512i p) {
  const __m512i t = _mm512_sub_epi32(r, d);
  return _mm512_mask_add_epi32(t, _mm512_cmplt_epu32_mask(r, d), t, p);
}

AVX512 void deplacerAvx512(uint32_t* r1, uint32_t* r2, const uint32_t* p, const uint32_t* d, uint32_t debut,
                           uint32_t fin, bool moins) {
  for (uint32_t i = debut; i < fin; i += 16) {
    const __mmask16 voies = voiesDe(i, fin);
    const __m512i vp = _mm512_maskz_loadu_epi32(voies, p + i);
    __m512i vd = _mm512_maskz_loadu_epi32(voies, d + i);
    if (moins) vd = _mm512_sub_epi32(vp, vd);
    for (uint32_t* r : {r1, r2})
      _mm512_mask_storeu_epi32(r + i, voies, moinsModulo(_mm512_maskz_loadu_epi32(voies, r + i), vd, vp));
  }
}

// The lanes [i, fin) of the 32 from i.
AVX512 inline __mmask32 voiesDe32(uint32_t i, uint32_t fin) {
  return fin - i >= 32 ? static_cast<__mmask32>(0xffffffffu) : static_cast<__mmask32>((1u << (fin - i)) - 1);
}

// 32 lanes of 16 bits; a next hit is in the block when its high bit is
// clear.
AVX512 inline __mmask32 dedansAvx512(__mmask32 vives, __m512i x) {
  return static_cast<__mmask32>(vives & ~_mm512_movepi16_mask(x));
}

AVX512 void moyensAvx512(uint8_t* octets, const uint16_t* p, uint16_t* r1, uint16_t* r2, uint32_t debut, uint32_t fin,
                         uint8_t lg, bool unCoup) {
  const __m512i bloc = _mm512_set1_epi16(static_cast<short>(octetsBloc));
  // The places of the lanes of no prime: each its own two bytes past the
  // block (the adds to one byte would wait for each other).
  const __m512i rang = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12,
                                        11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m512i fantome1 = _mm512_add_epi16(bloc, rang);
  const __m512i fantome2 = _mm512_add_epi16(fantome1, _mm512_set1_epi16(32));
  alignas(64) uint16_t t1[32], t2[32];
  for (uint32_t i = debut; i < fin; i += 32) {
    const __m512i q = _mm512_maskz_loadu_epi16(voiesDe32(i, fin), p + i);
    const __mmask32 vives = _mm512_test_epi16_mask(q, q);
    if (vives == 0) continue;
    __m512i a = _mm512_mask_loadu_epi16(fantome1, vives, r1 + i);
    __m512i b = _mm512_mask_loadu_epi16(fantome2, vives, r2 + i);
    if (!unCoup) {
      // Every second root in the block, then both roots of each lane in
      // it: the lanes of no prime add at the byte past the block.
      while (dedansAvx512(vives, b) == vives) {
        _mm512_store_si512(t1, a);
        _mm512_store_si512(t2, b);
        relire();
#pragma GCC unroll 32
        for (uint32_t k = 0; k < 32; ++k) {
          octets[t1[k]] += lg;
          octets[t2[k]] += lg;
        }
        a = _mm512_add_epi16(a, q);
        b = _mm512_add_epi16(b, q);
      }
      for (__mmask32 m; (m = dedansAvx512(vives, b)) != 0;) {
        _mm512_store_si512(t1, a);
        _mm512_store_si512(t2, b);
        a = _mm512_mask_add_epi16(a, m, a, q);
        b = _mm512_mask_add_epi16(b, m, b, q);
        for (uint32_t bits = m; bits; bits &= bits - 1) {
          const auto k = static_cast<uint32_t>(__builtin_ctz(bits));
          octets[t1[k]] += lg;
          octets[t2[k]] += lg;
        }
      }
    } else {
      const __mmask32 m = dedansAvx512(vives, b);
      _mm512_store_si512(t2, b);
      b = _mm512_mask_add_epi16(b, m, b, q);
      for (uint32_t bits = m; bits; bits &= bits - 1) octets[t2[__builtin_ctz(bits)]] += lg;
    }
    const __mmask32 m = dedansAvx512(vives, a);
    _mm512_store_si512(t1, a);
    a = _mm512_mask_add_epi16(a, m, a, q);
    for (uint32_t bits = m; bits; bits &= bits - 1) octets[t1[__builtin_ctz(bits)]] += lg;
    // Past 2^16 when they went past the block by p > 2^15: the difference
    // is below p all the same.
    a = _mm512_sub_epi16(a, bloc);
    b = _mm512_sub_epi16(b, bloc);
    _mm512_mask_storeu_epi16(r1 + i, vives, _mm512_min_epu16(a, b));
    _mm512_mask_storeu_epi16(r2 + i, vives, _mm512_max_epu16(a, b));
  }
}

AVX512 void compresserAvx512(const uint32_t* p, const uint32_t* s1, const uint32_t* s2, uint16_t* q, uint16_t* r1,
                             uint16_t* r2, uint32_t debut, uint32_t fin) {
  const __m512i rang = _mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  for (uint32_t i = debut; i < fin; i += 16) {
    const __mmask16 voies = voiesDe(i, fin);
    const __m512i a = _mm512_maskz_loadu_epi32(voies, s1 + i);
    const __m512i b = _mm512_maskz_loadu_epi32(voies, s2 + i);
    const __mmask16 vives = _mm512_mask_cmpneq_epu32_mask(voies, b, _mm512_set1_epi32(static_cast<int>(sentinelle)));
    const __m512i place = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(octetsBloc)),
                                           _mm512_and_si512(_mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(i)), rang),
                                                            _mm512_set1_epi32(31)));
    _mm512_mask_cvtepi32_storeu_epi16(q + i, voies, _mm512_maskz_loadu_epi32(vives, p + i));
    _mm512_mask_cvtepi32_storeu_epi16(r1 + i, voies, _mm512_mask_min_epu32(place, vives, a, b));
    _mm512_mask_cvtepi32_storeu_epi16(r2 + i, voies,
                                      _mm512_mask_max_epu32(_mm512_add_epi32(place, _mm512_set1_epi32(32)), vives, a, b));
  }
}

// A candidate is rare, a few a block: the bytes of each KB or'ed together,
// two vectors at a step (ternary logic 0xfe: a | b | c), and the KB read
// again only where one has its high bit set: twice as fast here as the
// AVX2 scan, which tests 128 bytes at a time (and whose vectors the
// compiler stores on the stack to read them again).
AVX512 void scannerAvx512(const uint8_t* bloc, std::vector<uint32_t>& places) {
  constexpr uint32_t ko = 1024;
  for (uint32_t j = 0; j < octetsBloc; j += ko) {
    const uint8_t* const kilo = bloc + j;
    __m512i ou = _mm512_loadu_si512(kilo);
    for (uint32_t k = 64; k < ko; k += 128)
      ou = _mm512_ternarylogic_epi32(ou, _mm512_loadu_si512(kilo + k), _mm512_loadu_si512(kilo + k + 64), 0xfe);
    if (_mm512_movepi8_mask(ou) == 0) continue;
    for (uint32_t k = 0; k < ko; k += 64)
      for (uint64_t m = _mm512_movepi8_mask(_mm512_loadu_si512(kilo + k)); m; m &= m - 1)
        places.push_back(j + k + static_cast<uint32_t>(__builtin_ctzll(m)));
  }
}

AVX512 void divisiblesAvx512(uint32_t position, const uint32_t* p, const uint32_t* inverse,
                             const uint32_t* limite, const uint32_t* r1, const uint32_t* r2, uint32_t fin,
                             std::vector<uint32_t>& indices) {
  const __m512i vpos = _mm512_set1_epi32(static_cast<int>(position));
  for (uint32_t i = 0; i < fin; i += 16) {
    const __mmask16 voies = voiesDe(i, fin);
    const __m512i vp = _mm512_maskz_loadu_epi32(voies, p + i);
    const __m512i vi = _mm512_maskz_loadu_epi32(voies, inverse + i);
    const __m512i vl = _mm512_maskz_loadu_epi32(voies, limite + i);
    const __m512i base = _mm512_add_epi32(vpos, vp);
    const __m512i q1 = _mm512_mullo_epi32(_mm512_sub_epi32(base, _mm512_maskz_loadu_epi32(voies, r1 + i)), vi);
    const __m512i q2 = _mm512_mullo_epi32(_mm512_sub_epi32(base, _mm512_maskz_loadu_epi32(voies, r2 + i)), vi);
    for (uint32_t m = _mm512_mask_cmple_epu32_mask(voies, q1, vl) | _mm512_mask_cmple_epu32_mask(voies, q2, vl); m;
         m &= m - 1)
      indices.push_back(i + static_cast<uint32_t>(__builtin_ctz(m)));
  }
}

// The lanes of the 16 entries from e, `voies` of them, that hit `place`.
AVX512 inline uint32_t aLaPlace(const uint32_t* e, __mmask16 voies, __m512i place) {
  const __m512i places = _mm512_and_si512(_mm512_maskz_loadu_epi32(voies, e), _mm512_set1_epi32(masquePlace));
  return _mm512_mask_cmpeq_epi32_mask(voies, places, place);
}

AVX512 void dansSeauAvx512(const uint32_t* entrees, uint32_t n, uint32_t place, uint32_t debut,
                           std::vector<uint32_t>& indices) {
  const __m512i vplace = _mm512_set1_epi32(static_cast<int>(place));
  auto prendre = [&](uint32_t m, uint32_t j) {
    for (; m; m &= m - 1) indices.push_back(debut + (entrees[j + static_cast<uint32_t>(__builtin_ctz(m))] >> 16));
  };
  // A hit is rare: 32 entries a branch, twice as fast as 16.
  uint32_t j = 0;
  for (; j + 32 <= n; j += 32)
    prendre(aLaPlace(entrees + j, 0xffff, vplace) | aLaPlace(entrees + j + 16, 0xffff, vplace) << 16, j);
  for (; j < n; j += 16) prendre(aLaPlace(entrees + j, voiesDe(j, n), vplace), j);
}

}  // namespace

Vecteurs vecteursDisponibles() {
  static const Vecteurs v = !__builtin_cpu_supports("avx2") ? Vecteurs::portable
                            : __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
                                ? Vecteurs::avx512
                                : Vecteurs::avx2;
  return v;
}

struct Cribleur::Noyaux {
  void (*compresser)(const uint32_t* p, const uint32_t* s1, const uint32_t* s2, uint16_t* q, uint16_t* r1,
                     uint16_t* r2, uint32_t debut, uint32_t fin);
  void (*moyens)(uint8_t* octets, const uint16_t* p, uint16_t* r1, uint16_t* r2, uint32_t debut, uint32_t fin,
                 uint8_t lg, bool unCoup);
  void (*deplacer)(uint32_t* r1, uint32_t* r2, const uint32_t* p, const uint32_t* d, uint32_t debut, uint32_t fin,
                   bool moins);
  void (*scanner)(const uint8_t* bloc, std::vector<uint32_t>& places);
  void (*divisibles)(uint32_t position, const uint32_t* p, const uint32_t* inverse, const uint32_t* limite,
                     const uint32_t* r1, const uint32_t* r2, uint32_t fin, std::vector<uint32_t>& indices);
  void (*dansSeau)(const uint32_t* entrees, uint32_t n, uint32_t place, uint32_t debut,
                   std::vector<uint32_t>& indices);
  void (Cribleur::*enormes)(const uint32_t* delta, bool moins);
};

const Cribleur::Noyaux& Cribleur::noyaux(Vecteurs vecteurs) {
  static const Noyaux portables{compresserPortable, moyensPortable,     deplacerPortable, scannerPortable,
                                divisiblesPortable, dansSeauPortable, &Cribleur::enormesPortable};
  static const Noyaux avx2{compresserAvx2, moyensAvx2,     deplacerAvx2, scannerAvx2,
                           divisiblesAvx2, dansSeauAvx2, &Cribleur::enormesAvx2};
  static const Noyaux avx512{compresserAvx512, moyensAvx512,     deplacerAvx512, scannerAvx512,
                             divisiblesAvx512, dansSeauAvx512, &Cribleur::enormesAvx512};
  switch (vecteurs) {
    case Vecteurs::avx2: return avx2;
    case Vecteurs::avx512: return avx512;
    case Vecteurs::portable: break;
  }
  return portables;
}

Cribleur::Cribleur(const Base& base, const Parametres& parametres, Vecteurs vecteurs)
    : base_(base), parametres_(parametres), noyaux_(noyaux(vecteurs)), m_(parametres.blocs * octetsBloc),
      longueur_(2 * m_), blocs_(2 * parametres.blocs) {
  const uint32_t f = base.taille();
  taille_ = voies(base);
  auto premierAuMoins = [&](uint32_t p) {
    return static_cast<uint32_t>(std::lower_bound(base.premiers.begin() + 2, base.premiers.end(), p) -
                                 base.premiers.begin());
  };
  premierCrible_ = premierAuMoins(std::max(parametres.petitCrible, 3u));
  // The middle primes end on a line of 16 lanes, for the vector moves:
  // they take the few large ones that make up the last line. The primes
  // above the interval start on one too.
  auto ligne = [](uint32_t i) { return (i + 15) / 16 * 16; };
  premierGrand_ = std::max(premierCrible_, ligne(premierAuMoins(octetsBloc)));
  premierGrand_ = std::min(premierGrand_, taille_);
  premierEnorme_ = std::max(premierGrand_, std::min(taille_, ligne(premierAuMoins(longueur_))));
  const uint64_t plusGrand = base.plusGrand();
  borneGrand_ = std::min<uint64_t>(plusGrand * std::max(parametres.multipleGrand, 1u), UINT32_MAX);
  borneCarre_ = borneGrand_ * borneGrand_;

  premiers_.assign(taille_, premierInerte);
  logs_.assign(taille_, 0);
  for (uint32_t i = 2; i < f; ++i) {
    premiers_[i] = base.premiers[i];
    logs_[i] = base.logs[i];
  }
  inverses_.resize(taille_);
  limites_.resize(taille_);
  for (uint32_t i = 0; i < taille_; ++i) {
    inverses_[i] = static_cast<uint32_t>(inverseModulo64(premiers_[i]));
    limites_[i] = UINT32_MAX / premiers_[i];
  }
  racine1_.assign(taille_, sentinelle);
  racine2_.assign(taille_, sentinelle);
  for (uint32_t i = 2; i < f; ++i)
    if (base.racines[i] == 0) sansRacine2_.push_back(i);
  const size_t moyens = (premierGrand_ + 31) / 32 * 32;
  moyens_.assign(moyens, 0);
  prochain1_.assign(moyens, octetsBloc);
  prochain2_.assign(moyens, octetsBloc);
  const uint32_t premier15 = std::clamp(premierAuMoins(octetsBloc), premierCrible_, premierGrand_);
  for (uint32_t debut = premierCrible_; debut < premierGrand_;) {
    uint32_t fin = debut + 1;
    while (fin < premierGrand_ && logs_[fin] == logs_[debut] && fin != premier15) ++fin;
    bandes_.push_back({debut, fin, logs_[debut], debut >= premier15});
    debut = fin;
  }

  // The slices: one log each, at most parTranche primes. The padding
  // lanes past the base go with the last one.
  for (uint32_t debut = premierGrand_; debut < taille_;) {
    uint32_t fin = debut + 1;
    while (fin < f && fin - debut < parTranche && logs_[fin] == logs_[debut]) ++fin;
    if (fin >= f) fin = taille_;
    Tranche t;
    t.debut = debut;
    t.fin = fin;
    t.log = logs_[debut];
    // Two hits a prime at most; the blocks' places a 64-byte line more
    // than a multiple of 1 KB apart, so that the blocks' next entries fall
    // in different sets of the first-level cache as they fill.
    t.capacite = (2 * (t.fin - t.debut) + 255) / 256 * 256 + 16;
    t.entrees.resize(static_cast<size_t>(t.capacite) * blocs_);
    t.compte.assign(blocs_, 0);
    for (uint32_t i = std::max(debut, premierEnorme_); i < fin; ++i) {
      trancheDe_.push_back(static_cast<uint32_t>(tranches_.size()));
      rangDe_.push_back((i - debut) << 16);
    }
    tranches_.push_back(std::move(t));
    debut = fin;
  }

  bloc_.resize(octetsBloc + 64);
  fins_.resize(tranches_.size() * blocs_);
  const double bits = std::log2(static_cast<double>(m_)) + 0.5 * (NTL::log(base.kn) / std::log(2.0) - 1);
  const long seuil = std::lround((bits - parametres.tolerance) * base.echelle);
  initial_ = static_cast<uint8_t>(128 - std::clamp(seuil, 0L, 127L));
  for (mpz_ptr z : {g_, t_, az_, bz_, cz_}) mpz_init(z);
}

Cribleur::~Cribleur() {
  for (mpz_ptr z : {g_, t_, az_, bz_, cz_}) mpz_clear(z);
}

void Cribleur::placerSentinelles() {
  for (uint32_t i : a_->a.indices) racine1_[i] = racine2_[i] = sentinelle;
  for (uint32_t i : sansRacine2_) racine2_[i] = sentinelle;
}

bool Cribleur::cribler(const PreparationA& a, uint32_t debut, uint32_t fin, std::vector<Relation>& trouvees,
                     const std::atomic<bool>& arret) {
  for (uint32_t numero = debut; numero < fin; ++numero) {
    if (arret.load(std::memory_order_relaxed)) return false;
    preparerPolynome(a, numero, numero > debut);
    for (uint32_t bloc = 0; bloc < blocs_; ++bloc) {
      cribleBloc(bloc);
      examinerBloc(bloc, trouvees);
    }
  }
  return true;
}

std::vector<uint8_t> Cribleur::sommes(const PreparationA& a, uint32_t numero, uint32_t bloc) {
  preparerPolynome(a, numero, false);
  for (uint32_t b = 0; b <= bloc; ++b) cribleBloc(b);
  return {bloc_.begin(), bloc_.begin() + octetsBloc};
}

// What the primes above the interval fill their buckets with, in locals:
// the stores to the buckets could otherwise stand for the members, loaded
// again at each hit.
struct Cribleur::SeauxEnormes {
  uint32_t** fins;
  const uint32_t* tranche;  // both indexed from the first of those primes
  const uint32_t* rang;
  uint32_t blocs, debut;

  // The hit at position r of the prime i.
  void ranger(uint32_t i, uint32_t r) const {
    const uint32_t j = i - debut;
    *fins[tranche[j] * blocs + (r >> bitsPlace)]++ = rang[j] | (r & masquePlace);
  }
  // Those of the primes i + k for the bits k of `voies`, at their roots r.
  void ranger(uint32_t voies, uint32_t i, const uint32_t* r) const {
    for (; voies; voies &= voies - 1) {
      const uint32_t j = i + static_cast<uint32_t>(__builtin_ctz(voies));
      ranger(j, r[j]);
    }
  }
};

Cribleur::SeauxEnormes Cribleur::seauxEnormes() {
  return {fins_.data(), trancheDe_.data(), rangDe_.data(), blocs_, premierEnorme_};
}

void Cribleur::preparerPolynome(const PreparationA& a, uint32_t numero, bool suite) {
  // b - 2 B_l moves the roots a^-1 (+-t - b) up by 2 B_l a^-1.
  const uint32_t* delta = nullptr;
  bool moins = false;
  if (!suite) {
    a_ = &a;
    versMpz(az_, a.a.a);
    b_ = coefficientB(a.a, numero);
    std::copy(a.racine1.begin(), a.racine1.end(), racine1_.begin());
    std::copy(a.racine2.begin(), a.racine2.end(), racine2_.begin());
    const uint32_t gray = numero ^ (numero >> 1);
    for (uint32_t l = 0; l < a.a.s(); ++l) {
      if (!(gray >> l & 1)) continue;
      noyaux_.deplacer(racine1_.data(), racine2_.data(), premiers_.data(), a.delta(l), 0, taille_, true);
      placerSentinelles();
    }
  } else {
    const PasGray pas = pasGray(numero);
    const NTL::ZZ deuxB = 2 * a.a.B[pas.l];
    if (pas.moins) b_ -= deuxB;
    else b_ += deuxB;
    delta = a.delta(pas.l);
    moins = pas.moins;
    noyaux_.deplacer(racine1_.data(), racine2_.data(), premiers_.data(), delta, 0, premierEnorme_, moins);
  }
  c_ = coefficientC(base_, a.a, b_);
  // The large primes below the interval, moved with the others, fill their
  // buckets, several hits a root. (Moved here, one at a time between their
  // hits, they cost some 3 % of the sieve more on the vector paths.)
  const uint32_t* const premiers = premiers_.data();
  uint32_t* const r1s = racine1_.data();
  uint32_t* const r2s = racine2_.data();
  const uint32_t longueur = longueur_;  // a local: the stores below could stand for a member
  // The next entry of each slice's blocks, slice after slice.
  for (size_t k = 0; k < tranches_.size(); ++k)
    for (uint32_t b = 0; b < blocs_; ++b)
      fins_[k * blocs_ + b] = tranches_[k].entrees.data() + static_cast<size_t>(b) * tranches_[k].capacite;
  for (size_t k = 0; k < tranches_.size(); ++k) {
    const Tranche& t = tranches_[k];
    uint32_t** const fins = fins_.data() + k * blocs_;
    const uint32_t debut = t.debut, fin = std::min(t.fin, premierEnorme_);
    for (uint32_t i = debut; i < fin; ++i) {
      const uint32_t p = premiers[i];
      uint32_t r1 = r1s[i], r2 = r2s[i];
      const uint32_t rang = (i - debut) << 16;
      for (; r1 < longueur; r1 += p) *fins[r1 >> bitsPlace]++ = rang | (r1 & masquePlace);
      for (; r2 < longueur; r2 += p) *fins[r2 >> bitsPlace]++ = rang | (r2 & masquePlace);
    }
  }
  // Above it, one hit a root at most.
  (this->*noyaux_.enormes)(delta, moins);
  for (size_t k = 0; k < tranches_.size(); ++k)
    for (uint32_t b = 0; b < blocs_; ++b)
      tranches_[k].compte[b] = static_cast<uint32_t>(
          fins_[k * blocs_ + b] - (tranches_[k].entrees.data() + static_cast<size_t>(b) * tranches_[k].capacite));
  placerSentinelles();
  mpz_set(bz_, Mpz(NTL::abs(b_)).get());
  if (b_ < 0) mpz_neg(bz_, bz_);
  mpz_set(cz_, Mpz(NTL::abs(c_)).get());
  if (c_ < 0) mpz_neg(cz_, cz_);
  compresserMoyens();
}

void Cribleur::compresserMoyens() {
  noyaux_.compresser(premiers_.data(), racine1_.data(), racine2_.data(), moyens_.data(), prochain1_.data(),
                     prochain2_.data(), premierCrible_, premierGrand_);
  seuls_.clear();
  for (uint32_t i : sansRacine2_)
    if (i >= premierCrible_ && i < premierGrand_ && racine1_[i] != sentinelle)
      seuls_.push_back({premiers_[i], racine1_[i], logs_[i]});
}

void Cribleur::enormesPortable(const uint32_t* delta, bool moins) {
  if (delta)
    deplacerPortable(racine1_.data(), racine2_.data(), premiers_.data(), delta, premierEnorme_, taille_, moins);
  const SeauxEnormes seaux = seauxEnormes();
  for (uint32_t i = premierEnorme_; i < taille_; ++i) {
    if (racine1_[i] < longueur_) seaux.ranger(i, racine1_[i]);
    if (racine2_[i] < longueur_) seaux.ranger(i, racine2_[i]);
  }
}

__attribute__((target("avx2"))) void Cribleur::enormesAvx2(const uint32_t* delta, bool moins) {
  uint32_t* const r1s = racine1_.data();
  uint32_t* const r2s = racine2_.data();
  const uint32_t* const premiers = premiers_.data();
  // r < longueur, signed: the roots and the sentinel are below 2^31.
  const __m256i longueur = _mm256_set1_epi32(static_cast<int>(longueur_));
  const SeauxEnormes seaux = seauxEnormes();
  for (uint32_t i = premierEnorme_; i < taille_; i += 8) {
    __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1s + i));
    __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r2s + i));
    if (delta) {
      const __m256i vp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(premiers + i));
      __m256i vd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(delta + i));
      if (moins) vd = _mm256_sub_epi32(vp, vd);
      v1 = _mm256_sub_epi32(v1, vd);
      v1 = _mm256_add_epi32(v1, _mm256_and_si256(vp, _mm256_srai_epi32(v1, 31)));
      v2 = _mm256_sub_epi32(v2, vd);
      v2 = _mm256_add_epi32(v2, _mm256_and_si256(vp, _mm256_srai_epi32(v2, 31)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(r1s + i), v1);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(r2s + i), v2);
    }
    seaux.ranger(static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(longueur, v1)))), i,
                 r1s);
    seaux.ranger(static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(longueur, v2)))), i,
                 r2s);
  }
}

AVX512 void Cribleur::enormesAvx512(const uint32_t* delta, bool moins) {
  uint32_t* const r1s = racine1_.data();
  uint32_t* const r2s = racine2_.data();
  const uint32_t* const premiers = premiers_.data();
  const __m512i longueur = _mm512_set1_epi32(static_cast<int>(longueur_));
  const SeauxEnormes seaux = seauxEnormes();
  const uint32_t taille = taille_;
  for (uint32_t i = premierEnorme_; i < taille; i += 16) {
    const __mmask16 voies = voiesDe(i, taille);
    __m512i v1 = _mm512_maskz_loadu_epi32(voies, r1s + i);
    __m512i v2 = _mm512_maskz_loadu_epi32(voies, r2s + i);
    if (delta) {
      const __m512i vp = _mm512_maskz_loadu_epi32(voies, premiers + i);
      __m512i vd = _mm512_maskz_loadu_epi32(voies, delta + i);
      if (moins) vd = _mm512_sub_epi32(vp, vd);
      v1 = moinsModulo(v1, vd, vp);
      v2 = moinsModulo(v2, vd, vp);
      _mm512_mask_storeu_epi32(r1s + i, voies, v1);
      _mm512_mask_storeu_epi32(r2s + i, voies, v2);
    }
    seaux.ranger(_mm512_mask_cmplt_epu32_mask(voies, v1, longueur), i, r1s);
    seaux.ranger(_mm512_mask_cmplt_epu32_mask(voies, v2, longueur), i, r2s);
  }
}

#undef AVX512

void Cribleur::cribleBloc(uint32_t bloc) {
  uint8_t* const octets = bloc_.data();
  std::memset(octets, initial_, octetsBloc);
  for (const Bande& b : bandes_)
    noyaux_.moyens(octets, moyens_.data(), prochain1_.data(), prochain2_.data(), b.debut, b.fin, b.log, b.unCoup);
  for (Seul& s : seuls_) {
    for (; s.prochain < octetsBloc; s.prochain += s.p) octets[s.prochain] += s.log;
    s.prochain -= octetsBloc;
  }
  for (const Tranche& t : tranches_) {
    const uint32_t* e = t.entrees.data() + static_cast<size_t>(bloc) * t.capacite;
    const uint32_t n = t.compte[bloc];
    const uint8_t lg = t.log;
    uint32_t j = 0;
    for (; j + 4 <= n; j += 4) {
      octets[e[j] & masquePlace] += lg;
      octets[e[j + 1] & masquePlace] += lg;
      octets[e[j + 2] & masquePlace] += lg;
      octets[e[j + 3] & masquePlace] += lg;
    }
    for (; j < n; ++j) octets[e[j] & masquePlace] += lg;
  }
}

void Cribleur::examinerBloc(uint32_t bloc, std::vector<Relation>& trouvees) {
  places_.clear();
  noyaux_.scanner(bloc_.data(), places_);
  for (uint32_t place : places_) examiner(bloc, place, trouvees);
}

void Cribleur::examiner(uint32_t bloc, uint32_t place, std::vector<Relation>& trouvees) {
  ++candidats_;
  const uint32_t position = bloc * octetsBloc + place;
  const long x = static_cast<long>(position) - static_cast<long>(m_);
  // g = (a x + 2 b) x + c, u = a x + b.
  mpz_mul_si(t_, az_, x);
  mpz_add(g_, t_, bz_);
  mpz_add(g_, g_, bz_);
  mpz_mul_si(g_, g_, x);
  mpz_add(g_, g_, cz_);
  mpz_add(t_, t_, bz_);
  if (mpz_sgn(g_) == 0) return;
  Relation r;
  if (mpz_sgn(g_) < 0) {
    r.facteurs.push_back(0);
    mpz_neg(g_, g_);
  }
  const mp_bitcnt_t deux = mpz_scan1(g_, 0);
  r.facteurs.insert(r.facteurs.end(), deux, 1);
  mpz_tdiv_q_2exp(g_, g_, deux);
  // The primes whose roots the place meets, then those of a.
  diviseurs_.clear();
  noyaux_.divisibles(position, premiers_.data(), inverses_.data(), limites_.data(), racine1_.data(),
                     racine2_.data(), premierGrand_, diviseurs_);
  for (const Tranche& t : tranches_) {
    const uint32_t* e = t.entrees.data() + static_cast<size_t>(bloc) * t.capacite;
    noyaux_.dansSeau(e, t.compte[bloc], place, t.debut, diviseurs_);
  }
  const uint32_t f = base_.taille();
  for (uint32_t i : diviseurs_) {
    // The lanes of no prime, and the primes of a (their sentinels may
    // pass the test), are left to the checks below.
    if (i < 2 || i >= f) continue;
    const uint32_t p = base_.premiers[i];
    while (mpz_divisible_ui_p(g_, p)) {
      mpz_divexact_ui(g_, g_, p);
      r.facteurs.push_back(i);
    }
  }
  for (uint32_t i : a_->a.indices) {
    r.facteurs.push_back(i);  // from a
    const uint32_t q = base_.premiers[i];
    while (mpz_divisible_ui_p(g_, q)) {
      mpz_divexact_ui(g_, g_, q);
      r.facteurs.push_back(i);
    }
  }
  if (mpz_sizeinbase(g_, 2) > 64) return;
  const uint64_t cofacteur = mpz_get_ui(g_);
  if (parametres_.grands == 0 && cofacteur != 1) return;
  if (!grandsPremiers(cofacteur, borneGrand_, borneCarre_, parametres_.grands == 2, r.grand1, r.grand2)) return;
  std::sort(r.facteurs.begin(), r.facteurs.end());
  mpz_abs(t_, t_);
  r.u = depuisMpz(t_);
  trouvees.push_back(std::move(r));
}

}  // namespace qs
