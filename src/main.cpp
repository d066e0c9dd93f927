// Explorateur de nombres premiers: a console program for factoring integers,
// listing and counting primes, and cutting numbers into prime pieces; with
// no argument its menu, with a command (premiers --help) an answer for
// scripts.
//
// How to add a transcript case (a whole session checked byte for byte): add a
// row to the table of cases in the test file of the dialogue, under
// tests/transcripts/, with the input lines, the expected output, the exit
// status and the data files before and after; `ctest -R <dialogue>` reruns
// that table. How to add a command or an option: its name and operands in
// the table of src/shell/options.cpp, its function in
// src/shell/commandes.cpp over the engine its dialogue exports, its lines in
// the usage of src/shell/aide.cpp and in the manual page doc/premiers.1.in,
// and its cases in tests/transcripts/commandes_test.cpp.
#include "shell/programme.h"

int main(int argc, char** argv) { return programme(argc, argv); }
