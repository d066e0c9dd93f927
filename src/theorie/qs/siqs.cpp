// The quadratic sieve, whole (see siqs.h).
#include "theorie/qs/siqs.h"

#include "console/decimal.h"
#include "console/disque.h"
#include "console/fils.h"
#include "console/interruption.h"
#include "console/memoire.h"
#include "theorie/commun/algebre.h"
#include "theorie/commun/pieces.h"
#include "theorie/commun/recolte.h"
#include "theorie/primalite.h"
#include "theorie/qs/base.h"
#include "theorie/qs/budget.h"
#include "theorie/qs/cribleur.h"
#include "theorie/qs/polynomes.h"
#include "theorie/qs/racine.h"
#include "theorie/qs/relations.h"
#include "theorie/qs/reprise.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <future>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <system_error>

namespace qs {

namespace {

using Horloge = std::chrono::steady_clock;

double secondesDepuis(Horloge::time_point debut) {
  return std::chrono::duration<double>(Horloge::now() - debut).count();
}

// The relations the threads bring, taken in the order of the a's numbers
// (the lots of polynomials), and written to the file of the sieve in that
// order; enough once they make `besoin` columns.
using Recolte = commun::Recolte<Relation, Collection, Sauvegarde, &Collection::colonnes>;

// The preparations of the a's, each made once by the first thread that
// asks for it while the others that need it wait; the a's well behind the
// last one asked for are let go.
class Preparations {
public:
  // Keeps the a's up to `garde` numbers behind the last one asked for.
  Preparations(const Base& base, const ChoixA& choix, uint64_t graine, uint32_t m, uint32_t garde)
      : base_(base), choix_(choix), graine_(graine), m_(m), garde_(garde) {}

  std::shared_ptr<const PreparationA> obtenir(uint64_t numero) {
    std::unique_lock<std::mutex> g(verrou_);
    const auto ici = faites_.find(numero);
    if (ici != faites_.end()) {
      const Futur futur = ici->second;
      g.unlock();
      return futur.get();
    }
    std::promise<std::shared_ptr<const PreparationA>> promesse;
    const Futur futur = promesse.get_future().share();
    faites_.emplace(numero, futur);
    while (faites_.begin()->first + garde_ < numero) faites_.erase(faites_.begin());
    g.unlock();
    try {
      promesse.set_value(
          std::make_shared<const PreparationA>(preparerA(base_, choisirA(base_, choix_, graine_, numero), m_)));
    } catch (...) {
      promesse.set_exception(std::current_exception());
    }
    return futur.get();
  }

private:
  using Futur = std::shared_future<std::shared_ptr<const PreparationA>>;

