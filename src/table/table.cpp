// The prime table and its passes (see table.h).
//
// The values a pass would read again from liste2.txt are those already in
// memory, so they are taken from there and the read cursor is only placed
// where reading them would leave it: the file's form (each value and one
// space) gives that offset from the digit counts of the primes. New primes
// come from a sieve started just after the largest prime computed so far.
//
// The files are mended as a pass meets their damage: what cannot be read is
// cut away, the count is made to match what can, values the memory holds are
// written back, and one line on standard error says what was done.
#include "table/table.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <new>
#include <string>

TablePremiers table;

namespace {

std::string nombre(int64_t n) { return std::to_string(n); }


}  // namespace

void TablePremiers::semer() {
  fermerFenetre();
  if (Nprem.size() < 3) Nprem.resize(3, 0);
  np = npmax = 0;
  debutLongueur_.fill(0);
  longueurMax_ = 0;
  prochainePuissance_ = 1;
  placer(1, 2);
  placer(2, 3);
  pos = 4;
}

// ---------------------------------------------------------------------------
// Opening a pass
// ---------------------------------------------------------------------------

void TablePremiers::ouvrirtable(Placement placement) {
  assert(np == npmax);
  if (placement == Placement::depart) np = 2;
  fermerFenetre();
  arret_ = false;
  // Without workers the values are read one at a time from the start: the
  // lots are not looked for at every value; nor is memory warmed ahead.
  lectureArretee_ = parallele::fils() == 0;
  Nprem.prechauffer(parallele::fils() > 0);
  sansTravailDevant_ = false;
  lecturesPasAPas_ = 0;
  ajoutsPrets_ = false;
  queue_ = -1;
  queueReprise_ = 0;
  rangLu_ = -1;
  ouvrirListe();
  NN = compteOuReparation();
  compteFichier_ = NN;
  if (fichierChange()) verifierDepuisLeDebut();
  verifierTete();
  if (NN < npmax && !enMemoire_) {
    const int64_t compteAvant = NN;
    if (reecrireDepuis(NN))
      dire(std::string(fichiers::compte) + " ne comptait que " + nombre(compteAvant) +
           " nombres premiers : les suivants sont reecrits depuis la memoire jusqu'au rang " + nombre(npmax) + ".");
  }
  if (!liste_.ouverte()) {  // every rank comes from memory or is computed
    rangLu_ = np;
    return;
  }
  switch (placement) {
    case Placement::reprise:
      if (canonique_) rangLu_ = np;
      else liste_.placerLecture(pos);
      break;
    case Placement::saut:
    case Placement::depart:
      // Read again from the start; values that are not the ones in memory
      // make the file be written again from memory.
      if (canonique_) {
        rangLu_ = np;
      } else {
        const int64_t fin = finVerifiee(np);
        if (canonique_ || fin < 0) rangLu_ = np;
        else liste_.placerLecture(fin);
      }
      break;
  }
}

void TablePremiers::examinerFichiers() {
  ouvrirtable(Placement::reprise);
  fermertable();
  fermerpasse();
}

// Opens liste2.txt for the pass. A file that cannot be written is still
// read; one that is missing is written again from memory.
void TablePremiers::ouvrirListe() {
  using Acces = FichierListe::Acces;
  switch (liste_.ouvrir()) {
    case Acces::lectureEcriture:
    case Acces::lectureSeule: return;
    case Acces::absent:
      if (!enMemoire_) recreerListe();
      return;
    case Acces::pasOrdinaire:
      passerEnMemoire(fichiers::liste, "pas un fichier ordinaire");
      return;
    case Acces::refuse:
      passerEnMemoire(fichiers::liste, "lecture refusee");
      return;
  }
}

