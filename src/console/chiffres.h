// The decimal digit test, for the line reader's grammar and for reading the
// values of liste2.txt.
#pragma once

inline constexpr bool estChiffre(char c) { return c >= '0' && c <= '9'; }
