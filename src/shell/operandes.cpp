// The commands' numbers (see operandes.h).
#include "shell/operandes.h"

#include "console/chiffres.h"
#include "console/decimal.h"
#include "console/longueur.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

// The longest operand named whole.
constexpr size_t longueurNommee = 40;

// The digits of a natural number, "+" and zeros in front taken off ("0" for
// zero), or empty when `texte` is no natural number; why in `raison`.
std::string_view chiffresDe(std::string_view texte, std::string& raison) {
  std::string_view chiffres = texte;
  // One sign only is taken off: in "++5" the second "+" stays and fails the digit test.
  if (!chiffres.empty() && chiffres[0] == '+') chiffres.remove_prefix(1);
  // The empty case is tested apart because all_of is true on an empty range; without it "" and "+"
  // would pass as numbers.
  if (chiffres.empty() || !std::all_of(chiffres.begin(), chiffres.end(), estChiffre)) {
    const bool negatif = texte.size() > 1 && texte[0] == '-' &&
                         std::all_of(texte.begin() + 1, texte.end(), estChiffre);
    raison = nommer(texte) + (negatif ? " est negatif" : " n'est pas un entier naturel");
    return {};
  }
  // The minimum keeps one digit when all are zeros: "007" loses 2 and gives "7", while "000" finds
  // no other digit, loses 3 - 1 = 2 and gives "0".
  const size_t zeros = std::min(chiffres.find_first_not_of('0'), chiffres.size() - 1);
  chiffres.remove_prefix(zeros);
  if (chiffres == "0") raison = nommer(texte) + " est refuse : le nombre doit etre au moins 1";
  // `raison` must come in empty, since a reason left from an earlier reading would refuse a good
  // number.
  return raison.empty() ? chiffres : std::string_view();
}

}  // namespace

std::string nommer(std::string_view texte) {
  std::string nom(1, '\'');
  nom.append(texte.substr(0, longueurNommee));
  if (texte.size() <= longueurNommee) return nom.append(1, '\'');
  return nom.append("...' (").append(std::to_string(texte.size())).append(" caracteres)");
}

std::string lireGrand(std::string_view texte, NTL::ZZ& n) {
  std::string_view chiffres;
  return lireGrand(texte, n, chiffres);
}

// `chiffres` is valid only while the storage behind `texte` lives. `n` is left as it was on a
// refusal.
std::string lireGrand(std::string_view texte, NTL::ZZ& n, std::string_view& chiffres) {
  std::string raison;
  chiffres = chiffresDe(texte, raison);
  if (!raison.empty()) return raison;
  LongueurPermise limite;
  // The length is checked before the conversion, and without the zeros in front, which therefore
  // do not count against the limit.
  if (!limite.permet(chiffres.size()))
    return "nombre trop long pour la memoire disponible : " + std::to_string(limite.valeur()) +
           " chiffres au plus";
  decimal::lire(n, chiffres);
  return {};
}

std::string lire64(std::string_view texte, int64_t& n) {
  std::string raison;
  const std::string_view chiffres = chiffresDe(texte, raison);
  if (!raison.empty()) return raison;
  // The sum is built apart so that `n` keeps its value on overflow. After 922337203685477580, a
  // last digit 7 gives exactly the maximum and is accepted, while 8 overflows and is refused.
  int64_t v = 0;
  for (char c : chiffres)
    if (__builtin_mul_overflow(v, 10, &v) || __builtin_add_overflow(v, c - '0', &v))
      return nommer(texte) + " depasse " + std::to_string(std::numeric_limits<int64_t>::max());
  n = v;
  return {};
}
