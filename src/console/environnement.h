// The settings the program takes from its environment: counts of bytes
// (the reserves it leaves the disk and the machine's memory) and words (the
// factorization's sieve). A value that is not one of them is said on
// standard error, naming it, and not used.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace environnement {

// The count of bytes that the variable `nom` holds: nothing when it is
// unset or empty; nothing either, with one line on standard error naming
// the variable, its value and `parDefaut` (what is used instead), when it
// is not a decimal number; 2^64 - 1, all there is, for a number past it.
// Each caller reads it once.
std::optional<uint64_t> octets(const char* nom, std::string_view parDefaut);

// The word that the variable `nom` holds, one of `permis`: nothing when it
// is unset or empty; nothing either, with one line on standard error naming
// the variable, its value and `parDefaut`, when it is another. Each caller
// reads it once.
std::optional<std::string> mot(const char* nom, std::initializer_list<std::string_view> permis,
                               std::string_view parDefaut);

}  // namespace environnement
