// How the listings show a prime with its rank: the ranked item
// "   [ rank : prime ] ", and the blank lines that group items by hundreds.
#pragma once

#include "table/table.h"

#include <cstdint>

// The prime of rank `rang` (0 to npmax; rank 0 holds 0). Inline: the
// browser's scans over hundreds of millions of ranks call it at each one.
inline int64_t premierDeRang(int64_t rang) { return table.Nprem[static_cast<size_t>(rang)]; }

// "   [ ", the rank, " : ", its prime, " ] ".
void ecrireItem(int64_t rang);

// The item, preceded by " \n \n \n " at ranks 1, 101, 201 and so on, whatever
// rank the listing starts at.
void ecrireItemGroupe(int64_t rang);
