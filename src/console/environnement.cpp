// The settings from the environment (see environnement.h).
#include "console/environnement.h"

#include "console/erreur.h"

#include <cstdlib>
#include <string>

namespace environnement {

namespace {

// The value as it may be shown on one line: its first characters, those
// that cannot be shown as '?'.
std::string visible(std::string_view valeur) {
  constexpr size_t plusLong = 40;
  std::string v;
  // Tested byte by byte, so a UTF-8 accented letter shows as two '?', and a line feed or an escape
  // cannot break the line.
  for (char c : valeur.substr(0, plusLong)) v += c >= ' ' && c <= '~' ? c : '?';
  if (valeur.size() > plusLong) v += "...";
  return v;
}

}  // namespace

std::optional<uint64_t> octets(const char* nom, std::string_view parDefaut) {
  const char* texte = std::getenv(nom);
  if (texte == nullptr || *texte == '\0') return std::nullopt;
  uint64_t valeur = 0;
  bool deborde = false;
  for (const char* c = texte; *c != '\0'; ++c) {
    // Signs, spaces and suffixes are refused too, as in "5G". The scan goes on after an overflow,
    // so a stray character late in a long number still rejects it.
    if (*c < '0' || *c > '9') {
      erreur::ligne(std::string(nom) + "=" + visible(texte) + " n'est pas un nombre d'octets : " + std::string(parDefaut) +
                    ".");
      return std::nullopt;
    }
    const uint64_t chiffre = static_cast<uint64_t>(*c - '0');
    // Tested before multiplying, since the product would wrap silently. After 1844674407370955161,
    // a digit 5 gives exactly UINT64_MAX and is kept, while a 6 lowers the bound to
    // 1844674407370955160 and overflows.
    deborde = deborde || valeur > (UINT64_MAX - chiffre) / 10;
    if (!deborde) valeur = valeur * 10 + chiffre;
  }
  return deborde ? UINT64_MAX : valeur;
}

std::optional<std::string> mot(const char* nom, std::initializer_list<std::string_view> permis,
                               std::string_view parDefaut) {
  const char* texte = std::getenv(nom);
  if (texte == nullptr || *texte == '\0') return std::nullopt;
  // The whole word must match exactly, case included.
  for (std::string_view p : permis)
    if (p == texte) return std::string(p);
  std::string noms;
  // The separator goes before each word but the first, giving "a, b, c".
  for (std::string_view p : permis) noms += (noms.empty() ? "" : ", ") + std::string(p);
  erreur::ligne(std::string(nom) + "=" + visible(texte) + " n'est pas l'un de " + noms + " : " + std::string(parDefaut) +
                ".");
  return std::nullopt;
}

}  // namespace environnement
