// The prime table's data files (see fichiers.h).
#include "table/fichiers.h"

#include "console/chiffres.h"
#include "console/fils.h"
#include "console/progres.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace fichiers {

namespace {

bool existe(const char* nom) { return ::access(nom, F_OK) == 0; }

bool ecrireTout(int fd, std::string_view texte) {
  while (!texte.empty()) {
    ssize_t n = ::write(fd, texte.data(), texte.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    texte.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool preparer() {
  if (existe(liste)) return false;
  FichierListe fichier;
  if (!fichier.creer()) return false;  // the table will work in memory
  // Under the lock: another program may have created and filled it meanwhile.
  if (fichier.taille() > 0) return false;
  fichier.ajouterTexte("2 3 ");
  if (!fichier.vider()) return false;
  ecrireCompte(2);
  return true;
}

namespace {

// Opens `nom` without blocking on a FIFO, and keeps it only when it is a
// regular file once links are followed; `autre` is set when it was opened
// but was something else.
int ouvrirOrdinaire(const char* nom, int drapeaux, bool& autre) {
  autre = false;
  const int fd = ::open(nom, drapeaux | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat etat;
  if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
    ::close(fd);
    autre = true;
    errno = 0;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// True when `nom` names something other than a regular file (links followed).
bool autreQuOrdinaire(const char* nom) {
  struct stat etat;
  return ::stat(nom, &etat) == 0 && !S_ISREG(etat.st_mode);
}

}  // namespace

Compte lireCompte() {
  if (autreQuOrdinaire(compte)) return {EtatCompte::pasOrdinaire, 0};
  bool autre = false;
  const int fd = ouvrirOrdinaire(compte, O_RDONLY, autre);
  if (autre) return {EtatCompte::pasOrdinaire, 0};
  if (fd < 0) return {existe(compte) ? EtatCompte::illisible : EtatCompte::absent, 0};
  // As formatted extraction reads it: white space, then a decimal integer.
  char texte[64];
  ssize_t n;
  while ((n = ::read(fd, texte, sizeof texte - 1)) < 0 && errno == EINTR) {
  }
  ::close(fd);
  if (n <= 0) return {EtatCompte::illisible, 0};
  const char* p = texte;
  const char* fin = texte + n;
  while (p < fin && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  if (p < fin && *p == '+') ++p;
  int64_t valeur = 0;
  auto [arret, erreur] = std::from_chars(p, fin, valeur);
  if (erreur != std::errc() || arret == p || valeur < 0) return {EtatCompte::illisible, 0};
  return {EtatCompte::lu, valeur};
}

bool compteExiste() { return existe(compte); }

namespace {

// NN2.txt, or the file its link points to: the count is replaced there.
std::string cheminDuCompte() {
  std::error_code erreur;
  const auto chemin = std::filesystem::weakly_canonical(compte, erreur);
  return erreur ? std::string(compte) : chemin.string();
}

bool remplacerParRenommage(const std::string& cible, std::string_view texte) {
  const std::string provisoire = cible + ".nouveau";
  const int fd = ::open(provisoire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ecrit = ecrireTout(fd, texte);
  ::close(fd);
  if (!ecrit || std::rename(provisoire.c_str(), cible.c_str()) != 0) {
    ::unlink(provisoire.c_str());
    return false;
  }
  return true;
}

// Overwrites the count where it stands, in blocks it already has. A longer
// or equal text covers the old one in one write; before a shorter one the
// file is emptied first, so that an interruption leaves no count (which is
// counted again at the next start) rather than a mixture of both.
bool remplacerSurPlace(const std::string& cible, std::string_view texte) {
  bool autre = false;
  const int fd = ouvrirOrdinaire(cible.c_str(), O_WRONLY, autre);
  if (fd < 0) return false;
  struct stat etat;
  bool ecrit = ::fstat(fd, &etat) == 0;
  if (ecrit && etat.st_size > static_cast<off_t>(texte.size())) ecrit = ::ftruncate(fd, 0) == 0;
  ecrit = ecrit && ::pwrite(fd, texte.data(), texte.size(), 0) == static_cast<ssize_t>(texte.size());
  ::close(fd);
  return ecrit;
}

}  // namespace

bool ecrireCompte(int64_t n) {
  const std::string cible = cheminDuCompte();
  if (autreQuOrdinaire(cible.c_str())) return false;
  char chiffres[24];
  auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, n).ptr;
  const std::string_view texte(chiffres, static_cast<size_t>(fin - chiffres));
  return remplacerParRenommage(cible, texte) || remplacerSurPlace(cible, texte);
}

void signaler(const std::string& texte) {
  Progression::effacer();  // the line is not written over a progress line
  std::string ligne = texte + "\n";
  ecrireTout(STDERR_FILENO, ligne);
}

}  // namespace fichiers

namespace {

// How many of `n` bytes may be appended at `position`, where the file ends
// as its stream knows it: none when it no longer ends there (cut short or
// lengthened by another hand: writing would leave a hole of NUL bytes, or
// write over what is there), and no more than leaves the file system its
// reserve of free space. `erreur` says why when not all may be.
size_t octetsPermis(int fd, int64_t position, size_t n, int& erreur) {
  struct stat etat;
  if (::fstat(fd, &etat) == 0 && etat.st_size != position) {
    erreur = fichiers::fichierChange;
    return 0;
  }
  struct statvfs disque;
  if (::fstatvfs(fd, &disque) != 0) return n;
  const uint64_t reserve = fichiers::reserveDuDisque(static_cast<uint64_t>(disque.f_blocks) * disque.f_frsize);
  if (reserve == 0) return n;  // a full disk refuses the write itself
  const uint64_t libres = static_cast<uint64_t>(disque.f_bavail) * disque.f_frsize;
  const uint64_t permis = libres > reserve ? libres - reserve : 0;
  if (permis >= n) return n;
  erreur = fichiers::reserveAtteinte;
  return static_cast<size_t>(permis);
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

// Appends `n` bytes of text holding `valeurs` whole values at `position`,
// the end of the file. Only whole values count: when not all of the text
// reached the file, a partial value is cut away (should that fail too, the
// count leaves it out and the next pass cuts it as an incomplete end).
// Returns the bytes kept, and in `valeurs` the whole values among them.
size_t ajouterA(int fd, const char* texte, size_t n, int64_t position, int64_t& valeurs, int& erreur) {
  const size_t ecrits = ecrireA(fd, texte, n, position, erreur);
  if (ecrits == n) return n;
  const size_t gardes = jusquaLaDerniereEntiere(texte, ecrits);
  if (gardes < ecrits) {
    const bool coupee = ::ftruncate(fd, position + static_cast<int64_t>(gardes)) == 0;
    static_cast<void>(coupee);
  }
  valeurs = valeursEntieres(texte, gardes);
  return gardes;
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
      int erreur = 0;
      int64_t valeurs = e.valeurs;
      const size_t ecrits = ajouterA(fd_, e.texte.data(), e.texte.size(), e.position, valeurs, erreur);
      const bool complet = ecrits == e.texte.size();
      e.garde.reset();  // the text's memory is given back before the wait ends
      verrou.lock();
      enFile_ -= e.texte.size();
      valeurs_ += valeurs;
      finReelle_ = e.position + static_cast<int64_t>(ecrits);
      if (!complet) {
        echec_ = true;
        erreur_ = erreur;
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
  std::memcpy(chiffresDernier_, autre.chiffresDernier_, sizeof chiffresDernier_);
  nDernier_ = std::exchange(autre.nDernier_, 0);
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
  if (fichiers::autreQuOrdinaire(fichiers::liste)) return Acces::pasOrdinaire;
  bool autre = false;
  erreur_ = 0;
  fd_ = fichiers::ouvrirOrdinaire(fichiers::liste, O_RDWR, autre);
  ecrivable_ = fd_ >= 0;
  if (fd_ < 0 && errno == ENOENT) return Acces::absent;
  if (fd_ < 0) {
    erreur_ = errno;  // why writing is refused, said when a write is needed
    if (!autre) fd_ = fichiers::ouvrirOrdinaire(fichiers::liste, O_RDONLY, autre);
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
  nDernier_ = 0;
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
// lowest), and their value.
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

// The last value appended gained digits: `tete` goes in front of them.
void FichierListe::allonger(int64_t tete) {
  char chiffres[24];
  const size_t n = static_cast<size_t>(std::to_chars(chiffres, chiffres + sizeof chiffres, tete).ptr - chiffres);
  std::memmove(chiffresDernier_ + n, chiffresDernier_, nDernier_);
  std::memcpy(chiffresDernier_, chiffres, n);
  nDernier_ += n;
}

void FichierListe::ajouterTexte(std::string_view texte) {
  if (nAjouts_ + texte.size() > capaciteAjouts) vider();
  if (!ajouts_) ajouts_.reset(new char[capaciteAjouts]);
  texte.copy(ajouts_.get() + nAjouts_, texte.size());
  nAjouts_ += texte.size();
  nDernier_ = 0;
}

bool FichierListe::tronquer(int64_t position) {
  attendreEcrivain();
  nAjouts_ = 0;
  nDernier_ = 0;
  valeursEnAttente_ = 0;
  oublierBloc();
  finBloc_ = 0;
  if (fd_ < 0 || !ecrivable_) return false;
  // A cut never lengthens the file: NUL bytes would stand where values
  // belong.
  struct stat etat;
  if (::fstat(fd_, &etat) == 0 && etat.st_size < position) {
    erreur_ = fichiers::fichierChange;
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
  nDernier_ = 0;  // the next value is written afresh
  if (nAjouts_ + texte.size() <= capaciteAjouts) {
    if (!ajouts_) ajouts_.reset(new char[capaciteAjouts]);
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
  const size_t ecrits = ajouterA(fd_, texte, n, depart, valeurs, erreur_);
  valeursEcrites_ += valeurs;
  finFichier_ = depart + static_cast<int64_t>(ecrits);
  return ecrits == n;
}


std::optional<FichierListe::Empreinte> FichierListe::empreinte() const {
  struct stat etat;
  if (fd_ < 0 || ::fstat(fd_, &etat) != 0) return std::nullopt;
  return Empreinte{static_cast<uint64_t>(etat.st_dev), static_cast<uint64_t>(etat.st_ino),
                   static_cast<int64_t>(etat.st_size)};
}

uint64_t fichiers::reserveDuDisque(uint64_t taille) {
  if (const char* texte = std::getenv(variableReserve)) {
    uint64_t octets = 0;
    const char* fin = texte + std::strlen(texte);
    auto [arret, erreur] = std::from_chars(texte, fin, octets);
    if (erreur == std::errc() && arret == fin && arret != texte) return octets;
  }
  return std::max(uint64_t{1} << 30, taille / 20);
}

std::string fichiers::raisonEcriture(int erreur) {
  switch (erreur) {
    case reserveAtteinte: return "reserve d'espace libre du disque atteinte";
    case fichierChange: return "fichier modifie par un autre programme";
    case EROFS: return "systeme de fichiers en lecture seule";
    case EACCES:
    case EPERM: return "ecriture refusee";
    case ENOSPC:
    case EDQUOT: return "disque plein";
    case EFBIG: return "taille maximale de fichier atteinte";
    default: return "erreur d'ecriture";
  }
}
