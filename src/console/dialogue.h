// What the dialogues share at the console: the questions they all ask the
// same way, the rule line, and the registers that several dialogues use.
// None of those registers carries a value from one dialogue to the next.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <string>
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

// Asks with `invite` in the natural-number mode `mode` (4 or 11), 0 refused,
// and returns the number.
int64_t demanderNonNul(int mode, const std::string& invite);

// The same, asked again while the number is above `plafond`.
int64_t demanderAuPlus(int mode, const std::string& invite, int64_t plafond);

// The same for a number of any size (mode 9).
NTL::ZZ demanderGrandNonNul(const std::string& invite);

// Two bounds, neither 0: the lower with `inviteBas`, " \n  ", then the upper
// with `inviteHaut`, in `mode` (4 or 11); each asked again while above
// `plafond`, and both again, without a word, while the lower is the larger.
std::pair<int64_t, int64_t> demanderBornes(int mode, const std::string& inviteBas, const std::string& inviteHaut,
                                           int64_t plafond = INT64_MAX);

// The same for bounds of any size (mode 9).
std::pair<NTL::ZZ, NTL::ZZ> demanderGrandesBornes(const std::string& inviteBas, const std::string& inviteHaut);
