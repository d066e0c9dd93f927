// NN2.txt, the table's commit record: the decimal count of the values of
// liste2.txt that hold. A value counts only once NN2.txt says so: appended
// values are written before a count that includes them, and the count is
// replaced whole by renaming, never truncated in place. Nothing is forced
// to the disk: after a crash of the whole system the table mends whatever
// disagrees (a count beyond the values), and the primes lost are computed
// again.
#pragma once

#include <cstdint>

namespace fichiers {

inline constexpr const char* compte = "NN2.txt";

// What became of reading NN2.txt.
enum class EtatCompte {
  lu,            // it holds a count
  absent,        // no such file
  illisible,     // a regular file that holds no count
  pasOrdinaire,  // a device, a FIFO or a directory, after following links
};

struct Compte {
  EtatCompte etat = EtatCompte::absent;
  int64_t valeur = 0;  // when `lu`
};

// The count held in NN2.txt.
Compte lireCompte();

// True when NN2.txt exists, readable or not.
bool compteExiste();

// Replaces the count by `n`: written beside NN2.txt (or beside the file its
// link points to, so that the link stays) and renamed over it. When that
// cannot be done (a full disk has no room for a new file), the count is
// written in place, in an order that never leaves it above both the old and
// the new count. False when it could not be written, or when NN2.txt is not
// a regular file, which is never written.
bool ecrireCompte(int64_t n);

}  // namespace fichiers
