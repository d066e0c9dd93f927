// Computing ahead (see production.h).
#include "table/anticipation/production.h"

#include <primesieve.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Beyond this, the sieve's start-up for each lot (the primes up to the
// square root) costs more than the lot saves.
constexpr int64_t limiteDesLots = int64_t{1} << 44;

void calculerLot(Lot& lot) {
  primesieve::iterator it(static_cast<uint64_t>(lot.debut), static_cast<uint64_t>(lot.fin));
  const double attendus = static_cast<double>(lot.fin - lot.debut) / std::log(static_cast<double>(lot.debut) + 2);
  lot.ecarts.reserve(static_cast<size_t>(attendus * 1.1) + 64);
  bool premier = true;
  for (;;) {
    it.generate_next_primes();
    for (size_t k = 0; k < it.size_; ++k) {
      const uint64_t p = it.primes_[k];
      if (p >= static_cast<uint64_t>(lot.fin)) {
        ecrireEnTexte(lot, lot.texte);
        if (!texteConforme(lot, lot.texte)) lot.echec = true;
        return;
      }
      if (premier) {
        lot.base = static_cast<int64_t>(p);
        premier = false;
      }
      lot.ecarts.push_back(static_cast<uint32_t>(p - static_cast<uint64_t>(lot.base)));
    }
  }
}

// About `voulus` primes from `debut`: they lie ln(x) apart around x.
int64_t finDesPremiers(int64_t debut, int64_t voulus) {
  const double largeur = static_cast<double>(voulus) * std::log(static_cast<double>(debut) + 2) + 64;
  return debut + static_cast<int64_t>(largeur);
}

}  // namespace

Production::Production(int64_t dernier)
    : lots_([](Lot& lot, Tampons&) { calculerLot(lot); }, dernier + 1, limiteDesLots,
            parallele::reglages().premierLotCalcule, parallele::reglages().plusGrandLotCalcule, finDesPremiers),
      dernierPris_(dernier) {}

std::shared_ptr<Lot> Production::prendre() {
  std::shared_ptr<Lot> lot = lots_.prendre();
  if (lot && lot->taille() > 0) dernierPris_ = lot->valeur(lot->taille() - 1);
  return lot;
}