// The count of NN2.txt; when it is missing or unreadable, the number of
// valid values at the head of liste2.txt, written back to NN2.txt. With no
// liste2.txt to read, 0: no rank is read.
int64_t TablePremiers::compteOuReparation() {
  const fichiers::Compte compte = fichiers::lireCompte();
  if (!liste_.ouverte()) return 0;
  if (compte.etat == fichiers::EtatCompte::lu) return compte.valeur;
  const int64_t n = compterValeursValides(INT64_MAX, nullptr);
  if (compte.etat == fichiers::EtatCompte::pasOrdinaire) {
    passerEnMemoire(fichiers::compte, "pas un fichier ordinaire");
    return n;
  }
  const bool absent = compte.etat == fichiers::EtatCompte::absent;
  dire(std::string(fichiers::compte) + (absent ? " absent" : " illisible") + " : compte refait d'apres " +
       fichiers::liste + " (" + nombre(n) + " nombres premiers).");
  if (!enMemoire_ && !fichiers::ecrireCompte(n))
    passerEnMemoire(fichiers::compte, fichiers::raisonEcriture(errno));
  return n;
}

// Counts the values of liste2.txt, from its start, that are exactly the
// successive primes, each followed by white space, up to `plafond` of
// them, and notes whether they have the usual form; `fin` is set to the
// offset just after the last of them.
int64_t TablePremiers::compterValeursValides(int64_t plafond, int64_t* fin) {
  primesieve::iterator verif;
  liste_.placerLecture(0);
  int64_t n = 0, valeur = 0, attendu = 0;
  bool usuel = true;
  if (fin) *fin = 0;
  while (n < plafond && liste_.lire(valeur)) {
    if (static_cast<uint64_t>(valeur) != verif.next_prime()) break;
    const int suivant = liste_.octet(liste_.positionLecture());
    if (suivant != ' ' && suivant != '\n' && suivant != '\t' && suivant != '\r') break;
    usuel = usuel && suivant == ' ' && liste_.debutDerniereLecture() == attendu;
    attendu = liste_.positionLecture() + 1;
    if (fin) *fin = liste_.positionLecture();
    liste_.placerLecture(liste_.positionLecture());
    ++n;
  }
  canonique_ = usuel;
  return n;
}

// True when liste2.txt is not the file the last pass left: another file
// in its place, or the same one shorter. Grown is fine: another program
// appends to it in its own passes.
bool TablePremiers::fichierChange() const {
  if (!laisse_ || enMemoire_ || !liste_.ouverte()) return false;
  const std::optional<FichierListe::Empreinte> ici = liste_.empreinte();
  return !ici || ici->appareil != laisse_->appareil || ici->inode != laisse_->inode || ici->taille < laisse_->taille;
}

// liste2.txt changed behind the table's back (cut short while the program
// waited at a question, or replaced): nothing of it is taken on trust. It
// is read from the start, as at start-up, while its values are the primes
// memory holds; after the last of them it is cut, and the ranks memory
// holds beyond are written back, with their count. It is never written
// past its end.
void TablePremiers::verifierDepuisLeDebut() {
  int64_t fin = 0;
  const int64_t intacts = compterValeursValides(npmax, &fin);
  if (intacts >= npmax) {
    if (npmax < NN) pos = fin;
    return;
  }
  if (reecrireDepuis(intacts))
    dire(std::string(fichiers::liste) + " : modifie depuis la derniere commande ; reecrit depuis la memoire a partir du rang " +
         nombre(intacts + 1) + " (" + nombre(npmax) + " nombres premiers).");
}

// The offsets that the usual form gives are trusted only once the file is
// seen to begin as every file the program writes does: "2 3 ", or "2 3"
// waiting for its space. Past the head, every value read is checked.
void TablePremiers::verifierTete() {
  if (!canonique_ || !liste_.ouverte()) return;
  if (liste_.commencePar("2 3 ") || (liste_.taille() == 3 && liste_.commencePar("2 3"))) return;
  canonique_ = false;
  // pos was an offset of the usual form: it is found again by reading.
  if (npmax < NN) {
    const int64_t fin = finVerifiee(npmax);
    if (fin >= 0) pos = fin;
  }
}

// Offset just after the digits of rank `rang`, read from the start; when
// the file does not hold those values, it is written again from memory. -1
// when it cannot be: the pass then reads nothing from it.
int64_t TablePremiers::finVerifiee(int64_t rang) {
  const int64_t fin = finDuRang(rang);
  if (fin >= 0) return fin;
  if (reecrireDepuis(0)) {
    dire(std::string(fichiers::liste) + " : valeurs abimees avant le rang " + nombre(rang) +
         " ; reecrit depuis la memoire (" + nombre(npmax) + " nombres premiers).");
    return finApres(rang);
  }
  NN = 0;
  return -1;
}

