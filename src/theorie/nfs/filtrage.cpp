// The filtering (see filtrage.h).
#include "theorie/nfs/filtrage.h"

#include "console/interruption.h"
#include "theorie/commun/filtrage.h"
#include "theorie/nfs/base.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace nfs {

namespace {

// The keys of one side's primes with an odd exponent: the primes are
// sorted, so a prime's repeats are together.
template <class Cle>
void impairs(const std::vector<uint32_t>& premiers, Cle cle, std::vector<uint64_t>& sortie) {
  for (size_t i = 0; i < premiers.size();) {
    size_t j = i;
    while (j < premiers.size() && premiers[j] == premiers[i]) ++j;
    if ((j - i) % 2 == 1) sortie.push_back(cle(premiers[i]));
    i = j;
  }
}

}  // namespace

Releve sansDoublons(const Releve& relations) {
  struct Paire {
    size_t operator()(const std::pair<int64_t, uint64_t>& p) const {
      return std::hash<uint64_t>()(static_cast<uint64_t>(p.first) * 0x9e3779b97f4a7c15ULL ^ p.second);
    }
  };
  std::unordered_set<std::pair<int64_t, uint64_t>, Paire> vues;
  Releve uniques;
  Relation r;
  for (size_t k = 0; k < relations.taille(); ++k) {
    if (k % 4096 == 0) interruption::verifier();
    relations.lire(k, r);
    if (vues.insert({r.a, r.b}).second) uniques.ajouter(r);
  }
  return uniques;
}

std::vector<uint64_t> ideauxImpairs(const Relation& r) {
  std::vector<uint64_t> cles;
  impairs(r.rationnels, cleRationnelle, cles);
  impairs(r.algebriques, [&](uint32_t p) { return cleAlgebrique(p, racineDe(r.a, r.b, p)); }, cles);
  std::sort(cles.begin(), cles.end());
  return cles;
}

Filtrage filtrer(const Releve& relations, size_t excesGarde, const commun::Arret& arreter) {
  std::unordered_map<uint64_t, uint32_t> numeros;
  commun::MatriceCreuse m;
  m.colonnes.reserve(relations.taille());
  Relation r;
  for (size_t k = 0; k < relations.taille(); ++k) {
    if (k % 4096 == 0 && arreter && arreter()) return Filtrage{{}, 0, true};
    relations.lire(k, r);
    std::vector<uint32_t>& colonne = m.colonnes.emplace_back();
    for (uint64_t cle : ideauxImpairs(r))
      colonne.push_back(numeros.emplace(cle, static_cast<uint32_t>(numeros.size())).first->second);
  }
  m.lignes = static_cast<uint32_t>(numeros.size());
  const commun::MatriceFiltree f = commun::filtrer(m, excesGarde, arreter);
  Filtrage resultat;
  resultat.arrete = f.arrete;
  if (f.arrete) return resultat;
  resultat.ideaux = f.m.lignes;
  for (uint32_t j : f.origine) resultat.ensembles.push_back({j});
  return resultat;
}

}  // namespace nfs
