// The cutting enumeration (see decoupages.h).
//
// Writes `w1` (reset by `piecespremieres`, counted by `decoupages`).
//
// What a long N costs: its n digits make n(n + 1)/2 pieces, each asked
// once. A piece above 19 digits is its shorter neighbour times 10 plus a
// digit, one pass over its length; most long pieces have a factor below 2^16
// (one remainder by the product of those primes), and the others, about one
// in twenty, a Baillie-PSW test that grows as the square of their length and
// more (seconds at 10^4 digits, hours at 10^6). So a number of 10^5 digits
// is never finished: the pieces show their progress, and Ctrl-C stops them
// at the next piece, or at the next product modulo the long piece being
// tested, on each of the computing threads.
#include "concat/decoupages.h"

#include "console/decimal.h"
#include "console/dialogue.h"
#include "console/interruption.h"
#include "console/progres.h"
#include "table/verdicts/retenus.h"

#include <algorithm>
#include <set>
#include <string>

RegistresDecoupages decoupe;

namespace {

RegistresDecoupages& d = decoupe;

// The value of the piece under test. Kept from one piece and one number to
// the next, so that a search over millions of numbers allocates none.
NTL::ZZ pieceEnCours;

// A level or a position, as an index of the registers' vectors.
size_t indice(int32_t i) { return static_cast<size_t>(i); }

int32_t longueur(int32_t niveau) {
  return d.Nlong[indice(d.Nlig[indice(niveau)])][indice(d.Ncol[indice(niveau)])];
}

// The digits of N that fits 64 bits, taken off from the right without a
// ZZ: Nchif[1] ends up holding the leading digit.
void prendreChiffres64(uint64_t N) {
  d.n0 = static_cast<int32_t>(decimal::chiffres64(N));
  fairetables(d.n0);
  uint64_t reste = N;
  for (int32_t p = d.n0; p >= 1; --p, reste /= 10) d.Nchif[indice(p)] = static_cast<int32_t>(reste % 10);
}

void prendreChiffres(const NTL::ZZ& N) {
  partage.w1 = 0;
  if (NTL::NumBits(N) <= 64) {
    prendreChiffres64(NTL::conv<unsigned long>(N));
    return;
  }
  // The digits of a long N come from its decimal writing, which GMP makes in
  // a time close to linear: taking them off one division by 10 at a time
  // goes over all of N once per digit.
  const std::string chiffres = decimal::texte(N);
  d.n0 = static_cast<int32_t>(chiffres.size());
  fairetables(d.n0);
  for (int32_t p = 1; p <= d.n0; ++p) d.Nchif[indice(p)] = chiffres[indice(p - 1)] - '0';
}

// Every piece of up to 19 digits fits 64 bits: its value is built in a
// machine word. A longer piece's value is the one before it, one digit
// shorter, times 10 plus its last digit, as building it from its first digit
// would give, without going over all its digits again.
constexpr int32_t chiffres64 = 19;

// Pieces tried and prime pieces found so far in this number.
struct Compteurs {
  double essayes = 0;
  int64_t premiers = 0;
};

void rendreCompte(Progression& suivi, const Compteurs& compteurs) {
  const double n = d.n0;
  suivi.avancer(compteurs.essayes, n * (n + 1) / 2, std::to_string(compteurs.premiers) + " morceaux premiers");
}

// Records the prime piece of length `longueurPiece` at `debut`, the first
// one there when `premiereIci`.
void noterPiecePremiere(int32_t debut, int32_t longueurPiece, bool premiereIci) {
  if (premiereIci) {
    ++d.k2;
    d.Ndeb[indice(d.k2)] = debut;
    d.Nlong.ouvrirLigne();
  }
  d.Nlong.ajouter(longueurPiece);
}

// Long pieces are told of in lots, on the computing threads: the pieces
// that come next, up to these sizes, each value once. A lot is small enough
// to be kept whole with the values kept before it.
constexpr long bitsParLot = limiteBitsGrands / 4;
constexpr size_t valeursParLot = 4096;

// Gathers the values above 64 bits, not kept yet, of the pieces from the one
// of value `piece` (length u at t) on, in the order they will be asked: the
// rest of row t, then the next rows, but none after row 1, which alone says
// whether the rows after it are asked at all.
class LotAVenir {
public:
  explicit LotAVenir(const VerdictsRetenus& retenus) : retenus_(retenus) {}

