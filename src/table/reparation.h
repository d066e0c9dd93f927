// The two data files as the table's passes hold them, and their mending.
//
// A pass opens liste2.txt and reads the count of NN2.txt through this
// collaborator of the table (table.h), which checks the files against the
// primes in memory and mends them as it meets their damage: what cannot be
// read is cut away, the count is made to match what can, values the memory
// holds are written back, and one line on standard error says what was
// done. The files are never written past their end, and once they cannot
// be written at all the table goes on in memory.
//
// It reads the table's registers (registres.h) and writes none: what it
// finds of the files (the count a pass may read up to, and where the values
// in memory end when it found that place anew) it returns, and the table
// applies it.
#pragma once

#include "table/fichiers/liste.h"
#include "table/registres.h"

#include <cstdint>
#include <optional>
#include <string>

// What the mending found of the files, for the table to apply.
struct ConstatDesFichiers {
  // The count a pass may read up to: `NN`.
  int64_t compte = 0;
  // Where the values in memory end in liste2.txt, when the mending found
  // that place anew: `pos`.
  std::optional<int64_t> position;
};

// A verified end of a rank, and what finding it found of the files.
struct FinVerifiee {
  // Offset just after the digits of the rank; -1 when the pass can read
  // nothing from the file.
  int64_t fin = -1;
  ConstatDesFichiers constat;
};

class ReparationDesFichiers {
public:
  // Opens liste2.txt for a pass (or writes it again from memory when it is
  // missing), finds the count from NN2.txt (or from the values, when
  // NN2.txt is missing or unreadable), and mends what disagrees with
  // memory: a file changed since the last pass, a head not of the usual
  // form, a count short of the ranks in memory.
  ConstatDesFichiers ouvrir(const RegistresTable& t);
  // Writes what is pending and closes liste2.txt, noting how the pass left
  // it.
  void fermer();

  // The stream of liste2.txt, closed when it cannot be read.
  FichierListe& liste() { return liste_; }
  // Where its values end in the usual form, by rank.
  const PositionsUsuelles& positions() const { return positions_; }
  // The prime `premier` comes in at rank `rang`, the largest so far.
  void noter(int64_t rang, int64_t premier) { positions_.noter(rang, premier); }
  void oublierPositions() { positions_.oublier(); }
  // False once liste2.txt was seen not to have the usual form: its values
  // are then read again from the file instead of taken from memory.
  bool canonique() const { return canonique_; }
  void perdreLaFormeUsuelle() { canonique_ = false; }
  // True once the files can no longer be written in this run.
  bool enMemoire() const { return enMemoire_; }

  // The end of rank `rang`, read from the start; when the file does not
  // hold those values, it is written again from memory. When it cannot
  // be, the pass reads nothing from it (its count 0).
  FinVerifiee finVerifiee(const RegistresTable& t, int64_t rang);
  // The counted value of rank np + 1 cannot be read, or is not the prime
  // of that rank (`defaut` says which): the file is cut just after rank
  // np, the ranks the memory holds beyond are written back and the count
  // is mended. A file that cannot be written is left as it is, and the
  // count is np: it is read no further.
  ConstatDesFichiers reparerLecture(const RegistresTable& t, const std::string& defaut);

  // True until the pass is ready to append a computed prime.
  bool ajoutsAPreparer() const { return !enMemoire_ && !ajoutsPrets_; }
  // Before the pass appends a computed prime: the counted values must end
  // with their space, and values left after them by an interrupted run are
  // taken back while they are exactly the next primes.
  ConstatDesFichiers preparerAjouts(const RegistresTable& t);
  // True while values left after the count wait to be taken back.
  bool resteApresLeCompte() const { return queue_ >= 0; }
  // The prime `c` of rank np + 1, computed: appended to liste2.txt, unless
  // the file already holds it after its counted values.
  void ajouter(const RegistresTable& t, int64_t c) {
    if (enMemoire_) return;
    const bool dejaDansLeFichier = queue_ >= 0 && reprendreQueue(t, c);
    if (!dejaDansLeFichier && !liste_.ajouter(c)) passerEnMemoire(fichiers::liste, raisonDuRefus());
  }
  // Makes every value appended reach the file; writing stops when it
  // cannot.
  void vider() {
    if (!liste_.vider()) passerEnMemoire(fichiers::liste, raisonDuRefus());
  }
  // At the end of a pass: what became of the values found after the
  // count, when some were taken back.
  void signalerReprises(const RegistresTable& t);
  // At the end of a pass that brought the table beyond the count: the
  // values appended are written, then NN2.txt counts the whole values on
  // disk, also after writing stopped.
  void enregistrerCompte();

  // From now on nothing is written: the files keep what they hold, their
  // count exactly the whole values on disk, and the table grows in memory.
  void passerEnMemoire(const char* fichier, const std::string& raison);
  // liste2.txt could not be made at start-up (`raison` says why): the run
  // keeps to memory and opens neither file, and says so in one line.
  void sansFichiers(const std::string& raison);
  // Why liste2.txt refused the last write.
  std::string raisonDuRefus() const;
  // One line on standard error, not said twice in a row.
  void dire(const std::string& texte);

private:
  // The mending steps take the table's registers as they stand and the
  // findings so far, which they carry on.
  void ouvrirListe(const RegistresTable& t, ConstatDesFichiers& c);
  int64_t compteOuReparation();
  int64_t compterValeursValides(int64_t plafond, int64_t* fin);
  bool fichierChange() const;
  void verifierDepuisLeDebut(const RegistresTable& t, ConstatDesFichiers& c);
  void verifierTete(const RegistresTable& t, ConstatDesFichiers& c);
  int64_t verifierFin(const RegistresTable& t, int64_t rang, ConstatDesFichiers& c);
  void recreerListe(const RegistresTable& t, ConstatDesFichiers& c);
  bool reecrireDepuis(const RegistresTable& t, int64_t rang, ConstatDesFichiers& c);
  int64_t finDuRang(const RegistresTable& t, int64_t rang);
  bool reprendreQueue(const RegistresTable& t, int64_t c);
  void signalerQueue(const RegistresTable& t, bool coupee);
  int64_t valeursSurDisque() const;

  FichierListe liste_;
  PositionsUsuelles positions_;
  bool canonique_ = true;
  // The count NN2.txt holds, as last read or written.
  int64_t compteFichier_ = -1;
  // liste2.txt as the last pass left it, to see at the next one whether
  // another hand cut it short or replaced it meanwhile.
  std::optional<FichierListe::Empreinte> laisse_;
  // Writing has stopped for the rest of the run (read-only or full disk, a
  // data file that is not a regular file): primes are computed in memory.
  bool enMemoire_ = false;
  // Nor are the files read: they could not be made at start-up.
  bool sansFichiers_ = false;
  // The last line said on standard error.
  std::string dernierMessage_;
  // The end of the counted values has been checked in this pass.
  bool ajoutsPrets_ = false;
  // Rank of the last value in the file before this pass appended any, and
  // how many values the file had been written when the appends began.
  int64_t baseAjouts_ = 0;
  int64_t ecritsAvantAjouts_ = 0;
  // Offset of the next uncounted value left after the count, or -1.
  int64_t queue_ = -1;
  int64_t queueReprise_ = 0;  // uncounted values taken back in this pass
};
