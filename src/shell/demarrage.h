// What the program does before the menu or a command: the process made
// safe to run (its standard descriptors, its signals, its memory), then the
// data files and the seeded table.
#pragma once

// Every standard descriptor open, a file too large never a reason to end,
// Ctrl-C, SIGTERM and SIGHUP taken as the dialogues take them, and memory
// that runs out ending the command, never the program.
void preparerProcessus();

// The reserves the environment sets read (a value that is not a count is
// said first), the table seeded with its first two primes, then both files
// afresh when liste2.txt is missing (where they cannot be made, the table
// works in memory alone); a missing NN2.txt is counted again from
// liste2.txt. False, with one line on standard error and nothing touched,
// when memory cannot hold even the table's first primes.
bool demarrer();
