// The line input reader (see controle.h).
#include "console/controle.h"

#include "console/chiffres.h"
#include "console/decimal.h"
#include "console/ecran.h"
#include "console/interruption.h"
#include "console/longueur.h"
#include "console/terminal.h"

#include <readline/history.h>
#include <readline/readline.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

RegistresSaisie saisie;

namespace {

bool entreeTerminal() {
  static const bool oui = estUnTerminal(STDIN_FILENO);
  return oui;
}

// A person types the answers and sees the prompts: lines are edited.
bool interactif() {
  static const bool oui = entreeTerminal() && estUnTerminal(STDOUT_FILENO);
  return oui;
}

// How the reading of one line ended.
enum class Lecture {
  lue,
  // Longer than the memory allows: dropped up to its line feed.
  tropLongue,
  // Standard input has ended.
  finie,
};

// Lines of standard input, read in large blocks straight from the descriptor
// so that a line of any length comes whole.
class LecteurLignes {
public:
  // Reads the next line without its line feed, keeping it while `limite`
  // permits its length: a longer line, or one that memory cannot hold (then
  // `limite` becomes the length that could be held), is dropped whole and
  // reported, and `ligne` is left empty.
  Lecture lire(std::string& ligne, LongueurPermise& limite) {
    // The room of a long line read before goes back: this one may need it.
    if (ligne.capacity() > tailleTampon) std::string().swap(ligne);
    ligne.clear();
    bool tropLongue = false;
    for (;;) {
      const char* debut = tampon_.data() + debut_;
      const size_t disponible = fin_ - debut_;
      const auto* saut = disponible ? static_cast<const char*>(std::memchr(debut, '\n', disponible)) : nullptr;
      const size_t pris = saut ? static_cast<size_t>(saut - debut) : disponible;
      if (!tropLongue) tropLongue = !limite.ajouter(ligne, debut, pris);
      debut_ += saut ? pris + 1 : pris;
      if (saut) break;
      debut_ = fin_ = 0;
      if (!remplir()) {
        if (ligne.empty() && !tropLongue) return Lecture::finie;
        break;  // a last line without line feed counts
      }
    }
    return tropLongue ? Lecture::tropLongue : Lecture::lue;
  }

  // Drops what is pending: at a terminal, what was typed ahead; elsewhere
  // standard input is positioned at its end, which on a pipe fails and
  // loses nothing.
  void ecarter() {
    if (entreeTerminal()) {
      ::tcflush(STDIN_FILENO, TCIFLUSH);
      debut_ = fin_ = 0;
      return;
    }
    // A pipe never becomes seekable: once refused, the seek is not asked
    // again at every question.
    if (!seekable_) return;
    if (::lseek(STDIN_FILENO, 0, SEEK_END) >= 0) debut_ = fin_ = 0;
    else if (errno == ESPIPE) seekable_ = false;
  }

private:
  static constexpr size_t tailleTampon = 1 << 16;

  bool remplir() {
    if (tampon_.empty()) tampon_.resize(tailleTampon);
    for (;;) {
      ssize_t lu = ::read(STDIN_FILENO, tampon_.data(), tampon_.size());
      if (lu < 0 && errno == EINTR) continue;
      if (lu <= 0) return false;
      fin_ = static_cast<size_t>(lu);
      return true;
    }
  }