// liste2.txt has gone: it is written again from the table in memory.
void TablePremiers::recreerListe() {
  if (!liste_.creer()) {
    passerEnMemoire(fichiers::liste, fichiers::raisonEcriture(errno));
    return;
  }
  if (reecrireDepuis(0))
    dire(std::string(fichiers::liste) + " absent : reecrit depuis la memoire (" + nombre(npmax) +
         " nombres premiers).");
}

// The file counts fewer values than the memory holds, or holds others: the
// values after rank `rang` are written from memory, and the count with them.
// When the file cannot even be read up to `rang`, all of it is rewritten.
// When it cannot be written, the table goes on in memory and reads nothing
// of the file beyond `rang`.
bool TablePremiers::reecrireDepuis(int64_t rang) {
  int64_t coupe = finDuRang(rang);
  if (coupe < 0) {
    rang = 0;
    coupe = 0;
  }
  if (enMemoire_ || !liste_.tronquer(coupe)) {
    passerEnMemoire(fichiers::liste, fichiers::raisonEcriture(liste_.erreurEcriture()));
    NN = std::min(NN, rang);
    return false;
  }
  if (rang > 0) liste_.ajouterTexte(" ");
  const int64_t avant = liste_.valeursEcrites();
  for (int64_t r = rang + 1; r <= npmax; ++r) liste_.ajouter(Nprem[static_cast<size_t>(r)]);
  const bool complet = liste_.vider();
  const int64_t ecrits = rang + liste_.valeursEcrites() - avant;
  if (rang == 0) canonique_ = true;
  if (!complet) passerEnMemoire(fichiers::liste, fichiers::raisonEcriture(liste_.erreurEcriture()));
  if (fichiers::ecrireCompte(ecrits)) compteFichier_ = ecrits;
  else passerEnMemoire(fichiers::compte, fichiers::raisonEcriture(errno));
  NN = complet ? std::max(ecrits, npmax) : ecrits;
  return complet;
}

// ---------------------------------------------------------------------------
// Bringing primes in
// ---------------------------------------------------------------------------

bool TablePremiers::premierSuivantPasAPas() {
  fermerFenetre();
  if (arret_) return false;
  if (np < NN) return lirePrime();
  return calculerPrime();
}

void TablePremiers::avancerEnMemoire(int64_t p) {
  if (arret_ || rangLu_ < 0) return;
  const int64_t fin = std::min({rangAuMoins(p), npmax, NN});
  if (fin > np) rangLu_ = np = fin;
}

// Read case: the value of rank np + 1 in liste2.txt.
bool TablePremiers::lirePrime() {
  if (rangLu_ >= 0) {
    if (np < npmax) {  // already in memory: only the cursor moves
      rangLu_ = ++np;
      return true;
    }
    liste_.placerLecture(finApres(rangLu_));
    rangLu_ = -1;
  }
  if (const std::optional<bool> pris = prendreLu()) return *pris;
  const int64_t finPrecedente = liste_.positionLecture();
  int64_t valeur;
  if (!liste_.lire(valeur)) return reparerLecture("valeur illisible au rang " + nombre(np + 1));
  // The value must be the prime after the one before it: the one memory
  // holds, or the next one the sieve finds.
  const int64_t attendu = np < npmax ? Nprem[static_cast<size_t>(np) + 1] : premierVerifie(Npremmax);
  if (valeur != attendu)
    return reparerLecture("valeur fausse au rang " + nombre(np + 1) + " (" + nombre(valeur) + " au lieu de " +
                          (attendu < 0 ? std::string("aucune") : nombre(attendu)) + ")");
  if (!faireDeLaPlace(valeur)) return false;
  placer(np + 1, valeur);
  // The usual form: one separator, then the digits alone (a new largest
  // prime has longueurMax_ digits).
  if (liste_.debutDerniereLecture() != finPrecedente + 1 ||
      liste_.positionLecture() - liste_.debutDerniereLecture() != longueurMax_)
    canonique_ = false;
  return true;
}

