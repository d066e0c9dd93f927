// The line input reader: every answer the user types passes through
// `controle`, which writes the prompt, reads one line and checks it against the
// grammar of the caller's mode, asking again, without a word, until the line
// is acceptable. The result is left in the input registers below.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <string>
#include <string_view>

// Registers of the line input reader, shared by every dialogue.
struct RegistresSaisie {
  // Prompt text, filled by the caller just before each call.
  std::string message;
  // The last line read, without its line feed.
  std::string entree;
  // Menu choices and yes/no answers (the one-digit modes).
  int32_t valeur2 = 0;
  // 64-bit numbers (`naturel`, `rangOuCommande`).
  int64_t valeur = 0;
  // Numbers of any size (`grandNaturel`).
  NTL::ZZ valeur0;
  // Set to 1 by the caller around a reading that must refuse 0.
  int32_t xn = 0;
  // 1 once `rangOuCommande` has met a line beginning with "="; cleared by
  // the caller.
  int32_t un = 0;
  // 1 when `rangOuCommande` accepted "*"; reset at every call.
  int32_t voir = 0;
  // Set by the ranked listing: 1 while `rangOuCommande` may accept "*"
  // (more than two primes are loaded), 0 while "*" is an ordinary refused
  // line.
  int32_t etoile = 0;
};

extern RegistresSaisie saisie;

// Standard input has no further line: the program is to end as if [0] had
// been chosen. Thrown by `controle` only, caught by the menu loop.
struct FinDeSaisie {};

// What a line is read as. The reader's table numbers its modes by the
// dialogue that asks: mode 1 is `zeroOuUn`; 6 (the main menu) and 8 (the
// selection browser's) take the same line, `chiffreDe0a5`; 10 (the
// concatenation menu) is `chiffreDe0a3`; 4 (the browser's numbers) and 11
// (the bounds of a listing) take the same line, `naturel`; 9 is
// `grandNaturel`; 7 (the ranked listing) is `rangOuCommande`.
enum class Mode {
  // "0" or "1", into `valeur2`.
  zeroOuUn,
  // One digit "0" to "5", into `valeur2`.
  chiffreDe0a5,
  // One digit "0" to "3", into `valeur2`.
  chiffreDe0a3,
  // "0", or an optional "+" then a numeral without leading zero, into the
  // 64 bits of `valeur`; "0" refused while `xn` is 1.
  naturel,
  // The same, of any size, into `valeur0`.
  grandNaturel,
  // "*" while `etoile` is 1 (into `voir`); otherwise an optional "=" (into
  // `un`) then "0" or an optional sign and a numeral without leading zero,
  // into `valeur`.
  rangOuCommande,
};

// What the examination of one line concluded.
enum class Verdict { acceptee, refusee, vide };

// Examines one non-empty line in the given mode; on acceptance stores the
// result in the registers of that mode. In `rangOuCommande` it may set `un`
// and remove the leading "=" even when the rest is refused, and reports
// `vide` when nothing is left.
Verdict examiner(Mode mode, std::string& ligne);

// Asks with `prompt` until a line acceptable in `mode` is read. Throws
// FinDeSaisie when standard input ends. Always returns 0.
//
// A line too long for the memory the process may still take
// (memoire::disponible, asked once a line is long) is never held: it is
// dropped as it is read, one line on standard error names the longest
// number that memory allows ("Nombre trop long pour la memoire disponible :
// N chiffres"), and the prompt comes again.
int controle(Mode mode, const std::string& prompt);

