// The cutting enumeration (see decoupages.h).
//
// Reads `S` only through `prem`; writes `S` (each piece) and `w1` (reset by
// `piecespremieres`, counted by `decoupages`).
#include "concat/decoupages.h"

#include "shell/registres.h"
#include "table/prem.h"

RegistresDecoupages decoupe;

namespace {

RegistresDecoupages& d = decoupe;

size_t at(int32_t i) { return static_cast<size_t>(i); }

int32_t longueur(int32_t niveau) {
  return d.Nlong[at(d.Nlig[at(niveau)])][at(d.Ncol[at(niveau)])];
}

void prendreChiffres(const NTL::ZZ& N) {
  d.P1 = N;
  d.P2 = N;
  d.n0 = 0;
  partage.w1 = 0;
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

// Asks `prem` about every piece starting at `t1`, shortest first.
void essayerPieces() {
  d.j2 = 0;
  d.k3 = d.k2;
  for (d.u1 = 1; d.u1 <= d.n0 - d.t1 + 1; ++d.u1) {
    d.P1 = 0;
    for (d.i1 = 1; d.i1 <= d.u1; ++d.i1) d.P1 = d.P1 * 10 + d.Nchif[at(d.t1 + d.i1 - 1)];
    partage.S = d.P1;
    if (prem() != 1) continue;
    ++d.j2;
    if (d.j2 == 1) {
      ++d.k2;
      d.Ndeb[at(d.k2)] = d.t1;
    }
    d.Nlong[at(d.k2)][at(d.j2)] = d.u1;
  }
  if (d.k2 != d.k3) d.Nlong[at(d.k2)][at(d.j2 + 1)] = 0;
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
  for (d.t1 = 1; d.t1 <= d.n0 && d.stop == 0; ++d.t1) {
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
  while (d.k1 != 0 && d.stop2 == 0) {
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
