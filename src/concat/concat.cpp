// The concatenation menu, entry [4]: not written yet, so the menu entry returns at once.
#include "concat/concat.h"

int concat() { return 1; }
