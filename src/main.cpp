// Explorateur de nombres premiers: a console program for factoring integers,
// listing and counting primes, and cutting numbers into prime pieces.
//
// How to add a transcript case (a whole session checked byte for byte): add a
// row to the table of cases in the test file of the dialogue, under
// tests/transcripts/, with the input lines, the expected output, the exit
// status and the data files before and after; `ctest -R <dialogue>` reruns
// that table.
#include "shell/menu.h"

int main() { return programme(); }
