// What the dialogues share at the console: the questions they all ask the
// same way, the rule line, and the registers that several dialogues use.
// None of those registers carries a value from one dialogue to the next.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

struct RegistresPartages {
  // Rank being listed or factor being printed.
  int64_t t = 0;
  // 1 while a dialogue is to ask for another number.
  int32_t recalc = 1;
  // 1 for a count only, 0 for the whole list.
  int32_t compter = 0;
  // A counter: primes found between two bounds, or cuttings found; 64-bit
  // so that no count wraps.
  int64_t w1 = 0;
};

extern RegistresPartages partage;

// A line feed and the rule of 107 underscores, then a line feed unless
// `sautFinal` is false (the factorization's heading goes on on its line).
void ecrireRegle(bool sautFinal = true);

// Asks with `invite` for a natural number of 64 bits, 0 refused, and
// returns it.
int64_t demanderNonNul(const std::string& invite);

// The same, asked again while the number is above `plafond`.
int64_t demanderAuPlus(const std::string& invite, int64_t plafond);

// The same for a number of any size.
NTL::ZZ demanderGrandNonNul(const std::string& invite);

// Two bounds, neither 0: the lower with `inviteBas`, " \n  ", then the upper
// with `inviteHaut`; each asked again while above `plafond`, and both again,
// without a word, while the lower is the larger.
std::pair<int64_t, int64_t> demanderBornes(const std::string& inviteBas, const std::string& inviteHaut,
                                           int64_t plafond = INT64_MAX);

// The same for bounds of any size.
std::pair<NTL::ZZ, NTL::ZZ> demanderGrandesBornes(const std::string& inviteBas, const std::string& inviteHaut);

// The question of the primes between two bounds and of the concatenation
// search: the count alone [1] or the whole list [0], asked after `avant`
// (each dialogue leads into it its own way); the answer goes to `compter`.
void demanderCompter(std::string_view avant);
