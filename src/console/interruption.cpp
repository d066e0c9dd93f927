// The abandon request (see interruption.h). Nothing sets it yet.
#include "console/interruption.h"

namespace interruption {

bool demandee() { return false; }

void verifier() {
  if (demandee()) throw CommandeInterrompue{};
}

}  // namespace interruption
