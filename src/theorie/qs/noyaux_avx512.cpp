// The AVX-512 path of the sieve's kernels (see noyaux.h), its F and BW
// parts: 16 lanes of 32 bits or 32 of 16 at a time, the last lanes of a
// range under a mask.
#include "theorie/qs/noyaux.h"

#include <immintrin.h>

#include <utility>

namespace qs {

namespace {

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

// Products modulo the primes of 8 lanes below 2^26, in doubles: a b is
// below 2^52, exact, and the quotient from a b (1 / p) within one of the
// true one; x - q p exact in one fused step.
struct ModuloDouble {
  __m512d p, inverse;

  AVX512 void poser(__m512d premiers) {
    p = premiers;
    inverse = _mm512_div_pd(_mm512_set1_pd(1.0), premiers);
  }
  // a b mod p, for a b below 2^52.
  AVX512 __m512d produit(__m512d a, __m512d b) const {
    const __m512d x = _mm512_mul_pd(a, b);
    const __m512d q =
        _mm512_maskz_roundscale_pd(0xff, _mm512_mul_pd(x, inverse), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    __m512d r = _mm512_fnmadd_pd(q, p, x);
    r = _mm512_mask_add_pd(r, _mm512_cmp_pd_mask(r, _mm512_setzero_pd(), _CMP_LT_OQ), r, p);
    return _mm512_mask_sub_pd(r, _mm512_cmp_pd_mask(r, p, _CMP_GE_OQ), r, p);
  }
  AVX512 __m512d reduit(__m512d x) const { return produit(x, _mm512_set1_pd(1.0)); }
};

// Eight lanes a vector in doubles (the primes below 2^26, which the caller
// checks), four vectors side by side, whose chains of products the
// processor runs at once; the last lanes on the portable path, as are the
// a's of more than 32 primes. The inverse of a by Fermat's little theorem,
// a^(p-2), from the exponent's highest bit.
AVX512 void racinesAvx512(const uint32_t* p, const uint64_t* barrett, const uint32_t* t, uint32_t debut,
                          uint32_t fin, const uint32_t* q, const uint32_t* g, uint32_t s, uint32_t e, bool plusA,
                          uint32_t m, uint32_t voies, uint32_t* r1, uint32_t* r2, uint32_t* deltas) {
  constexpr uint32_t plusDePremiers = 32;
  constexpr int cote = 4;  // vectors side by side
  constexpr uint32_t voiesDuPas = 8 * cote;
  ModuloDouble mod[cote];
  __m512d avant[plusDePremiers + 1][cote], apres[plusDePremiers + 1][cote];
  const __m512d un = _mm512_set1_pd(1.0);
  uint32_t i = s <= plusDePremiers ? debut : fin;
  for (; i + voiesDuPas <= fin; i += voiesDuPas) {
    __m256i p32[cote], exposant[cote];
    for (int v = 0; v < cote; ++v) {
      p32[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 8 * v));
      exposant[v] = _mm256_sub_epi32(p32[v], _mm256_set1_epi32(2));
      mod[v].poser(_mm512_maskz_cvtepu32_pd(0xff, p32[v]));
      avant[0][v] = apres[s][v] = un;
    }
    for (uint32_t l = 0; l < s; ++l)
      for (int v = 0; v < cote; ++v)
        avant[l + 1][v] = mod[v].produit(avant[l][v], mod[v].reduit(_mm512_set1_pd(q[l])));
    for (uint32_t l = s; l-- > 0;)
      for (int v = 0; v < cote; ++v)
        apres[l][v] = mod[v].produit(apres[l + 1][v], mod[v].reduit(_mm512_set1_pd(q[l])));
    __m512d x[cote], inverse[cote];
    for (int v = 0; v < cote; ++v) {
      x[v] = mod[v].produit(avant[s][v], _mm512_set1_pd(e));
      inverse[v] = un;
    }
    for (int bit = 25; bit >= 0; --bit) {
      const __m512i masque = _mm512_set1_epi32(static_cast<int>(1u << bit));
      for (int v = 0; v < cote; ++v) {
        inverse[v] = mod[v].produit(inverse[v], inverse[v]);
        const auto m8 = static_cast<__mmask8>(_mm512_test_epi32_mask(_mm512_castsi256_si512(exposant[v]), masque));
        inverse[v] = _mm512_mask_mov_pd(inverse[v], m8, mod[v].produit(inverse[v], x[v]));
      }
    }
    __m512d bp[cote];
    for (int v = 0; v < cote; ++v) bp[v] = plusA ? avant[s][v] : _mm512_setzero_pd();
    for (uint32_t l = 0; l < s; ++l)
      for (int v = 0; v < cote; ++v) {
        const __m512d bl = mod[v].produit(mod[v].produit(avant[l][v], apres[l + 1][v]),
                                          mod[v].reduit(_mm512_set1_pd(g[l])));
        bp[v] = _mm512_add_pd(bp[v], bl);
        const __m512d delta = mod[v].produit(mod[v].reduit(_mm512_add_pd(bl, bl)), inverse[v]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(deltas + static_cast<size_t>(l) * voies + i + 8 * v),
                            _mm512_maskz_cvttpd_epu32(0xff, delta));
      }
    for (int v = 0; v < cote; ++v) {
      const ModuloDouble& md = mod[v];
      const __m512d b0 = md.reduit(bp[v]);
      const __m256i t32 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i + 8 * v));
      const __m512d ti = _mm512_maskz_cvtepu32_pd(0xff, t32), decalage = md.reduit(_mm512_set1_pd(m));
      const __m512d x1 = md.reduit(_mm512_sub_pd(_mm512_add_pd(ti, md.p), b0));
      const __m512d x2 = md.reduit(_mm512_sub_pd(_mm512_sub_pd(_mm512_add_pd(md.p, md.p), ti), b0));
      const __m512d racine1 = md.reduit(_mm512_add_pd(md.produit(inverse[v], x1), decalage));
      const __m512d racine2 = md.reduit(_mm512_add_pd(md.produit(inverse[v], x2), decalage));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(r1 + i + 8 * v), _mm512_maskz_cvttpd_epu32(0xff, racine1));
      // t = 0 (a prime of k): one root.
      const __m256i nul = _mm256_cmpeq_epi32(t32, _mm256_setzero_si256());
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(r2 + i + 8 * v),
                          _mm256_blendv_epi8(_mm512_maskz_cvttpd_epu32(0xff, racine2),
                                             _mm256_set1_epi32(static_cast<int>(sansRacine)), nul));
    }
  }
  noyauxPortables().racines(p, barrett, t, i, fin, q, g, s, e, plusA, m, voies, r1, r2, deltas);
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

