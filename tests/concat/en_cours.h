// What the enumeration's tests share: the prime pieces found with nothing
// kept between the pieces, and the cutting that the enumeration holds when
// it reports one, written with | between its pieces, each piece with its
// digits.
#pragma once

#include "concat/decoupages.h"
#include "table/verdicts/retenus.h"

#include <NTL/ZZ.h>

#include <string>

// The prime pieces of N, each asked of `prem` in a pass of its own.
inline void piecesUneAUne(const NTL::ZZ& N) {
  VerdictsRetenus aucune(VerdictsRetenus::Valeurs::aucune);
  piecespremieres(N, aucune);
}

inline std::string decoupageEnCours() {
  std::string texte;
  for (int32_t niveau = 1; niveau <= decoupe.k1; ++niveau) {
    const auto r = static_cast<size_t>(decoupe.Nlig[static_cast<size_t>(niveau)]);
    const auto c = static_cast<size_t>(decoupe.Ncol[static_cast<size_t>(niveau)]);
    const int32_t debut = decoupe.Ndeb[r];
    if (niveau > 1) texte += "|";
    for (int32_t p = debut; p < debut + decoupe.Nlong[r][c]; ++p)
      texte += static_cast<char>('0' + decoupe.Nchif[static_cast<size_t>(p)]);
  }
  return texte;
}
