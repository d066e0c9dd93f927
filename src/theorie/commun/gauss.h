// The dense elimination over GF(2): the path of small matrices, and the
// method the sparse path is checked against.
#pragma once

#include "theorie/commun/algebre.h"

namespace commun {

// Up to 64 independent dependencies among the columns of m, found by
// Gauss-Jordan elimination of the whole matrix held as bits: one for each of
// up to 64 free columns, drawn by the seed when there are more. Empty when
// the columns are independent or when arreter asks to stop.
std::vector<uint64_t> dependancesDenses(const MatriceCreuse& m, uint64_t graine,
                                        const DoitSArreter& arreter);

}  // namespace commun
