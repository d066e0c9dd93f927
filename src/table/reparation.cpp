// The files of the table's passes and their mending (see reparation.h).
#include "table/reparation.h"

#include "console/disque.h"
#include "console/erreur.h"
#include "table/fichiers/compte.h"

#include <primesieve.hpp>

#include <algorithm>
#include <cerrno>
#include <string>

namespace {

std::string nombre(int64_t n) { return std::to_string(n); }

}  // namespace

// ---------------------------------------------------------------------------
// Opening and closing
// ---------------------------------------------------------------------------

ConstatDesFichiers ReparationDesFichiers::ouvrir(const RegistresTable& t) {
  ajoutsPrets_ = false;
  queue_ = -1;
  queueReprise_ = 0;
  ConstatDesFichiers c{t.NN, std::nullopt};
  if (sansFichiers_) {  // every rank from memory, or computed
    c.compte = compteFichier_ = 0;
    return c;
  }
  ouvrirListe(t, c);
  c.compte = compteOuReparation();
  compteFichier_ = c.compte;
  if (fichierChange()) verifierDepuisLeDebut(t, c);
  verifierTete(t, c);
  if (c.compte < t.npmax && !enMemoire_) {
    const int64_t compteAvant = c.compte;
    if (reecrireDepuis(t, c.compte, c))
      dire(std::string(fichiers::compte) + " ne comptait que " + nombre(compteAvant) +
           " nombres premiers : les suivants sont reecrits depuis la memoire jusqu'au rang " + nombre(t.npmax) + ".");
  }
  return c;
}

void ReparationDesFichiers::fermer() {
  laisse_.reset();
  if (liste_.ouverte()) {
    liste_.vider();
    laisse_ = liste_.empreinte();
  }
  liste_.fermer();
}

