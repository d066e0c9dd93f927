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
#include <string>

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
// The long values are kept by their size: 2^27 bits are 16 MB, whatever the
// length of N.
constexpr long limiteBitsGrands = 1L << 27;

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
  const ArretDivision a = arretDivision(n);
  const long bits = NTL::NumBits(n);
  if (bits > limiteBitsGrands) return a;
  if (v.bitsGrands + bits > limiteBitsGrands) {
    v.grands.clear();
    v.bitsGrands = 0;
  }
  v.grands.emplace(n, a);
  v.bitsGrands += bits;
  return a;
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

// Every piece of up to 19 digits fits 64 bits: its value is built in a
// machine word. A longer piece's value is the one before it, one digit
// shorter, times 10 plus its last digit, as building it from its first digit
// would give, without going over all its digits again.
constexpr int32_t chiffres64 = 19;

// Pieces tried and prime pieces found so far in this number.
struct Compteurs {
  double essayes = 0;
  int64_t premiers = 0;
};

void rendreCompte(Progression& suivi, const Compteurs& compteurs) {
  const double n = d.n0;
  suivi.avancer(compteurs.essayes, n * (n + 1) / 2, std::to_string(compteurs.premiers) + " morceaux premiers");
}

// Records the prime piece of length u1 at t1.
void noterPiecePremiere() {
  ++d.j2;
  if (d.j2 == 1) {
    ++d.k2;
    d.Ndeb[at(d.k2)] = d.t1;
    d.Nlong.ouvrirLigne();
  }
  d.Nlong.ajouter(d.u1);
}

// Asks `prem` about every piece starting at `t1`, shortest first.
void essayerPieces(Progression& suivi, Compteurs& compteurs) {
  d.j2 = 0;
  d.k3 = d.k2;
  uint64_t valeur = 0;
  for (d.u1 = 1; d.u1 <= d.n0 - d.t1 + 1; ++d.u1) {
    interruption::verifier();
    if (Progression::due()) rendreCompte(suivi, compteurs);
    const int32_t chiffre = d.Nchif[at(d.t1 + d.u1 - 1)];
    int verdict;
    if (d.u1 <= chiffres64) {
      valeur = valeur * 10 + static_cast<uint64_t>(chiffre);
      NTL::conv(d.P1, valeur);
      division.S = d.P1;
      verdict = premRetenu64(valeur);
    } else {
      d.P1 *= 10;
      d.P1 += chiffre;
      division.S = d.P1;
      verdict = premRetenu();
    }
    d.i1 = d.u1 + 1;
    ++compteurs.essayes;
    if (verdict != 1) continue;
    ++compteurs.premiers;
    noterPiecePremiere();
  }
  if (d.k2 != d.k3) d.Nlong.fermerLigne();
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

void LignesDeLongueurs::vider() {
  valeurs_.clear();
  debuts_.assign(1, 0);
}

void LignesDeLongueurs::liberer() {
  std::vector<int32_t>().swap(valeurs_);
  std::vector<size_t>{0}.swap(debuts_);
}

void LignesDeLongueurs::ouvrirLigne() {
  debuts_.push_back(valeurs_.size());
  valeurs_.push_back(0);
}

void fairetables(int32_t chiffres) {
  const size_t taille = at(chiffres) + 2;
  if (d.Nchif.size() >= taille) return;
  for (std::vector<int32_t>* t : {&d.Nchif, &d.Ndeb, &d.Nlig, &d.Ncol}) t->assign(taille, 0);
}

void libererTables() {
  for (std::vector<int32_t>* t : {&d.Nchif, &d.Ndeb, &d.Nlig, &d.Ncol}) std::vector<int32_t>().swap(*t);
  d.Nlong.liberer();
  d.P1 = NTL::ZZ();
  d.P2 = NTL::ZZ();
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
  d.Nlong.vider();
  d.k2 = 0;
  d.stop = 0;
  Progression suivi("Morceaux essayes");
  Compteurs compteurs;
  for (d.t1 = 1; d.t1 <= d.n0 && d.stop == 0; ++d.t1) {
    essayerPieces(suivi, compteurs);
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
