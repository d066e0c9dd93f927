// The decimal writing of ZZ values and the ZZ value of decimal digits, at
// GMP's speed. NTL's own conversions go over the whole value once per 18
// digits (seconds at a million digits, minutes at ten million); GMP's
// divide and conquer costs a few products of the value's size, close to
// linear: 0.03 s to read and 0.06 s to write 10^6 digits, 0.45 s and 1.1 s at
// 10^7. This is the one way, for the reader, the screen and the number
// theory, between a long ZZ and its digits.
#pragma once

#include <NTL/ZZ.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace decimal {

// n = the value that `chiffres` spell: '0' to '9' only, at least one, leading
// zeros allowed ("007" is 7). Throws std::bad_alloc when memory cannot be
// had, with n unchanged.
void lire(NTL::ZZ& n, std::string_view chiffres);
NTL::ZZ lire(std::string_view chiffres);

// Room enough for the writing of n, its "-" included: its length or one
// more.
size_t longueurMax(const NTL::ZZ& n);

// Writes n in decimal ("-" first when negative) at `debut`, which has room
// for longueurMax(n) + 1 characters, followed by a zero; returns the length
// written.
size_t ecrire(const NTL::ZZ& n, char* debut);

// The decimal writing of n.
std::string texte(const NTL::ZZ& n);

// The number of decimal digits of |n| (1 for 0), without writing them.
long chiffres(const NTL::ZZ& n);

// The same for a word.
inline long chiffres64(uint64_t n) {
  long c = 1;
  for (n /= 10; n != 0; n /= 10) ++c;
  return c;
}

}  // namespace decimal
