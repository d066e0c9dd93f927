// How the commands read a number given on their command line or on
// standard input: decimal digits, a "+" before them allowed, zeros in front
// ignored (as GNU factor reads them). Each reading says why it refused, in
// the words of the line that standard error shows.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <string>
#include <string_view>

// The operand as a line of standard error names it: between quotes, cut
// after its first digits when long.
std::string nommer(std::string_view texte);

// `texte` read into `n`, of any size up to what memory can carry through a
// command (console/longueur.h), at least 1, and its digits as n is written
// into `chiffres` (a view into `texte`). Empty when it was read, else why it
// was refused.
std::string lireGrand(std::string_view texte, NTL::ZZ& n, std::string_view& chiffres);
std::string lireGrand(std::string_view texte, NTL::ZZ& n);

// `texte` read into `n`, from 1 to 2^63 - 1. Empty when it was read, else why
// it was refused.
std::string lire64(std::string_view texte, int64_t& n);
