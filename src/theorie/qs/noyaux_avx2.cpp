// The AVX2 path of the sieve's kernels (see noyaux.h): 8 lanes of 32 bits
// or 16 of 16 at a time, the last lanes of a range on the portable path.
#include "theorie/qs/noyaux.h"

#include <immintrin.h>

namespace qs {

namespace {

// The target is set function by function: the intrinsics need it where they are used, while
// noyauxAvx2, which goes without it, can run on a processor that lacks AVX2. The kernels
// themselves may be called only once AVX2 has been found.
#define AVX2 __attribute__((target("avx2")))

// For p = 101, r = 5 and d = 9, r - d = -4 becomes 97; with `moins`, d' = 92 and 5 - 92 = -87
// becomes 14. A move of 0 leaves r in place both ways: under `moins` d' is then p, and the p taken
// off comes back.
AVX2 void deplacerAvx2(uint32_t* r1, uint32_t* r2, const uint32_t* p, const uint32_t* d,
                                                  uint32_t debut, uint32_t fin, bool moins) {
  for (uint32_t i = debut; i < fin; i += 8) {
    const __m256i vp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    __m256i vd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    // Both moves as r - d': d' = d, or p - d for + d.
    if (moins) vd = _mm256_sub_epi32(vp, vd);
    for (uint32_t* r : {r1, r2}) {
      __m256i t = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + i)), vd);
      // The sign bit, spread over its lane, selects p where the difference is negative; the test
      // is signed, so roots and primes must stay below 2^31.
      t = _mm256_add_epi32(t, _mm256_and_si256(vp, _mm256_srai_epi32(t, 31)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + i), t);
    }
  }
}

// 16 lanes of 16 bits. A next hit x is in the block when x < 2^15, its
// high bit clear: among `vives`, the odd bits of the byte mask, one a lane.
AVX2 inline uint32_t dedansAvx2(uint32_t vives, __m256i x) {
  // The byte mask has two bits a lane, the odd one being the lane's high bit, so a set bit n
  // stands for lane n / 2: bit 7 is lane 3.
  return vives & ~static_cast<uint32_t>(_mm256_movemask_epi8(x));
}

// p in the lanes whose x is in the block, 0 elsewhere (p is 0 in the lanes
// of no prime).
AVX2 inline __m256i pasAvx2(__m256i x, __m256i q) {
  return _mm256_andnot_si256(_mm256_srai_epi16(x, 15), q);
}

// Needs r1 <= r2 less than p apart, as `compresser` and the end of this loop leave them. For p =
// 10007 from 1000 and 7000, the pairs (1000, 7000), (11007, 17007) and (21014, 27014) are added,
// then 37021 is out and 31021 is added alone, moving to 41028. Less 32768 they are 4253 and 8260,
// now in the other order, hence the min and max.
AVX2 void moyensAvx2(uint8_t* octets, const uint16_t* p, uint16_t* r1, uint16_t* r2,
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
    // With primes below 2^15, a hit in the block plus p stays below 2^16, so the high bit still
    // tells the two sides apart. A larger prime could wrap round and look inside again, which is
    // why those take the other branch, with its single step.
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
      // Some lanes are done: the mask picks the lanes to add, and both roots step only where the
      // second is still inside. As a <= b, the first is then inside too and needs no test.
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
      // The two roots are independent here: each is added at most once. The places are stored
      // before b moves, since the adds need the old ones.
      uint32_t m = dedansAvx2(vives, b);
      _mm256_store_si256(reinterpret_cast<__m256i*>(t2), b);
      b = _mm256_add_epi16(b, pasAvx2(b, q));
      for (; m; m &= m - 1) octets[t2[__builtin_ctz(m) / 2]] += lg;
    }
    // At most one hit is left for the first root in either branch: once b is past the block, a +
    // p, which is above b, is past it too.
    uint32_t m = dedansAvx2(vives, a);
    _mm256_store_si256(reinterpret_cast<__m256i*>(t1), a);
    a = _mm256_add_epi16(a, pasAvx2(a, q));
    for (; m; m &= m - 1) octets[t1[__builtin_ctz(m) / 2]] += lg;
    // The lanes of no prime keep their place past the block.
    const __m256i moins = _mm256_andnot_si256(mortes, bloc);
    // Modulo 2^16 this holds even after a wrap: from 32000 with p = 40000, 72000 is kept as 6464,
    // and 6464 - 32768 gives 39232, which is 72000 - 32768.
    a = _mm256_sub_epi16(a, moins);
    b = _mm256_sub_epi16(b, moins);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r1 + i), _mm256_min_epu16(a, b));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r2 + i), _mm256_max_epu16(a, b));
  }
  noyauxPortables().moyens(octets, p, r1, r2, i, fin, lg, unCoup);
}

