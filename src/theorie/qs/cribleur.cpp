// One thread's sieve (see cribleur.h).
#include "theorie/qs/cribleur.h"

#include "theorie/arith64.h"
#include "theorie/zz_gmp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qs {

namespace {

// The prime of the lanes that stand for no prime of the base (-1, 2 and
// the padding to 16 lanes): 2^31 - 1, above every root.
constexpr uint32_t premierInerte = 0x7fffffff;
// Large primes in one slice at most: the ranks that a bucket entry holds.
constexpr uint32_t parTranche = 65536;
// The entries of one block of one slice: 16 KB, and a line, so that the
// blocks' next entries fall in different sets of the first-level cache as
// they fill.
constexpr uint32_t parSeau = 4096 + 16;

}  // namespace

Cribleur::Cribleur(const Base& base, const Parametres& parametres, Vecteurs vecteurs)
    : base_(base), parametres_(parametres), noyaux_(noyauxDe(vecteurs)), m_(parametres.blocs * octetsBloc),
      longueur_(2 * m_), blocs_(2 * parametres.blocs) {
  const uint32_t f = base.taille();
  taille_ = voies(base);
  auto premierAuMoins = [&](uint32_t p) {
    return static_cast<uint32_t>(std::lower_bound(base.premiers.begin() + 2, base.premiers.end(), p) -
                                 base.premiers.begin());
  };
  premierCrible_ = premierAuMoins(std::max(parametres.petitCrible, 3u));
  // The middle primes reach 1.5 blocks (measured: 3 to 4 % faster at 60
  // digits than one block, 1 % at 70, and the same as 1.75), below 2^16 for
  // their lanes of 16 bits; they end on a line of 16 lanes, for the vector
  // moves, and take the few large ones that make up the last line.
  auto ligne = [](uint32_t i) { return (i + 15) / 16 * 16; };
  static_assert(octetsBloc * 3 / 2 + 16 * 64 < 65536 - 64);
  premierGrand_ = std::max(premierCrible_, ligne(premierAuMoins(octetsBloc * 3 / 2)));
  premierGrand_ = std::min(premierGrand_, taille_);
  const uint64_t plusGrand = base.plusGrand();
  bornes_.grand = std::min<uint64_t>(plusGrand * std::max(parametres.multipleGrand, 1u), UINT32_MAX);
  bornes_.premier = plusGrand * plusGrand;
  if (parametres.grands == 2)
    bornes_.deux = static_cast<uint64_t>(
        std::pow(static_cast<double>(bornes_.grand), std::clamp(parametres.exposant, 1.0, 2.0)));

  premiers_.assign(taille_, premierInerte);
  logs_.assign(taille_, 0);
  for (uint32_t i = 2; i < f; ++i) {
    premiers_[i] = base.premiers[i];
    logs_[i] = base.logs[i];
  }
  inverses_.resize(taille_);
  limites_.resize(taille_);
  for (uint32_t i = 0; i < taille_; ++i) {
    inverses_[i] = static_cast<uint32_t>(inverseModulo64(premiers_[i]));
    limites_[i] = UINT32_MAX / premiers_[i];
  }
  racine1_.assign(taille_, sentinelle);
  racine2_.assign(taille_, sentinelle);
  for (uint32_t i = 2; i < f; ++i)
    if (base.racines[i] == 0) sansRacine2_.push_back(i);
  const size_t moyens = (premierGrand_ + 31) / 32 * 32;
  moyens_.assign(moyens, 0);
  prochain1_.assign(moyens, octetsBloc);
  prochain2_.assign(moyens, octetsBloc);
  const uint32_t premier15 = std::clamp(premierAuMoins(octetsBloc), premierCrible_, premierGrand_);
  for (uint32_t debut = premierCrible_; debut < premierGrand_;) {
    uint32_t fin = debut + 1;
    while (fin < premierGrand_ && logs_[fin] == logs_[debut] && fin != premier15) ++fin;
    bandes_.push_back({debut, fin, logs_[debut], debut >= premier15});
    debut = fin;
  }

  // The bands of the slices: one log each. The padding lanes past the base
  // go with the last one.
  for (uint32_t debut = premierGrand_; debut < taille_;) {
    uint32_t fin = debut + 1;
    while (fin < f && logs_[fin] == logs_[debut]) ++fin;
    if (fin >= f) fin = taille_;
    bandesGrandes_.push_back({debut, fin, logs_[debut]});
    debut = fin;
  }
  bloc_.resize(octetsBloc + 64);
  fins_.resize(blocs_);
  pleins_.resize(blocs_);
  const double bits = bitsDesValeurs(base, m_);
  const long seuil = std::lround((bits - parametres.tolerance) * base.echelle);
  initial_ = static_cast<uint8_t>(128 - std::clamp(seuil, 0L, 127L));
  for (mpz_ptr z : {g_, t_, az_, bz_, cz_}) mpz_init(z);
}

