// What the program does before the menu or a command: the process made
// safe to run (its standard descriptors, its signals, its memory), then the
// data files and the seeded table.
#pragma once

// Every standard descriptor open, a file too large never a reason to end,
// Ctrl-C, SIGTERM and SIGHUP taken as the dialogues take them, and memory
// that runs out ending the command, never the program.
void preparerProcessus();

// Both files afresh when liste2.txt is missing, then the table seeded with
// its first two primes; a missing NN2.txt is counted again from liste2.txt.
void demarrer();
