// The ranked listing, entry [2] of the main menu.
#pragma once

// Runs the dialogue and returns 1, which the main menu ignores.
int premier();
