// The main menu, the program's face with no argument: start-up (data files,
// table seeding), then one dialogue per choice until [0].
#pragma once

// Writes the page of explanations (entry [5]).
void explications();

// Start-up, then the menu loop. Returns the process exit status: 1 when the
// user quits with [0] or standard input ends.
int menu();