Cribleur::~Cribleur() {
  for (mpz_ptr z : {g_, t_, az_, bz_, cz_}) mpz_clear(z);
}

void Cribleur::placerSentinelles() {
  for (uint32_t i : a_->a.indices) racine1_[i] = racine2_[i] = sentinelle;
  for (uint32_t i : sansRacine2_) racine2_[i] = sentinelle;
}

bool Cribleur::cribler(const PreparationA& a, uint32_t debut, uint32_t fin, std::vector<Relation>& trouvees,
                     const std::atomic<bool>& arret) {
  for (uint32_t numero = debut; numero < fin; ++numero) {
    if (arret.load(std::memory_order_relaxed)) return false;
    preparerPolynome(a, numero, numero > debut);
    for (uint32_t bloc = 0; bloc < blocs_; ++bloc) {
      cribleBloc(bloc);
      examinerBloc(bloc, trouvees);
    }
  }
  return true;
}

std::vector<uint8_t> Cribleur::sommes(const PreparationA& a, uint32_t numero, uint32_t bloc) {
  preparerPolynome(a, numero, false);
  for (uint32_t b = 0; b <= bloc; ++b) cribleBloc(b);
  return {bloc_.begin(), bloc_.begin() + octetsBloc};
}

void Cribleur::preparerPolynome(const PreparationA& a, uint32_t numero, bool suite) {
  // b - 2 B_l moves the roots a^-1 (+-t - b) up by 2 B_l a^-1.
  const uint32_t* delta = nullptr;
  bool moins = false;
  if (!suite) {
    a_ = &a;
    versMpz(az_, a.a.a);
    b_ = coefficientB(a.a, numero);
    std::copy(a.racine1.begin(), a.racine1.end(), racine1_.begin());
    std::copy(a.racine2.begin(), a.racine2.end(), racine2_.begin());
    const uint32_t gray = numero ^ (numero >> 1);
    for (uint32_t l = 0; l < a.a.s(); ++l) {
      if (!(gray >> l & 1)) continue;
      noyaux_.deplacer(racine1_.data(), racine2_.data(), premiers_.data(), a.delta(l), 0, taille_, true);
      placerSentinelles();
    }
  } else {
    const PasGray pas = pasGray(numero);
    const NTL::ZZ deuxB = 2 * a.a.B[pas.l];
    if (pas.moins) b_ -= deuxB;
    else b_ += deuxB;
    delta = a.delta(pas.l);
    moins = pas.moins;
    // The large primes move as they fill their buckets.
    noyaux_.deplacer(racine1_.data(), racine2_.data(), premiers_.data(), delta, 0, premierGrand_, moins);
  }
  c_ = coefficientC(base_, a.a, b_);
  remplirSeaux(delta, moins);
  placerSentinelles();
  mpz_set(bz_, Mpz(NTL::abs(b_)).get());
  if (b_ < 0) mpz_neg(bz_, bz_);
  mpz_set(cz_, Mpz(NTL::abs(c_)).get());
  if (c_ < 0) mpz_neg(cz_, cz_);
  compresserMoyens();
}

void Cribleur::remplirSeaux(const uint32_t* delta, bool moins) {
  tranchesDuPolynome_ = 0;
  for (const BandeGrande& bande : bandesGrandes_) {
    for (uint32_t i = bande.debut; i < bande.fin;) {
      if (tranchesDuPolynome_ == tranches_.size()) {
        Tranche nouvelle;
        nouvelle.entrees.resize(static_cast<size_t>(parSeau) * blocs_);
        nouvelle.compte.assign(blocs_, 0);
        tranches_.push_back(std::move(nouvelle));
      }
      Tranche& t = tranches_[tranchesDuPolynome_++];
      t.debut = i;
      t.log = bande.log;
      for (uint32_t b = 0; b < blocs_; ++b) {
        fins_[b] = t.entrees.data() + static_cast<size_t>(b) * parSeau;
        pleins_[b] = fins_[b] + parSeau - margeSeau;
      }
      const uint32_t fin = std::min(bande.fin, i + parTranche);
      i += noyaux_.grands(premiers_.data() + i, racine1_.data() + i, racine2_.data() + i, delta ? delta + i : nullptr,
                          moins, fin - i, longueur_, fins_.data(), pleins_.data());
      t.fin = i;
      for (uint32_t b = 0; b < blocs_; ++b)
        t.compte[b] = static_cast<uint32_t>(fins_[b] - (t.entrees.data() + static_cast<size_t>(b) * parSeau));
    }
  }
}

void Cribleur::compresserMoyens() {
  noyaux_.compresser(premiers_.data(), racine1_.data(), racine2_.data(), moyens_.data(), prochain1_.data(),
                     prochain2_.data(), premierCrible_, premierGrand_);
  seuls_.clear();
  for (uint32_t i : sansRacine2_)
    if (i >= premierCrible_ && i < premierGrand_ && racine1_[i] != sentinelle)
      seuls_.push_back({premiers_[i], racine1_[i], logs_[i]});
}