  const Base& base_;
  const ChoixA& choix_;
  const uint64_t graine_;
  const uint32_t m_, garde_;
  std::mutex verrou_;
  std::map<uint64_t, Futur> faites_;
};

// What every thread shares. The work comes in lots of a few polynomials
// of one a: lot u is the lot u % lotsParA of a number u / lotsParA.
struct Contexte {
  const Base& base;
  const Parametres& parametres;
  Vecteurs vecteurs;
  Preparations& preparations;
  Recolte& recolte;
  Sauvegarde* sauvegarde;  // null: the relations in memory alone
  uint32_t polynomesParLot, lotsParA;
  uint32_t avance;  // the a's made ready ahead
  std::atomic<uint64_t> suivant{0};
  std::atomic<uint64_t> candidats{0};  // sieve places divided out, all threads
};

void sieverJusquAuBout(Contexte& c) {
  try {
    Cribleur cribleur(c.base, c.parametres, c.vecteurs);
    while (!c.recolte.arret.load() && !interruption::demandee()) {
      const uint64_t lot = c.suivant.fetch_add(1);
      const uint64_t numeroA = lot / c.lotsParA;
      const auto rang = static_cast<uint32_t>(lot % c.lotsParA);
      const std::shared_ptr<const PreparationA> a = c.preparations.obtenir(numeroA);
      // The thread that starts an a makes ready the one the threads will
      // reach once they are all past it, so that they seldom wait for one.
      if (rang == 0) c.preparations.obtenir(numeroA + c.avance);
      std::vector<Relation> trouvees;
      const uint32_t debut = rang * c.polynomesParLot;
      if (!cribleur.cribler(*a, debut, debut + c.polynomesParLot, trouvees, c.recolte.arret)) break;
      // The lines for the file are made here, on every thread.
      std::string lignes;
      size_t combien = 0;
      if (c.sauvegarde && c.sauvegarde->enregistre())
        lignes = c.sauvegarde->lignesDuLot(lot, a->a, trouvees, combien);
      c.recolte.deposer(lot, std::move(trouvees), c.polynomesParLot, std::move(lignes), combien);
    }
    c.candidats += cribleur.candidats();
  } catch (...) {
    c.recolte.echouer(std::current_exception());
  }
}

// Sieves on `fils` threads until the relations make `besoin` columns.
void sieverJusqua(Contexte& c, uint64_t besoin, int fils) {
  commun::sieverJusqua(c.recolte, c.suivant, besoin, fils, "Crible quadratique, relations",
                       [&c] { sieverJusquAuBout(c); });
}

// The matrix of the columns: column j has a 1 in row i when prime i of the
// base divides the product of its relations to an odd power.
commun::MatriceCreuse matrice(const Base& base, const Collection& relations,
                      const std::vector<std::vector<uint32_t>>& colonnes) {
  commun::MatriceCreuse m;
  m.lignes = base.taille();
  m.colonnes.reserve(colonnes.size());
  std::vector<uint32_t> tous;
  for (const std::vector<uint32_t>& colonne : colonnes) {
    if (m.colonnes.size() % 4096 == 0) interruption::verifier();
    tous.clear();
    for (uint32_t r : colonne) relations.facteurs(r, tous);
    std::sort(tous.begin(), tous.end());
    std::vector<uint32_t> impairs;
    for (size_t i = 0; i < tous.size();) {
      size_t j = i;
      while (j < tous.size() && tous[j] == tous[i]) ++j;
      if ((j - i) % 2 == 1) impairs.push_back(tous[i]);
      i = j;
    }
    m.colonnes.push_back(std::move(impairs));
  }
  return m;
}

// The pieces that the dependencies split n into.
std::vector<NTL::ZZ> carres(const Base& base, const Collection& collection, uint64_t graine, Bilan& bilan) {
  const std::vector<std::vector<uint32_t>> colonnes = collection.combiner();
  const commun::MatriceCreuse m = matrice(base, collection, colonnes);
  bilan.lignes = m.lignes;
  bilan.colonnes = static_cast<uint32_t>(m.colonnes.size());
  const std::vector<uint64_t> mots = commun::dependances(m, graine, [] { return interruption::demandee(); });
  interruption::verifier();
  std::vector<NTL::ZZ> pieces{base.n};
  if (mots.size() != colonnes.size()) return pieces;
  for (int d = 0; d < 64; ++d) {
    interruption::verifier();
    std::vector<uint32_t> indices;
    for (size_t j = 0; j < colonnes.size(); ++j)
      if ((mots[j] >> d) & 1) indices.insert(indices.end(), colonnes[j].begin(), colonnes[j].end());
    if (indices.empty()) continue;
    ++bilan.dependances;
    const NTL::ZZ g = diviseurDeDependance(base, collection, indices);
    if (g > 1 && g < base.n) commun::raffiner(pieces, g);
    // Pieces all prime: the others can split nothing more.
    if (pieces.size() >= 2 && std::all_of(pieces.begin(), pieces.end(), [](const NTL::ZZ& x) { return estPremier(x); }))
      break;
  }
  return pieces;
}

Parametres parametresDe(const NTL::ZZ& n, const Reglages& reglages) {
  return reglages.parametres ? *reglages.parametres : parametresPour(decimal::chiffres(n));
}

// The relations of n go to the file of `reglages`.
bool avecFichier(const NTL::ZZ& n, const Reglages& reglages) {
  return !reglages.dossier.empty() && decimal::chiffres(n) >= reglages.chiffresDuFichier;
}

}  // namespace

bool relationsEnAttente(const NTL::ZZ& n, const Reglages& reglages) {
  if (!avecFichier(n, reglages)) return false;
  const std::string nom =
      nomDesRelations(enteteDesRelations(n, multiplicateur(n), parametresDe(n, reglages), reglages.graine));
  return disque::existe((reglages.dossier + "/" + nom).c_str());
}

std::vector<NTL::ZZ> diviseurs(const NTL::ZZ& n, const Reglages& reglages, Bilan* bilan) {
  Bilan local;
  Bilan& b = bilan ? *bilan : local;
  b = Bilan{};
  Parametres p = parametresDe(n, reglages);
  const uint32_t k = multiplicateur(n);
  const double bitsKN = NTL::log(n * k) / std::log(2.0);
  // Sized to the memory left before anything is sieved: what cannot fit is
  // given up at once, as a command that memory stops.
  const std::optional<Dimensions> dimensions =
      dimensionner(p, bitsKN, reglages.fils > 0 ? reglages.fils : filsDeCalcul(), memoire::disponible());
  if (!dimensions) throw std::bad_alloc();
  p.blocs = dimensions->blocs;
  const int fils = dimensions->fils;
  b.fils = fils;
  b.blocs = p.blocs;
  b.octetsEstimes = octetsDuCrible(p.premiers, p.blocs, bitsKN, fils);
  const uint32_t m = p.blocs * octetsBloc;
  // The threshold in bits, which sets the scale of the logarithms.
  const double bits = bitsDesValeurs(n * k, m);
  const double echelle = std::min(1.0, 120.0 / std::max(1.0, bits - p.tolerance));
  const Base base = construireBase(n, k, p.premiers, echelle);
  if (base.diviseur != 0) return {NTL::conv<NTL::ZZ>(base.diviseur), n / base.diviseur};
  b.k = k;
  b.premiers = base.taille();
  b.plusGrand = base.plusGrand();
  const ChoixA choix = preparerChoixA(base, m);
  // Lots of 16 polynomials at most: past the relations needed, the threads
  // drop little work.
  const uint32_t polynomes = 1u << (choix.s - 1);
  const uint32_t parLot = std::min(polynomes, 16u);
  std::optional<Sauvegarde> sauvegarde;
  if (avecFichier(n, reglages))
    sauvegarde.emplace(reglages.dossier, base, choix, p, reglages.graine, m, Lots{parLot, polynomes / parLot});
  uint64_t besoin = base.taille() + reglages.surplus;
  Recolte recolte(besoin, sauvegarde ? &*sauvegarde : nullptr);
  const uint32_t avance = static_cast<uint32_t>(fils) / (polynomes / parLot) + 1;
  Preparations preparations(base, choix, reglages.graine, m, 2 * avance + 4);
  Contexte c{base, p, reglages.vecteurs.value_or(vecteursDisponibles()), preparations, recolte,
             sauvegarde ? &*sauvegarde : nullptr, parLot, polynomes / parLot, avance};
  if (sauvegarde) {
    const commun::Reprise r = recolte.reprendreLeFichier(parLot);
    b.reprises = r.relations;
    b.ecartees = r.ecartees;
  }
  for (int essai = 0; essai < 4; ++essai) {
    const Horloge::time_point debut = Horloge::now();
    sieverJusqua(c, besoin, fils);
    b.secondesCrible += secondesDepuis(debut);
    const Horloge::time_point algebre = Horloge::now();
    const std::vector<NTL::ZZ> pieces = carres(base, recolte.releve(), reglages.graine + essai, b);
    b.secondesAlgebre += secondesDepuis(algebre);
    b.coefficientsA = (recolte.lots() + c.lotsParA - 1) / c.lotsParA;
    b.polynomes = recolte.travail();
    b.pleines = recolte.releve().pleines();
    b.partielles = recolte.releve().partielles();
    b.cycles = recolte.releve().cycles();
    b.candidats = c.candidats.load();
    if (pieces.size() >= 2) {
      if (sauvegarde && reglages.effacer) sauvegarde->effacer();
      return pieces;
    }
    // No dependency split n: a few more relations make other ones.
    besoin += std::max<uint64_t>(reglages.surplus, base.taille() / 20);
  }
  // The sieve is done with n: its relations would only fail the same way.
  if (sauvegarde && reglages.effacer) sauvegarde->effacer();
  return {};
}

}  // namespace qs
