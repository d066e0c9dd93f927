// Ranked items (see items.h).
#include "listing/items.h"

#include "console/ecran.h"
#include "table/table.h"

int64_t premierDeRang(int64_t rang) { return table.Nprem[static_cast<size_t>(rang)]; }

void ecrireItem(int64_t rang) { ecran << "   [ " << rang << " : " << premierDeRang(rang) << " ] "; }

void ecrireItemGroupe(int64_t rang) {
  if ((rang - 1) % 100 == 0) ecran << " \n \n \n ";
  ecrireItem(rang);
}
