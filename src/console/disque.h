// Files on disk as every room that writes one sees them: the prime table's
// two data files (table/fichiers/) and the sieves' relations
// (theorie/commun/depot.h). Here is what they share: how a file is opened
// (a regular file only, never blocking on a FIFO), the reserve of free
// space that the program leaves the disk, and why a write fails. What a
// room did about its files it says in one line of standard error, by the
// console's one path (erreur.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace disque {

// Opens `nom` without blocking on a FIFO, and keeps it only when it is a
// regular file once links are followed; -1 otherwise, `autre` set when it
// was opened but was something else (errno then 0).
int ouvrirOrdinaire(const char* nom, int drapeaux, bool& autre);

// True when `nom` names something other than a regular file (links followed).
bool autreQuOrdinaire(const char* nom);

// True when `nom` exists, whatever it is.
bool existe(const char* nom);

// Why a write was refused, besides an errno: the file system would be left
// with less than its reserve of free space, or the file no longer ends
// where its writer left it (another hand cut it short or wrote to it).
inline constexpr int reserveAtteinte = -1;
inline constexpr int fichierChange = -2;

// A short French phrase for why a write failed (an errno or one of the two
// above).
std::string raisonEcriture(int erreur);

// A file stops growing while the file system would keep less free space
// than this, for a file system of `taille` bytes: 1 GiB or 5 % of it,
// whichever is more, or the number of bytes that the environment variable
// below gives (0: none, the disk may be filled; past 2^64 - 1, all of it:
// nothing is written). A value that is not a count is said once, and the
// default kept.
inline constexpr const char* variableReserve = "PREMIERS_RESERVE_DISQUE";
uint64_t reserveDuDisque(uint64_t taille);

// Reads the variable, once: at start-up, so that a value that is not a
// count is said before anything else.
void lireReserve();

// How many of `n` bytes may be added to the file open on `fd` and leave its
// file system its reserve: all of them when the file system cannot be
// asked or when there is no reserve (a full disk then refuses the write
// itself). `atteinte` is set when not all may be.
size_t octetsSousReserve(int fd, size_t n, bool& atteinte);

}  // namespace disque