// Room in memory for `valeur` at rank np + 1. The work ahead gives way
// before the table does, so that the table grows as far on many cores as
// on one: when memory is short, the lots are dropped and the room asked
// again.
bool TablePremiers::faireDeLaPlace(int64_t valeur) {
  if (static_cast<size_t>(np) + 1 < Nprem.size()) return true;
  for (bool cede = false;; cede = true) {
    try {
      Nprem.reserverPour(valeur);
      return true;
    } catch (const std::bad_alloc&) {
      if (cede || !cederLaPlace()) break;
    }
  }
  arreter("memoire epuisee");
  return false;
}

// The primes taken from the work ahead are written, and every lot is
// dropped, the one in hand too. The table is then near the end of its
// memory: it computes and reads alone for the rest of the pass, so that no
// lot takes the room again, nor leaves the heap in pieces by coming and
// going. True when there was work ahead.
bool TablePremiers::cederLaPlace() {
  if (!production_ && !calcul_.lot && !lecture_ && !lu_.lot) return false;
  sansTravailDevant_ = true;
  fermerFenetre();
  ecrireCalcules();
  calcul_ = LotEnCours{};
  production_.reset();
  if (lecture_ || lu_.lot) arreterLectureAnticipee();
  // The texts of the lots waiting for the disk are held until written.
  if (!liste_.vider()) passerEnMemoire(fichiers::liste, fichiers::raisonEcriture(liste_.erreurEcriture()));
  return true;
}

// The counted value of rank np + 1 cannot be read, or is not the prime of
// that rank (`defaut` says which): the file is cut just after rank np, the
// ranks the memory holds beyond are written back, the count is mended, and
// the pass goes on from there. A file that cannot be written is left as it
// is and read no further.
bool TablePremiers::reparerLecture(const std::string& defaut) {
  const int64_t compteAvant = NN;
  const int64_t rang = np;
  if (!reecrireDepuis(rang)) {
    dire(std::string(fichiers::liste) + " : " + defaut + " ; la suite vient de la memoire vive.");
    NN = rang;
    rangLu_ = np;
    return premiersuivant();
  }
  std::string texte = std::string(fichiers::liste) + " : " + defaut + " ; ";
  if (rang < npmax) texte += "les rangs suivants sont reecrits depuis la memoire et ";
  dire(texte + fichiers::compte + " passe de " + nombre(compteAvant) + " a " + nombre(compteFichier_) + ".");
  if (np >= npmax) NN = compteFichier_;
  rangLu_ = np;
  return premiersuivant();
}

// Compute case: the next prime after Nprem[np], appended to liste2.txt
// unless the file already holds it after its counted values. Once writing
// has stopped, the ranks beyond the file that memory holds are taken from
// it, and the new ones are kept in memory only.
bool TablePremiers::calculerPrime() {
  if (np < npmax) {
    Npremnp = Nprem[static_cast<size_t>(np) + 1];
    placer(np + 1, Npremnp);
    i = 1;
    return true;
  }
  if (!enMemoire_ && !ajoutsPrets_) preparerAjouts();
  if (arret_) return false;
  if (queue_ < 0)
    if (const std::optional<bool> pris = prendreCalcule()) return *pris;
  ecrireCalcules();
  const int64_t c = prochainPremier();
  if (c < 0) {
    arreter("le prochain nombre premier depasserait 2^63 - 1");
    return false;
  }
  if (!faireDeLaPlace(c)) return false;
  if (!enMemoire_) {
    const bool dejaDansLeFichier = queue_ >= 0 && reprendreQueue(c);
    if (!dejaDansLeFichier && !liste_.ajouter(c))
      passerEnMemoire(fichiers::liste, fichiers::raisonEcriture(liste_.erreurEcriture()));
  }
  dernierGenere_ = c;
  Npremnp = c;
  placer(np + 1, c);
  i = 1;
  return true;
}

