// The relation file of an earlier run read back in lots, for either sieve.
// The sieve wrote each lot's relations, then a line that closes the lot,
// in the order of the lots' numbers; a kill may have cut the file anywhere.
// A relation waits in its lot until the lot's closing line: so a lot is
// given whole or not at all, and what follows the last closing line is
// cut off, to be sieved again. Lots never closed before a closed one (none
// of their relations found, or their lines damaged) are given empty, as
// the sieve gave them.
#pragma once

#include "console/interruption.h"
#include "console/progres.h"
#include "theorie/commun/depot.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace commun {

// What a sieve took from the file of an earlier run.
struct Reprise {
  bool fichier = false;    // a file of this calculation was read
  uint64_t relations = 0;  // its relations checked, of the lots given
  uint64_t ecartees = 0;   // its lines dropped
  uint64_t lots = 0;       // the lots given
};

// What a line of the file is, as the sieve reads it.
enum class Ligne { relation, finDeLot, fausse };

// Lots that one closing line may close: those whose own lines a damage
// took, never more than a file could hold between two of them.
inline constexpr uint64_t lotsSautesMax = uint64_t{1} << 20;

// Reads `depot`'s file: `lire(contenu, lot, relation)` says what a line is
// and, for a relation, checks it again (recomputed from what the line
// says) and sets its lot; a closing line sets `lot`. Every lot held whole
// goes to `prendre`, in order from `dejaLa` (the lots given, kept up to
// date while the file is read, for `lire`'s own checks), and the file is
// kept up to the last of them. Shows the progress under `titre`; throws
// CommandeInterrompue, within a tenth of a second, at Ctrl-C.
template <class Relation, class Lire>
Reprise relire(Depot& depot, uint64_t& dejaLa, std::string_view titre, Lire lire,
               const std::function<void(uint64_t lot, std::vector<Relation> relations)>& prendre) {
  Reprise reprise;
  Progression suivi(titre);
  std::map<uint64_t, std::vector<Relation>> ouverts;  // the lots not closed yet
  uint64_t garde = 0;                                 // the end of the last closing line
  uint64_t lues = 0;
  const uint64_t ecartees = depot.lire([&](std::string_view contenu, uint64_t fin) {
    if (++lues % 256 == 0) {
      interruption::verifier();
      if (Progression::due()) suivi.avancer(static_cast<double>(fin), static_cast<double>(depot.taille()));
    }
    uint64_t lot = 0;
    Relation r;
    switch (lire(contenu, lot, r)) {
      case Ligne::fausse:
        ++reprise.ecartees;
        return;
      case Ligne::relation:
        if (lot < dejaLa)
          ++reprise.ecartees;
        else
          ouverts[lot].push_back(std::move(r));
        return;
      case Ligne::finDeLot:
        if (lot < dejaLa || lot - dejaLa >= lotsSautesMax) {
          ++reprise.ecartees;
          return;
        }
        for (; dejaLa <= lot; ++dejaLa) {
          std::vector<Relation> relations;
          if (const auto ici = ouverts.find(dejaLa); ici != ouverts.end()) {
            relations = std::move(ici->second);
            ouverts.erase(ici);
          }
          reprise.relations += relations.size();
          prendre(dejaLa, std::move(relations));
        }
        garde = fin;
        return;
    }
  });
  reprise.ecartees += ecartees;
  reprise.fichier = depot.repris();
  reprise.lots = dejaLa;
  depot.garder(garde);
  return reprise;
}

}  // namespace commun