// The hits of the lanes m at their roots r, stored whole at `entrees`
// (rang | place) and `blocs` (block): how many.
AVX512 inline uint32_t ranger(uint32_t* entrees, uint32_t* blocs, __mmask16 m, __m512i r, __m512i rang,
                              __m512i masque) {
  _mm512_storeu_si512(entrees, _mm512_maskz_compress_epi32(m, _mm512_or_si512(rang, _mm512_and_si512(r, masque))));
  _mm512_storeu_si512(blocs, _mm512_maskz_compress_epi32(m, _mm512_maskz_srli_epi32(m, r, bitsPlace)));
  return static_cast<uint32_t>(__builtin_popcount(m));
}

// The hits of the lanes m at their roots r put in their buckets at once,
// one compressed store a block.
AVX512 inline void rangerParBloc(uint32_t** fins, uint32_t blocs, __mmask16 m, __m512i r, __m512i rang,
                                 __m512i masque) {
  const __m512i entree = _mm512_or_si512(rang, _mm512_and_si512(r, masque));
  const __m512i bloc = _mm512_maskz_srli_epi32(m, r, bitsPlace);
  for (uint32_t k = 0; k < blocs; ++k) {
    const __mmask16 ici = _mm512_mask_cmpeq_epu32_mask(m, bloc, _mm512_set1_epi32(static_cast<int>(k)));
    _mm512_storeu_si512(fins[k], _mm512_maskz_compress_epi32(ici, entree));
    fins[k] += __builtin_popcount(ici);
  }
}

