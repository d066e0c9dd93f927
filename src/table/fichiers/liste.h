// liste2.txt, every prime the table knows in rank order, and the one place
// that knows its form: each value in decimal followed by one space (the
// usual form, the only one the program writes; a file of another form,
// values separated by any white space, is read too, value by value).
//
// A value counts only once NN2.txt says so (table/fichiers/compte.h):
// values appended beyond the count are a partial end that the next pass
// takes back or cuts. Each pass holds an exclusive lock on liste2.txt, so
// that the passes of two programs in the same directory never interleave.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fichiers {

inline constexpr const char* liste = "liste2.txt";

// Start-up: when liste2.txt is missing (or a regular file of no byte),
// creates both files afresh ("2 3 " and "2"), under the lock. Returns 0 when they were made or were not to be,
// else why liste2.txt could not be made with its first primes (an errno, or
// reserveAtteinte): nothing is then to be written in this run. A missing
// NN2.txt beside a present liste2.txt is left to the table, which counts the
// values instead of throwing them away.
int preparer();

}  // namespace fichiers

// The decimal digits of a value that grows by small steps, as the primes
// do: adding the gap to the digits costs less than writing them afresh.
class Chiffres {
public:
  // Room the digits and their space take when written out.
  static constexpr size_t place = 24;

  // The digits of `valeur` (at least 0), written afresh.
  void poser(int64_t valeur) {
    n_ = static_cast<size_t>(std::to_chars(c_, c_ + 20, valeur).ptr - c_);
  }
  // The value grows by `ecart` (at least 0).
  void ajouter(int64_t ecart) {
    for (size_t i = n_; i-- > 0 && ecart > 0;) {
      const int64_t x = (c_[i] - '0') + ecart;
      ecart = x / 10;
      c_[i] = static_cast<char>('0' + (x - ecart * 10));
    }
    if (ecart > 0) allonger(ecart);
  }
  // Writes the digits and one space at `sortie`, which has `place` bytes of
  // room; returns the bytes that count.
  size_t ecrireAvecEspace(char* sortie) const {
    std::memcpy(sortie, c_, sizeof c_);  // a fixed size copies fastest
    sortie[n_] = ' ';
    return n_ + 1;
  }
  // Number of digits; 0 before the first value, or once forgotten.
  size_t longueur() const { return n_; }
  void oublier() { n_ = 0; }

private:
  // The value gained digits: `tete` goes in front of them.
  void allonger(int64_t tete);

  char c_[place] = {};
  size_t n_ = 0;
};

// Where the values of a liste2.txt of the usual form end, from the number
// of digits of each: the first rank of each length is noted as the values
// come in, in increasing order.
class PositionsUsuelles {
public:
  // The value of rank `rang` is `valeur`, the largest so far.
  void noter(int64_t rang, int64_t valeur) {
    while (valeur >= prochainePuissance_ && longueurMax_ < 19) {
      debutLongueur_[static_cast<size_t>(++longueurMax_)] = rang;
      prochainePuissance_ = longueurMax_ < 19 ? prochainePuissance_ * 10 : INT64_MAX;
    }
  }
  // No value noted.
  void oublier() { *this = PositionsUsuelles{}; }
  // Byte offset just after the value of rank `rang` (1 to the last rank
  // noted), each value before it followed by one space.
  int64_t finApres(int64_t rang) const;
  // Digits of the largest value noted, and the first value with more.
  int longueurMax() const { return longueurMax_; }
  int64_t prochainePuissance() const { return prochainePuissance_; }

private:
  // debutLongueur_[d]: the first rank whose value has d digits (0: none yet).
  std::array<int64_t, 21> debutLongueur_{};
  int longueurMax_ = 0;
  int64_t prochainePuissance_ = 1;  // 10^longueurMax_
};

// Consecutive values in increasing order, as a first value and 32-bit
// offsets from it.
struct Serie {
  int64_t base = 0;
  std::vector<uint32_t> ecarts;

  size_t taille() const { return ecarts.size(); }
  int64_t valeur(size_t k) const { return base + static_cast<int64_t>(ecarts[k]); }
  // Bytes of the first `k` values written in the usual form, each with its space.
  int64_t octetsAvant(size_t k) const;
};

// `serie` written in the usual form into `texte`, each value from the
// digits of the one before and the gap.
void ecrireEnTexte(const Serie& serie, std::string& texte);

// The check of a text before it may be written: it has the length the
// values give, and its last value reads back as the last of `serie`.
bool texteConforme(const Serie& serie, std::string_view texte);

// What a reading of part of liste2.txt in the usual form found.
struct PartieLue {
  // Offset of the first digit of the first value, or where parsing stopped
  // when there is none.
  int64_t debutTexte = 0;
  // False when parsing stopped before the part's end at something not of
  // the usual form, or not fit for 32-bit offsets.
  bool complet = true;
  // The file could not be read.
  bool echec = false;
};

// Parses the values whose first digit lies at a byte offset in [debut, fin)
// of liste2.txt, open as `fd` and `taille` bytes long, into `serie`: in the
// usual form only (digits without a leading zero, each value followed by
// exactly one space, increasing), stopping at the first thing that is not.
// `tampon` holds what is read of the file, and is kept for the next part.
PartieLue lireEnSerie(int fd, int64_t taille, int64_t debut, int64_t fin, std::string& tampon, Serie& serie);

// The liste2.txt stream of one table pass: reading values from a byte offset,
// reporting the offset reached, appending at the end and cutting the end
// away. Reads come from large blocks and report the same offsets as
// formatted stream extraction would, the digits read eight at a time in one
// word (the SWAR parse of simdjson); appends are gathered in a buffer that
// reaches the file at `vider`, large ones written by a thread of the file's.
class FichierListe {
public:
  FichierListe();
  FichierListe(const FichierListe&) = delete;
  FichierListe& operator=(const FichierListe&) = delete;
  FichierListe(FichierListe&& autre) noexcept;
  FichierListe& operator=(FichierListe&& autre) noexcept;
  ~FichierListe();

