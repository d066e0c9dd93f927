// The two data files of the prime table, in the working directory:
// `liste2.txt`, every prime known in rank order, each in decimal followed by
// one space; `NN2.txt`, the decimal count of the values in `liste2.txt`.
// Every access to them goes through this small interface.
//
// NN2.txt is the commit record: a value of liste2.txt counts only once NN2.txt
// says so, appended values are written before a count that includes them,
// and NN2.txt is replaced whole by renaming, never truncated in place. The
// files are not forced to the disk: after a crash of the whole system the
// table mends whatever disagrees (a count beyond the values, a partial end),
// and the primes lost are computed again. Each
// pass holds an exclusive lock on liste2.txt, so that the passes of two
// programs in the same directory never interleave.
#pragma once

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
inline constexpr const char* compte = "NN2.txt";

// Start-up: when liste2.txt is missing, creates both files afresh ("2 3 "
// and "2"), under the lock. Returns true when they were created. A missing
// NN2.txt beside a present liste2.txt is left to the table, which counts the
// values instead of throwing them away.
bool preparer();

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

// One line on standard error, saying what the program did about its files.
void signaler(const std::string& texte);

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
// below gives (0: none, the disk may be filled).
inline constexpr const char* variableReserve = "PREMIERS_RESERVE_DISQUE";
uint64_t reserveDuDisque(uint64_t taille);

}  // namespace fichiers

// The liste2.txt stream of one table pass: reading values from a byte offset,
// reporting the offset reached, appending at the end and cutting the end
// away. Reads come from large blocks and report the same offsets as
// formatted stream extraction would; appends are gathered in a buffer that
// reaches the file at `vider`.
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
    if (nAjouts_ + sizeof chiffresDernier_ > capaciteAjouts && !vider()) return false;
    if (!ajouts_) ajouts_.reset(new char[capaciteAjouts]);
    // Primes come in increasing order and close together: adding the gap
    // to the digits of the last one costs less than writing them afresh.
    if (valeur > dernier_ && valeur - dernier_ < 1000000 && nDernier_ > 0) {
      int64_t retenue = valeur - dernier_;
      for (size_t i = nDernier_; i-- > 0 && retenue > 0;) {
        const int64_t x = (chiffresDernier_[i] - '0') + retenue;
        retenue = x / 10;
        chiffresDernier_[i] = static_cast<char>('0' + (x - retenue * 10));
      }
      if (retenue > 0) allonger(retenue);
    } else {
      nDernier_ = static_cast<size_t>(std::to_chars(chiffresDernier_, chiffresDernier_ + 20, valeur).ptr -
                                      chiffresDernier_);
    }
    dernier_ = valeur;
    char* debut = ajouts_.get() + nAjouts_;
    std::memcpy(debut, chiffresDernier_, sizeof chiffresDernier_);  // a fixed size copies fastest
    debut[nDernier_] = ' ';
    nAjouts_ += nDernier_ + 1;
    ++valeursEnAttente_;
    return true;
  }
  // Writes raw text (at most a few bytes) at the end of the file.
  void ajouterTexte(std::string_view texte);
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

  void allonger(int64_t tete);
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
  char chiffresDernier_[24] = {};
  size_t nDernier_ = 0;
  int64_t finFichier_ = -1;  // end of the file, once known
  int64_t valeursEcrites_ = 0;
  int erreur_ = 0;
};