AVX512 uint32_t grandsAvx512(const uint32_t* p, uint32_t* r1, uint32_t* r2, const uint32_t* d, bool moins,
                             uint32_t n, uint32_t longueur, uint32_t** fins, uint32_t* const* pleins) {
  const __m512i vl = _mm512_set1_epi32(static_cast<int>(longueur));
  const __m512i masque = _mm512_set1_epi32(static_cast<int>(masquePlace));
  const __m512i rangs = _mm512_set_epi32(15 << 16, 14 << 16, 13 << 16, 12 << 16, 11 << 16, 10 << 16, 9 << 16, 8 << 16,
                                         7 << 16, 6 << 16, 5 << 16, 4 << 16, 3 << 16, 2 << 16, 1 << 16, 0);
  const uint32_t blocs = longueur >> bitsPlace;
  // A vector of at least as many hits as the interval has blocks goes to
  // its buckets at once, a compressed store a block (measured: 9 % faster
  // at 60 digits, 4.5 % at 70, 3 % at 80, than them all one by one). Fewer
  // hits are gathered, each entry beside its block, then put in their
  // buckets a few hundred at a time: a loop that seldom ends, where one a vector
  // would mispredict its end every time. Compressed in a register and
  // stored whole, 32 of them at most a step (storing under the mask is
  // microcoded, many times as slow).
  constexpr uint32_t place = 512;
  alignas(64) uint32_t entrees[place + 32], blocsDe[place + 32];
  uint32_t gardees = 0;
  auto vider = [&] {
    for (uint32_t j = 0; j < gardees; ++j) *fins[blocsDe[j]]++ = entrees[j];
    gardees = 0;
  };
  for (uint32_t lot = 0; lot < n; lot += voiesParLot) {
    const uint32_t fin = std::min(n, lot + voiesParLot);
    for (uint32_t i = lot; i < fin; i += 16) {
      const __mmask16 voies = voiesDe(i, fin);
      const __m512i vp = _mm512_maskz_loadu_epi32(voies, p + i);
      __m512i a = _mm512_maskz_loadu_epi32(voies, r1 + i);
      __m512i b = _mm512_maskz_loadu_epi32(voies, r2 + i);
      if (d) {
        __m512i vd = _mm512_maskz_loadu_epi32(voies, d + i);
        if (moins) vd = _mm512_sub_epi32(vp, vd);
        a = moinsModulo(a, vd, vp);
        b = moinsModulo(b, vd, vp);
        _mm512_mask_storeu_epi32(r1 + i, voies, a);
        _mm512_mask_storeu_epi32(r2 + i, voies, b);
      }
      const __m512i rang = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(i << 16)), rangs);
      __mmask16 m1 = _mm512_mask_cmplt_epu32_mask(voies, a, vl), m2 = _mm512_mask_cmplt_epu32_mask(voies, b, vl);
      while (m1 | m2) {
        for (auto [m, r] : {std::pair{m1, a}, std::pair{m2, b}}) {
          if (static_cast<uint32_t>(__builtin_popcount(m)) >= blocs)
            rangerParBloc(fins, blocs, m, r, rang, masque);
          else
            gardees += ranger(entrees + gardees, blocsDe + gardees, m, r, rang, masque);
        }
        a = _mm512_mask_add_epi32(a, m1, a, vp);
        b = _mm512_mask_add_epi32(b, m2, b, vp);
        m1 = _mm512_mask_cmplt_epu32_mask(m1, a, vl);
        m2 = _mm512_mask_cmplt_epu32_mask(m2, b, vl);
        if (gardees >= place) vider();
      }
    }
    vider();
    for (uint32_t k = 0; k < blocs; ++k)
      if (fins[k] >= pleins[k]) return fin;
  }
  return n;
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

#undef AVX512

}  // namespace

const Noyaux& noyauxAvx512() {
  static const Noyaux n{racinesAvx512, deplacerAvx512,   compresserAvx512, moyensAvx512,
                        grandsAvx512,  scannerAvx512,    divisiblesAvx512, dansSeauAvx512};
  return n;
}

}  // namespace qs
