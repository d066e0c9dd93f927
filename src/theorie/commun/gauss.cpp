// Gauss-Jordan elimination over GF(2) of a matrix held as rows of bits: the
// rows are the primes, the bits the relations, 64 to a word.
#include "theorie/commun/gauss.h"

#include "theorie/commun/blocs.h"
#include "theorie/commun/melange.h"

#include <algorithm>

namespace commun {
namespace {

// The matrix as rows of bits; a row index listed twice in a column cancels.
struct Dense {
  size_t mots = 0;
  std::vector<uint64_t> bits;  // lignes rows of `mots` words each
  uint64_t* ligne(size_t i) { return bits.data() + i * mots; }
  bool lit(size_t i, size_t j) const { return bits[i * mots + j / 64] >> (j % 64) & 1; }
};

Dense enBits(const MatriceCreuse& m) {
  Dense d;
  d.mots = (m.colonnes.size() + 63) / 64;
  d.bits.assign(size_t{m.lignes} * d.mots, 0);
  for (size_t j = 0; j < m.colonnes.size(); ++j)
    for (uint32_t i : m.colonnes[j]) d.ligne(i)[j / 64] ^= uint64_t{1} << (j % 64);
  return d;
}

// Brings d to reduced echelon form; the column of each pivot row, in order.
// Empty with *arrete set when arreter asks to stop.
std::vector<uint32_t> reduire(Dense& d, size_t lignes, size_t colonnes, const DoitSArreter& arreter,
                              bool* arrete) {
  std::vector<uint32_t> pivots;
  for (size_t c = 0; c < colonnes && pivots.size() < lignes; ++c) {
    if (arreter && arreter()) {
      *arrete = true;
      return {};
    }
    const size_t rang = pivots.size();
    size_t p = rang;
    while (p < lignes && !d.lit(p, c)) ++p;
    if (p == lignes) continue;
    if (p != rang) std::swap_ranges(d.ligne(p), d.ligne(p) + d.mots, d.ligne(rang));
    // Every column left of c is zero in the pivot row but for earlier
    // pivots, which it already lacks: the sum starts at c's word.
    const size_t debut = c / 64;
    const uint64_t* pivot = d.ligne(rang);
    for (size_t i = 0; i < lignes; ++i) {
      if (i == rang || !d.lit(i, c)) continue;
      uint64_t* l = d.ligne(i);
      for (size_t w = debut; w < d.mots; ++w) l[w] ^= pivot[w];
    }
    pivots.push_back(static_cast<uint32_t>(c));
  }
  return pivots;
}

// Up to 64 of the free columns, drawn by the seed when there are more.
std::vector<uint32_t> libresTires(const std::vector<uint32_t>& pivots, size_t colonnes,
                                  uint64_t graine) {
  std::vector<uint32_t> libres;
  size_t k = 0;
  for (uint32_t c = 0; c < colonnes; ++c) {
    if (k < pivots.size() && pivots[k] == c)
      ++k;
    else
      libres.push_back(c);
  }
  if (libres.size() <= 64) return libres;
  uint64_t etat = graine;
  for (size_t i = 0; i < 64; ++i) {
    const size_t j = i + melange(etat) % (libres.size() - i);
    std::swap(libres[i], libres[j]);
  }
  libres.resize(64);
  std::sort(libres.begin(), libres.end());
  return libres;
}

}  // namespace

std::vector<uint64_t> dependancesDenses(const MatriceCreuse& m, uint64_t graine,
                                        const DoitSArreter& arreter) {
  const size_t colonnes = m.colonnes.size();
  Dense d = enBits(m);
  bool arrete = false;
  const std::vector<uint32_t> pivots = reduire(d, m.lignes, colonnes, arreter, &arrete);
  if (arrete) return {};
  const std::vector<uint32_t> libres = libresTires(pivots, colonnes, graine);
  if (libres.empty()) return {};
  // Free column f with the pivot columns whose rows hold f: the reduced
  // form says they sum to zero.
  std::vector<uint64_t> resultat(colonnes, 0);
  for (size_t k = 0; k < libres.size(); ++k) resultat[libres[k]] |= uint64_t{1} << k;
  for (size_t i = 0; i < pivots.size(); ++i) {
    uint64_t mot = 0;
    for (size_t k = 0; k < libres.size(); ++k)
      if (d.lit(i, libres[k])) mot |= uint64_t{1} << k;
    resultat[pivots[i]] |= mot;
  }
  return resultat;
}

}  // namespace commun
