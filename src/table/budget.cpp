// The memory budget of the table (see budget.h).
#include "table/budget.h"

#include "console/environnement.h"
#include "console/fils.h"
#include "console/memoire.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace budget {

namespace {

// The table's reserve for the others, of a memory of `total` bytes.
constexpr size_t reserveMinimale = size_t{512} << 20;

// The reserve that the environment sets instead, read once.
const std::optional<uint64_t>& reserveDemandee() {
  static const std::optional<uint64_t> octets =
      environnement::octets(variableReserve, "reserve de memoire par defaut (512 Mio ou 10 % de la memoire)");
  return octets;
}

// What the table leaves of a memory of `total` bytes (the machine's, or a
// cgroup's limit) for the other processes and the program's own work: the
// reserve, and at least the margin.
size_t gardeDeLaTable(size_t total) {
  if (const std::optional<uint64_t>& demandee = reserveDemandee())
    return std::max<size_t>(memoire::margeTueuse, static_cast<size_t>(std::min<uint64_t>(*demandee, SIZE_MAX)));
  // A small memory keeps half of itself, not more.
  return std::max({memoire::margeTueuse, std::min(reserveMinimale, total / 2), total / 10});
}

}  // namespace

void lireReserve() { reserveDemandee(); }

bool permet(size_t octets) {
  return octets == 0 || octets <= memoire::laisse(FilLeger::espaceDesPiles(), gardeDeLaTable);
}

}  // namespace budget
