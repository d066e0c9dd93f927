// The settings the program takes from its environment: counts of bytes
// (the reserves it leaves the disk and the machine's memory). A value that
// is not one is said on standard error, naming it, and not used.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace environnement {

// The count of bytes that the variable `nom` holds: nothing when it is
// unset or empty; nothing either, with one line on standard error naming
// the variable, its value and `parDefaut` (what is used instead), when it
// is not a decimal number; 2^64 - 1, all there is, for a number past it.
// Each caller reads it once.
std::optional<uint64_t> octets(const char* nom, std::string_view parDefaut);

}  // namespace environnement
