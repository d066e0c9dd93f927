// The passes and verdicts kept for a run (see retenus.h).
#include "table/verdicts/retenus.h"

#include <NTL/ZZ.h>

#include <algorithm>

namespace {

constexpr uint64_t petitesValeurs = uint64_t{1} << 24;
// Kept values are forgotten beyond this count: asking again gives the same.
constexpr size_t limiteMoyens = size_t{1} << 22;

ArretDivision decoder(int64_t code) { return {(code & 1) != 0, code >> 1}; }
int64_t coder(const ArretDivision& a) { return a.diviseur * 2 + (a.premier ? 1 : 0); }

}  // namespace

// The stopping point of the division of `valeur` (at least 3), kept from the
// first time it was asked in the run.
ArretDivision VerdictsRetenus::arretRetenu64(uint64_t valeur) {
  if (retenues_ != Valeurs::toutes) return arretDivision64(valeur);
  if (valeur < petitesValeurs) {
    if (petits_.size() <= valeur)
      petits_.resize(std::min<uint64_t>(petitesValeurs, std::max<uint64_t>(valeur + 1, 2 * petits_.size())), 0);
    int64_t& code = petits_[valeur];
    if (code == 0) code = coder(arretDivision64(valeur));
    return decoder(code);
  }
  auto trouve = moyens_.find(valeur);
  if (trouve != moyens_.end()) return decoder(trouve->second);
  if (moyens_.size() >= limiteMoyens) moyens_.clear();
  const ArretDivision a = arretDivision64(valeur);
  moyens_.emplace(valeur, coder(a));
  return a;
}

ArretDivision VerdictsRetenus::arretRetenu(const NTL::ZZ& n) {
  if (NTL::NumBits(n) <= 64) return arretRetenu64(NTL::conv<unsigned long>(n));
  auto trouve = grands_.find(n);
  if (trouve != grands_.end()) return arretSelon(n, trouve->second);
  const ReleveGrand releve = releverGrand(n);
  retenirGrand(n, releve);
  return arretSelon(n, releve);
}

// The verdict on a value whose stopping point is `a`. Ranks 1 and 2 are
// tried without being brought in, so a pass of `prem` goes at least to rank
// 2.
int VerdictsRetenus::premSelon(const ArretDivision& a) {
  if (passeSansEffet(a.diviseur)) return a.premier ? 1 : 0;
  int64_t relu = 0;
  const int verdict = premJusqua(a, relu);
  noterPasse(relu);
  return verdict;
}

// Every pass stands at least on rank 2, the prime 3, when it closes.
bool VerdictsRetenus::passeSansEffet(int64_t portee) const {
  return retenues_ != Valeurs::aucune && relu_ >= 0 && portee <= std::max<int64_t>(relu_, 3);
}

void VerdictsRetenus::noterPasse(int64_t relu) {
  if (retenues_ != Valeurs::aucune) relu_ = std::max(relu_, relu);
}

int VerdictsRetenus::prem(const NTL::ZZ& n) {
  if (retenues_ == Valeurs::aucune || n <= 2) return ::prem(n);
  return premSelon(arretRetenu(n));
}

int VerdictsRetenus::prem64(uint64_t valeur) {
  if (retenues_ == Valeurs::aucune || valeur <= 2) return ::prem64(valeur);
  return premSelon(arretRetenu64(valeur));
}

void VerdictsRetenus::faireDeLaPlacePourGrands(long bits) {
  if (bitsGrands_ + bits <= limiteBitsGrands) return;
  grands_.clear();
  bitsGrands_ = 0;
}

void VerdictsRetenus::retenirGrand(const NTL::ZZ& n, const ReleveGrand& releve) {
  const long bits = NTL::NumBits(n);
  if (bits > limiteBitsGrands) return;
  faireDeLaPlacePourGrands(bits);
  if (grands_.emplace(n, releve).second) bitsGrands_ += bits;
}
