// The sieve's kernels on every vector path the processor has, against the
// portable path, on random tables of every shape they meet: ranges that
// start and end anywhere (the last lanes of a vector), lanes of no prime,
// sentinels, moves up and down, buckets that fill before the range ends.
// Each path gives the same roots, the same bytes, the same bucket entries
// in each block (in any order), the same candidates and divisors.
#include "theorie/qs/noyaux.h"

#include "theorie/qs/cribleur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using Table = std::vector<uint32_t, qs::SurLignes<uint32_t>>;

// The vector paths this processor can run.
std::vector<qs::Vecteurs> cheminsVectoriels() {
  std::vector<qs::Vecteurs> v;
  for (qs::Vecteurs c : {qs::Vecteurs::avx2, qs::Vecteurs::avx512})
    if (c <= qs::vecteursDisponibles()) v.push_back(c);
  return v;
}

// Odd values in [bas, haut), as the kernels take them for primes.
Table impairs(std::mt19937& alea, size_t n, uint32_t bas, uint32_t haut) {
  Table t(n);
  for (uint32_t& x : t) x = (bas + alea() % (haut - bas)) | 1;
  return t;
}

// Roots below each prime, some of them the sentinel.
Table racines(std::mt19937& alea, const Table& p, int sentinelles) {
  Table r(p.size());
  for (size_t i = 0; i < p.size(); ++i) r[i] = alea() % 100 < static_cast<uint32_t>(sentinelles) ? qs::sentinelle : alea() % p[i];
  return r;
}

// The buckets of one call of `grands`, each block's entries sorted.
struct Seaux {
  Table r1, r2;
  uint32_t faites = 0;
  std::vector<std::vector<uint32_t>> blocs;
};

Seaux remplir(const qs::Noyaux& k, const Table& p, Table r1, Table r2, const uint32_t* d, bool moins, uint32_t n,
              uint32_t blocs, uint32_t capacite) {
  std::vector<Table> stockage(blocs, Table(capacite + qs::margeSeau));
  std::vector<uint32_t*> fins(blocs), pleins(blocs);
  for (uint32_t b = 0; b < blocs; ++b) {
    fins[b] = stockage[b].data();
    pleins[b] = fins[b] + capacite;
  }
  Seaux s;
  s.faites = k.grands(p.data(), r1.data(), r2.data(), d, moins, n, blocs * qs::octetsBloc, fins.data(), pleins.data());
  for (uint32_t b = 0; b < blocs; ++b) {
    std::vector<uint32_t> e(stockage[b].data(), fins[b]);
    std::sort(e.begin(), e.end());
    s.blocs.push_back(std::move(e));
  }
  s.r1 = std::move(r1);
  s.r2 = std::move(r2);
  return s;
}

TEST(NoyauxDuCrible, LesGrandsRemplissentLesMemesSeaux) {
  std::mt19937 alea(7);
  for (uint32_t blocs : {2u, 4u, 12u, 24u}) {
    for (uint32_t n : {5u, 64u, 200u, 1000u + 37}) {
      // Below the interval and above it, up to 2^21.
      const Table p = impairs(alea, n, 49152, 1u << 21);
      const Table r1 = racines(alea, p, 5), r2 = racines(alea, p, 10);
      Table d(n);
      for (uint32_t i = 0; i < n; ++i) d[i] = alea() % p[i];
      for (int mouvement = 0; mouvement < 3; ++mouvement) {
        const uint32_t* delta = mouvement == 0 ? nullptr : d.data();
        const bool moins = mouvement == 2;
        // Room for everything, then buckets that fill on the way.
        for (uint32_t capacite : {2 * n + 16, std::max(n / 8, qs::margeSeau)}) {
          const Seaux attendu = remplir(qs::noyauxPortables(), p, r1, r2, delta, moins, n, blocs, capacite);
          for (qs::Vecteurs v : cheminsVectoriels()) {
            SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(v) << ", " << blocs << " blocks, " << n
                                            << " lanes, move " << mouvement << ", room " << capacite);
            const Seaux s = remplir(qs::noyauxDe(v), p, r1, r2, delta, moins, n, blocs, capacite);
            EXPECT_EQ(s.faites, attendu.faites);
            EXPECT_EQ(s.r1, attendu.r1);
            EXPECT_EQ(s.r2, attendu.r2);
            EXPECT_EQ(s.blocs, attendu.blocs);
          }
        }
      }
    }
  }
}

