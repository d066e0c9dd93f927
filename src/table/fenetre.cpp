// The work ahead as the passes take it (see fenetre.h).
#include "table/fenetre.h"

#include <algorithm>
#include <string_view>

// Opens the window over the values of `lot` before `fin` that need nothing
// but their place: of the length of the largest prime, within the last
// block of Nprem and 2^32 above its base.
void FenetreDeLots::ouvrir(const RegistresTable& t, const PositionsUsuelles& positions, LotEnCours& lot, size_t fin,
                           bool calcul) {
  if (t.np != t.npmax || lot.pris >= fin) return;
  const size_t place = t.Nprem.placeDansLeBloc();
  if (place == 0) return;
  const Lot& l = *lot.lot;
  const int64_t baseBloc = t.Nprem.baseDuDernierBloc();
  fin = std::min(fin, lot.pris + place);
  // The first of them at least `limite`.
  const auto premierAuDela = [&](int64_t limite) {
    if (limite <= l.base) return lot.pris;
    if (limite - l.base > static_cast<int64_t>(UINT32_MAX)) return fin;
    const auto e = static_cast<uint32_t>(limite - l.base);
    return static_cast<size_t>(std::lower_bound(l.ecarts.begin() + static_cast<std::ptrdiff_t>(lot.pris),
                                                l.ecarts.begin() + static_cast<std::ptrdiff_t>(fin), e) -
                               l.ecarts.begin());
  };
  fin = premierAuDela(positions.prochainePuissance());
  // Values above Npremmax, so above the block's base: their offsets from it
  // are those from the lot's base, shifted modulo 2^32.
  const auto decalage = static_cast<uint32_t>(static_cast<uint64_t>(l.base) - static_cast<uint64_t>(baseBloc));
  if (baseBloc <= INT64_MAX - static_cast<int64_t>(UINT32_MAX) - 1)
    fin = std::min(fin, premierAuDela(baseBloc + static_cast<int64_t>(UINT32_MAX) + 1));
  if (fin <= lot.pris) return;
  const uint32_t* ecarts = l.ecarts.data();
  suivant_ = ecarts + lot.pris;
  fin_ = ecarts + fin;
  base_ = l.base;
  decalage_ = decalage;
  surLesCalcules_ = calcul;
}

void FenetreDeLots::compterLaFenetre() {
  LotEnCours& lot = surLesCalcules_ ? calcul_ : lu_;
  lot.pris = static_cast<size_t>(suivant_ - lot.lot->ecarts.data());
  suivant_ = fin_ = nullptr;
}

// The next lot of computed primes, once the one in hand is written. The
// lots start after a few primes computed by the table, and again after
// anything else brought the table on (a file that another program
// extended).
bool FenetreDeLots::lotCalculeSuivant(const RegistresTable& t, ReparationDesFichiers& fichiers) {
  ecrireCalcules(fichiers);
  calcul_ = LotEnCours{};
  if (parallele::fils() == 0 || sansTravailDevant_) return false;
  if (production_ && production_->dernierPris() != t.Npremmax) production_.reset();
  try {
    if (!production_) {
      if (++calculsPasAPas_ <= parallele::reglages().calculsAvantLots) return false;
      production_ = std::make_unique<Production>(t.Npremmax);
    }
    for (;;) {
      std::shared_ptr<Lot> lot = production_->prendre();
      if (!lot) break;
      if (lot->taille() == 0) continue;
      calcul_.lot = std::move(lot);
      calcul_.avant = t.Npremmax;
      return true;
    }
  } catch (...) {
    // Short of memory for the work ahead: the primes are computed by the table.
  }
  production_.reset();
  calculsPasAPas_ = 0;
  return false;
}

void FenetreDeLots::ecrireLesCalcules(ReparationDesFichiers& fichiers) {
  const Lot& lot = *calcul_.lot;
  const int64_t debut = lot.octetsAvant(calcul_.ecrits), fin = lot.octetsAvant(calcul_.pris);
  const auto valeurs = static_cast<int64_t>(calcul_.pris - calcul_.ecrits);
  calcul_.ecrits = calcul_.pris;
  if (fichiers.enMemoire()) return;
  const std::string_view texte(lot.texte.data() + debut, static_cast<size_t>(fin - debut));
  if (!fichiers.liste().ajouterValeurs(texte, valeurs, calcul_.lot))
    fichiers.passerEnMemoire(fichiers::liste, fichiers.raisonDuRefus());
}

int64_t FenetreDeLots::prochainDesLus(const RegistresTable& t, ReparationDesFichiers& fichiers) {
  if (!lu_.reste() && !lotLuSuivant(t, fichiers.liste())) return 0;
  // Within a lot, the workers checked each value against a sieve; the
  // first one must follow the largest prime of the table.
  if (lu_.pris == 0 && (lu_.lot->debutTexte != attenduLu_ || lu_.lot->precedent != t.Npremmax)) {
    arreterLaLecture(fichiers.liste());
    return 0;
  }
  return lu_.lot->valeur(lu_.pris);
}

// The next lot of values read ahead; false when reading goes on one value
// at a time (the values left are few, the lots have met something unusual
// or have ended), the file's cursor then standing after the last value taken.
bool FenetreDeLots::lotLuSuivant(const RegistresTable& t, FichierListe& liste) {
  if (lu_.lot) {
    if (!lu_.lot->complet) {
      arreterLaLecture(liste);
      return false;
    }
    attenduLu_ = finDesLus() + 1;
    lu_.lot.reset();
  }
  const parallele::Reglages& r = parallele::reglages();
  if (!lecture_) {
    if (parallele::fils() == 0 || t.NN - t.np < r.resteMinimalPourLots || ++lecturesPasAPas_ <= r.lecturesAvantLots ||
        !liste.ouverte())
      return false;
    const int64_t depuis = liste.positionLecture();
    try {
      lecture_ = std::make_unique<LectureAnticipee>(liste.descripteur(), depuis, liste.taille());
    } catch (...) {
      lectureArretee_ = true;
      return false;
    }
    attenduLu_ = depuis + 1;
  }
  try {
    for (;;) {
      std::shared_ptr<Lot> lot = lecture_->prendre();
      if (!lot) break;
      lu_ = LotEnCours{};
      lu_.lot = std::move(lot);
      lu_.avant = t.Npremmax;
      if (lu_.lot->taille() > 0) return true;
      if (!lu_.lot->complet) break;
      lu_.lot.reset();  // a lot within one long value
    }
  } catch (...) {
  }
  arreterLaLecture(liste);
  return false;
}

// Offset just after the digits of the last value taken from the lots read.
int64_t FenetreDeLots::finDesLus() const {
  if (lu_.lot && lu_.pris > 0) return lu_.lot->debutTexte + lu_.lot->octetsAvant(lu_.pris) - 1;
  return attenduLu_ - 1;
}

void FenetreDeLots::arreterLaLecture(FichierListe& liste) {
  fermer();
  placerLeCurseur(liste);
  lecture_.reset();
  lu_ = LotEnCours{};
  lectureArretee_ = true;
}

void FenetreDeLots::ceder(ReparationDesFichiers& fichiers) {
  sansTravailDevant_ = true;
  laisserLesCalculs(fichiers);
  if (lecture_ || lu_.lot) arreterLaLecture(fichiers.liste());
}

void FenetreDeLots::laisserLesCalculs(ReparationDesFichiers& fichiers) {
  fermer();
  ecrireCalcules(fichiers);
  calcul_ = LotEnCours{};
  production_.reset();
}
