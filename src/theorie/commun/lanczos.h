// Montgomery's block Lanczos over GF(2), 64 vectors at a time: the path of
// large sparse matrices, whose cost grows with their weight times their
// size, where the dense elimination's grows with the cube of the size.
#pragma once

#include "theorie/commun/algebre.h"

namespace commun {

// Up to 64 independent dependencies among the columns of m, found by block
// Lanczos on the symmetric B^T B of m's matrix B, then combined into vectors
// that B itself takes to zero. Runs again from other seeds when an attempt
// finds none. Empty when none was found or when arreter asks to stop. The
// products by the matrix are shared among `fils` threads (0: every core);
// the result does not depend on their number.
std::vector<uint64_t> dependancesLanczos(const MatriceCreuse& m, uint64_t graine,
                                         const DoitSArreter& arreter, unsigned fils = 0);

}  // namespace commun
