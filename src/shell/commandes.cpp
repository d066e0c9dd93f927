// The commands run from the shell (see commandes.h). Each is one small
// function over the engine its dialogue exports: the factorization of
// decomp, the table pass of =K of the ranked listing, the primes between two
// bounds of liste, the cutting enumeration of the concatenation analysis.
// The start-up (the data files, the seeded table) comes once an operand has
// been read, so that a command refused whole touches no file.
#include "shell/commandes.h"

#include "concat/concat.h"
#include "concat/decoupages.h"
#include "console/ecran.h"
#include "console/epuisement.h"
#include "console/interruption.h"
#include "console/mots.h"
#include "factor/decomp.h"
#include "listing/liste.h"
#include "listing/premier.h"
#include "shell/demarrage.h"
#include "shell/operandes.h"
#include "table/table.h"
#include "table/verdicts/retenus.h"
#include "theorie/factorisation.h"

#include <NTL/ZZ.h>

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace {

// One line of standard error, after what standard output holds, so that a
// terminal shows both in their order.
void signaler(std::string_view texte) { interruption::abandonner("premiers: " + std::string(texte)); }

// The factorization of each number, as the dialogue's run: the verdicts
// kept from one number to the next.
class Facteurs {
public:
  explicit Facteurs(bool exposants) : exposants_(exposants) {}
  Facteurs(const Facteurs&) = delete;
  Facteurs& operator=(const Facteurs&) = delete;

  // False when the command cannot go on: memory cannot hold even the
  // table's first primes.
  bool repondre(std::string_view mot);
  void refuser(std::string_view raison) {
    signaler(raison);
    statut_ = 1;
  }
  int statut() const { return statut_; }

private:
  bool demarrerUneFois();
  void ecrire() const;

  bool exposants_;
  bool demarre_ = false;
  // The run the numbers share, from the start of the table on; a number
  // that memory cannot hold ends it, and the next one starts another.
  std::optional<VerdictsRetenus> retenus_;
  NTL::ZZ n_;
  // The digits of n_, as its line begins.
  std::string_view chiffres_;
  int statut_ = 0;
};

bool Facteurs::demarrerUneFois() {
  if (demarre_) return true;
  if (!demarrer()) return false;
  retenus_.emplace();
  demarre_ = true;
  return true;
}

bool Facteurs::repondre(std::string_view mot) {
  const std::string raison = lireGrand(mot, n_, chiffres_);
  if (!raison.empty()) {
    refuser(raison);
    return true;
  }
  if (!demarrerUneFois()) {
    statut_ = 1;
    return false;
  }
  try {
    decomposer(n_, [this] { ecrire(); }, *retenus_);
  } catch (const FactorisationEnDefaut& defaut) {
    refuser("factorisation en defaut de " + nommer(mot) + " (" + defaut.what() + ") : aucun resultat");
  } catch (const std::bad_alloc&) {
    // Its pass was closed on the way out; the next number starts afresh.
    retenus_.emplace();
    refuser("memoire insuffisante pour factoriser " + nommer(mot));
  }
  return true;
}

// GNU factor's line: "N:" then each prime, repeated as often as it divides,
// or once with "^" and its exponent when above 1.
void Facteurs::ecrire() const {
  // N's digits as read, which are those of S1: a stream of small numbers is
  // written without a conversion.
  ecran << chiffres_ << ':';
  for (int32_t i = 1; i <= decompo.nf; ++i) {
    const auto t = static_cast<size_t>(i);
    const int64_t exposant = decompo.Nexpo[t];
    const int64_t p = decompo.Nfact[t];
    for (int64_t fois = exposants_ ? 1 : exposant; fois > 0; --fois) {
      ecran << ' ';
      if (p > 0) ecran << p;
      else ecrireFacteur(t);
    }
    if (exposants_ && exposant > 1) ecran << '^' << exposant;
  }
  ecran << '\n';
}

int facteurs(const Options& options) {
  Facteurs f(options.exposants);
  if (!options.operandes.empty()) {
    for (const std::string& operande : options.operandes)
      if (!f.repondre(operande)) break;
    return f.statut();
  }
  LecteurMots entree;
  std::string mot;
  for (LecteurMots::Mot lu; (lu = entree.lire(mot)) != LecteurMots::Mot::fin;) {
    if (lu == LecteurMots::Mot::lu) {
      if (!f.repondre(mot)) break;
    } else {
      f.refuser("nombre trop long pour la memoire disponible : " + std::to_string(entree.longueurMax()) +
                   " chiffres au plus");
    }
  }
  return f.statut();
}

// Reads each operand as a 64-bit number into `valeurs`, saying why each one
// refused was; false when any was.
bool lireTous(const Options& options, int64_t* valeurs) {
  bool tous = true;
  for (size_t i = 0; i < options.operandes.size(); ++i) {
    const std::string raison = lire64(options.operandes[i], valeurs[i]);
    if (raison.empty()) continue;
    signaler(raison);
    tous = false;
  }
  return tous;
}

int premier(const Options& options) {
  int64_t rang = 0;
  if (!lireTous(options, &rang)) return 1;
  if (!demarrer()) return 1;
  const int64_t p = premierAuRang(rang);
  if (p == 0) {
    signaler("le rang " + std::to_string(rang) + " n'a pu etre atteint : la table s'arrete au rang " +
             std::to_string(table.npmax));
    return 1;
  }
  ecran << p << '\n';
  return 0;
}

// liste and compte: the primes of [a, b], each on its line or their count.
int entreBornes(const Options& options, bool compter) {
  int64_t bornes[2] = {0, 0};
  if (!lireTous(options, bornes)) return 1;
  if (bornes[0] > bornes[1]) {
    signaler("borne inferieure " + std::to_string(bornes[0]) + " au-dessus de la borne superieure " +
             std::to_string(bornes[1]));
    return 1;
  }
  if (!demarrer()) return 1;
  const int64_t n = premiersEntre(bornes[0], bornes[1], compter, [](int64_t p) { ecran << p << '\n'; });
  if (compter) ecran << n << '\n';
  return 0;
}

int decoupes(const Options& options) {
  NTL::ZZ n;
  const std::string raison = lireGrand(options.operandes[0], n);
  if (!raison.empty()) {
    signaler(raison);
    return 1;
  }
  if (!demarrer()) return 1;
  try {
    releverPieces(n);
  } catch (const std::bad_alloc&) {
    // The number's tables did not fit: they are given back.
    libererTables();
    signaler("memoire insuffisante pour les decoupages de " + nommer(options.operandes[0]));
    return 1;
  }
  decoupages([] {
    ecrirePieces();
    ecran << '\n';
  });
  return 0;
}

int lancer(const Options& options) {
  switch (options.commande) {
    case Commande::facteurs: return facteurs(options);
    case Commande::premier: return premier(options);
    case Commande::liste: return entreBornes(options, false);
    case Commande::compte: return entreBornes(options, true);
    case Commande::decoupes: return decoupes(options);
  }
  return 2;
}

}  // namespace

int executer(const Options& options) {
  int statut = 0;
  try {
    statut = lancer(options);
  } catch (const CommandeInterrompue&) {
    interruption::terminer();
  } catch (const std::bad_alloc&) {
    signaler(epuisement::message);
    statut = 1;
  }
  interruption::conclure();
  return statut;
}