  std::vector<char> tampon_;
  size_t debut_ = 0;
  size_t fin_ = 0;
  bool seekable_ = true;
};

LecteurLignes clavier;

// Line editing and the answers of the session (no history file), through
// GNU readline, set up at the first question.
void preparerEdition() {
  static bool prete = false;
  if (prete) return;
  prete = true;
  rl_readline_name = "premiers";
  rl_instream = stdin;
  rl_outstream = stdout;
  // Tab inserts itself: there is nothing to complete.
  rl_inhibit_completion = 1;
  rl_initialize();
  // A pasted block of lines is read line by line, as if typed.
  rl_variable_bind("enable-bracketed-paste", "off");
  using_history();
  stifle_history(1000);
}

// Keeps a line for Up and Down, unless it repeats the last one kept.
void retenir(const std::string& ligne) {
  if (ligne.empty()) return;
  const HIST_ENTRY* derniere = history_length > 0 ? history_get(history_base + history_length - 1) : nullptr;
  if (derniere && ligne == derniere->line) return;
  add_history(ligne.c_str());
}

// The last line of a prompt as the terminal shows it, its tabs made spaces
// up to the next stop of eight columns: readline counts a tab as one column,
// and would misplace the cursor when the line wraps.
std::string commeAffichee(std::string_view ligne) {
  std::string vue;
  for (char c : ligne) {
    if (c != '\t') vue += c;
    else vue.append(8 - vue.size() % 8, ' ');
  }
  return vue;
}

// One line edited at the terminal. The prompt goes out whole, byte for byte,
// through the screen; readline is told that it stands there and is given its
// last line, so that editing redraws that line and never writes over it.
Lecture lireAuTerminal(const std::string& invite, std::string& ligne, LongueurPermise& limite) {
  preparerEdition();
  const size_t coupure = invite.rfind('\n');
  const std::string derniereLigne = commeAffichee(
      std::string_view(invite).substr(coupure == std::string::npos ? 0 : coupure + 1));
  ecran << invite;
  ecran.vider();
  rl_clear_pending_input();
  rl_already_prompted = 1;
  char* lue = nullptr;
  {
    interruption::AttenteReponse attente;
    lue = ::readline(derniereLigne.c_str());
  }
  ecran.curseurEnDebutDeLigne();
  if (!lue) return Lecture::finie;
  const std::unique_ptr<char, decltype(&std::free)> garde(lue, &std::free);
  const size_t longueur = std::strlen(lue);
  // The editor has held the line already; the command could not.
  if (!limite.permet(longueur)) return Lecture::tropLongue;
  ligne.assign(lue, longueur);
  retenir(ligne);
  return Lecture::lue;
}

// Writes the prompt and reads one line of a length `limite` permits
// (see LecteurLignes::lire).
Lecture lireReponse(const std::string& invite, std::string& ligne, LongueurPermise& limite) {
  if (interactif()) return lireAuTerminal(invite, ligne, limite);
  ecran << invite;
  ecran.vider();
  interruption::AttenteReponse attente;
  const Lecture lecture = clavier.lire(ligne, limite);
  if (entreeTerminal()) ecran.curseurEnDebutDeLigne();  // the terminal echoed the line feed
  return lecture;
}

// A line too long for the memory: one line on standard error names the
// limit, and the question is asked again.
void refuserTropLong(size_t longueurMax) {
  interruption::abandonner("Nombre trop long pour la memoire disponible : " + std::to_string(longueurMax) +
                           " chiffres");
}

// End of input: at a terminal the shell's prompt is to start on a line of
// its own.
[[noreturn]] void finDeSaisie() {
  if (interactif()) ecran << '\n';
  throw FinDeSaisie{};
}

// Menu modes: one character, one of the digits 0 to `plusGrand`.
Verdict examinerMenu(std::string_view ligne, int plusGrand) {
  if (ligne.size() != 1 || !estChiffre(ligne[0]) || ligne[0] - '0' > plusGrand)
    return Verdict::refusee;
  saisie.valeur2 = ligne[0] - '0';
  return Verdict::acceptee;
}

bool estSigneOuChiffre(char c) { return estChiffre(c) || c == '+' || c == '-'; }

// Every character of the line is a digit or a sign.
bool classer(std::string_view ligne) { return std::all_of(ligne.begin(), ligne.end(), estSigneOuChiffre); }

// The digits of a natural number: "0", or an optional "+" then a digit 1 to 9
// then any digits. Returns the position of the numeral's first digit, or -1
// when the line is refused.
long debutNaturel(std::string_view ligne) {
  if (!classer(ligne)) return -1;
  if (ligne == "0") return 0;
  size_t debut = ligne[0] == '+' ? 1 : 0;
  if (debut == ligne.size() || ligne[debut] < '1' || ligne[debut] > '9') return -1;
  for (size_t a = debut + 1; a < ligne.size(); ++a)
    if (!estChiffre(ligne[a])) return -1;
  return static_cast<long>(debut);
}

// Accumulates the digits into a 64-bit value, negatively when `negatif`;
// false when the number leaves the 64-bit signed range.
bool valeur64(std::string_view chiffres, bool negatif, int64_t& resultat) {
  int64_t v = 0;
  for (char c : chiffres) {
    int64_t d = c - '0';
    if (__builtin_mul_overflow(v, 10, &v)) return false;
    if (negatif ? __builtin_sub_overflow(v, d, &v) : __builtin_add_overflow(v, d, &v))
      return false;
  }
  resultat = v;
  return true;
}

Verdict examinerNaturel(Mode mode, std::string_view ligne) {
  long debut = debutNaturel(ligne);
  if (debut < 0) return Verdict::refusee;
  std::string_view chiffres = ligne.substr(static_cast<size_t>(debut));
  bool zero = chiffres == "0";
  if (zero && saisie.xn == 1) return Verdict::refusee;
  int64_t v;
  if (mode == Mode::grandNaturel) {
    decimal::lire(saisie.valeur0, chiffres);
    return Verdict::acceptee;
  }
  if (!valeur64(chiffres, false, v)) return Verdict::refusee;
  saisie.valeur = v;
  return Verdict::acceptee;
}

// The ranked listing's line: "*" while the listing offers it; otherwise an
// optional "=" then "0" or an optional sign and a numeral without leading
// zero.
Verdict examinerSigne(std::string& ligne) {
  if (ligne == "*" && saisie.etoile == 1) {
    saisie.voir = 1;
    return Verdict::acceptee;
  }
  if (ligne[0] == '=') {
    saisie.un = 1;
    ligne.erase(0, 1);
    if (ligne.empty()) return Verdict::vide;
  }
  if (!classer(ligne)) return Verdict::refusee;
  if (ligne == "0") {
    saisie.valeur = 0;
    return Verdict::acceptee;
  }
  bool signe = ligne[0] == '+' || ligne[0] == '-';
  size_t debut = signe ? 1 : 0;
  if (debut == ligne.size() || ligne[debut] < '1' || ligne[debut] > '9') return Verdict::refusee;
  std::string_view chiffres = std::string_view(ligne).substr(debut);
  for (char c : chiffres)
    if (!estChiffre(c)) return Verdict::refusee;
  int64_t v;
  if (!valeur64(chiffres, ligne[0] == '-', v)) return Verdict::refusee;
  saisie.valeur = v;
  return Verdict::acceptee;
}

}  // namespace

Verdict examiner(Mode mode, std::string& ligne) {
  switch (mode) {
    case Mode::zeroOuUn: return examinerMenu(ligne, 1);
    case Mode::chiffreDe0a5: return examinerMenu(ligne, 5);
    case Mode::chiffreDe0a3: return examinerMenu(ligne, 3);
    case Mode::naturel:
    case Mode::grandNaturel: return examinerNaturel(mode, ligne);
    case Mode::rangOuCommande: return examinerSigne(ligne);
  }
  return Verdict::refusee;
}

int controle(Mode mode, const std::string& prompt) {
  // A new question: an abandon asked for earlier is forgotten.
  interruption::effacer();
  clavier.ecarter();
  saisie.voir = 0;
  for (;;) {
    LongueurPermise limite;
    const Lecture lecture = lireReponse(prompt, saisie.entree, limite);
    if (lecture == Lecture::finie) finDeSaisie();
    if (lecture == Lecture::tropLongue) {
      refuserTropLong(limite.valeur());
      continue;
    }
    if (saisie.entree.empty()) continue;
    if (examiner(mode, saisie.entree) == Verdict::acceptee) return 0;
  }
}
