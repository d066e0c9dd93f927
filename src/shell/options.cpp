// The command line's parser (see options.h).
#include "shell/options.h"

#include <getopt.h>

#include <cstddef>
#include <string_view>

namespace {

// Each command's name and how many operands it takes: `min` to `max`, with
// `max` < 0 for any number.
struct Forme {
  std::string_view nom;
  Commande commande;
  int min;
  int max;
};

constexpr Forme formes[] = {
    {"facteurs", Commande::facteurs, 0, -1},
    {"premier", Commande::premier, 1, 1},
    {"liste", Commande::liste, 2, 2},
    {"compte", Commande::compte, 2, 2},
    {"decoupes", Commande::decoupes, 1, 1},
};

// --version has no short form, as in GNU tools: a value above any character.
constexpr int optionVersion = 256;

constexpr option longues[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, optionVersion},
    {"exposants", no_argument, nullptr, 'e'},
    {nullptr, 0, nullptr, 0},
};

Analyse faute(std::string texte) {
  Analyse a;
  a.issue = Analyse::Issue::faute;
  a.faute = std::move(texte) + " (voir premiers --help)";
  return a;
}

Analyse issue(Analyse::Issue i) {
  Analyse a;
  a.issue = i;
  return a;
}

// The option getopt_long refused: a short one by its letter; a long one (an
// unknown name, or a value given to an option that takes none, when optopt
// holds that option's own value) by the whole argument, past which optind
// has moved.
std::string optionRefusee(char** argv) {
  if (optopt > 0 && optopt < optionVersion && optopt != 'h' && optopt != 'e')
    return std::string("-") + static_cast<char>(optopt);
  return argv[optind - 1];
}

// The command named by the first operand and the count of the others.
Analyse commandeEt(std::vector<std::string> mots, bool exposants) {
  if (mots.empty()) return faute("commande manquante");
  const Forme* forme = nullptr;
  for (const Forme& f : formes)
    if (f.nom == mots[0]) forme = &f;
  if (forme == nullptr) return faute("commande inconnue '" + mots[0] + "'");
  const int n = static_cast<int>(mots.size()) - 1;
  if (n < forme->min) return faute("operande manquant pour " + std::string(forme->nom));
  if (forme->max >= 0 && n > forme->max)
    return faute("operande en trop pour " + std::string(forme->nom) + " : '" +
                 mots[static_cast<size_t>(forme->max) + 1] + "'");
  if (exposants && forme->commande != Commande::facteurs)
    return faute("l'option --exposants ne vaut que pour facteurs");
  Analyse a;
  a.options.commande = forme->commande;
  a.options.exposants = exposants;
  a.options.operandes.assign(mots.begin() + 1, mots.end());
  return a;
}

}  // namespace

Analyse analyserArguments(int argc, char** argv) {
  // The faults are said in French, in one line, by the caller.
  opterr = 0;
  optind = 1;
  bool exposants = false;
  // getopt_long moves the operands behind the options, so that both come in
  // any order, up to a "--" (or the first operand under POSIXLY_CORRECT).
  for (int c; (c = getopt_long(argc, argv, "he", longues, nullptr)) != -1;) {
    if (c == 'h') return issue(Analyse::Issue::aide);
    if (c == optionVersion) return issue(Analyse::Issue::version);
    if (c != 'e') return faute("option inconnue '" + optionRefusee(argv) + "'");
    exposants = true;
  }
  return commandeEt(std::vector<std::string>(argv + optind, argv + argc), exposants);
}