// The low 16 bits of the eight 32-bit lanes of v, stored in order.
AVX2 inline void rangerAvx2(__m256i v, uint16_t* sortie) {
  // Within each half, its four low halves first; then the two halves' side by side.
  const __m256i bas = _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 4, 5, 8, 9,
                                       12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
  // The byte shuffle cannot cross the 128-bit halves, so the results lie in quarters 0 and 2; 0x08
  // puts them side by side. High bits are dropped, not saturated: values must be below 2^16.
  const __m256i m = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, bas), 0x08);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(sortie), _mm256_castsi256_si128(m));
}

// Prepares what `moyens` relies on: q = 0 marks a lane to skip, and min and max put the lower root
// in r1.
AVX2 void compresserAvx2(const uint32_t* p, const uint32_t* s1, const uint32_t* s2,
                                                    uint16_t* q, uint16_t* r1, uint16_t* r2, uint32_t debut,
                                                    uint32_t fin) {
  const __m256i rang = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i sans = _mm256_set1_epi32(static_cast<int>(sentinelle));
  auto ranger = rangerAvx2;
  uint32_t i = debut;
  for (; i + 8 <= fin; i += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s1 + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s2 + i));
    // The second root alone decides: it is the sentinel both for the primes of a and for those of
    // k.
    const __m256i morte = _mm256_cmpeq_epi32(b, sans);
    // Lane 35 gets 32768 + 3 in r1 and 32 more in r2. The bytes added to therefore reach 63 past
    // the block's first byte beyond its end, and the buffer must have room for them.
    const __m256i place = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(octetsBloc)),
                                           _mm256_and_si256(_mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(i)), rang),
                                                            _mm256_set1_epi32(31)));
    ranger(_mm256_andnot_si256(morte, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i))), q + i);
    ranger(_mm256_blendv_epi8(_mm256_min_epu32(a, b), place, morte), r1 + i);
    ranger(_mm256_blendv_epi8(_mm256_max_epu32(a, b), _mm256_add_epi32(place, _mm256_set1_epi32(32)), morte), r2 + i);
  }
  noyauxPortables().compresser(p, s1, s2, q, r1, r2, i, fin);
}

