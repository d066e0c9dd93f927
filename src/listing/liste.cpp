// The primes between two bounds, entry [3]: not written yet, so the menu entry returns at once.
#include "listing/liste.h"

int liste() { return 1; }
