// liste2.txt, its stream and its form (see liste.h).
#include "table/fichiers/liste.h"

#include "console/chiffres.h"
#include "console/disque.h"
#include "console/fils.h"
#include "table/fichiers/compte.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

namespace {

// A regular file of no byte: what a start that could not write liste2.txt
// leaves, made afresh as a missing one.
bool videOrdinaire(const char* nom) {
  struct stat etat;
  return ::stat(nom, &etat) == 0 && S_ISREG(etat.st_mode) && etat.st_size == 0;
}

}  // namespace

int fichiers::preparer() {
  if (disque::existe(liste) && !videOrdinaire(liste)) return 0;
  FichierListe fichier;
  // Memory first: a start without it leaves no empty file behind.
  fichier.preparerAjouts();
  if (!fichier.creer()) return errno != 0 ? errno : EACCES;
  // Under the lock: another program may have created and filled it meanwhile.
  if (fichier.taille() > 0) return 0;
  fichier.ajouterTexte("2 3 ");
  if (!fichier.vider()) return fichier.erreurEcriture() != 0 ? fichier.erreurEcriture() : EIO;
  ecrireCompte(2);
  return 0;
}

namespace {

// How many of `n` bytes may be appended at `position`, where the file ends
// as its stream knows it: none when it no longer ends there (cut short or
// lengthened by another hand: writing would leave a hole of NUL bytes, or
// write over what is there), and no more than leaves the file system its
// reserve of free space. `erreur` says why when not all may be.
size_t octetsPermis(int fd, int64_t position, size_t n, int& erreur) {
  struct stat etat;
  if (::fstat(fd, &etat) == 0 && etat.st_size != position) {
    erreur = disque::fichierChange;
    return 0;
  }
  bool atteinte = false;
  const size_t permis = disque::octetsSousReserve(fd, n, atteinte);
  if (atteinte) erreur = disque::reserveAtteinte;
  return permis;
}

// Writes `n` bytes at `position`, the end of the file; returns how many
// reached it, the reason of the refusal in `erreur` when not all did.
size_t ecrireA(int fd, const char* texte, size_t n, int64_t position, int& erreur) {
  const size_t permis = octetsPermis(fd, position, n, erreur);
  size_t ecrits = 0;
  while (ecrits < permis) {
    ssize_t k = ::pwrite(fd, texte + ecrits, permis - ecrits, position + static_cast<int64_t>(ecrits));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      erreur = k < 0 ? errno : ENOSPC;
      break;
    }
    ecrits += static_cast<size_t>(k);
  }
  return ecrits;
}

// Whole values in the first `n` bytes of appended text: each ends where a
// space follows a digit.
int64_t valeursEntieres(const char* texte, size_t n) {
  int64_t valeurs = 0;
  for (size_t a = 1; a < n; ++a)
    if (texte[a] == ' ' && estChiffre(texte[a - 1])) ++valeurs;
  return valeurs;
}

// Bytes of `texte` up to its last whole value (its space included).
size_t jusquaLaDerniereEntiere(const char* texte, size_t ecrits) {
  const size_t espace = std::string_view(texte, ecrits).rfind(' ');
  return espace == std::string_view::npos ? 0 : espace + 1;
}

// What an append left at the end of the file.
struct Ajout {
  bool complet = true;
  size_t octets = 0;    // bytes kept: all, or up to the last whole value
  int64_t valeurs = 0;  // whole values among them
  int erreur = 0;       // why not all of the text was written
};