// Each batch moves its roots if d is given, appends its hits, then checks the buckets. Lane 5 at
// root 70000 gives block 2, place 4464 and the entry 5 << 16 | 4464; the lane must fit in 16 bits,
// so n is at most 65536.
AVX2 uint32_t grandsAvx2(const uint32_t* p, uint32_t* r1, uint32_t* r2, const uint32_t* d, bool moins, uint32_t n,
                         uint32_t longueur, uint32_t** fins, uint32_t* const* pleins) {
  // r < longueur, signed: the roots and the sentinel are below 2^31.
  const __m256i vl = _mm256_set1_epi32(static_cast<int>(longueur));
  const __m256i masque = _mm256_set1_epi32(static_cast<int>(masquePlace));
  const __m256i rangs = _mm256_setr_epi32(0, 1 << 16, 2 << 16, 3 << 16, 4 << 16, 5 << 16, 6 << 16, 7 << 16);
  // `longueur` must be a whole number of blocks: the buckets checked after a batch are counted
  // from it.
  const uint32_t blocs = longueur >> bitsPlace;
  alignas(32) uint32_t entree[8], bloc[8];
  // The hits of the lanes of m, at the roots r.
  auto ranger = [&](uint32_t m) {
    for (; m; m &= m - 1) {
      const auto k = static_cast<uint32_t>(__builtin_ctz(m));
      *fins[bloc[k]]++ = entree[k];
    }
  };
  // The lanes of a batch are whole vectors, the last ones of the range
  // excepted, left to the portable path.
  static_assert(voiesParLot % 8 == 0);
  // Checking once a batch is enough because p exceeds the block's size: each root enters a block
  // at most once, so 64 lanes add at most 128 entries to a bucket, within margeSeau.
  for (uint32_t lot = 0; lot < n; lot += voiesParLot) {
    const uint32_t fin = std::min(n, lot + voiesParLot);
    uint32_t i = lot;
    for (; i + 8 <= fin; i += 8) {
      const __m256i vp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
      __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + i));
      __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r2 + i));
      if (d) {
        __m256i vd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        if (moins) vd = _mm256_sub_epi32(vp, vd);
        a = _mm256_sub_epi32(a, vd);
        a = _mm256_add_epi32(a, _mm256_and_si256(vp, _mm256_srai_epi32(a, 31)));
        b = _mm256_sub_epi32(b, vd);
        b = _mm256_add_epi32(b, _mm256_and_si256(vp, _mm256_srai_epi32(b, 31)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(r1 + i), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(r2 + i), b);
      }
      const __m256i rang = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(i << 16)), rangs);
      // r is a copy: stepping it through the interval leaves r1 and r2 at the first positions,
      // from which the next polynomial's move starts. Lanes past the end stop moving, and the loop
      // ends when none is inside.
      for (__m256i r : {a, b}) {
        for (;;) {
          const __m256i dedans = _mm256_cmpgt_epi32(vl, r);
          const auto m = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(dedans)));
          if (m == 0) break;
          _mm256_store_si256(reinterpret_cast<__m256i*>(entree), _mm256_or_si256(rang, _mm256_and_si256(r, masque)));
          _mm256_store_si256(reinterpret_cast<__m256i*>(bloc), _mm256_srli_epi32(r, bitsPlace));
          ranger(m);
          r = _mm256_add_epi32(r, _mm256_and_si256(dedans, vp));
        }
      }
    }
    // The last lanes one at a time, as the portable path does them.
    for (; i < fin; ++i) {
      const uint32_t q = p[i];
      uint32_t racines[2] = {r1[i], r2[i]};
      if (d) {
        for (uint32_t& r : racines) {
          // r + d - q may wrap as unsigned, but read as signed it is negative exactly when r + d <
          // q, and q is then added back.
          const int32_t t = static_cast<int32_t>(moins ? r + d[i] - q : r - d[i]);
          r = static_cast<uint32_t>(t + (static_cast<int32_t>(q) & (t >> 31)));
        }
        r1[i] = racines[0];
        r2[i] = racines[1];
      }
      for (uint32_t r : racines)
        for (; r < longueur; r += q) *fins[r >> bitsPlace]++ = (i << 16) | (r & masquePlace);
    }
    // On an early return the roots from lane fin on have not been moved, so a caller resumes there
    // with the same d. The return can also be n when the last batch fills a bucket.
    for (uint32_t k = 0; k < blocs; ++k)
      if (fins[k] >= pleins[k]) return fin;
  }
  return n;
}

AVX2 void scannerAvx2(const uint8_t* bloc, std::vector<uint32_t>& places) {
  for (uint32_t j = 0; j < octetsBloc; j += 128) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bloc + j));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bloc + j + 32));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bloc + j + 64));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bloc + j + 96));
    // Candidates are rare: one test of the four vectors or'ed together dismisses 128 bytes, and
    // they are looked at singly only if a high bit is set.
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

// For p = 7 the inverse is 3067833783 and the limit 613566756. Position 20 with root 6 gives the
// distance 21, whose product is 3: a hit. Root 5 gives 22, whose product 3067833786 is above the
// limit. Adding p first keeps the distance positive for a root below p.
AVX2 void divisiblesAvx2(uint32_t position, const uint32_t* p, const uint32_t* inverse,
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
    // The two tests are joined before the lanes are read, so a prime that matches by both roots is
    // listed once.
    auto m = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(m1, m2))));
    while (m) {
      indices.push_back(i + static_cast<uint32_t>(__builtin_ctz(m)));
      m &= m - 1;
    }
  }
}

// Undoes the packing of `grands`: the low 15 bits are compared with the place and the high 16 give
// the lane within the slice, to which debut is added. With debut = 70000, the entry 5 << 16 | 4464
// at place 4464 gives 70005.
AVX2 void dansSeauAvx2(const uint32_t* entrees, uint32_t n, uint32_t place,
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
  // The remaining entries, fewer than 8, are taken by count: what lies in the bucket past n is not
  // a hit of this block and must not be compared.
  noyauxPortables().dansSeau(entrees + j, n - j, place, debut, indices);
}

#undef AVX2

}  // namespace

// The table is filled by position, so its order must follow the fields of Noyaux. It is built
// once, at the first call, and shared by reference afterwards.
const Noyaux& noyauxAvx2() {
  // The roots of an a one lane at a time.
  static const Noyaux n{noyauxPortables().racines, deplacerAvx2,   compresserAvx2, moyensAvx2,
                        grandsAvx2,                scannerAvx2,    divisiblesAvx2, dansSeauAvx2};
  return n;
}

}  // namespace qs