TEST(NoyauxDuCrible, LesMoyensAjoutentLesMemesOctets) {
  std::mt19937 alea(11);
  for (int essai = 0; essai < 20; ++essai) {
    const uint32_t n = 40 + alea() % 300, debut = alea() % 40;
    const bool unCoup = essai % 2 == 1;
    // Below 2^15, or above it up to 1.5 blocks.
    const Table p32 = unCoup ? impairs(alea, n, qs::octetsBloc + 1, qs::octetsBloc * 3 / 2)
                             : impairs(alea, n, 256, qs::octetsBloc);
    std::vector<uint32_t> s1(n + 32), s2(n + 32), q32(n + 32);
    for (uint32_t i = 0; i < n; ++i) {
      q32[i] = p32[i];
      s1[i] = alea() % p32[i];
      // The primes of a, and of k (one root): not sieved here.
      s2[i] = alea() % 20 == 0 ? qs::sentinelle : alea() % p32[i];
    }
    auto une = [&](const qs::Noyaux& k) {
      std::vector<uint16_t, qs::SurLignes<uint16_t>> q(n + 32), r1(n + 32), r2(n + 32);
      k.compresser(q32.data(), s1.data(), s2.data(), q.data(), r1.data(), r2.data(), debut, n);
      std::vector<uint8_t> octets;
      std::vector<uint8_t, qs::SurLignes<uint8_t>> bloc(qs::octetsBloc + 64);
      // Three blocks in a row, their roots carried from one to the next.
      for (int b = 0; b < 3; ++b) {
        std::fill(bloc.begin(), bloc.end(), 0);
        k.moyens(bloc.data(), q.data(), r1.data(), r2.data(), debut, n, 9, unCoup);
        octets.insert(octets.end(), bloc.begin(), bloc.begin() + qs::octetsBloc);
      }
      std::vector<uint16_t> etat(q.begin(), q.end());
      etat.insert(etat.end(), r1.begin(), r1.end());
      etat.insert(etat.end(), r2.begin(), r2.end());
      return std::make_pair(octets, etat);
    };
    const auto attendu = une(qs::noyauxPortables());
    for (qs::Vecteurs v : cheminsVectoriels()) {
      SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(v) << ", essai " << essai);
      const auto obtenu = une(qs::noyauxDe(v));
      EXPECT_EQ(obtenu.first, attendu.first);
      EXPECT_EQ(obtenu.second, attendu.second);
    }
  }
}

TEST(NoyauxDuCrible, LesDeplacementsLeScanLesDivisiblesEtLesSeauxDonnentLesMemesLanes) {
  std::mt19937 alea(13);
  const uint32_t n = 16 * 200;
  const Table p = impairs(alea, n, 3, 1u << 20);
  Table d(n), inverse(n), limite(n);
  for (uint32_t i = 0; i < n; ++i) {
    d[i] = alea() % p[i];
    uint32_t x = p[i];
    for (int j = 0; j < 5; ++j) x *= 2 - p[i] * x;
    inverse[i] = x;
    limite[i] = UINT32_MAX / p[i];
  }
  const Table r1 = racines(alea, p, 0), r2 = racines(alea, p, 0);
  std::vector<uint8_t, qs::SurLignes<uint8_t>> bloc(qs::octetsBloc + 64);
  for (uint8_t& o : bloc) o = alea() % 100 == 0 ? 0x80 | (alea() & 0x7f) : alea() & 0x7f;
  Table entrees(777);
  for (uint32_t& e : entrees) e = (alea() % 4096) << 16 | (alea() % 64);
  auto tout = [&](const qs::Noyaux& k) {
    Table a = r1, b = r2;
    k.deplacer(a.data(), b.data(), p.data(), d.data(), 0, n, false);
    k.deplacer(a.data(), b.data(), p.data(), d.data(), 16, n - 16, true);
    std::vector<uint32_t> places, indices, seau;
    k.scanner(bloc.data(), places);
    // At places that some roots meet, and others.
    for (uint32_t j = 0; j < n; j += 97) {
      const uint32_t position = (j % 2 ? a[j] : b[j]) + 3 * p[j];
      k.divisibles(position, p.data(), inverse.data(), limite.data(), a.data(), b.data(), n, indices);
    }
    for (uint32_t position : {0u, 1u, 12345u})
      k.divisibles(position, p.data(), inverse.data(), limite.data(), a.data(), b.data(), n, indices);
    for (uint32_t place = 0; place < 64; ++place) k.dansSeau(entrees.data(), static_cast<uint32_t>(entrees.size()), place, 100, seau);
    return std::make_tuple(a, b, places, indices, seau);
  };
  const auto attendu = tout(qs::noyauxPortables());
  EXPECT_GT(std::get<2>(attendu).size(), 100u);
  EXPECT_GT(std::get<3>(attendu).size(), 10u);
  for (qs::Vecteurs v : cheminsVectoriels()) {
    SCOPED_TRACE(static_cast<int>(v));
    EXPECT_EQ(tout(qs::noyauxDe(v)), attendu);
  }
}

}  // namespace
