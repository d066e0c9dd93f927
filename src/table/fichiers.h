// The two data files of the prime table, in the working directory:
// `liste2.txt`, every prime known in rank order, each in decimal followed by
// one space; `NN2.txt`, the decimal count of the values in `liste2.txt`.
// Every access to them goes through this small interface.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>

namespace fichiers {

inline constexpr const char* liste = "liste2.txt";
inline constexpr const char* compte = "NN2.txt";

// True when both files can be opened for reading.
bool presents();

// Creates both files afresh: "2 3 " and "2".
void creer();

// The count held in NN2.txt, or nothing when it cannot be read.
std::optional<int64_t> lireCompte();

// Replaces NN2.txt by one holding `n`. The new content is written to a
// neighbouring file first and renamed over the old one, so that an
// interruption never leaves NN2.txt empty or half written.
void ecrireCompte(int64_t n);

}  // namespace fichiers

// The liste2.txt stream of one table pass: reading values from a byte offset,
// reporting the offset reached, and appending at the end.
class FichierListe {
public:
  // Opens liste2.txt for reading and appending, without creating it.
  bool ouvrir();
  void fermer();

  // Places the read cursor at byte offset `octet`.
  void placerLecture(int64_t octet);

  // Extracts the next decimal value after white space; false when none can
  // be read (end of file, or text that is not a number).
  bool lire(int64_t& valeur);

  // Offset just after the last value read, or -1 when unknown.
  int64_t positionLecture();

  // Writes `valeur` and one space at the end of the file.
  void ajouter(int64_t valeur);

  // Makes every value appended so far reach the file.
  void vider();

private:
  std::fstream flux_;
};
