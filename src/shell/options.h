// What the command line asks, read by one parser: a command and its
// operands, and the options, before or after the operands in the manner of
// GNU tools ("--" ends them). The commands and options are listed in
// aide.cpp, which --help prints.
#pragma once

#include <string>
#include <vector>

enum class Commande { facteurs, premier, liste, compte, decoupes };

struct Options {
  Commande commande = Commande::facteurs;
  // The operands after the command's name, as typed.
  std::vector<std::string> operandes;
  // facteurs: each prime once, with its exponent (-e, --exposants).
  bool exposants = false;
};

// What the arguments come to.
struct Analyse {
  enum class Issue {
    executer,  // run `options`
    aide,      // --help
    version,   // --version
    faute,     // a usage fault, said in `faute`
  };
  Issue issue = Issue::executer;
  Options options;
  // The line that names the fault (an unknown option or command, an operand
  // missing or in excess), without the program's name.
  std::string faute;
};

// Reads argv (argc >= 2) with getopt_long: --help or --version as soon as
// met, the first unknown option as soon as met; then the command and the
// number of its operands.
Analyse analyserArguments(int argc, char** argv);
