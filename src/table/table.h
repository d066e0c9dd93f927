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

#include "table/anticipation/lecture.h"
#include "table/anticipation/production.h"
#include "table/fichiers/compte.h"
#include "table/fichiers/disque.h"
#include "table/fichiers/liste.h"
#include "table/vecteur.h"

#include <primesieve.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Where a pass places the read cursor of liste2.txt.
enum class Placement {
  reprise,  // at `pos`, where the last reading stopped (ranked listing)
  saut,     // just after the value of rank `np`, read again from the start
  depart,   // `np` back to 2, the cursor on the value of rank 3 (primality test)
};

// Beyond this prime the table is not extended toward a stopping point that
// a dialogue derives instead of reaching it by division: getting there would
// take hours of computing and tens of gigabytes of liste2.txt (the table
// holds 203 million primes below it).
inline constexpr int64_t porteeDesDivisions = int64_t{1} << 32;

struct TablePremiers {
  // Entry r is the prime of rank r, for 1 <= r <= npmax; entry 0 holds 0.
  VecteurPremiers Nprem = VecteurPremiers(3, 0);
  // Cursor: rank of the last prime brought in by the current pass.
  int64_t np = 0;
  // Highest rank held in memory.
  int64_t npmax = 0;
  // The prime of rank npmax.
  int64_t Npremmax = 0;
  // The prime found by the last computation.
  int64_t Npremnp = 0;
  // The count read from NN2.txt when the current pass opened.
  int64_t NN = 0;
  // Byte offset in liste2.txt from which reading yields rank npmax + 1.
  int64_t pos = 0;
  // Set back to 1 whenever a prime has been computed.
  int64_t i = 0;

  // Puts the first two primes in memory, whatever the files hold.
  void semer();

  void ouvrirtable(Placement placement);
  // Brings in the prime of rank np + 1. False when the table cannot grow any
  // more in this pass (memory or disk exhausted, or the next prime beyond
  // 2^63 - 1): the caller then finishes with the primes it has.
  bool premiersuivant() {
    // The next value of the lot in hand, when nothing else is to be done
    // for it (the window is open only at np = npmax, over values of the
    // usual length that fit the last block of Nprem).
    if (suivantRapide_ != finRapide_) [[likely]] {
      const uint32_t ecart = *suivantRapide_++;
      Nprem.ajouterDansLeBloc(ecart + decalageRapide_);
      const int64_t c = baseRapide_ + static_cast<int64_t>(ecart);
      int64_t rang = np + 1;
      np = rang;
      // Two plain stores: merged into one vector store, the cursor would be
      // read back through it at the caller's next test, which stalls.
      asm("" : "+r"(rang));
      npmax = rang;
      Npremmax = c;
      if (calculRapide_) {
        Npremnp = c;
        i = 1;
      }
      return true;
    }
    return premierSuivantPasAPas();
  }
  // Brings in at once what premiersuivant would bring in one rank at a time
  // up to the first prime at least `p`, as long as those ranks are in memory
  // and counted in the file (only the read cursor then moves).
  void avancerEnMemoire(int64_t p);
  void fermertable();
  // Ends the pass: writes what is pending and closes liste2.txt.
  void fermerpasse();
  // Lets the primes computed ahead go, the workers on them stopped: after a
  // command abandoned, nothing goes on working for it.
  void laisserLesCalculsAnticipes();

  // The first rank (1 to npmax) whose prime is at least `p`, npmax + 1 when
  // none is; by a binary search of the ranks in memory.
  int64_t rangAuMoins(int64_t p) const;

  // Byte offset just after the value of rank `rang` (1 <= rang <= npmax) in
  // a liste2.txt of the usual form: each value followed by one space.
  int64_t finApres(int64_t rang) const;

  // An empty pass: the files are checked and mended as any pass would, the
  // count made again when NN2.txt is missing.
  void examinerFichiers();

  // True once the files can no longer be written in this run: the table
  // then grows in memory only.
  bool enMemoire() const { return enMemoire_; }

private:
  // A lot of values taken from the work done ahead.
  struct LotEnCours {
    std::shared_ptr<Lot> lot;
    size_t pris = 0;     // values brought into the table
    size_t ecrits = 0;   // computed values appended to liste2.txt
    int64_t avant = 0;   // the value that comes before its first one
    bool reste() const { return lot && pris < lot->taille(); }
    int64_t dernierPris() const { return pris > 0 ? lot->valeur(pris - 1) : avant; }
  };

