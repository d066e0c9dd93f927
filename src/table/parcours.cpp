// The open pass brought on to a target (see parcours.h).
#include "table/parcours.h"

#include "console/interruption.h"
#include "console/progres.h"
#include "table/table.h"

#include <string_view>

namespace {

int64_t premierEnCours() { return table.Nprem[static_cast<size_t>(table.np)]; }

// Brings ranks in while `avant()` holds, the line showing `fait()` of
// `total`, and where the ranks come from when `provenance`.
template <class Avant, class Fait>
void amener(std::string_view travail, Avant avant, Fait fait, int64_t total, bool provenance) {
  Progression suivi(travail);
  while (avant() && table.premiersuivant()) {
    interruption::verifier();
    if (Progression::due())
      suivi.avancer(static_cast<double>(fait()), static_cast<double>(total),
                    !provenance ? "" : table.np < table.NN ? "lu dans liste2.txt" : "calcule");
  }
}

}  // namespace

void amenerJusquAuPremier(int64_t p) {
  table.avancerEnMemoire(p);
  amener("Table des diviseurs", [p] { return premierEnCours() < p; }, premierEnCours, p, false);
}

void amenerJusquAuRang(int64_t rang) {
  amener("Rang atteint", [rang] { return table.np < rang; }, [] { return table.np; }, rang, true);
}

void amenerAuDelaDe(int64_t borne) {
  amener("Nombre premier atteint", [borne] { return premierEnCours() <= borne; }, premierEnCours, borne, true);
}
