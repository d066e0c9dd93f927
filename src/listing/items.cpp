// Ranked items (see items.h).
#include "listing/items.h"

#include "console/ecran.h"
#include "table/table.h"

void ecrireItem(int64_t rang) { ecran << "   [ " << rang << " : " << premierDeRang(rang) << " ] "; }

void ecrireItemGroupe(int64_t rang) {
  // Subtracting 1 starts groups at 101, not 100: (101 - 1) % 100 is 0, while rank 100 leaves 99.
  if ((rang - 1) % 100 == 0) ecran << " \n \n \n ";
  ecrireItem(rang);
}
