// The program's entry: with no argument the menu, as it always was; with
// arguments the option or the command they ask, answered on standard
// output, and the end.
#pragma once

// Returns the process exit status: the menu's (1 when the user quits), 0 for
// --help, --version and a command that answered every number, 1 when a
// number was refused or not answered, 2 for a usage fault.
int programme(int argc, char** argv);