// The prime after `p` that a value read must be, from a sieve of its own
// that follows the reading; -1 beyond 2^63 - 1.
int64_t TablePremiers::premierVerifie(int64_t p) {
  if (dernierVerifie_ != p) verificateur_.jump_to(static_cast<uint64_t>(p) + 1);
  const uint64_t c = verificateur_.next_prime();
  dernierVerifie_ = c > static_cast<uint64_t>(INT64_MAX) ? 0 : static_cast<int64_t>(c);
  return c > static_cast<uint64_t>(INT64_MAX) ? -1 : dernierVerifie_;
}

// The next prime after Nprem[np], or -1 beyond 2^63 - 1.
int64_t TablePremiers::prochainPremier() {
  const int64_t p = Nprem[static_cast<size_t>(np)];
  if (dernierGenere_ != p) {
    generateur_.jump_to(static_cast<uint64_t>(p) + 1);
    dernierGenere_ = p;
  }
  const uint64_t c = generateur_.next_prime();
  if (c > static_cast<uint64_t>(INT64_MAX)) {
    dernierGenere_ = 0;  // the generator has moved past what was asked
    return -1;
  }
  return static_cast<int64_t>(c);
}

// Before the first append of a pass: the counted values must end with their
// space, and values left after them by an interrupted run are taken back
// while they are exactly the next primes.
void TablePremiers::preparerAjouts() {
  ajoutsPrets_ = true;
  baseAjouts_ = np;
  ecritsAvantAjouts_ = liste_.valeursEcrites();
  if (!liste_.ecrivable()) {
    passerEnMemoire(fichiers::liste, fichiers::raisonEcriture(liste_.erreurEcriture()));
    return;
  }
  // Counted values that cannot be read again are written from memory.
  int64_t fin = finVerifiee(np);
  if (fin < 0) return;
  const std::optional<FichierListe::Empreinte> ici = liste_.empreinte();
  if (ici && ici->taille < fin) {
    // Cut short since the pass opened: mended first, never lengthened.
    verifierDepuisLeDebut();
    fin = enMemoire_ ? -1 : finVerifiee(np);
    if (fin < 0) return;
  }
  const int64_t taille = liste_.taille();
  if (taille > fin + 1 && liste_.octet(fin) == ' ') {
    queue_ = fin + 1;
  } else if (taille != fin + 1 || liste_.octet(fin) != ' ') {
    if (!liste_.tronquer(fin)) {
      passerEnMemoire(fichiers::liste, fichiers::raisonEcriture(liste_.erreurEcriture()));
      return;
    }
    liste_.ajouterTexte(" ");
  }
  baseAjouts_ = np;
  ecritsAvantAjouts_ = liste_.valeursEcrites();
}

// Takes the uncounted value at `queue_` as the prime `c` when it is exactly
// c and its space; otherwise cuts it and everything after it away.
bool TablePremiers::reprendreQueue(int64_t c) {
  liste_.placerLecture(queue_);
  int64_t valeur = 0;
  if (liste_.lire(valeur) && valeur == c && liste_.debutDerniereLecture() == queue_ &&
      liste_.octet(liste_.positionLecture()) == ' ') {
    queue_ = liste_.positionLecture() + 1;
    ++queueReprise_;
    ++baseAjouts_;
    if (queue_ >= liste_.taille()) {
      queue_ = -1;
      signalerQueue(false);
    }
    return true;
  }
  liste_.tronquer(queue_);
  queue_ = -1;
  signalerQueue(true);
  return false;
}

// One line for what became of the values found after the count.
void TablePremiers::signalerQueue(bool coupee) {
  std::string texte = std::string(fichiers::liste) + " : ";
  if (queueReprise_ > 0) texte += nombre(queueReprise_) + " nombres premiers non comptes repris";
  if (queueReprise_ > 0 && coupee) texte += ", puis ";
  if (coupee) texte += "fin incomplete coupee apres le rang " + nombre(np);
  if (queueReprise_ > 0 || coupee) fichiers::signaler(texte + ".");
  queueReprise_ = 0;
}

void TablePremiers::arreter(const std::string& raison) {
  fermerFenetre();
  // Said once per reason in a run: the passes after it meet the same wall.
  if (!arret_ && raison != derniereRaison_)
    fichiers::signaler("Arret du calcul des nombres premiers : " + raison + " ; la table reste au rang " +
                       nombre(npmax) + ".");
  derniereRaison_ = raison;
  arret_ = true;
}

