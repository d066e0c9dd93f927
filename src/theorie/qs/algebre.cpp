// The dependencies among the relations of the quadratic sieve: the matrix
// checked, then handed to the elimination.
#include "theorie/qs/algebre.h"

#include "theorie/qs/gauss.h"

#include <stdexcept>

namespace qs {

std::vector<uint64_t> dependances(const MatriceCreuse& m, uint64_t graine, const Arret& arreter) {
  for (const auto& colonne : m.colonnes)
    for (uint32_t i : colonne)
      if (i >= m.lignes) throw std::invalid_argument("qs::dependances: row out of range");
  return dependancesDenses(m, graine, arreter);
}

std::vector<uint64_t> dependances(const MatriceCreuse& m, uint64_t graine) {
  return dependances(m, graine, Arret{});
}

}  // namespace qs
