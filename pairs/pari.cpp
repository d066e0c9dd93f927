// PARI's factorization (see pari.h). PARI's header defines many short
// macros: it stays in this file alone.
#include "pairs/pari.h"

#include <pari/pari.h>

std::vector<std::string> facteursPari(const std::string& n) {
  // No signal handlers (the parent ends this process), no thread engine.
  pari_init_opts(size_t{256} << 20, 0, INIT_DFTm | INIT_noIMTm);
  const GEN f = Z_factor(strtoi(n.c_str()));
  std::vector<std::string> facteurs;
  const GEN premiers = gel(f, 1), exposants = gel(f, 2);
  for (long i = 1; i < lg(premiers); ++i) {
    char* p = itostr(gel(premiers, i));
    for (long e = 0; e < itos(gel(exposants, i)); ++e) facteurs.emplace_back(p);
  }
  return facteurs;
}