// Appends `n` bytes of text holding `valeurs` whole values at `position`,
// the end of the file. Only whole values count: when not all of the text
// reached the file, a partial value is cut away (should that fail too, the
// count leaves it out and the next pass cuts it as an incomplete end).
Ajout ajouterA(int fd, const char* texte, size_t n, int64_t position, int64_t valeurs) {
  Ajout ajout;
  const size_t ecrits = ecrireA(fd, texte, n, position, ajout.erreur);
  if (ecrits == n) return {true, n, valeurs, 0};
  ajout.complet = false;
  ajout.octets = jusquaLaDerniereEntiere(texte, ecrits);
  if (ajout.octets < ecrits) {
    const bool coupee = ::ftruncate(fd, position + static_cast<int64_t>(ajout.octets)) == 0;
    static_cast<void>(coupee);
  }
  ajout.valeurs = valeursEntieres(texte, ajout.octets);
  return ajout;
}

}  // namespace

// The thread that writes large appends in order while the table goes on.
// At the first refusal it cuts the file back to the last whole value and
// drops what follows; the file learns it when it waits.
class FichierListe::Ecrivain {
public:
  explicit Ecrivain(int fd) : fd_(fd), fil_([this] { travailler(); }) {}
  ~Ecrivain() {
    {
      std::lock_guard<std::mutex> verrou(mutex_);
      fin_ = true;
    }
    reveil_.notify_all();
    fil_.join();
  }

  // Queues a write; waits first while much is queued, so that the texts
  // waiting for the disk stay few.
  void ajouter(std::shared_ptr<const void> garde, std::string_view texte, int64_t valeurs, int64_t position) {
    {
      std::unique_lock<std::mutex> verrou(mutex_);
      vide_.wait(verrou, [this] { return enFile_ < plafond; });
      file_.push_back({std::move(garde), texte, valeurs, position});
      enFile_ += texte.size();
    }
    reveil_.notify_all();
  }

  // Waits until all is written or dropped. Returns the whole values that
  // reached the file since the last wait; `fin` is set to the end of the
  // file and `erreur` to the refusal, when there was one.
  int64_t attendre(bool& echec, int64_t& fin, int& erreur) {
    std::unique_lock<std::mutex> verrou(mutex_);
    vide_.wait(verrou, [this] { return file_.empty() && !occupe_; });
    echec = echec_;
    fin = finReelle_;
    erreur = erreur_;
    echec_ = false;
    return std::exchange(valeurs_, 0);
  }

private:
  struct Ecriture {
    std::shared_ptr<const void> garde;
    std::string_view texte;
    int64_t valeurs;
    int64_t position;
  };

  void travailler() {
    std::unique_lock<std::mutex> verrou(mutex_);
    for (;;) {
      reveil_.wait(verrou, [this] { return fin_ || !file_.empty(); });
      if (file_.empty()) return;
      Ecriture e = std::move(file_.front());
      file_.pop_front();
      if (echec_) {  // after a refusal nothing more is written
        enFile_ -= e.texte.size();
        vide_.notify_all();
        continue;
      }
      occupe_ = true;
      verrou.unlock();
      const Ajout ajout = ajouterA(fd_, e.texte.data(), e.texte.size(), e.position, e.valeurs);
      e.garde.reset();  // the text's memory is given back before the wait ends
      verrou.lock();
      enFile_ -= e.texte.size();
      valeurs_ += ajout.valeurs;
      finReelle_ = e.position + static_cast<int64_t>(ajout.octets);
      if (!ajout.complet) {
        echec_ = true;
        erreur_ = ajout.erreur;
      }
      occupe_ = false;
      vide_.notify_all();
    }
  }

  static constexpr size_t plafond = size_t{8} << 20;  // bytes queued at most

  const int fd_;
  size_t enFile_ = 0;
  std::mutex mutex_;
  std::condition_variable reveil_, vide_;
  std::deque<Ecriture> file_;
  bool occupe_ = false;
  bool fin_ = false;
  bool echec_ = false;
  int erreur_ = 0;
  int64_t valeurs_ = 0;
  int64_t finReelle_ = 0;
  FilLeger fil_;
};

FichierListe::FichierListe() = default;

FichierListe::FichierListe(FichierListe&& autre) noexcept { *this = std::move(autre); }

