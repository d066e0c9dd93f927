// The dependencies among the relations of the quadratic sieve: the matrix
// checked and filtered, then handed to the elimination.
#include "theorie/qs/algebre.h"

#include "theorie/qs/filtrage.h"
#include "theorie/qs/gauss.h"

#include <stdexcept>

namespace qs {
namespace {

// The excess of columns over rows the filtering keeps: 64 dependencies and
// a margin, as the solver may miss a few.
constexpr size_t excesGarde = 64 + 64;

// The dependencies of the filtered matrix, as words of the original columns.
std::vector<uint64_t> versOrigine(const MatriceFiltree& f, const std::vector<uint64_t>& deps,
                                  size_t colonnes) {
  if (deps.empty()) return {};
  std::vector<uint64_t> resultat(colonnes, 0);
  for (size_t j = 0; j < deps.size(); ++j) resultat[f.origine[j]] = deps[j];
  return resultat;
}

}  // namespace

std::vector<uint64_t> dependances(const MatriceCreuse& m, uint64_t graine, const Arret& arreter) {
  for (const auto& colonne : m.colonnes)
    for (uint32_t i : colonne)
      if (i >= m.lignes) throw std::invalid_argument("qs::dependances: row out of range");
  const MatriceFiltree f = filtrer(m, excesGarde);
  return versOrigine(f, dependancesDenses(f.m, graine, arreter), m.colonnes.size());
}

std::vector<uint64_t> dependances(const MatriceCreuse& m, uint64_t graine) {
  return dependances(m, graine, Arret{});
}

}  // namespace qs
