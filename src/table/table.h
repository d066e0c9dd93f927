// The prime table: every prime the program knows, by rank (rank 1 is 2),
// held in memory and kept on disk in liste2.txt and NN2.txt.
//
// Dialogues work on it in table passes: `ouvrirtable` reads the count in
// NN2.txt, opens liste2.txt and places its read cursor; `premiersuivant`
// brings in the prime of rank `np` + 1, read from the file while it holds it,
// else computed and appended; `fermertable` records in NN2.txt (when primes
// were computed beyond its count) or in `pos` how far the files were used;
// `fermerpasse` closes liste2.txt. Between passes `np` equals `npmax`.
#pragma once

#include "table/fichiers.h"

#include <cstdint>
#include <vector>

// Where a pass places the read cursor of liste2.txt.
enum class Placement {
  reprise,  // at `pos`, where the last reading stopped (ranked listing)
  saut,     // just after the value of rank `np`, read again from the start
  depart,   // `np` back to 2, the cursor on the value of rank 3 (primality test)
};

struct TablePremiers {
  // Entry r is the prime of rank r, for 1 <= r <= npmax; entry 0 holds 0.
  std::vector<int64_t> Nprem = std::vector<int64_t>(3, 0);
  // Cursor: rank of the last prime brought in by the current pass.
  int64_t np = 0;
  // Highest rank held in memory.
  int64_t npmax = 0;
  // The prime of rank npmax.
  int64_t Npremmax = 0;
  // The prime found by the last trial division.
  int64_t Npremnp = 0;
  // The count read from NN2.txt when the current pass opened.
  int64_t NN = 0;
  // Byte offset in liste2.txt from which reading yields rank npmax + 1.
  int64_t pos = 0;
  // Trial division: the candidate is Nprem[np] + 2*i.
  int64_t i = 0;
  // Trial division: rank of the divisor being tried.
  int64_t j = 0;

  // Puts the first two primes in memory, whatever the files hold.
  void semer();

  void ouvrirtable(Placement placement);
  void premiersuivant();
  void fermertable();
  // Ends the pass: closes liste2.txt.
  void fermerpasse();

private:
  void lirePrime();
  void calculerPrime();
  void placer(int64_t rang, int64_t premier);

  FichierListe liste_;
};

// The program's one prime table.
extern TablePremiers table;