FichierListe::~FichierListe() { fermer(); }

FichierListe& FichierListe::operator=(FichierListe&& autre) noexcept {
  if (this == &autre) return *this;
  fermer();
  autre.attendreEcrivain();
  autre.ecrivain_.reset();
  fd_ = std::exchange(autre.fd_, -1);
  bloc_ = std::move(autre.bloc_);
  debutBloc_ = autre.debutBloc_;
  curseur_ = autre.curseur_;
  finBloc_ = autre.finBloc_;
  debutValeur_ = autre.debutValeur_;
  ajouts_ = std::move(autre.ajouts_);
  nAjouts_ = std::exchange(autre.nAjouts_, 0);
  valeursEnAttente_ = std::exchange(autre.valeursEnAttente_, 0);
  dernier_ = autre.dernier_;
  chiffresDernier_ = std::exchange(autre.chiffresDernier_, Chiffres{});
  finFichier_ = autre.finFichier_;
  valeursEcrites_ = autre.valeursEcrites_;
  ecrivable_ = std::exchange(autre.ecrivable_, false);
  erreur_ = autre.erreur_;
  return *this;
}

namespace {

void verrouiller(int fd) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

}  // namespace

FichierListe::Acces FichierListe::ouvrir() {
  fermer();
  if (disque::autreQuOrdinaire(fichiers::liste)) return Acces::pasOrdinaire;
  bool autre = false;
  erreur_ = 0;
  fd_ = disque::ouvrirOrdinaire(fichiers::liste, O_RDWR, autre);
  ecrivable_ = fd_ >= 0;
  if (fd_ < 0 && errno == ENOENT) return Acces::absent;
  if (fd_ < 0) {
    erreur_ = errno;  // why writing is refused, said when a write is needed
    if (!autre) fd_ = disque::ouvrirOrdinaire(fichiers::liste, O_RDONLY, autre);
  }
  if (fd_ < 0) return autre ? Acces::pasOrdinaire : Acces::refuse;
  verrouiller(fd_);
  return ecrivable_ ? Acces::lectureEcriture : Acces::lectureSeule;
}