void Cribleur::cribleBloc(uint32_t bloc) {
  uint8_t* const octets = bloc_.data();
  std::memset(octets, initial_, octetsBloc);
  for (const Bande& b : bandes_)
    noyaux_.moyens(octets, moyens_.data(), prochain1_.data(), prochain2_.data(), b.debut, b.fin, b.log, b.unCoup);
  for (Seul& s : seuls_) {
    for (; s.prochain < octetsBloc; s.prochain += s.p) octets[s.prochain] += s.log;
    s.prochain -= octetsBloc;
  }
  for (uint32_t k = 0; k < tranchesDuPolynome_; ++k) {
    const Tranche& t = tranches_[k];
    const uint32_t* e = t.entrees.data() + static_cast<size_t>(bloc) * parSeau;
    const uint32_t n = t.compte[bloc];
    const uint8_t lg = t.log;
    uint32_t j = 0;
    for (; j + 4 <= n; j += 4) {
      octets[e[j] & masquePlace] += lg;
      octets[e[j + 1] & masquePlace] += lg;
      octets[e[j + 2] & masquePlace] += lg;
      octets[e[j + 3] & masquePlace] += lg;
    }
    for (; j < n; ++j) octets[e[j] & masquePlace] += lg;
  }
}

void Cribleur::examinerBloc(uint32_t bloc, std::vector<Relation>& trouvees) {
  places_.clear();
  noyaux_.scanner(bloc_.data(), places_);
  for (uint32_t place : places_) examiner(bloc, place, trouvees);
}

void Cribleur::examiner(uint32_t bloc, uint32_t place, std::vector<Relation>& trouvees) {
  ++candidats_;
  const uint32_t position = bloc * octetsBloc + place;
  const long x = static_cast<long>(position) - static_cast<long>(m_);
  const bool quatre = a_->a.quatre;
  // g = (a x + 2 b) x + c, u = a x + b; over 4a, g = (a x + b) x + c,
  // u = 2 a x + b.
  mpz_mul_si(t_, az_, x);
  mpz_add(g_, t_, bz_);
  if (!quatre) mpz_add(g_, g_, bz_);
  mpz_mul_si(g_, g_, x);
  mpz_add(g_, g_, cz_);
  if (quatre) mpz_mul_2exp(t_, t_, 1);
  mpz_add(t_, t_, bz_);
  if (mpz_sgn(g_) == 0) return;
  Relation r;
  if (mpz_sgn(g_) < 0) {
    r.facteurs.push_back(0);
    mpz_neg(g_, g_);
  }
  const mp_bitcnt_t deux = mpz_scan1(g_, 0);
  // u^2 - kN is 4a g over 4a: 2 twice more.
  r.facteurs.insert(r.facteurs.end(), deux + (quatre ? 2 : 0), 1);
  mpz_tdiv_q_2exp(g_, g_, deux);
  // The primes whose roots the place meets, then those of a.
  diviseurs_.clear();
  noyaux_.divisibles(position, premiers_.data(), inverses_.data(), limites_.data(), racine1_.data(),
                     racine2_.data(), premierGrand_, diviseurs_);
  for (uint32_t k = 0; k < tranchesDuPolynome_; ++k) {
    const Tranche& t = tranches_[k];
    const uint32_t* e = t.entrees.data() + static_cast<size_t>(bloc) * parSeau;
    noyaux_.dansSeau(e, t.compte[bloc], place, t.debut, diviseurs_);
  }
  const uint32_t f = base_.taille();
  for (uint32_t i : diviseurs_) {
    // The lanes of no prime, and the primes of a (their sentinels may
    // pass the test), are left to the checks below.
    if (i < 2 || i >= f) continue;
    const uint32_t p = base_.premiers[i];
    while (mpz_divisible_ui_p(g_, p)) {
      mpz_divexact_ui(g_, g_, p);
      r.facteurs.push_back(i);
    }
  }
  for (uint32_t i : a_->a.indices) {
    r.facteurs.push_back(i);  // from a
    const uint32_t q = base_.premiers[i];
    while (mpz_divisible_ui_p(g_, q)) {
      mpz_divexact_ui(g_, g_, q);
      r.facteurs.push_back(i);
    }
  }
  if (mpz_sizeinbase(g_, 2) > 64) return;
  const uint64_t cofacteur = mpz_get_ui(g_);
  if (parametres_.grands == 0 && cofacteur != 1) return;
  if (!grandsPremiers(cofacteur, bornes_, r.grand1, r.grand2)) return;
  std::sort(r.facteurs.begin(), r.facteurs.end());
  mpz_abs(t_, t_);
  r.u = depuisMpz(t_);
  trouvees.push_back(std::move(r));
}

}  // namespace qs
