// The line input reader (see controle.h).
#include "console/controle.h"

#include "console/chiffres.h"
#include "console/ecran.h"
#include "console/interruption.h"

#include <readline/history.h>
#include <readline/readline.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

RegistresSaisie saisie;

namespace {

bool entreeTerminal() {
  static const bool oui = ::isatty(STDIN_FILENO) == 1;
  return oui;
}

// A person types the answers and sees the prompts: lines are edited.
bool interactif() {
  static const bool oui = entreeTerminal() && ::isatty(STDOUT_FILENO) == 1;
  return oui;
}

// Lines of standard input, read in large blocks straight from the descriptor
// so that a line of any length comes whole.
class LecteurLignes {
public:
  // Reads the next line without its line feed; false when input has ended.
  bool lire(std::string& ligne) {
    ligne.clear();
    for (;;) {
      for (size_t i = debut_; i < fin_; ++i) {
        if (tampon_[i] == '\n') {
          ligne.append(tampon_.data() + debut_, i - debut_);
          debut_ = i + 1;
          return true;
        }
      }
      ligne.append(tampon_.data() + debut_, fin_ - debut_);
      debut_ = fin_ = 0;
      if (!remplir()) return !ligne.empty();  // a last line without line feed counts
    }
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
  bool remplir() {
    if (tampon_.empty()) tampon_.resize(1 << 16);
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
// False at end of input.
bool lireAuTerminal(const std::string& invite, std::string& ligne) {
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
  if (!lue) return false;
  ligne = lue;
  std::free(lue);
  retenir(ligne);
  return true;
}

// Writes the prompt and reads one line; false at end of input.
bool lireReponse(const std::string& invite, std::string& ligne) {
  if (interactif()) return lireAuTerminal(invite, ligne);
  ecran << invite;
  ecran.vider();
  interruption::AttenteReponse attente;
  const bool lue = clavier.lire(ligne);
  if (entreeTerminal()) ecran.curseurEnDebutDeLigne();  // the terminal echoed the line feed
  return lue;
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

// The digits of a natural number: "0", or an optional "+" then a digit 1 to 9
// then any digits. Returns the position of the numeral's first digit, or -1
// when the line is refused. Every character goes through `valtest`.
long debutNaturel(std::string_view ligne) {
  for (char c : ligne)
    if (!valtest(c)) return -1;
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

Verdict examinerNaturel(int mode, std::string_view ligne) {
  long debut = debutNaturel(ligne);
  if (debut < 0) return Verdict::refusee;
  std::string_view chiffres = ligne.substr(static_cast<size_t>(debut));
  bool zero = chiffres == "0";
  if (zero && saisie.xn == 1) return Verdict::refusee;
  int64_t v;
  if (mode == 9) {
    // Most numbers typed fit a machine word: NTL reads the others, through
    // a stream that costs more than the digits.
    if (valeur64(chiffres, false, v)) NTL::conv(saisie.valeur0, v);
    else saisie.valeur0 = NTL::conv<NTL::ZZ>(std::string(chiffres).c_str());
    return Verdict::acceptee;
  }
  if (!valeur64(chiffres, false, v)) return Verdict::refusee;
  saisie.valeur = v;
  return Verdict::acceptee;
}

// Mode 7: "*" while the listing offers it; otherwise an optional "=" then
// "0" or an optional sign and a numeral without leading zero.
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
  for (char c : ligne)
    if (!valtest(c)) return Verdict::refusee;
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

int valtest(char c) {
  saisie.valtest1 = 0;
  saisie.valtest2 = 0;
  if (estChiffre(c)) saisie.valtest1 = c - '0';
  else if (c == '+') saisie.valtest1 = 1;
  else if (c == '-') saisie.valtest1 = -1;
  else return 0;
  saisie.valtest2 = saisie.valtest1;
  return 1;
}

Verdict examiner(int mode, std::string& ligne) {
  switch (mode) {
    case 1: return examinerMenu(ligne, 1);
    case 6:
    case 8: return examinerMenu(ligne, 5);
    case 10: return examinerMenu(ligne, 3);
    case 4:
    case 9:
    case 11: return examinerNaturel(mode, ligne);
    case 7: return examinerSigne(ligne);
    default: return Verdict::refusee;
  }
}

int controle(int mode, const std::string& prompt) {
  // A new question: an abandon asked for earlier is forgotten.
  interruption::effacer();
  clavier.ecarter();
  saisie.voir = 0;
  for (;;) {
    if (!lireReponse(prompt, saisie.entree)) finDeSaisie();
    if (saisie.entree.empty()) continue;
    if (examiner(mode, saisie.entree) == Verdict::acceptee) return 0;
  }
}