// From now on nothing is written: the files keep what they hold, their
// count exactly the whole values on disk, and the table grows in memory.
void TablePremiers::passerEnMemoire(const char* fichier, const std::string& raison) {
  if (enMemoire_) return;
  enMemoire_ = true;
  fichiers::signaler(std::string(fichier) + " : ecriture impossible (" + raison +
                     ") ; la table continue en memoire vive, sans enregistrer les nombres premiers suivants.");
}

void TablePremiers::dire(const std::string& texte) {
  if (texte == dernierMessage_) return;
  dernierMessage_ = texte;
  fichiers::signaler(texte);
}

// Brings `premier` in as the prime of rank `rang` = np + 1; room for it has
// been made.
void TablePremiers::placer(int64_t rang, int64_t premier) {
  np = rang;
  if (Nprem.size() <= static_cast<size_t>(np)) Nprem.push_back(premier);
  else if (Nprem[static_cast<size_t>(np)] != premier) Nprem.placer(static_cast<size_t>(np), premier);
  if (np <= npmax) return;
  npmax = np;
  Npremmax = premier;
  while (premier >= prochainePuissance_ && longueurMax_ < 19) {
    debutLongueur_[static_cast<size_t>(++longueurMax_)] = np;
    prochainePuissance_ = longueurMax_ < 19 ? prochainePuissance_ * 10 : INT64_MAX;
  }
}

// ---------------------------------------------------------------------------
// The work done ahead
// ---------------------------------------------------------------------------

// Opens the inline path over the values of `lot` before `fin` that need
// nothing but their place: of the length of the largest prime, within the
// last block of Nprem and 2^32 above its base.
void TablePremiers::ouvrirFenetre(LotEnCours& lot, size_t fin, bool calcul) {
  if (np != npmax || lot.pris >= fin) return;
  const size_t place = Nprem.placeDansLeBloc();
  if (place == 0) return;
  const Lot& l = *lot.lot;
  const int64_t baseBloc = Nprem.baseDuDernierBloc();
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
  fin = premierAuDela(prochainePuissance_);
  // Values above Npremmax, so above the block's base: their offsets from it
  // are those from the lot's base, shifted modulo 2^32.
  const auto decalage = static_cast<uint32_t>(static_cast<uint64_t>(l.base) - static_cast<uint64_t>(baseBloc));
  if (baseBloc <= INT64_MAX - static_cast<int64_t>(UINT32_MAX) - 1)
    fin = std::min(fin, premierAuDela(baseBloc + static_cast<int64_t>(UINT32_MAX) + 1));
  if (fin <= lot.pris) return;
  const uint32_t* ecarts = l.ecarts.data();
  suivantRapide_ = ecarts + lot.pris;
  finRapide_ = ecarts + fin;
  baseRapide_ = l.base;
  decalageRapide_ = decalage;
  calculRapide_ = calcul;
}

// What the inline path took is counted in its lot.
void TablePremiers::fermerFenetre() {
  if (suivantRapide_ == nullptr) return;
  LotEnCours& lot = calculRapide_ ? calcul_ : lu_;
  lot.pris = static_cast<size_t>(suivantRapide_ - lot.lot->ecarts.data());
  suivantRapide_ = finRapide_ = nullptr;
}

// Compute case, np = npmax: the next prime from the lots computed ahead;
// nothing when there are none to take, and the prime is computed here.
std::optional<bool> TablePremiers::prendreCalcule() {
  if (!(calcul_.reste() && calcul_.dernierPris() == Npremmax) && !lotCalculeSuivant()) return std::nullopt;
  const int64_t c = calcul_.lot->valeur(calcul_.pris);
  if (!faireDeLaPlace(c)) return false;
  if (!calcul_.reste()) return std::nullopt;  // the work ahead gave way: c is computed here
  ++calcul_.pris;
  Npremnp = c;
  placer(np + 1, c);
  i = 1;
  ouvrirFenetre(calcul_, calcul_.lot->taille(), true);
  return true;
}

