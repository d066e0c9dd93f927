// The cutting enumeration (see decoupages.h).
//
// Reads `S` only through `prem`; writes `S` (each piece) and `w1` (reset by
// `piecespremieres`, counted by `decoupages`).
#include "concat/decoupages.h"

#include "console/dialogue.h"
#include "console/interruption.h"
#include "console/progres.h"
#include "table/prem.h"

#include <algorithm>

RegistresDecoupages decoupe;

namespace {

RegistresDecoupages& d = decoupe;

size_t at(int32_t i) { return static_cast<size_t>(i); }

int32_t longueur(int32_t niveau) {
  return d.Nlong[at(d.Nlig[at(niveau)])][at(d.Ncol[at(niveau)])];
}

// The digits of N that fits 64 bits, taken off as below without a ZZ.
void prendreChiffres64(uint64_t N) {
  d.n0 = 0;
  for (uint64_t reste = N; reste != 0; reste /= 10) ++d.n0;
  fairetables(d.n0);
  uint64_t reste = N;
  for (d.i1 = 1; d.i1 <= d.n0; ++d.i1) {
    d.a2 = static_cast<int32_t>(reste % 10);
    reste /= 10;
    d.Nchif[at(d.n0 - d.i1 + 1)] = d.a2;
  }
  d.P1 = 0;
}

void prendreChiffres(const NTL::ZZ& N) {
  d.P1 = N;
  d.P2 = N;
  partage.w1 = 0;
  if (NTL::NumBits(N) <= 64) {
    prendreChiffres64(NTL::conv<unsigned long>(N));
    return;
  }
  d.n0 = 0;
  while (d.P1 != 0) {
    ++d.n0;
    d.P1 /= 10;
  }
  fairetables(d.n0);
  d.P1 = N;
  for (d.i1 = 1; d.i1 <= d.n0; ++d.i1) {
    d.a2 = static_cast<int32_t>(NTL::rem(d.P1, 10L));
    d.P1 /= 10;
    d.Nchif[at(d.n0 - d.i1 + 1)] = d.a2;
  }
}

constexpr uint64_t petitesValeurs = uint64_t{1} << 24;
// Kept values are forgotten beyond these counts: asking again gives the same.
constexpr size_t limiteMoyens = size_t{1} << 22;
constexpr size_t limiteGrands = size_t{1} << 18;

ArretDivision decoder(int64_t code) { return {(code & 1) != 0, code >> 1}; }
int64_t coder(const ArretDivision& a) { return a.diviseur * 2 + (a.premier ? 1 : 0); }

// The stopping point of the division of `valeur` (at least 3), kept from the
// first time it was asked in the search.
ArretDivision arretRetenu64(uint64_t valeur) {
  VerdictsRetenus& v = d.verdicts;
  if (valeur < petitesValeurs) {
    if (v.petits.size() <= valeur)
      v.petits.resize(std::min<uint64_t>(petitesValeurs, std::max<uint64_t>(valeur + 1, 2 * v.petits.size())), 0);
    int64_t& code = v.petits[valeur];
    if (code == 0) code = coder(arretDivision(division.S));
    return decoder(code);
  }
  auto trouve = v.moyens.find(valeur);
  if (trouve != v.moyens.end()) return decoder(trouve->second);
  if (v.moyens.size() >= limiteMoyens) v.moyens.clear();
  const ArretDivision a = arretDivision(division.S);
  v.moyens.emplace(valeur, coder(a));
  return a;
}

ArretDivision arretRetenu(const NTL::ZZ& n) {
  if (NTL::NumBits(n) <= 64) return arretRetenu64(NTL::conv<unsigned long>(n));
  VerdictsRetenus& v = d.verdicts;
  auto trouve = v.grands.find(n);
  if (trouve != v.grands.end()) return trouve->second;
  if (v.grands.size() >= limiteGrands) v.grands.clear();
  return v.grands[n] = arretDivision(n);
}

// The verdict on `S`, whose stopping point is `a`. Ranks 1 and 2 are tried
// without being brought in. The first pass of the search is made whatever it
// needs, so that files damaged before the search are mended then, as they
// would be.
int premSelon(const ArretDivision& a) {
  VerdictsRetenus& v = d.verdicts;
  if (v.relu >= 0 && (a.diviseur == 0 || a.diviseur <= std::max<int64_t>(v.relu, 3)))
    return a.premier ? 1 : 0;
  int64_t relu = 0;
  const int verdict = premJusqua(a, relu);
  v.relu = std::max(v.relu, relu);
  return verdict;
}

// `premRetenu` for `S` = `valeur`.
int premRetenu64(uint64_t valeur) {
  if (!d.verdicts.actifs || valeur <= 2) return prem();
  return premSelon(arretRetenu64(valeur));
}

// Every piece of up to 19 digits fits 64 bits: its value is then built from
// the one before it, one digit longer, instead of from its first digit.
constexpr int32_t chiffres64 = 19;

// Asks `prem` about every piece starting at `t1`, shortest first.
void essayerPieces() {
  d.j2 = 0;
  d.k3 = d.k2;
  uint64_t valeur = 0;
  for (d.u1 = 1; d.u1 <= d.n0 - d.t1 + 1; ++d.u1) {
    interruption::verifier();
    int verdict;
    if (d.u1 <= chiffres64) {
      valeur = valeur * 10 + static_cast<uint64_t>(d.Nchif[at(d.t1 + d.u1 - 1)]);
      NTL::conv(d.P1, valeur);
      d.i1 = d.u1 + 1;
      division.S = d.P1;
      verdict = premRetenu64(valeur);
    } else {
      d.P1 = 0;
      for (d.i1 = 1; d.i1 <= d.u1; ++d.i1) d.P1 = d.P1 * 10 + d.Nchif[at(d.t1 + d.i1 - 1)];
      division.S = d.P1;
      verdict = premRetenu();
    }
    if (verdict != 1) continue;
    ++d.j2;
    if (d.j2 == 1) {
      ++d.k2;
      d.Ndeb[at(d.k2)] = d.t1;
    }
    d.Nlong[at(d.k2)][at(d.j2)] = d.u1;
  }
  if (d.k2 != d.k3) d.Nlong[at(d.k2)][at(d.j2 + 1)] = 0;
}

// The pieces starting before t1 have been tried: n0 of them start at
// digit 1, n0 - 1 at digit 2, and so on.
void avancerMorceaux(Progression& suivi) {
  const double n = d.n0, avant = d.t1 - 1;
  suivi.avancer(avant * n - avant * (avant - 1) / 2, n * (n + 1) / 2);
}

// Drops the levels whose piece is already the longest at its start, then
// lengthens the top one to its next prime piece.
void reculer() {
  while (d.k1 != 0 && d.Nlong[at(d.Nlig[at(d.k1)])][at(d.Ncol[at(d.k1)] + 1)] == 0) {
    --d.k1;
    if (d.k1 > 0) d.L -= longueur(d.k1 + 1);
  }
  if (d.k1 > 0) {
    const int32_t r = d.Nlig[at(d.k1)];
    const int32_t c = d.Ncol[at(d.k1)];
    d.L = d.L - d.Nlong[at(r)][at(c)] + d.Nlong[at(r)][at(c + 1)];
    d.Ncol[at(d.k1)] = c + 1;
  }
}

// Opens a level on the shortest prime piece right after the covered digits,
// or retreats when none starts there.
void prolonger() {
  d.i1 = d.Nlig[at(d.k1)] + 1;
  while (d.Ndeb[at(d.i1)] != 0 && d.Ndeb[at(d.i1)] <= d.L) ++d.i1;
  if (d.Ndeb[at(d.i1)] == d.L + 1) {
    ++d.k1;
    d.Nlig[at(d.k1)] = d.i1;
    d.Ncol[at(d.k1)] = 1;
    d.L += d.Nlong[at(d.i1)][1];
  } else {
    reculer();
  }
}

}  // namespace

