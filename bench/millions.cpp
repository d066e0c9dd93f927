// The two steps of [1] that a number of millions of digits goes through
// before and after its factors, timed apart on the digits of the file named
// first: the reader's examination of the line as a number of any size
// (every character classified, then the value), and the screen's writing of
// that value to standard output. Prints the seconds of each on standard error. Run by
// bench/banc.py millions, beside GMP's own mpz_set_str and mpz_get_str.
#include "console/controle.h"
#include "console/ecran.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

double maintenant() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int, char** argv) {
  std::ifstream fichier(argv[1]);
  std::string ligne((std::istreambuf_iterator<char>(fichier)), std::istreambuf_iterator<char>());
  while (!ligne.empty() && ligne.back() == '\n') ligne.pop_back();
  saisie.xn = 1;
  const double t0 = maintenant();
  if (examiner(Mode::grandNaturel, ligne) != Verdict::acceptee) return 1;
  const double t1 = maintenant();
  ecran << saisie.valeur0;
  ecran.vider();
  const double t2 = maintenant();
  std::fprintf(stderr, "%.4f %.4f\n", t1 - t0, t2 - t1);
  return 0;
}
