// The passes and verdicts kept for a run (see retenus.h).
#include "table/verdicts/retenus.h"

#include "table/table.h"

#include <NTL/ZZ.h>

#include <algorithm>

VerdictsRetenus verdicts;

namespace {

VerdictsRetenus& v = verdicts;

constexpr uint64_t petitesValeurs = uint64_t{1} << 24;
// Kept values are forgotten beyond this count: asking again gives the same.
constexpr size_t limiteMoyens = size_t{1} << 22;

ArretDivision decoder(int64_t code) { return {(code & 1) != 0, code >> 1}; }
int64_t coder(const ArretDivision& a) { return a.diviseur * 2 + (a.premier ? 1 : 0); }

// The stopping point of the division of `valeur` (at least 3), kept from the
// first time it was asked in the run.
ArretDivision arretRetenu64(uint64_t valeur) {
  if (!v.valeurs64) return arretDivision64(valeur);
  if (valeur < petitesValeurs) {
    if (v.petits.size() <= valeur)
      v.petits.resize(std::min<uint64_t>(petitesValeurs, std::max<uint64_t>(valeur + 1, 2 * v.petits.size())), 0);
    int64_t& code = v.petits[valeur];
    if (code == 0) code = coder(arretDivision64(valeur));
    return decoder(code);
  }
  auto trouve = v.moyens.find(valeur);
  if (trouve != v.moyens.end()) return decoder(trouve->second);
  if (v.moyens.size() >= limiteMoyens) v.moyens.clear();
  const ArretDivision a = arretDivision64(valeur);
  v.moyens.emplace(valeur, coder(a));
  return a;
}

ArretDivision arretRetenu(const NTL::ZZ& n) {
  if (NTL::NumBits(n) <= 64) return arretRetenu64(NTL::conv<unsigned long>(n));
  auto trouve = v.grands.find(n);
  if (trouve != v.grands.end()) return arretSelon(n, trouve->second);
  const ReleveGrand releve = releverGrand(n);
  retenirGrand(n, releve);
  return arretSelon(n, releve);
}

// The verdict on a value whose stopping point is `a`. Ranks 1 and 2 are
// tried without being brought in, so a pass of `prem` goes at least to rank
// 2.
int premSelon(const ArretDivision& a) {
  if (passeSansEffet(a.diviseur)) return a.premier ? 1 : 0;
  int64_t relu = 0;
  const int verdict = premJusqua(a, relu);
  noterPasse(relu);
  return verdict;
}

}  // namespace

void retenirVerdicts(bool actifs, bool valeurs64) {
  v = VerdictsRetenus{};
  v.actifs = actifs;
  v.valeurs64 = valeurs64;
}

// Every pass stands at least on rank 2, the prime 3, when it closes.
bool passeSansEffet(int64_t portee) {
  return v.actifs && v.relu >= 0 && portee <= std::max<int64_t>(v.relu, 3);
}

int64_t reluParLaPasse() { return table.np <= table.NN ? table.Nprem[static_cast<size_t>(table.np)] : 0; }

void noterPasse(int64_t relu) {
  if (v.actifs) v.relu = std::max(v.relu, relu);
}

int premRetenu() {
  if (!v.actifs || division.S <= 2) return prem();
  return premSelon(arretRetenu(division.S));
}

// The value as a ZZ, in one ZZ kept from call to call: the cutting walk asks
// millions of short values, and a ZZ made afresh would be an allocation each.
namespace {

const NTL::ZZ& enZZ(uint64_t valeur) {
  thread_local NTL::ZZ tampon;
  NTL::conv(tampon, valeur);
  return tampon;
}

}  // namespace

int premRetenu64(uint64_t valeur) {
  if (!v.actifs || valeur <= 2) return premDe(enZZ(valeur));
  return premSelon(arretRetenu64(valeur));
}

void faireDeLaPlacePourGrands(long bits) {
  if (v.bitsGrands + bits <= limiteBitsGrands) return;
  v.grands.clear();
  v.bitsGrands = 0;
}

void retenirGrand(const NTL::ZZ& n, const ReleveGrand& releve) {
  const long bits = NTL::NumBits(n);
  if (bits > limiteBitsGrands) return;
  faireDeLaPlacePourGrands(bits);
  if (v.grands.emplace(n, releve).second) v.bitsGrands += bits;
}
