// The ranked listing, entry [2]: not written yet, so the menu entry returns at once.
#include "listing/premier.h"

int premier() { return 1; }
