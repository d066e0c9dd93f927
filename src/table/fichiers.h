// The two data files of the prime table, in the working directory:
// `liste2.txt`, every prime known in rank order, each in decimal followed by
// one space; `NN2.txt`, the decimal count of the values in `liste2.txt`.
// Every access to them goes through this small interface.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
// reporting the offset reached, and appending at the end. Reads come from
// large blocks and report the same offsets as formatted stream extraction
// would; appends are gathered in a buffer that reaches the file at `vider`.
class FichierListe {
public:
  FichierListe() = default;
  FichierListe(const FichierListe&) = delete;
  FichierListe& operator=(const FichierListe&) = delete;
  FichierListe(FichierListe&& autre) noexcept { *this = std::move(autre); }
  FichierListe& operator=(FichierListe&& autre) noexcept;
  ~FichierListe() { fermer(); }

  // Opens liste2.txt for reading and appending, without creating it.
  bool ouvrir();
  // Writes what is pending and closes the file.
  void fermer();

  // Places the read cursor at byte offset `octet`.
  void placerLecture(int64_t octet);

  // Extracts the next decimal value after white space; false when none can
  // be read (end of file, or text that is not a number).
  bool lire(int64_t& valeur);

  // Offset just after the last value read.
  int64_t positionLecture() const { return debutBloc_ + static_cast<int64_t>(curseur_); }

  // Writes `valeur` and one space at the end of the file.
  void ajouter(int64_t valeur) {
    if (ajouts_.size() + 21 > capaciteAjouts) vider();
    const size_t avant = ajouts_.size();
    ajouts_.resize(avant + 21);
    char* debut = ajouts_.data() + avant;
    char* fin = std::to_chars(debut, debut + 20, valeur).ptr;
    *fin++ = ' ';
    ajouts_.resize(static_cast<size_t>(fin - ajouts_.data()));
  }

  // Makes every value appended so far reach the file.
  void vider();

private:
  static constexpr size_t tailleBloc = 1 << 20;
  static constexpr size_t capaciteAjouts = 1 << 20;

  // Makes sure the block holds a byte at the cursor; false at end of file.
  bool octetDisponible();

  int fd_ = -1;
  std::vector<char> bloc_;
  int64_t debutBloc_ = 0;  // file offset of bloc_[0]
  size_t curseur_ = 0;     // read position within the block
  size_t finBloc_ = 0;     // bytes valid in the block
  std::string ajouts_;     // values appended and not yet written
  int64_t finFichier_ = -1;  // end of the file, once known
};