void retenirVerdicts(bool actifs) {
  d.verdicts = VerdictsRetenus{};
  d.verdicts.actifs = actifs;
}

int premRetenu() {
  if (!d.verdicts.actifs || division.S <= 2) return prem();
  return premSelon(arretRetenu(division.S));
}

void fairetables(int32_t chiffres) {
  const size_t taille = at(chiffres) + 2;
  if (d.Nchif.size() >= taille) return;
  d.Nchif.assign(taille, 0);
  d.Ndeb.assign(taille, 0);
  d.Nlig.assign(taille, 0);
  d.Ncol.assign(taille, 0);
  d.Nlong.assign(taille, std::vector<int32_t>(taille, 0));
}

int32_t nombreDeChiffres(const NTL::ZZ& n) {
  NTL::ZZ reste = n;
  int32_t chiffres = 0;
  do {
    ++chiffres;
    reste /= 10;
  } while (reste != 0);
  return chiffres;
}

void piecespremieres(const NTL::ZZ& N) {
  prendreChiffres(N);
  d.Ndeb[1] = 0;
  d.k2 = 0;
  d.stop = 0;
  Progression suivi("Morceaux essayes");
  for (d.t1 = 1; d.t1 <= d.n0 && d.stop == 0; ++d.t1) {
    if (Progression::due()) avancerMorceaux(suivi);
    essayerPieces();
    // No cutting can exist when no prime piece starts the number.
    if (d.Ndeb[1] == 0) d.stop = 1;
  }
  d.Ndeb[at(d.k2 + 1)] = 0;
}

void decoupages(const std::function<void()>& action, const std::function<bool()>& arreter) {
  d.stop2 = 0;
  if (d.Ndeb[1] == 0) {
    d.k1 = 0;
    return;
  }
  d.k1 = 1;
  d.Nlig[1] = 1;
  d.Ncol[1] = 1;
  d.L = d.Nlong[1][1];
  Progression suivi("Decoupages trouves");
  while (d.k1 != 0 && d.stop2 == 0) {
    interruption::verifier();
    if (Progression::due()) suivi.avancer(static_cast<double>(partage.w1), 0);
    if (d.L != d.n0) {
      prolonger();
      continue;
    }
    ++partage.w1;
    if (action) action();
    --d.k1;
    if (d.k1 > 0) d.L -= longueur(d.k1 + 1);
    reculer();
    if (arreter && arreter()) d.stop2 = 1;
  }
}
