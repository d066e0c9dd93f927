// The usage and the version (see aide.h). The version is the one the build
// declares in project() and hands to this file alone (PREMIERS_VERSION).
#include "shell/aide.h"

#ifndef PREMIERS_VERSION
#error "PREMIERS_VERSION comes from the build (CMakeLists.txt)"
#endif

// The adjacent literals join at compile time into one string with static storage, so the returned
// view stays valid after the call and nothing is allocated. Each piece must carry its own "\n", or
// two lines of the usage run together. The examples for 12 follow what Facteurs::ecrire writes, "2
// 2 3" by default and "2^2 3" with exponents, and the bound 9223372036854775807 is 2^63 - 1, the
// largest int64_t: a change there has to be repeated here.
std::string_view texteAide() {
  return "Usage : premiers [COMMANDE [OPERANDE...]] [OPTION...]\n"
         "Sans argument, le menu de l'explorateur de nombres premiers. Avec une commande,\n"
         "sa reponse sur la sortie standard, puis la fin.\n"
         "\n"
         "Commandes :\n"
         "  facteurs [N...]  la decomposition de chaque N en facteurs premiers, un nombre\n"
         "                   par ligne (12: 2 2 3) ; sans N, les nombres de l'entree\n"
         "                   standard, separes par des blancs, au fur et a mesure\n"
         "  premier K        le nombre premier de rang K (le rang de 2 est 1)\n"
         "  liste A B        les nombres premiers de A a B, un par ligne\n"
         "  compte A B       le nombre des nombres premiers de A a B\n"
         "  decoupes N       les decoupages des chiffres de N en nombres premiers, un par\n"
         "                   ligne, les morceaux separes par des espaces\n"
         "\n"
         "Options :\n"
         "  -e, --exposants  facteurs : chaque facteur une fois, avec son exposant\n"
         "                   au-dela de 1 (12: 2^2 3)\n"
         "  -h, --help       cette aide, puis la fin\n"
         "      --version    le nom et la version du programme, puis la fin\n"
         "\n"
         "Les nombres s'ecrivent en chiffres decimaux, N de toute taille, K, A et B de 1\n"
         "a 9223372036854775807. Les nombres premiers calcules sont gardes dans liste2.txt\n"
         "et NN2.txt, dans le repertoire courant, comme par le menu.\n"
         "\n"
         "Etat de sortie : 0 si tout a ete repondu, 1 si un nombre a ete refuse ou si la\n"
         "sortie n'a pu etre ecrite, 2 pour une option, une commande ou un operande\n"
         "incorrects.\n"
         "\n"
         "Le manuel complet : man premiers\n";
}

// PREMIERS_VERSION must expand to a quoted string literal, since it is joined to its neighbours by
// the compiler: a value "1.2" would give "premiers 1.2" and a newline.
std::string_view texteVersion() { return "premiers " PREMIERS_VERSION "\n"; }
