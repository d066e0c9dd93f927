// The two data files of the prime table, in the working directory: every
// access to them goes through this room, liste.h for liste2.txt (the primes
// in rank order, and their form) and compte.h for NN2.txt (their count, the
// commit record). Here is what the two share on disk: how they are opened
// (a regular file only, never blocking on a FIFO), the reserve of free
// space that liste2.txt leaves the disk, and why a write fails. What the
// program did about its files it says in one line of standard error, by
// the console's one path (console/erreur.h).
#pragma once

#include <cstdint>
#include <string>

namespace fichiers {

// Opens `nom` without blocking on a FIFO, and keeps it only when it is a
// regular file once links are followed; -1 otherwise, `autre` set when it
// was opened but was something else (errno then 0).
int ouvrirOrdinaire(const char* nom, int drapeaux, bool& autre);

// True when `nom` names something other than a regular file (links followed).
bool autreQuOrdinaire(const char* nom);

// True when `nom` exists, whatever it is.
bool existe(const char* nom);

// Why a write was refused, besides an errno: the file system would be left
// with less than its reserve of free space, or liste2.txt no longer ends
// where its stream left it (another hand cut it short or wrote to it).
inline constexpr int reserveAtteinte = -1;
inline constexpr int fichierChange = -2;

// A short French phrase for why a write failed (an errno or one of the two
// above).
std::string raisonEcriture(int erreur);

// liste2.txt stops growing while the file system would keep less free
// space than this, for a file system of `taille` bytes: 1 GiB or 5 % of it,
// whichever is more, or the number of bytes that the environment variable
// below gives (0: none, the disk may be filled; past 2^64 - 1, all of it:
// nothing is written). A value that is not a count is said once, and the
// default kept.
inline constexpr const char* variableReserve = "PREMIERS_RESERVE_DISQUE";
uint64_t reserveDuDisque(uint64_t taille);

// Reads the variable, once: at start-up, so that a value that is not a
// count is said before anything else.
void lireReserve();

}  // namespace fichiers