  // What opening liste2.txt gave.
  enum class Acces {
    lectureEcriture,
    lectureSeule,  // writing refused (read-only file system, no right)
    absent,
    pasOrdinaire,  // a device, a FIFO or a directory: left closed
    refuse,        // not even readable
  };

  // Opens liste2.txt for reading and appending, without creating it, and
  // waits for the lock. Falls back to reading only when writing is refused,
  // whatever the reason. Anything but a regular file is left closed.
  Acces ouvrir();
  // Creates liste2.txt empty (or opens the one another program just made),
  // locked. False when it cannot be created.
  bool creer();
  bool ouverte() const { return fd_ >= 0; }
  // The file's descriptor, for reading it elsewhere with pread; -1 when closed.
  int descripteur() const { return fd_; }
  // False when the file was opened for reading only.
  bool ecrivable() const { return ecrivable_; }
  // Which file it is and its size on disk (appends still pending left out).
  struct Empreinte {
    uint64_t appareil = 0;
    uint64_t inode = 0;
    int64_t taille = 0;
  };
  std::optional<Empreinte> empreinte() const;
  // Whether the file begins with the bytes `tete` (at most 16), read apart
  // from the block in hand.
  bool commencePar(std::string_view tete);
  // Writes what is pending and closes the file, releasing the lock.
  void fermer();

  // Places the read cursor at byte offset `octet`.
  void placerLecture(int64_t octet);

  // Extracts the next decimal value after white space; false when none can
  // be read (end of file, or text that is not a number).
  bool lire(int64_t& valeur);

  // Offset just after the last value read.
  int64_t positionLecture() const { return debutBloc_ + static_cast<int64_t>(curseur_); }
  // Offset at which the last value read began.
  int64_t debutDerniereLecture() const { return debutValeur_; }

  // The byte at `octet`, or -1 beyond the end.
  int octet(int64_t octet);

  // Size of the file, appends pending included.
  int64_t taille();

  // Cuts the file at `octet`, never past its end; pending appends are
  // dropped.
  bool tronquer(int64_t octet);

  // Writes `valeur` and one space at the end of the file; false when the
  // values before it could not be written.
  bool ajouter(int64_t valeur) {
    if (nAjouts_ + Chiffres::place > capaciteAjouts && !vider()) return false;
    if (!ajouts_) ajouts_.reset(new char[capaciteAjouts]);
    // Primes come in increasing order and close together.
    if (valeur > dernier_ && valeur - dernier_ < 1000000 && chiffresDernier_.longueur() > 0)
      chiffresDernier_.ajouter(valeur - dernier_);
    else
      chiffresDernier_.poser(valeur);
    dernier_ = valeur;
    nAjouts_ += chiffresDernier_.ecrireAvecEspace(ajouts_.get() + nAjouts_);
    ++valeursEnAttente_;
    return true;
  }
  // Writes raw text (at most a few bytes) at the end of the file.
  void ajouterTexte(std::string_view texte);
  // Makes the room of the text waiting to be written, which the first
  // append would make; throws std::bad_alloc when memory is out.
  void preparerAjouts();
  // Writes `texte`, `valeurs` whole values each followed by one space, at
  // the end of the file; false when the values before it could not all be
  // written. A large text held alive by `garde` is written by a thread of
  // the file's own while the caller goes on: whether it reached the file is
  // known at the next `vider`.
  bool ajouterValeurs(std::string_view texte, int64_t valeurs, std::shared_ptr<const void> garde = {});

  // Makes every value appended so far reach the file. When the file refuses
  // them (disk full or at its reserve, no right to write, the file changed
  // by another hand), what did not reach it is cut back to the last whole
  // value and the call returns false.
  bool vider();
  // Number of whole values appended that have reached the file since it was
  // opened.
  int64_t valeursEcrites() const { return valeursEcrites_; }
  // The errno of the last write the file refused, 0 when none did.
  int erreurEcriture() const { return erreur_; }

private:
  static constexpr size_t tailleBloc = 1 << 20;
  static constexpr size_t capaciteAjouts = 1 << 20;

  // Writes `n` bytes holding `valeurs` whole values at the end of the file,
  // nothing being pending; on failure cuts back to the last whole value.
  bool ecrireAuBout(const char* texte, size_t n, int64_t valeurs);
  // Waits for the writing thread to finish what it was given; false when
  // some of it did not reach the file.
  bool attendreEcrivain();

  class Ecrivain;
  std::unique_ptr<Ecrivain> ecrivain_;
  // Makes sure the block holds a byte at the cursor; false at end of file.
  bool octetDisponible();
  void oublierBloc();

  int fd_ = -1;
  bool ecrivable_ = false;
  std::vector<char> bloc_;
  int64_t debutBloc_ = 0;   // file offset of bloc_[0]
  size_t curseur_ = 0;      // read position within the block
  size_t finBloc_ = 0;      // bytes valid in the block
  int64_t debutValeur_ = 0;  // offset where the last value read began
  std::unique_ptr<char[]> ajouts_;  // appended text not yet written
  size_t nAjouts_ = 0;
  int64_t valeursEnAttente_ = 0;    // whole values in it
  int64_t dernier_ = 0;             // the last value appended, and its digits
  Chiffres chiffresDernier_;        // (none: the next one is written afresh)
  int64_t finFichier_ = -1;  // end of the file, once known
  int64_t valeursEcrites_ = 0;
  int erreur_ = 0;
};

