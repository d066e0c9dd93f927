// The program's entry and lifecycle: start-up (data files, table seeding) and
// the main menu, which runs one dialogue per choice until [0].
#pragma once

#include <cstdint>

// Registers of the main menu.
struct RegistresMenu {
  // The main-menu choice; 10 means that the menu is to be shown and read.
  int32_t choix = 0;
  // Start-up flag: 1 when a data file was missing.
  int32_t a = 0;
};

extern RegistresMenu menu;

// Writes the page of explanations (entry [5]).
void explications();

// Start-up, then the menu loop. Returns the process exit status: 1 when the
// user quits with [0] or standard input ends.
int programme();