  bool premierSuivantPasAPas();
  bool lirePrime();
  bool calculerPrime();
  std::optional<bool> prendreCalcule();
  bool lotCalculeSuivant();
  void ecrireCalcules();
  std::optional<bool> prendreLu();
  bool lotLuSuivant();
  int64_t finDesLus() const;
  void arreterLectureAnticipee();
  void ouvrirFenetre(LotEnCours& lot, size_t fin, bool calcul);
  void fermerFenetre();
  bool faireDeLaPlace(int64_t valeur);
  bool cederLaPlace();
  bool reprendreQueue(int64_t c);
  void signalerQueue(bool coupee);
  void placer(int64_t rang, int64_t premier);
  int64_t positionLecture();
  int64_t prochainPremier();
  int64_t finDuRang(int64_t rang);

  // Mending of the files.
  void ouvrirListe();
  int64_t compteOuReparation();
  int64_t compterValeursValides(int64_t plafond, int64_t* fin);
  bool fichierChange() const;
  void verifierDepuisLeDebut();
  void verifierTete();
  int64_t finVerifiee(int64_t rang);
  void recreerListe();
  bool reecrireDepuis(int64_t rang);
  bool reparerLecture(const std::string& defaut);
  int64_t premierVerifie(int64_t p);
  void preparerAjouts();
  int64_t valeursSurDisque() const;
  void enregistrerCompte();
  void arreter(const std::string& raison);
  void passerEnMemoire(const char* fichier, const std::string& raison);
  void dire(const std::string& texte);

  FichierListe liste_;
  // Rank after whose value the read cursor stands, when that place has not
  // been sought in the file yet; -1 when the file's own cursor holds it.
  int64_t rangLu_ = -1;
  // False once liste2.txt was seen not to have the usual form: its values
  // are then read again from the file instead of taken from memory.
  bool canonique_ = true;
  // The count NN2.txt holds, as last read or written.
  int64_t compteFichier_ = -1;
  // liste2.txt as the last pass left it, to see at the next one whether
  // another hand cut it short or replaced it meanwhile.
  std::optional<FichierListe::Empreinte> laisse_;
  // The pass brings in no more primes.
  bool arret_ = false;
  // Writing has stopped for the rest of the run (read-only or full disk, a
  // data file that is not a regular file): primes are computed in memory.
  bool enMemoire_ = false;
  // The last line said on standard error, not said twice in a row.
  std::string dernierMessage_;
  // Why the table last stopped growing, already said on standard error.
  std::string derniereRaison_;
  // The end of the counted values has been checked in this pass.
  bool ajoutsPrets_ = false;
  // Rank of the last value in the file before this pass appended any, and
  // how many values the file had been written when the appends began.
  int64_t baseAjouts_ = 0;
  int64_t ecritsAvantAjouts_ = 0;
  // Offset of the next uncounted value left after the count, or -1.
  int64_t queue_ = -1;
  int64_t queueReprise_ = 0;  // uncounted values taken back in this pass
  // debutLongueur_[d]: the first rank whose prime has d digits (0: none yet).
  std::array<int64_t, 21> debutLongueur_{};
  int longueurMax_ = 0;
  int64_t prochainePuissance_ = 1;  // 10^longueurMax_
  // The next primes after the largest one computed so far.
  primesieve::iterator generateur_;
  int64_t dernierGenere_ = 0;
  // The primes that the values read one by one must be, and the last one.
  primesieve::iterator verificateur_;
  int64_t dernierVerifie_ = 0;

  // The work ahead: primes computed on the other cores, and the values of
  // liste2.txt parsed there in a pass that reads many.
  std::unique_ptr<Production> production_;
  LotEnCours calcul_;
  int64_t calculsPasAPas_ = 0;  // primes computed one by one since the lots stopped
  bool sansTravailDevant_ = false;  // it gave way to the table in this pass
  std::unique_ptr<LectureAnticipee> lecture_;
  LotEnCours lu_;
  int64_t attenduLu_ = 0;        // offset where the next value of a lot must begin
  int64_t lecturesPasAPas_ = 0;  // values read one by one in this pass
  bool lectureArretee_ = false;  // this pass reads one value at a time from here on
  // The values of the lot in hand that premiersuivant may take inline: the
  // next one, the end, the lot's base, and whether it is calcul_ or lu_.
  const uint32_t* suivantRapide_ = nullptr;
  const uint32_t* finRapide_ = nullptr;
  int64_t baseRapide_ = 0;
  uint32_t decalageRapide_ = 0;  // the lot's base less that of the block of Nprem
  bool calculRapide_ = false;
};

// The program's one prime table.
extern TablePremiers table;
