// The work done ahead as the table's passes take it: the lots of primes
// computed and of values read ahead (anticipation/), the lot in hand of
// each, and the window over the lot in hand through which `premiersuivant`
// takes its values inline.
//
// A collaborator of the table (table.h), which reads the table's registers
// and writes none. It hands out the next value of the lots, which the table
// places itself (once it has made room for it, outside the window):
// making room may drop every lot (the work ahead gives way to the table
// when memory is short). The computed primes it hands out it also appends
// to liste2.txt, from the text of their lot, through the table's files
// (reparation.h).
#pragma once

#include "table/anticipation/lecture.h"
#include "table/anticipation/production.h"
#include "table/fichiers/liste.h"
#include "table/registres.h"
#include "table/reparation.h"

#include <cstdint>
#include <memory>

class FenetreDeLots {
public:
  // A value the window hands out: the prime of rank np + 1, and its offset
  // from the base of the last block of Nprem, where it has room.
  struct Suivante {
    int64_t premier;  // 0 when the window is closed
    uint32_t dansLeBloc;
  };
  // The next value of the lot in hand, inline, while the window is open:
  // it is open at np = npmax only, over values of the usual length that
  // fit the last block of Nprem.
  Suivante suivante() {
    if (suivant_ == fin_) [[unlikely]]
      return {0, 0};
    const uint32_t ecart = *suivant_++;
    return {base_ + static_cast<int64_t>(ecart), ecart + decalage_};
  }
  // What the window took is counted in its lot; it is closed.
  void fermer() {
    if (suivant_ != nullptr) compterLaFenetre();
  }

  // A pass opens: with `travail` false (no workers) it reads one value at
  // a time from the start, the lots are not looked for at every value.
  void ouvrirPasse(bool travail) {
    fermer();
    lectureArretee_ = !travail;
    sansTravailDevant_ = false;
    lecturesPasAPas_ = 0;
  }

  // Compute case, np = npmax: the next prime of the lots computed ahead,
  // to be taken by prendre once the table has room for it; 0 when
  // there is none, and the table computes it itself.
  int64_t prochainCalcule(const RegistresTable& t, ReparationDesFichiers& fichiers) {
    if ((!calcul_.reste() || calcul_.dernierPris() != t.Npremmax) && !lotCalculeSuivant(t, fichiers)) return 0;
    return calcul_.lot->valeur(calcul_.pris);
  }
  // Appends the computed primes taken since the last append, from the text
  // their lot holds.
  void ecrireCalcules(ReparationDesFichiers& fichiers) {
    if (calcul_.lot && calcul_.ecrits < calcul_.pris) ecrireLesCalcules(fichiers);
  }

  // Read case, np = npmax: the next value of the lots read ahead, to be
  // taken by prendre once the table has room for it. The lots are checked
  // as the careful reader checks each value (one space before it, the
  // prime after the one before); 0 when there are none, or none of the
  // usual form any more: the careful reader then goes on at the file's
  // cursor.
  int64_t prochainLu(const RegistresTable& t, ReparationDesFichiers& fichiers) {
    if (lectureArretee_ || t.np < t.npmax) return 0;
    return prochainDesLus(t, fichiers);
  }

  // Takes the value that prochainCalcule (`calcules`) or prochainLu gave;
  // false when the lots were dropped meanwhile.
  bool prendre(bool calcules) {
    LotEnCours& lot = calcules ? calcul_ : lu_;
    if (!lot.reste()) return false;
    ++lot.pris;
    return true;
  }
  // Once the table placed it: the window opens over the next values of its
  // lot (those read, within the count).
  void ouvrirApres(bool calcules, const RegistresTable& t, const PositionsUsuelles& positions) {
    if (calcules) ouvrir(t, positions, calcul_, calcul_.lot->taille(), true);
    else ouvrir(t, positions, lu_, std::min(lu_.lot->taille(), lu_.pris + static_cast<size_t>(t.NN - t.np)), false);
  }
  // The file's read cursor placed just after the last value the lots gave,
  // where the pass reads on.
  void placerLeCurseur(FichierListe& liste) const {
    if (lecture_ || lu_.lot) liste.placerLecture(finDesLus());
  }
  // The pass reads on one value at a time from there.
  void arreterLaLecture(FichierListe& liste);

  // True when there is work ahead to drop.
  bool travailEnCours() const { return production_ || calcul_.lot || lecture_ || lu_.lot; }
  // The primes taken from the work ahead are written, and every lot is
  // dropped, the one in hand too; the table computes and reads alone for
  // the rest of the pass, so that no lot takes the room again, nor leaves
  // the heap in pieces by coming and going.
  void ceder(ReparationDesFichiers& fichiers);
  // The primes computed ahead are let go, the workers on them stopped.
  void laisserLesCalculs(ReparationDesFichiers& fichiers);

private:
  // A lot of values taken from the work done ahead.
  struct LotEnCours {
    std::shared_ptr<Lot> lot;
    size_t pris = 0;    // values brought into the table
    size_t ecrits = 0;  // computed values appended to liste2.txt
    int64_t avant = 0;  // the value that comes before its first one
    bool reste() const { return lot && pris < lot->taille(); }
    int64_t dernierPris() const { return pris > 0 ? lot->valeur(pris - 1) : avant; }
  };

  void ouvrir(const RegistresTable& t, const PositionsUsuelles& positions, LotEnCours& lot, size_t fin, bool calcul);
  void compterLaFenetre();
  bool lotCalculeSuivant(const RegistresTable& t, ReparationDesFichiers& fichiers);
  void ecrireLesCalcules(ReparationDesFichiers& fichiers);
  int64_t prochainDesLus(const RegistresTable& t, ReparationDesFichiers& fichiers);
  bool lotLuSuivant(const RegistresTable& t, FichierListe& liste);
  int64_t finDesLus() const;

  std::unique_ptr<Production> production_;
  LotEnCours calcul_;
  int64_t calculsPasAPas_ = 0;      // primes computed one by one since the lots stopped
  bool sansTravailDevant_ = false;  // it gave way to the table in this pass
  std::unique_ptr<LectureAnticipee> lecture_;
  LotEnCours lu_;
  int64_t attenduLu_ = 0;        // offset where the next value of a lot must begin
  int64_t lecturesPasAPas_ = 0;  // values read one by one in this pass
  bool lectureArretee_ = false;  // this pass reads one value at a time from here on
  // The values of the lot in hand that avancer takes: the next one, the
  // end, the lot's base, and whether it is calcul_ or lu_.
  const uint32_t* suivant_ = nullptr;
  const uint32_t* fin_ = nullptr;
  int64_t base_ = 0;
  uint32_t decalage_ = 0;  // the lot's base less that of the block of Nprem
  bool surLesCalcules_ = false;
};
