// Prime concatenations, entry [4] of the main menu: the concatenation menu,
// the analysis of one number (`concatN`) and the search between two values
// (`Nconcat`), both built on the cutting enumeration of decoupages.h.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>

// Registers of the concatenation dialogues.
struct RegistresConcat {
  // ZZ lower bound of the search, then the N under examination.
  NTL::ZZ debu;
  // ZZ upper bound of the search.
  NTL::ZZ fin;
  // Number of N found so far by the search.
  int32_t w2 = 0;
  // The concatenation menu's choice, 0 to 3; the search tells [2] from [3] by it.
  int32_t choix0 = 0;
};

extern RegistresConcat concatenation;

// The concatenation menu; returns 1, which the main menu ignores.
int concat();

// Entry [1]: every cutting of one N and their count, then another N if asked.
int concatN();

// The prime pieces of N (at least 1) recorded as the analysis of one number
// records them (`piecespremieres`, decoupages.h, the verdicts kept within the
// analysis, a run of their own), for a walk of its cuttings by `decoupages`. Throws
// CommandeInterrompue and std::bad_alloc as piecespremieres does.
void releverPieces(const NTL::ZZ& N);

// Writes the pieces of the cutting whose levels are in place, digit by
// digit (a piece that begins with 0 keeps its zeros), one space between two.
void ecrirePieces();

// Entries [2] and [3] (told apart by `choix0`): the N between two values that
// are concatenations of primes, or the primes that are concatenations of at
// least two primes, listed with their cutting counts or only counted.
int Nconcat();
