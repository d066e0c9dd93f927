// The prime table: every prime the program knows, by rank (rank 1 is 2),
// held in memory (registres.h) and kept on disk in liste2.txt and NN2.txt
// (fichiers/).
//
// Dialogues work on it in table passes: `ouvrirtable` reads the count in
// NN2.txt, opens liste2.txt and places its read cursor; `premiersuivant`
// brings in the prime of rank `np` + 1, read from the file while it holds it,
// else computed and appended; `fermertable` records in NN2.txt (when primes
// were computed beyond its count) or in `pos` how far the files were used;
// `fermerpasse` closes liste2.txt. Between passes `np` equals `npmax`.
//
// New primes come from primesieve's segmented sieve of Eratosthenes, one
// at a time after the largest prime computed so far, or in lots sieved
// ahead on the other cores (anticipation/). Two collaborators keep what is
// not the passes' own: the files' mending (reparation.h) and the window
// over the lots of the work ahead (fenetre.h). The table alone writes its
// registers: the window hands out the next value, the mending returns what
// it found of the files, and the table places or applies them.
#pragma once

#include "table/fenetre.h"
#include "table/registres.h"
#include "table/reparation.h"

#include <primesieve.hpp>

#include <cstdint>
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

struct TablePremiers : RegistresTable {
  // Puts the first two primes in memory, whatever the files hold.
  void semer();

  void ouvrirtable(Placement placement);
  // Brings in the prime of rank np + 1. False when the table cannot grow any
  // more in this pass (memory or disk exhausted, or the next prime beyond
  // 2^63 - 1): the caller then finishes with the primes it has.
  bool premiersuivant() {
    // The next value of the lot in hand, when nothing else is to be done
    // for it.
    if (const FenetreDeLots::Suivante s = fenetre_.suivante(); s.premier != 0) [[likely]] {
      placerDansLeBloc(s);
      return true;
    }
    return premierSuivantPasAPas();
  }
  // Brings in at once what premiersuivant would bring in one rank at a time
  // up to the first prime at least `p`, as long as those ranks are in memory
  // and counted in the file (only the read cursor then moves).
  void avancerEnMemoire(int64_t p);
  // Returns the largest prime that the pass brought in again without
  // computing any (`pos` then lies past it), or 0 when it computed: a later
  // pass that goes no further changes nothing.
  int64_t fermertable();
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
  int64_t finApres(int64_t rang) const { return fichiers_.positions().finApres(rang); }

  // An empty pass: the files are checked and mended as any pass would, the
  // count made again when NN2.txt is missing.
  void examinerFichiers();
  // The files could not be made at start-up (`raison` says why): the table
  // works in memory alone for the whole run, and says so in one line.
  void sansFichiers(const std::string& raison) { fichiers_.sansFichiers(raison); }

  // True once the files can no longer be written in this run: the table
  // then grows in memory only.
  bool enMemoire() const { return fichiers_.enMemoire(); }

private:
  bool premierSuivantPasAPas();
  bool lirePrime();
  bool reparerLecture(const std::string& defaut);
  bool calculerPrime();
  std::optional<bool> prendreDuLot(bool calcules, int64_t c);
  bool faireDeLaPlace(int64_t valeur);
  bool cederLaPlace();
  void placer(int64_t rang, int64_t premier);
  // The value the window handed out, at rank np = npmax + 1, in the room
  // the last block of Nprem has for it.
  void placerDansLeBloc(const FenetreDeLots::Suivante& s) {
    Nprem.ajouterDansLeBloc(s.dansLeBloc);
    int64_t rang = np + 1;
    np = rang;
    // Two plain stores: merged into one vector store, the cursor would be
    // read back through it at the caller's next test, which stalls.
    asm("" : "+r"(rang));
    npmax = rang;
    Npremmax = s.premier;
  }
  void appliquer(const ConstatDesFichiers& constat);
  int64_t premierVerifie(int64_t p);
  int64_t prochainPremier();
  int64_t positionLecture();
  void arreter(const std::string& raison);

  // The files, and their mending.
  ReparationDesFichiers fichiers_;
  // The work ahead: primes computed on the other cores, and the values of
  // liste2.txt parsed there in a pass that reads many.
  FenetreDeLots fenetre_;
  // Rank after whose value the read cursor stands, when that place has not
  // been sought in the file yet; -1 when the file's own cursor holds it.
  int64_t rangLu_ = -1;
  // The pass brings in no more primes.
  bool arret_ = false;
  // Why the table last stopped growing, already said on standard error.
  std::string derniereRaison_;
  // The next primes after the largest one computed so far.
  primesieve::iterator generateur_;
  int64_t dernierGenere_ = 0;
  // The primes that the values read one by one must be, and the last one.
  primesieve::iterator verificateur_;
  int64_t dernierVerifie_ = 0;
};

// The program's one prime table.
extern TablePremiers table;