  std::vector<NTL::ZZ> valeurs;

  bool plein() const { return bits_ >= bitsParLot || valeurs.size() >= valeursParLot; }
  long bits() const { return bits_; }

  void prendre(const NTL::ZZ& v) {
    if (NTL::NumBits(v) <= 64 || retenus_.connu(v) || !vus_.insert(v).second) return;
    valeurs.push_back(v);
    bits_ += NTL::NumBits(v);
  }

  void reunir(const NTL::ZZ& piece, int32_t debut, int32_t longueurPiece) {
    NTL::ZZ v = piece;
    prendreLigne(debut, longueurPiece, v);
    for (int32_t t = debut + 1; debut > 1 && t <= d.n0 - chiffres64 && !plein(); ++t) {
      v = 0;
      for (int32_t u = 1; u <= chiffres64; ++u) v = v * 10 + d.Nchif[indice(t + u - 1)];
      prendreLigne(t, chiffres64, v);
    }
  }

private:
  // The pieces of row t from length u on, `v` holding the value of length u.
  void prendreLigne(int32_t t, int32_t u, NTL::ZZ& v) {
    if (u > chiffres64) prendre(v);
    for (++u; u <= d.n0 - t + 1 && !plein(); ++u) {
      v *= 10;
      v += d.Nchif[indice(t + u - 1)];
      prendre(v);
    }
  }

  const VerdictsRetenus& retenus_;
  long bits_ = 0;
  std::set<NTL::ZZ> vus_;
};

// Before the long piece of value `piece` (length `longueurPiece` at `debut`)
// is asked: what it and the pieces after it tell of themselves, found at
// once on the computing threads, and kept in the run `retenus`.
void releverAVenir(const NTL::ZZ& piece, int32_t debut, int32_t longueurPiece, VerdictsRetenus& retenus) {
  if (!retenus.retientLesGrands() || NTL::NumBits(piece) <= 64 || retenus.connu(piece)) return;
  LotAVenir lot(retenus);
  lot.reunir(piece, debut, longueurPiece);
  Progression suivi("Morceaux longs examines");
  const std::vector<ReleveGrand> releves = releverGrands(lot.valeurs, suivi);
  // The lot is kept whole: the values kept before it make room if need be.
  retenus.faireDeLaPlacePourGrands(lot.bits());
  for (size_t i = 0; i < releves.size(); ++i) retenus.retenirGrand(lot.valeurs[i], releves[i]);
}

// Asks `prem` about every piece starting at `debut`, shortest first.
void essayerPieces(int32_t debut, Progression& suivi, Compteurs& compteurs, VerdictsRetenus& retenus) {
  const int32_t lignesAvant = d.k2;
  bool premiereIci = true;
  uint64_t valeur = 0;
  for (int32_t longueurPiece = 1; longueurPiece <= d.n0 - debut + 1; ++longueurPiece) {
    interruption::verifier();
    if (Progression::due()) rendreCompte(suivi, compteurs);
    const int32_t chiffre = d.Nchif[indice(debut + longueurPiece - 1)];
    int verdict;
    if (longueurPiece <= chiffres64) {
      valeur = valeur * 10 + static_cast<uint64_t>(chiffre);
      NTL::conv(pieceEnCours, valeur);
      verdict = retenus.prem64(valeur);
    } else {
      pieceEnCours *= 10;
      pieceEnCours += chiffre;
      releverAVenir(pieceEnCours, debut, longueurPiece, retenus);
      verdict = retenus.prem(pieceEnCours);
    }
    ++compteurs.essayes;
    if (verdict != 1) continue;
    ++compteurs.premiers;
    noterPiecePremiere(debut, longueurPiece, premiereIci);
    premiereIci = false;
  }
  if (d.k2 != lignesAvant) d.Nlong.fermerLigne();
}

// Drops the levels whose piece is already the longest at its start, then
// lengthens the top one to its next prime piece.
void reculer() {
  while (d.k1 != 0 && d.Nlong[indice(d.Nlig[indice(d.k1)])][indice(d.Ncol[indice(d.k1)] + 1)] == 0) {
    --d.k1;
    if (d.k1 > 0) d.L -= longueur(d.k1 + 1);
  }
  if (d.k1 > 0) {
    const int32_t r = d.Nlig[indice(d.k1)];
    const int32_t c = d.Ncol[indice(d.k1)];
    d.L = d.L - d.Nlong[indice(r)][indice(c)] + d.Nlong[indice(r)][indice(c + 1)];
    d.Ncol[indice(d.k1)] = c + 1;
  }
}

// Opens a level on the shortest prime piece right after the covered digits,
// or retreats when none starts there.
void prolonger() {
  int32_t r = d.Nlig[indice(d.k1)] + 1;
  while (d.Ndeb[indice(r)] != 0 && d.Ndeb[indice(r)] <= d.L) ++r;
  if (d.Ndeb[indice(r)] == d.L + 1) {
    ++d.k1;
    d.Nlig[indice(d.k1)] = r;
    d.Ncol[indice(d.k1)] = 1;
    d.L += d.Nlong[indice(r)][1];
  } else {
    reculer();
  }
}

}  // namespace

