// Reading ahead (see lecture.h).
#include "table/anticipation/lecture.h"

#include <unistd.h>

#include <primesieve.hpp>

#include <algorithm>
#include <string>

namespace {

// No two consecutive primes below 2^64 lie further apart (the largest gap
// of the tables of maximal prime gaps below 2^64, after
// 18361375334787046697): the prime before a lot's first value is within
// this distance of it.
constexpr uint64_t ecartMaximal = 1550;

// Each value parsed must be the prime after the one before it: the primes
// of the lot's range, sieved here, are compared with them one by one, and
// the lot ends before the first that differs, for the careful reader of the
// table to meet it and mend the file. The same sieve, started a little
// lower, finds the prime before the first value. Done on the worker that
// parsed the lot, beside the table.
void verifierLot(Lot& lot) {
  const size_t n = lot.taille();
  if (n == 0) return;
  const auto base = static_cast<uint64_t>(lot.base);
  primesieve::iterator attendus(base > ecartMaximal ? base - ecartMaximal : 0, static_cast<uint64_t>(lot.valeur(n - 1)));
  uint64_t p = attendus.next_prime(), avant = 0;
  for (; p < base; p = attendus.next_prime()) avant = p;
  lot.precedent = static_cast<int64_t>(avant);
  for (size_t k = 0; k < n; ++k, p = attendus.next_prime()) {
    if (p != static_cast<uint64_t>(lot.valeur(k))) {
      lot.ecarts.resize(k);
      lot.complet = false;
      break;
    }
  }
}

}  // namespace

LectureAnticipee::LectureAnticipee(int fd, int64_t depuis, int64_t taille)
    : fd_(new int(::dup(fd)),
          [](int* d) {
            if (*d >= 0) ::close(*d);
            delete d;
          }),
      lots_(
          [fd = fd_, taille](Lot& lot, Tampons& tampons) {
            if (*fd < 0) {
              lot.echec = true;
              return;
            }
            std::string tampon = tampons.lecture();
            const PartieLue lue = lireEnSerie(*fd, taille, lot.debut, lot.fin, tampon, lot);
            tampons.rendreLecture(std::move(tampon));
            lot.debutTexte = lue.debutTexte;
            lot.complet = lue.complet;
            lot.echec = lue.echec;
            verifierLot(lot);
          },
          depuis + 1, taille, parallele::reglages().premierLotLu, parallele::reglages().plusGrandLotLu,
          [](int64_t debut, int64_t octets) { return debut + octets; }) {}