// Opens liste2.txt for the pass. A file that cannot be written is still
// read; one that is missing is written again from memory.
void ReparationDesFichiers::ouvrirListe(const RegistresTable& t, ConstatDesFichiers& c) {
  using Acces = FichierListe::Acces;
  switch (liste_.ouvrir()) {
    case Acces::lectureEcriture:
    case Acces::lectureSeule: return;
    case Acces::absent:
      if (!enMemoire_) recreerListe(t, c);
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
int64_t ReparationDesFichiers::compteOuReparation() {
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
    passerEnMemoire(fichiers::compte, disque::raisonEcriture(errno));
  return n;
}

// Counts the values of liste2.txt, from its start, that are exactly the
// successive primes, each followed by white space, up to `plafond` of
// them, and notes whether they have the usual form; `fin` is set to the
// offset just after the last of them.
int64_t ReparationDesFichiers::compterValeursValides(int64_t plafond, int64_t* fin) {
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
bool ReparationDesFichiers::fichierChange() const {
  if (!laisse_ || enMemoire_ || !liste_.ouverte()) return false;
  const std::optional<FichierListe::Empreinte> ici = liste_.empreinte();
  return !ici || ici->appareil != laisse_->appareil || ici->inode != laisse_->inode || ici->taille < laisse_->taille;
}

// ---------------------------------------------------------------------------
// Mending
// ---------------------------------------------------------------------------

// liste2.txt changed behind the table's back (cut short while the program
// waited at a question, or replaced): nothing of it is taken on trust. It
// is read from the start, as at start-up, while its values are the primes
// memory holds; after the last of them it is cut, and the ranks memory
// holds beyond are written back, with their count. It is never written
// past its end.
void ReparationDesFichiers::verifierDepuisLeDebut(const RegistresTable& t, ConstatDesFichiers& c) {
  int64_t fin = 0;
  const int64_t intacts = compterValeursValides(t.npmax, &fin);
  if (intacts >= t.npmax) {
    if (t.npmax < c.compte) c.position = fin;
    return;
  }
  if (reecrireDepuis(t, intacts, c))
    dire(std::string(fichiers::liste) + " : modifie depuis la derniere commande ; reecrit depuis la memoire a partir du rang " +
         nombre(intacts + 1) + " (" + nombre(t.npmax) + " nombres premiers).");
}

// The offsets that the usual form gives are trusted only once the file is
// seen to begin as every file the program writes does: "2 3 ", or "2 3"
// waiting for its space. Past the head, every value read is checked.
void ReparationDesFichiers::verifierTete(const RegistresTable& t, ConstatDesFichiers& c) {
  if (!canonique_ || !liste_.ouverte()) return;
  if (liste_.commencePar("2 3 ") || (liste_.taille() == 3 && liste_.commencePar("2 3"))) return;
  canonique_ = false;
  // pos was an offset of the usual form: it is found again by reading.
  if (t.npmax < c.compte) {
    const int64_t fin = verifierFin(t, t.npmax, c);
    if (fin >= 0) c.position = fin;
  }
}

FinVerifiee ReparationDesFichiers::finVerifiee(const RegistresTable& t, int64_t rang) {
  FinVerifiee f{-1, {t.NN, std::nullopt}};
  f.fin = verifierFin(t, rang, f.constat);
  return f;
}

// The end of rank `rang` (finVerifiee), the count set to 0 when the file
// can be neither read that far nor written again.
int64_t ReparationDesFichiers::verifierFin(const RegistresTable& t, int64_t rang, ConstatDesFichiers& c) {
  const int64_t fin = finDuRang(t, rang);
  if (fin >= 0) return fin;
  if (reecrireDepuis(t, 0, c)) {
    dire(std::string(fichiers::liste) + " : valeurs abimees avant le rang " + nombre(rang) +
         " ; reecrit depuis la memoire (" + nombre(t.npmax) + " nombres premiers).");
    return positions_.finApres(rang);
  }
  c.compte = 0;
  return -1;
}

// liste2.txt has gone: it is written again from the table in memory.
void ReparationDesFichiers::recreerListe(const RegistresTable& t, ConstatDesFichiers& c) {
  if (!liste_.creer()) {
    passerEnMemoire(fichiers::liste, disque::raisonEcriture(errno));
    return;
  }
  if (reecrireDepuis(t, 0, c))
    dire(std::string(fichiers::liste) + " absent : reecrit depuis la memoire (" + nombre(t.npmax) +
         " nombres premiers).");
}

// The file counts fewer values than the memory holds, or holds others: the
// values after rank `rang` are written from memory, and the count with them.
// When the file cannot even be read up to `rang`, all of it is rewritten.
// When it cannot be written, the table goes on in memory and reads nothing
// of the file beyond `rang`.
bool ReparationDesFichiers::reecrireDepuis(const RegistresTable& t, int64_t rang, ConstatDesFichiers& c) {
  int64_t coupe = finDuRang(t, rang);
  if (coupe < 0) {
    rang = 0;
    coupe = 0;
  }
  if (enMemoire_ || !liste_.tronquer(coupe)) {
    passerEnMemoire(fichiers::liste, raisonDuRefus());
    c.compte = std::min(c.compte, rang);
    return false;
  }
  if (rang > 0) liste_.ajouterTexte(" ");
  const int64_t avant = liste_.valeursEcrites();
  for (int64_t r = rang + 1; r <= t.npmax; ++r) liste_.ajouter(t.Nprem[static_cast<size_t>(r)]);
  const bool complet = liste_.vider();
  const int64_t ecrits = rang + liste_.valeursEcrites() - avant;
  if (rang == 0) canonique_ = true;
  if (!complet) passerEnMemoire(fichiers::liste, raisonDuRefus());
  if (fichiers::ecrireCompte(ecrits)) compteFichier_ = ecrits;
  else passerEnMemoire(fichiers::compte, disque::raisonEcriture(errno));
  c.compte = complet ? std::max(ecrits, t.npmax) : ecrits;
  return complet;
}

// Offset just after the digits of rank `rang` in the file (0 for rank 0), or
// -1 when the file does not hold that many increasing values, those of the
// ranks in memory being the ones memory holds.
int64_t ReparationDesFichiers::finDuRang(const RegistresTable& t, int64_t rang) {
  if (rang <= 0) return 0;
  if (canonique_ && rang <= t.npmax) return positions_.finApres(rang);
  liste_.placerLecture(0);
  int64_t valeur = 0, precedente = 0;
  for (int64_t r = 1; r <= rang; ++r) {
    if (!liste_.lire(valeur) || valeur <= precedente) return -1;
    if (r <= t.npmax && valeur != t.Nprem[static_cast<size_t>(r)]) return -1;
    precedente = valeur;
  }
  return liste_.positionLecture();
}

ConstatDesFichiers ReparationDesFichiers::reparerLecture(const RegistresTable& t, const std::string& defaut) {
  ConstatDesFichiers c{t.NN, std::nullopt};
  const int64_t rang = t.np;
  if (!reecrireDepuis(t, rang, c)) {
    dire(std::string(fichiers::liste) + " : " + defaut + " ; la suite vient de la memoire vive.");
    c.compte = rang;
    return c;
  }
  std::string texte = std::string(fichiers::liste) + " : " + defaut + " ; ";
  if (rang < t.npmax) texte += "les rangs suivants sont reecrits depuis la memoire et ";
  dire(texte + fichiers::compte + " passe de " + nombre(t.NN) + " a " + nombre(compteFichier_) + ".");
  if (t.np >= t.npmax) c.compte = compteFichier_;
  return c;
}

// ---------------------------------------------------------------------------
// Appending
// ---------------------------------------------------------------------------

ConstatDesFichiers ReparationDesFichiers::preparerAjouts(const RegistresTable& t) {
  ConstatDesFichiers c{t.NN, std::nullopt};
  ajoutsPrets_ = true;
  baseAjouts_ = t.np;
  ecritsAvantAjouts_ = liste_.valeursEcrites();
  if (!liste_.ecrivable()) {
    passerEnMemoire(fichiers::liste, raisonDuRefus());
    return c;
  }
  // Counted values that cannot be read again are written from memory.
  int64_t fin = verifierFin(t, t.np, c);
  if (fin < 0) return c;
  const std::optional<FichierListe::Empreinte> ici = liste_.empreinte();
  if (ici && ici->taille < fin) {
    // Cut short since the pass opened: mended first, never lengthened.
    verifierDepuisLeDebut(t, c);
    fin = enMemoire_ ? -1 : verifierFin(t, t.np, c);
    if (fin < 0) return c;
  }
  const int64_t taille = liste_.taille();
  if (taille > fin + 1 && liste_.octet(fin) == ' ') {
    queue_ = fin + 1;
  } else if (taille != fin + 1 || liste_.octet(fin) != ' ') {
    if (!liste_.tronquer(fin)) {
      passerEnMemoire(fichiers::liste, raisonDuRefus());
      return c;
    }
    liste_.ajouterTexte(" ");
  }
  baseAjouts_ = t.np;
  ecritsAvantAjouts_ = liste_.valeursEcrites();
  return c;
}

// Takes the uncounted value at `queue_` as the prime `c` when it is exactly
// c and its space; otherwise cuts it and everything after it away.
bool ReparationDesFichiers::reprendreQueue(const RegistresTable& t, int64_t c) {
  liste_.placerLecture(queue_);
  int64_t valeur = 0;
  if (liste_.lire(valeur) && valeur == c && liste_.debutDerniereLecture() == queue_ &&
      liste_.octet(liste_.positionLecture()) == ' ') {
    queue_ = liste_.positionLecture() + 1;
    ++queueReprise_;
    ++baseAjouts_;
    if (queue_ >= liste_.taille()) {
      queue_ = -1;
      signalerQueue(t, false);
    }
    return true;
  }
  liste_.tronquer(queue_);
  queue_ = -1;
  signalerQueue(t, true);
  return false;
}

// One line for what became of the values found after the count.
void ReparationDesFichiers::signalerQueue(const RegistresTable& t, bool coupee) {
  std::string texte = std::string(fichiers::liste) + " : ";
  if (queueReprise_ > 0) texte += nombre(queueReprise_) + " nombres premiers non comptes repris";
  if (queueReprise_ > 0 && coupee) texte += ", puis ";
  if (coupee) texte += "fin incomplete coupee apres le rang " + nombre(t.np);
  if (queueReprise_ > 0 || coupee) erreur::ligne(texte + ".");
  queueReprise_ = 0;
}

void ReparationDesFichiers::signalerReprises(const RegistresTable& t) {
  if (queue_ >= 0 && queueReprise_ > 0) signalerQueue(t, false);
}

// Rank of the last whole value on disk.
int64_t ReparationDesFichiers::valeursSurDisque() const {
  if (!ajoutsPrets_) return compteFichier_;
  return baseAjouts_ + liste_.valeursEcrites() - ecritsAvantAjouts_;
}

void ReparationDesFichiers::enregistrerCompte() {
  // The values counted are written before the count that includes them.
  vider();
  const int64_t surDisque = valeursSurDisque();
  if (surDisque == compteFichier_) return;
  if (fichiers::ecrireCompte(surDisque)) compteFichier_ = surDisque;
  else passerEnMemoire(fichiers::compte, disque::raisonEcriture(errno));
}

// ---------------------------------------------------------------------------
// Writing stopped, and what is said
// ---------------------------------------------------------------------------

void ReparationDesFichiers::passerEnMemoire(const char* fichier, const std::string& raison) {
  if (enMemoire_) return;
  enMemoire_ = true;
  erreur::ligne(std::string(fichier) + " : ecriture impossible (" + raison +
                ") ; la table continue en memoire vive, sans enregistrer les nombres premiers suivants.");
}

void ReparationDesFichiers::sansFichiers(const std::string& raison) {
  sansFichiers_ = enMemoire_ = true;
  erreur::ligne(std::string(fichiers::liste) + " : creation impossible (" + raison +
                ") ; la table travaille en memoire vive seulement, sans rien enregistrer.");
}

std::string ReparationDesFichiers::raisonDuRefus() const { return disque::raisonEcriture(liste_.erreurEcriture()); }

void ReparationDesFichiers::dire(const std::string& texte) {
  if (texte == dernierMessage_) return;
  dernierMessage_ = texte;
  erreur::ligne(texte);
}