void LignesDeLongueurs::vider() {
  valeurs_.clear();
  debuts_.assign(1, 0);
}

void LignesDeLongueurs::liberer() {
  std::vector<int32_t>().swap(valeurs_);
  std::vector<size_t>().swap(debuts_);
}

void LignesDeLongueurs::ouvrirLigne() {
  if (debuts_.empty()) debuts_.push_back(0);
  debuts_.push_back(valeurs_.size());
  valeurs_.push_back(0);
}

void fairetables(long chiffres) {
  const size_t taille = static_cast<size_t>(chiffres) + 2;
  // Ncol is made last: when memory ran out halfway, it is still too small.
  if (d.Ncol.size() >= taille) return;
  for (std::vector<int32_t>* t : {&d.Nchif, &d.Ndeb, &d.Nlig, &d.Ncol}) t->assign(taille, 0);
}

void libererTables() {
  for (std::vector<int32_t>* t : {&d.Nchif, &d.Ndeb, &d.Nlig, &d.Ncol}) std::vector<int32_t>().swap(*t);
  d.Nlong.liberer();
  pieceEnCours = NTL::ZZ();
}

void piecespremieres(const NTL::ZZ& N, VerdictsRetenus& retenus) {
  prendreChiffres(N);
  d.Ndeb[1] = 0;
  d.Nlong.vider();
  d.k2 = 0;
  Progression suivi("Morceaux essayes");
  Compteurs compteurs;
  for (int32_t debut = 1; debut <= d.n0; ++debut) {
    essayerPieces(debut, suivi, compteurs, retenus);
    // No cutting can exist when no prime piece starts the number.
    if (d.Ndeb[1] == 0) break;
  }
  d.Ndeb[indice(d.k2 + 1)] = 0;
}

void decoupages(const std::function<void()>& action, const std::function<bool()>& arreter) {
  d.stop2 = 0;
  if (d.Ndeb[1] == 0) {
    d.k1 = 0;
    return;
  }
  d.k1 = 1;
  d.Nlig[1] = 1;
  d.Ncol[1] = 1;
  d.L = d.Nlong[1][1];
  Progression suivi("Decoupages trouves");
  while (d.k1 != 0 && d.stop2 == 0) {
    interruption::verifier();
    if (Progression::due()) suivi.avancer(static_cast<double>(partage.w1), 0);
    if (d.L != d.n0) {
      prolonger();
      continue;
    }
    ++partage.w1;
    if (action) action();
    --d.k1;
    if (d.k1 > 0) d.L -= longueur(d.k1 + 1);
    reculer();
    if (arreter && arreter()) d.stop2 = 1;
  }
}
