// How long a number read from standard input may be: as many digits as the
// memory the process may still take can carry through the command that
// reads it. The line reader and the reader of words ask it for every line
// or word they keep.
#pragma once

#include "console/memoire.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

// What a number costs for each of its digits, at the peak of the command
// that reads it: the line, its value and their copies, and the writing of
// the result (between 6.6 and 8.6 bytes of address space on [1] at 10^7
// digits, with room for the other dialogues).
constexpr size_t octetsParChiffre = 10;
// Lines up to this length are always kept, whatever memory is left: a menu
// choice must still be read after a command that took nearly all of it.
constexpr size_t longueurToujoursGardee = 1 << 16;

// The longest line or word a reading keeps: a number of more digits could
// not be carried through the command that reads it. The memory left is
// measured only once a line or word passes the length always kept, since
// the measure reads the process's caps from /proc and /sys: at every answer
// it cost four times the factorization of an 18-digit number.
class LongueurPermise {
public:
  bool permet(size_t longueur) {
    if (longueur > valeur_ && !mesuree_) {
      const size_t octets = memoire::disponible();
      valeur_ = octets == SIZE_MAX ? SIZE_MAX : std::max(octets / octetsParChiffre, longueurToujoursGardee);
      mesuree_ = true;
    }
    return longueur <= valeur_;
  }
  // Memory refused a line of `longueur` characters: none longer is kept.
  void reduireA(size_t longueur) {
    valeur_ = longueur;
    mesuree_ = true;
  }
  size_t valeur() const { return valeur_; }

  // Appends a piece of a line or word to `texte`; false, with `texte` given
  // back, once it would pass the limit or memory cannot hold it.
  bool ajouter(std::string& texte, const char* morceau, size_t longueur) {
    if (permet(texte.size() + longueur)) {
      try {
        texte.append(morceau, longueur);
        return true;
      } catch (const std::bad_alloc&) {
        reduireA(texte.size());
      }
    }
    std::string().swap(texte);
    return false;
  }

private:
  size_t valeur_ = longueurToujoursGardee;
  bool mesuree_ = false;
};

