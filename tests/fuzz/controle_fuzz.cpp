// Fuzz target of the reader's grammar: any bytes, in every mode, with 0
// refused or not and "*" offered or not. Besides not crashing, an accepted
// line must be one that a plain reading of the grammar accepts, with the
// same value, and a refused one must not be.
#include "console/controle.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool chiffres(const std::string& s, size_t debut) {
  if (debut >= s.size()) return false;
  for (size_t i = debut; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// "0", or an optional sign then a numeral without leading zero.
bool numeral(const std::string& s, bool signes) {
  if (s == "0") return true;
  size_t debut = !s.empty() && (s[0] == '+' || (signes && s[0] == '-')) ? 1 : 0;
  return chiffres(s, debut) && s[debut] != '0';
}

// The value of an accepted numeral in 64 bits, or false beyond the range.
bool valeur64(const std::string& s, long long& v) {
  errno = 0;
  char* fin = nullptr;
  v = std::strtoll(s.c_str(), &fin, 10);
  return errno == 0 && *fin == '\0';
}

void echec() { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  if (taille < 1) return 0;
  // The reader's table of modes 1, 4, 6, 7, 8, 9, 10, 11, in that order
  // (the seeds of scripts/fuzz.sh pick them so).
  static const Mode modes[] = {Mode::zeroOuUn,     Mode::naturel,      Mode::chiffreDe0a5, Mode::rangOuCommande,
                               Mode::chiffreDe0a5, Mode::grandNaturel, Mode::chiffreDe0a3, Mode::naturel};
  const Mode mode = modes[donnees[0] & 7];
  saisie = RegistresSaisie{};
  saisie.xn = (donnees[0] >> 3) & 1;
  saisie.etoile = (donnees[0] >> 4) & 1;
  const std::string texte(reinterpret_cast<const char*>(donnees + 1), taille - 1);
  if (texte.empty()) return 0;  // the reader never examines an empty line
  std::string ligne = texte;
  const Verdict verdict = examiner(mode, ligne);
  const bool acceptee = verdict == Verdict::acceptee;

  switch (mode) {
    case Mode::zeroOuUn:
    case Mode::chiffreDe0a5:
    case Mode::chiffreDe0a3: {
      const int plusGrand = mode == Mode::zeroOuUn ? 1 : mode == Mode::chiffreDe0a3 ? 3 : 5;
      const bool attendu = texte.size() == 1 && texte[0] >= '0' && texte[0] - '0' <= plusGrand;
      if (acceptee != attendu || (acceptee && saisie.valeur2 != texte[0] - '0')) echec();
      break;
    }
    case Mode::naturel:
    case Mode::grandNaturel: {
      const bool grand = mode == Mode::grandNaturel;
      bool attendu = numeral(texte, false) && !(saisie.xn == 1 && texte == "0");
      long long v = 0;
      if (!grand && attendu) attendu = valeur64(texte, v);
      if (acceptee != attendu) echec();
      if (acceptee && !grand && saisie.valeur != v) echec();
      if (acceptee && grand) {
        const std::string sansSigne = texte[0] == '+' ? texte.substr(1) : texte;
        if (saisie.valeur0 != NTL::conv<NTL::ZZ>(sansSigne.c_str())) echec();
      }
      break;
    }
    case Mode::rangOuCommande: {
      if (texte == "*" && saisie.etoile == 1) {
        if (!acceptee || saisie.voir != 1) echec();
        break;
      }
      const bool egal = texte[0] == '=';
      const std::string reste = egal ? texte.substr(1) : texte;
      if (egal != (saisie.un == 1)) echec();
      if (reste.empty()) {
        if (verdict != Verdict::vide) echec();
        break;
      }
      long long v = 0;
      const bool attendu = numeral(reste, true) && valeur64(reste, v);
      if (acceptee != attendu || (acceptee && saisie.valeur != v)) echec();
      break;
    }
  }
  return 0;
}
