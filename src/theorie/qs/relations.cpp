// Relations, large primes and cycles (see relations.h).
#include "theorie/qs/relations.h"

#include "theorie/primalite.h"
#include "theorie/qs/blocs.h"
#include "theorie/rho.h"

#include <algorithm>

namespace qs {

namespace {

// A hash of u, whose collisions (one relation dropped) are as rare as
// those of random words.
uint64_t empreinte(const NTL::ZZ& u) {
  uint64_t etat = static_cast<uint64_t>(NTL::NumBits(u));
  etat = melange(etat);
  for (NTL::ZZ reste = u; reste != 0; reste >>= 64) {
    etat ^= static_cast<uint64_t>(NTL::trunc_long(reste, 64));
    etat = melange(etat);
  }
  return etat;
}

}  // namespace

bool verifierRelation(const Base& base, const Relation& r) {
  NTL::ZZ produit(1);
  for (uint32_t i : r.facteurs) {
    if (i >= base.taille()) return false;
    if (i == 0) produit = -produit;
    else produit *= base.premiers[i];
  }
  for (uint64_t l : {r.grand1, r.grand2}) {
    if (l == 1) continue;
    if (l <= base.plusGrand() || !estPremier64(l)) return false;
    produit *= NTL::conv<NTL::ZZ>(l);
  }
  if (r.grand1 > r.grand2 || !std::is_sorted(r.facteurs.begin(), r.facteurs.end())) return false;
  return produit == r.u * r.u - base.kn;
}

bool grandsPremiers(uint64_t c, uint64_t borne, uint64_t borneCarre, bool deux, uint64_t& l1, uint64_t& l2) {
  l1 = l2 = 1;
  if (c == 1) return true;
  if (c <= borne) {
    // No prime of the base divides c, which is below the square of the
    // largest: c is prime.
    l2 = c;
    return true;
  }
  if (!deux || c > borneCarre || estPremier64(c)) return false;
  const uint64_t d = diviseurRho64(c);
  if (d == 0) return false;
  l1 = std::min(d, c / d);
  l2 = std::max(d, c / d);
  return l2 <= borne;
}

uint32_t Collection::sommet(uint64_t grand) {
  const auto [ici, nouveau] = sommets_.try_emplace(grand, static_cast<uint32_t>(parents_.size()));
  if (nouveau) parents_.push_back(ici->second);
  return ici->second;
}

uint32_t Collection::racine(uint32_t s) {
  while (parents_[s] != s) {
    parents_[s] = parents_[parents_[s]];
    s = parents_[s];
  }
  return s;
}

void Collection::ajouter(Relation r) {
  if (!vus_.try_emplace(empreinte(r.u), 1).second) return;
  if (r.pleine()) {
    ++pleines_;
  } else {
    if (parents_.empty()) sommet(1);
    const uint32_t a = racine(sommet(r.grand1)), b = racine(sommet(r.grand2));
    if (a == b) ++cycles_;
    else parents_[std::max(a, b)] = std::min(a, b);
  }
  relations_.push_back(std::move(r));
}

std::vector<std::vector<uint32_t>> Collection::combiner() const {
  std::vector<std::vector<uint32_t>> colonnes;
  // The graph of the partial relations: vertices numbered as they come.
  std::unordered_map<uint64_t, uint32_t> numeros{{1, 0}};
  auto numero = [&](uint64_t l) { return numeros.try_emplace(l, static_cast<uint32_t>(numeros.size())).first->second; };
  struct Arete {
    uint32_t a, b, relation;
  };
  std::vector<Arete> aretes;
  for (uint32_t i = 0; i < relations_.size(); ++i) {
    const Relation& r = relations_[i];
    if (r.pleine()) colonnes.push_back({i});
    else aretes.push_back({numero(r.grand1), numero(r.grand2), i});
  }
  const auto sommets = static_cast<uint32_t>(numeros.size());
  std::vector<uint32_t> debut(sommets + 1, 0);
  for (const Arete& e : aretes) {
    ++debut[e.a + 1];
    ++debut[e.b + 1];
  }
  for (uint32_t s = 0; s < sommets; ++s) debut[s + 1] += debut[s];
  std::vector<uint32_t> voisins(debut.back()), place(debut.begin(), debut.end() - 1);
  for (uint32_t j = 0; j < aretes.size(); ++j) {
    voisins[place[aretes[j].a]++] = j;
    voisins[place[aretes[j].b]++] = j;
  }
  // A spanning forest by breadth-first search; each edge left out of it
  // closes one cycle, the edge and the forest's path between its ends.
  constexpr uint32_t aucun = UINT32_MAX;
  std::vector<uint32_t> parent(sommets, aucun), areteParent(sommets, aucun), profondeur(sommets, 0);
  std::vector<bool> dansForet(aretes.size(), false);
  std::vector<uint32_t> file;
  for (uint32_t depart = 0; depart < sommets; ++depart) {
    if (parent[depart] != aucun) continue;
    parent[depart] = depart;
    file.assign(1, depart);
    for (size_t t = 0; t < file.size(); ++t) {
      const uint32_t s = file[t];
      for (uint32_t k = debut[s]; k < debut[s + 1]; ++k) {
        const Arete& e = aretes[voisins[k]];
        const uint32_t autre = e.a == s ? e.b : e.a;
        if (parent[autre] != aucun) continue;
        parent[autre] = s;
        areteParent[autre] = voisins[k];
        profondeur[autre] = profondeur[s] + 1;
        dansForet[voisins[k]] = true;
        file.push_back(autre);
      }
    }
  }
  for (uint32_t j = 0; j < aretes.size(); ++j) {
    if (dansForet[j]) continue;
    std::vector<uint32_t> cycle{aretes[j].relation};
    uint32_t x = aretes[j].a, y = aretes[j].b;
    while (x != y) {
      if (profondeur[x] < profondeur[y]) std::swap(x, y);
      cycle.push_back(aretes[areteParent[x]].relation);
      x = parent[x];
    }
    colonnes.push_back(std::move(cycle));
  }
  return colonnes;
}

}  // namespace qs
