// The factorization, entry [1]: not written yet, so the menu entry returns at once.
#include "factor/decomp.h"

int decomp() { return 1; }