// The next lot of computed primes, once the one in hand is written. The
// lots start after a few primes computed here, and again after anything
// else brought the table on (a file that another program extended).
bool TablePremiers::lotCalculeSuivant() {
  ecrireCalcules();
  calcul_ = LotEnCours{};
  if (parallele::fils() == 0 || sansTravailDevant_) return false;
  if (production_ && production_->dernierPris() != Npremmax) production_.reset();
  try {
    if (!production_) {
      if (++calculsPasAPas_ <= parallele::reglages().calculsAvantLots) return false;
      production_ = std::make_unique<Production>(Npremmax);
    }
    for (;;) {
      std::shared_ptr<Lot> lot = production_->prendre();
      if (!lot) break;
      if (lot->taille() == 0) continue;
      calcul_.lot = std::move(lot);
      calcul_.avant = Npremmax;
      return true;
    }
  } catch (...) {
    // Short of memory for the work ahead: the primes are computed here.
  }
  production_.reset();
  calculsPasAPas_ = 0;
  return false;
}

// Appends the computed primes taken since the last append, from the text
// the lot holds.
void TablePremiers::ecrireCalcules() {
  if (!calcul_.lot || calcul_.ecrits >= calcul_.pris) return;
  const Lot& lot = *calcul_.lot;
  const int64_t debut = lot.octetsAvant(calcul_.ecrits), fin = lot.octetsAvant(calcul_.pris);
  const auto valeurs = static_cast<int64_t>(calcul_.pris - calcul_.ecrits);
  calcul_.ecrits = calcul_.pris;
  if (enMemoire_) return;
  const std::string_view texte(lot.texte.data() + debut, static_cast<size_t>(fin - debut));
  if (!liste_.ajouterValeurs(texte, valeurs, calcul_.lot))
    passerEnMemoire(fichiers::liste, fichiers::raisonEcriture(liste_.erreurEcriture()));
}

// Read case, np = npmax: the next value from the lots parsed ahead, which
// are checked as the careful reader checks each value (one space before
// it, the prime after the one before); nothing when there are none, or
// none of the usual form any more: the careful reader then goes on at the
// file's cursor.
std::optional<bool> TablePremiers::prendreLu() {
  if (lectureArretee_ || np < npmax) return std::nullopt;
  if (!lu_.reste() && !lotLuSuivant()) return std::nullopt;
  const int64_t c = lu_.lot->valeur(lu_.pris);
  // Within a lot, the workers checked each value against a sieve; the
  // first one must follow the largest prime of the table.
  if (lu_.pris == 0 && (lu_.lot->debutTexte != attenduLu_ || lu_.lot->precedent != Npremmax)) {
    arreterLectureAnticipee();
    return std::nullopt;
  }
  if (!faireDeLaPlace(c)) return false;
  if (!lu_.reste()) return std::nullopt;  // the work ahead gave way: c is read here
  ++lu_.pris;
  placer(np + 1, c);
  ouvrirFenetre(lu_, std::min(lu_.lot->taille(), lu_.pris + static_cast<size_t>(NN - np)), false);
  return true;
}

// The next lot of values read ahead; false when reading goes on one value
// at a time (the values left are few, the lots have met something unusual
// or have ended), the file's cursor then standing after the last value taken.
bool TablePremiers::lotLuSuivant() {
  if (lu_.lot) {
    if (!lu_.lot->complet) {
      arreterLectureAnticipee();
      return false;
    }
    attenduLu_ = finDesLus() + 1;
    lu_.lot.reset();
  }
  const parallele::Reglages& r = parallele::reglages();
  if (!lecture_) {
    if (parallele::fils() == 0 || NN - np < r.resteMinimalPourLots || ++lecturesPasAPas_ <= r.lecturesAvantLots ||
        !liste_.ouverte())
      return false;
    const int64_t depuis = liste_.positionLecture();
    try {
      lecture_ = std::make_unique<LectureAnticipee>(liste_.descripteur(), depuis, liste_.taille());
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
      lu_.avant = Npremmax;
      if (lu_.lot->taille() > 0) return true;
      if (!lu_.lot->complet) break;
      lu_.lot.reset();  // a lot within one long value
    }
  } catch (...) {
  }
  arreterLectureAnticipee();
  return false;
}

