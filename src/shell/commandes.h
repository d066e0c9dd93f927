// The commands run from the shell, for scripts: each answers on standard
// output in a form made for reading by other programs (GNU factor's for
// facteurs, one number a line for the others), on the engines of the
// dialogues and with the same table and files as the menu.
#pragma once

#include "shell/options.h"

// Runs the command `options` asks. Returns the exit status: 0 when every
// number was answered, 1 when one was refused or could not be answered
// (each said in one line of standard error). Ctrl-C, SIGTERM and SIGHUP
// end the program by that signal once the passes are recorded.
int executer(const Options& options);