bool FichierListe::creer() {
  fermer();
  fd_ = ::open(fichiers::liste, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return false;
  struct stat etat;
  if (::fstat(fd_, &etat) != 0 || !S_ISREG(etat.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  ecrivable_ = true;
  verrouiller(fd_);
  return true;
}

bool FichierListe::commencePar(std::string_view tete) {
  if (fd_ < 0) return false;
  char lus[16];
  const size_t voulu = std::min(tete.size(), sizeof lus);
  ssize_t n;
  while ((n = ::pread(fd_, lus, voulu, 0)) < 0 && errno == EINTR) {
  }
  return n == static_cast<ssize_t>(voulu) && std::string_view(lus, voulu) == tete.substr(0, voulu);
}

void FichierListe::fermer() {
  if (fd_ < 0) return;
  vider();
  ecrivain_.reset();
  ::close(fd_);
  fd_ = -1;
  ecrivable_ = false;
  oublierBloc();
  debutBloc_ = 0;
  finFichier_ = -1;
  valeursEcrites_ = 0;
  nAjouts_ = 0;
  valeursEnAttente_ = 0;
  chiffresDernier_.oublier();
}

void FichierListe::oublierBloc() {
  debutBloc_ += static_cast<int64_t>(curseur_);
  curseur_ = finBloc_ = 0;
}

void FichierListe::placerLecture(int64_t octet) {
  // Within the block in hand, only the cursor moves.
  if (octet >= debutBloc_ && octet <= debutBloc_ + static_cast<int64_t>(finBloc_)) {
    curseur_ = static_cast<size_t>(octet - debutBloc_);
    return;
  }
  debutBloc_ = octet;
  curseur_ = finBloc_ = 0;
}

bool FichierListe::octetDisponible() {
  if (curseur_ < finBloc_) return true;
  if (fd_ < 0) return false;
  if (bloc_.empty()) bloc_.resize(tailleBloc);
  oublierBloc();
  for (;;) {
    ssize_t lu = ::pread(fd_, bloc_.data(), bloc_.size(), debutBloc_);
    if (lu < 0 && errno == EINTR) continue;
    if (lu <= 0) return false;
    finBloc_ = static_cast<size_t>(lu);
    return true;
  }
}

int FichierListe::octet(int64_t position) {
  placerLecture(position);
  if (!octetDisponible()) return -1;
  return static_cast<unsigned char>(bloc_[curseur_]);
}

namespace {

// An optional sign and at least one digit, all of [debut, fin), in range.
bool convertir(const char* debut, const char* fin, int64_t& valeur) {
  if (debut < fin && *debut == '+') ++debut;
  int64_t v;
  auto [arret, erreur] = std::from_chars(debut, fin, v);
  if (erreur != std::errc() || arret != fin) return false;
  valeur = v;
  return true;
}

}  // namespace

namespace {

// The longest numeral read as a value: 19 digits hold every 64-bit value,
// and one leading zero is allowed. A longer one is unreadable, whatever it
// holds.
constexpr ptrdiff_t chiffresAuPlus = 20;

// White space as formatted extraction skips it in the "C" locale.
bool estBlanc(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Number of leading decimal digits among the 8 bytes of `mot` (first byte
// lowest), and their value: eight digits at once in one word (SWAR), as
// simdjson parses them (G. Langdale, D. Lemire, "Parsing Gigabytes of JSON
// per Second", 2019).
int chiffresDuMot(uint64_t mot, uint64_t& valeur) {
  const uint64_t x = mot ^ 0x3030303030303030ULL;
  // A byte is a digit when its high nibble is 0 and its low one at most 9; a
  // carry out of a byte that is not a digit spoils only the bytes after it.
  const uint64_t autres = (x | (x + 0x0606060606060606ULL)) & 0xF0F0F0F0F0F0F0F0ULL;
  const int n = autres ? __builtin_ctzll(autres) / 8 : 8;
  if (n == 0) {
    valeur = 0;
    return 0;
  }
  // The n digits moved to the top bytes, the bytes below reading as 0.
  uint64_t t = (x << (8 * (8 - n))) & 0x0F0F0F0F0F0F0F0FULL;
  t = (t * 10 + (t >> 8)) & 0x00FF00FF00FF00FFULL;
  t = (t * 100 + (t >> 16)) & 0x0000FFFF0000FFFFULL;
  t = (t * 10000 + (t >> 32)) & 0xFFFFFFFFULL;
  valeur = t;
  return n;
}

// Reads up to 16 leading digits at `p`, which has at least 17 readable
// bytes; returns how many there were.
int lireChiffres(const char* p, int64_t& valeur) {
  uint64_t mot, haut = 0, bas = 0;
  std::memcpy(&mot, p, 8);
  int n = chiffresDuMot(mot, haut);
  if (n == 8) {
    std::memcpy(&mot, p + 8, 8);
    const int m = chiffresDuMot(mot, bas);
    static constexpr uint64_t puissances[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    haut = haut * puissances[m] + bas;
    n += m;
  }
  valeur = static_cast<int64_t>(haut);
  return n;
}

}  // namespace

// As formatted extraction does: skip white space, take an optional sign and
// the digits that follow, and stop just after the last digit.
bool FichierListe::lire(int64_t& valeur) {
  for (;;) {
    while (curseur_ < finBloc_ && estBlanc(bloc_[curseur_])) ++curseur_;
    if (curseur_ < finBloc_) break;
    if (!octetDisponible()) return false;
  }
  debutValeur_ = positionLecture();
  const char* debut = bloc_.data() + curseur_;
  const char* finDuBloc = bloc_.data() + finBloc_;
  const char* chiffres = *debut == '+' ? debut + 1 : debut;
  if (chiffres < finDuBloc && *chiffres != '-') {
    // The usual case: up to 18 digits, which cannot overflow, ending inside
    // the block. Longer numerals go to from_chars for the range check.
    const char* p = chiffres;
    int64_t v = 0;
    if (finDuBloc - chiffres >= 17) {
      p = chiffres + lireChiffres(chiffres, v);
    } else {
      while (p < finDuBloc && p - chiffres < 16 && estChiffre(*p)) v = v * 10 + (*p++ - '0');
    }
    if (p < finDuBloc && !estChiffre(*p)) {
      curseur_ = static_cast<size_t>(p - bloc_.data());
      if (p == chiffres) return false;
      valeur = v;
      return true;
    }
    auto [arret, erreur] = std::from_chars(chiffres, finDuBloc, v);
    if (arret < finDuBloc) {
      curseur_ = static_cast<size_t>(arret - bloc_.data());
      if (erreur != std::errc() || arret - chiffres > chiffresAuPlus) return false;
      valeur = v;
      return true;
    }
  }
  // The numeral runs on into the next block, or is not one. A run of digits
  // longer than any value can be is not read to its end: it may fill the
  // whole file.
  char texte[chiffresAuPlus + 2];
  size_t n = 0;
  texte[n++] = bloc_[curseur_++];
  while (octetDisponible() && estChiffre(bloc_[curseur_])) {
    if (n == sizeof texte) return false;
    texte[n++] = bloc_[curseur_++];
  }
  const bool signe = texte[0] == '+' || texte[0] == '-';
  if (static_cast<ptrdiff_t>(n) - (signe ? 1 : 0) > chiffresAuPlus) return false;
  return convertir(texte, texte + n, valeur);
}

int64_t FichierListe::taille() {
  if (fd_ < 0) return 0;
  if (finFichier_ < 0) finFichier_ = ::lseek(fd_, 0, SEEK_END);
  return finFichier_ + static_cast<int64_t>(nAjouts_);
}

void Chiffres::allonger(int64_t tete) {
  char chiffres[24];
  const size_t n = static_cast<size_t>(std::to_chars(chiffres, chiffres + sizeof chiffres, tete).ptr - chiffres);
  std::memmove(c_ + n, c_, n_);
  std::memcpy(c_, chiffres, n);
  n_ += n;
}

void FichierListe::preparerAjouts() {
  if (!ajouts_) ajouts_.reset(new char[capaciteAjouts]);
}

void FichierListe::ajouterTexte(std::string_view texte) {
  if (nAjouts_ + texte.size() > capaciteAjouts) vider();
  preparerAjouts();
  texte.copy(ajouts_.get() + nAjouts_, texte.size());
  nAjouts_ += texte.size();
  chiffresDernier_.oublier();
}

bool FichierListe::tronquer(int64_t position) {
  attendreEcrivain();
  nAjouts_ = 0;
  chiffresDernier_.oublier();
  valeursEnAttente_ = 0;
  oublierBloc();
  finBloc_ = 0;
  if (fd_ < 0 || !ecrivable_) return false;
  // A cut never lengthens the file: NUL bytes would stand where values
  // belong.
  struct stat etat;
  if (::fstat(fd_, &etat) == 0 && etat.st_size < position) {
    erreur_ = disque::fichierChange;
    return false;
  }
  if (::ftruncate(fd_, position) != 0) {
    erreur_ = errno;
    return false;
  }
  finFichier_ = position;
  return true;
}

bool FichierListe::vider() {
  const bool avant = attendreEcrivain();
  if (nAjouts_ == 0) return avant;
  const size_t n = nAjouts_;
  const int64_t valeurs = valeursEnAttente_;
  nAjouts_ = 0;
  valeursEnAttente_ = 0;
  if (!avant) return false;
  return ecrireAuBout(ajouts_.get(), n, valeurs);
}

bool FichierListe::attendreEcrivain() {
  if (!ecrivain_) return true;
  bool echec = false;
  int64_t fin = 0;
  int erreur = 0;
  valeursEcrites_ += ecrivain_->attendre(echec, fin, erreur);
  if (!echec) return true;
  finFichier_ = fin;
  erreur_ = erreur;
  return false;
}

bool FichierListe::ajouterValeurs(std::string_view texte, int64_t valeurs, std::shared_ptr<const void> garde) {
  if (texte.empty()) return true;
  chiffresDernier_.oublier();  // the next value is written afresh
  if (nAjouts_ + texte.size() <= capaciteAjouts) {
    preparerAjouts();
    texte.copy(ajouts_.get() + nAjouts_, texte.size());
    nAjouts_ += texte.size();
    valeursEnAttente_ += valeurs;
    return true;
  }
  // Large texts go to the file as they are, after what is pending.
  if (nAjouts_ > 0 && !vider()) return false;
  if (garde && fd_ >= 0 && ecrivable_) {
    try {
      if (!ecrivain_) ecrivain_ = std::make_unique<Ecrivain>(fd_);
      const int64_t position = taille();
      ecrivain_->ajouter(std::move(garde), texte, valeurs, position);
      finFichier_ = position + static_cast<int64_t>(texte.size());
      return true;
    } catch (...) {
      // No thread to be had: written here.
    }
  }
  if (!attendreEcrivain()) return false;
  return ecrireAuBout(texte.data(), texte.size(), valeurs);
}

bool FichierListe::ecrireAuBout(const char* texte, size_t n, int64_t valeurs) {
  if (fd_ < 0 || !ecrivable_) {
    if (erreur_ == 0) erreur_ = EBADF;
    return false;
  }
  const int64_t depart = taille();
  const Ajout ajout = ajouterA(fd_, texte, n, depart, valeurs);
  valeursEcrites_ += ajout.valeurs;
  finFichier_ = depart + static_cast<int64_t>(ajout.octets);
  if (!ajout.complet) erreur_ = ajout.erreur;
  return ajout.complet;
}


std::optional<FichierListe::Empreinte> FichierListe::empreinte() const {
  struct stat etat;
  if (fd_ < 0 || ::fstat(fd_, &etat) != 0) return std::nullopt;
  return Empreinte{static_cast<uint64_t>(etat.st_dev), static_cast<uint64_t>(etat.st_ino),
                   static_cast<int64_t>(etat.st_size)};
}
// ---------------------------------------------------------------------------
// Values in the usual form
// ---------------------------------------------------------------------------

int64_t PositionsUsuelles::finApres(int64_t rang) const {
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

namespace {

int chiffres(int64_t v) {
  int n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

}  // namespace

int64_t Serie::octetsAvant(size_t k) const {
  if (k == 0) return 0;
  // The values grow: their lengths change at powers of 10 only.
  int64_t octets = static_cast<int64_t>(k);
  size_t fait = 0;
  int d = chiffres(base);
  int64_t seuil = 1;
  for (int e = 0; e < d; ++e) seuil = seuil <= INT64_MAX / 10 ? seuil * 10 : INT64_MAX;
  while (fait < k) {
    size_t jusqua = k;
    if (seuil != INT64_MAX && seuil - base <= static_cast<int64_t>(UINT32_MAX))
      jusqua = static_cast<size_t>(std::lower_bound(ecarts.begin() + static_cast<std::ptrdiff_t>(fait),
                                                    ecarts.begin() + static_cast<std::ptrdiff_t>(k),
                                                    static_cast<uint32_t>(seuil - base)) -
                                   ecarts.begin());
    octets += static_cast<int64_t>(jusqua - fait) * d;
    fait = jusqua;
    ++d;
    seuil = seuil <= INT64_MAX / 10 ? seuil * 10 : INT64_MAX;
  }
  return octets;
}

void ecrireEnTexte(const Serie& serie, std::string& texte) {
  const size_t n = serie.taille();
  texte.resize(static_cast<size_t>(serie.octetsAvant(n)) + Chiffres::place);
  char* sortie = texte.data();
  Chiffres courants;
  courants.poser(serie.base);
  uint32_t precedent = 0;
  for (size_t k = 0; k < n; ++k) {
    courants.ajouter(serie.ecarts[k] - precedent);
    precedent = serie.ecarts[k];
    sortie += courants.ecrireAvecEspace(sortie);
  }
  texte.resize(static_cast<size_t>(sortie - texte.data()));
}

bool texteConforme(const Serie& serie, std::string_view texte) {
  const size_t n = serie.taille();
  if (static_cast<int64_t>(texte.size()) != serie.octetsAvant(n)) return false;
  if (n == 0) return true;
  char attendu[24];
  const size_t t = static_cast<size_t>(std::to_chars(attendu, attendu + 20, serie.valeur(n - 1)).ptr - attendu);
  attendu[t] = ' ';
  return texte.size() >= t + 1 && texte.substr(texte.size() - t - 1) == std::string_view(attendu, t + 1);
}

namespace {

// The longest value and its space: beyond a part's end, a value begun in it
// is read to its end.
constexpr int64_t debordement = 22;

bool lireTout(int fd, char* tampon, size_t n, int64_t position) {
  size_t lus = 0;
  while (lus < n) {
    const ssize_t k = ::pread(fd, tampon + lus, n - lus, position + static_cast<int64_t>(lus));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    lus += static_cast<size_t>(k);
  }
  return true;
}

}  // namespace

PartieLue lireEnSerie(int fd, int64_t taille, int64_t debut, int64_t fin, std::string& tampon, Serie& serie) {
  PartieLue lue;
  const int64_t avant = debut - 1;  // the byte before tells where a value begins
  const int64_t bout = std::min(taille, fin + debordement);
  const auto n = static_cast<size_t>(bout - avant);
  if (tampon.size() < n + 1) tampon.resize(n + 1);
  tampon[n] = '\0';
  if (!lireTout(fd, tampon.data(), n, avant)) {
    lue.echec = true;
    return lue;
  }
  const auto octets = [&](int64_t o) { return tampon[static_cast<size_t>(o - avant)]; };
  lue.complet = false;
  int64_t o = debut;
  if (octets(o - 1) != ' ') {
    // The end of a value begun in the part before, then its one space.
    while (o < bout && estChiffre(octets(o))) ++o;
    if (o >= bout || octets(o) != ' ') {
      lue.debutTexte = o;
      lue.complet = o >= taille;
      return lue;
    }
    ++o;
  }
  lue.debutTexte = o;
  serie.ecarts.reserve(static_cast<size_t>((fin - debut) / 8 + 16));
  int64_t precedente = -1;
  while (o < fin) {
    // One value: 1 to 19 digits, the first not 0, then a space.
    if (octets(o) < '1' || octets(o) > '9') return lue;
    uint64_t v = 0;
    int64_t p = o;
    while (p < bout && p - o < 19 && estChiffre(octets(p))) v = v * 10 + static_cast<uint64_t>(octets(p++) - '0');
    if (p >= bout || octets(p) != ' ' || v > static_cast<uint64_t>(INT64_MAX)) return lue;
    const auto valeur = static_cast<int64_t>(v);
    if (valeur <= precedente) return lue;
    if (precedente < 0) serie.base = valeur;
    if (static_cast<uint64_t>(valeur - serie.base) > UINT32_MAX) return lue;
    serie.ecarts.push_back(static_cast<uint32_t>(valeur - serie.base));
    precedente = valeur;
    o = p + 1;
  }
  lue.complet = true;
  return lue;
}