// Offset just after the digits of the last value taken from the lots read.
int64_t TablePremiers::finDesLus() const {
  if (lu_.lot && lu_.pris > 0) return lu_.lot->debutTexte + lu_.lot->octetsAvant(lu_.pris) - 1;
  return attenduLu_ - 1;
}

// The pass reads on one value at a time from just after the last value
// the lots gave.
void TablePremiers::arreterLectureAnticipee() {
  fermerFenetre();
  if (lecture_ || lu_.lot) liste_.placerLecture(finDesLus());
  lecture_.reset();
  lu_ = LotEnCours{};
  lectureArretee_ = true;
}

// ---------------------------------------------------------------------------
// Offsets
// ---------------------------------------------------------------------------

int64_t TablePremiers::rangAuMoins(int64_t p) const {
  return static_cast<int64_t>(Nprem.rangAuMoins(p, 1, static_cast<size_t>(npmax) + 1));
}

int64_t TablePremiers::finApres(int64_t rang) const {
  int64_t octets = 0;
  for (int d = 1; d <= longueurMax_; ++d) {
    const int64_t debut = debutLongueur_[static_cast<size_t>(d)];
    if (debut > rang) break;
    const int64_t suivant = d < longueurMax_ ? debutLongueur_[static_cast<size_t>(d + 1)] : rang + 1;
    const int64_t fin = std::min(rang, suivant - 1);
    octets += (fin - debut + 1) * (d + 1);
  }
  return octets - 1;
}

// Offset just after the digits of rank `rang` in the file (0 for rank 0), or
// -1 when the file does not hold that many increasing values, those of the
// ranks in memory being the ones memory holds.
int64_t TablePremiers::finDuRang(int64_t rang) {
  if (rang <= 0) return 0;
  if (canonique_ && rang <= npmax) return finApres(rang);
  liste_.placerLecture(0);
  int64_t valeur = 0, precedente = 0;
  for (int64_t r = 1; r <= rang; ++r) {
    if (!liste_.lire(valeur) || valeur <= precedente) return -1;
    if (r <= npmax && valeur != Nprem[static_cast<size_t>(r)]) return -1;
    precedente = valeur;
  }
  return liste_.positionLecture();
}

int64_t TablePremiers::positionLecture() {
  return rangLu_ >= 0 ? finApres(rangLu_) : liste_.positionLecture();
}

// ---------------------------------------------------------------------------
// Recording a pass
// ---------------------------------------------------------------------------

void TablePremiers::fermertable() {
  fermerFenetre();
  ecrireCalcules();
  if (lecture_ || lu_.lot) liste_.placerLecture(finDesLus());
  if (queue_ >= 0 && queueReprise_ > 0) signalerQueue(false);
  if (np > NN) {
    // The values counted are written before the count that includes them.
    if (!liste_.vider())
      passerEnMemoire(fichiers::liste, fichiers::raisonEcriture(liste_.erreurEcriture()));
    enregistrerCompte();
  } else {
    int64_t lu = positionLecture();
    if (lu > pos) pos = lu;
  }
  np = npmax;
  Npremnp = Npremmax;
}

// Rank of the last whole value on disk.
int64_t TablePremiers::valeursSurDisque() const {
  if (!ajoutsPrets_) return compteFichier_;
  return baseAjouts_ + liste_.valeursEcrites() - ecritsAvantAjouts_;
}

// NN2.txt brought to the whole values on disk, also after writing stopped.
void TablePremiers::enregistrerCompte() {
  const int64_t surDisque = valeursSurDisque();
  if (surDisque == compteFichier_) return;
  if (fichiers::ecrireCompte(surDisque)) compteFichier_ = surDisque;
  else passerEnMemoire(fichiers::compte, fichiers::raisonEcriture(errno));
}

void TablePremiers::fermerpasse() {
  fermerFenetre();
  ecrireCalcules();
  arreterLectureAnticipee();
  laisse_.reset();
  if (liste_.ouverte()) {
    liste_.vider();
    laisse_ = liste_.empreinte();
  }
  liste_.fermer();
}

void TablePremiers::laisserLesCalculsAnticipes() {
  fermerFenetre();
  ecrireCalcules();
  calcul_ = LotEnCours{};
  production_.reset();
}
