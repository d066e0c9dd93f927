// Relations, large primes and cycles (see relations.h).
#include "theorie/qs/relations.h"

#include "console/interruption.h"
#include "theorie/commun/cofacteur64.h"
#include "theorie/commun/melange.h"
#include "theorie/primalite.h"

#include <NTL/ZZ_limbs.h>

#include <algorithm>

namespace qs {

namespace {

// A hash of u, whose collisions (one relation dropped) are as rare as
// those of random words.
uint64_t empreinte(const NTL::ZZ& u) {
  // The bit count seeds the state, so u = 0, for which the loop does not run, still has a mixed
  // hash.
  uint64_t etat = static_cast<uint64_t>(NTL::NumBits(u));
  etat = commun::melange(etat);
  for (NTL::ZZ reste = u; reste != 0; reste >>= 64) {
    etat ^= static_cast<uint64_t>(NTL::trunc_long(reste, 64));
    // Mixing after each word makes the order of the words count, not just their set.
    etat = commun::melange(etat);
  }
  return etat;
}

}  // namespace

// Rebuilds the signed product of the claimed primes and compares it with u^2 - kN, so a missing,
// extra or wrongly repeated factor fails.
bool verifierRelation(const Base& base, const Relation& r) {
  NTL::ZZ produit(1);
  for (uint32_t i : r.facteurs) {
    // Tested before `premiers[i]` is read.
    if (i >= base.taille()) return false;
    if (i == 0) produit = -produit;
    else produit *= base.premiers[i];
  }
  for (uint64_t l : {r.grand1, r.grand2}) {
    if (l == 1) continue;
    if (l <= base.plusGrand() || !estPremier64(l)) return false;
    produit *= NTL::conv<NTL::ZZ>(l);
  }
  // `ajouter` depends on both orders: it stores differences between successive indices, which
  // would wrap if one went down, and `pleine` looks at grand2 alone, so (L, 1) would pass for a
  // full relation.
  if (r.grand1 > r.grand2 || !std::is_sorted(r.facteurs.begin(), r.facteurs.end())) return false;
  return produit == r.u * r.u - base.kn;
}

// Example: with 997 the largest prime of the base, premier = 994009 and grand = 50000, c = 40009
// is kept as one large prime, a c between 50000 and 994009 is refused, and c = 1022117 is split
// into 1009 and 1013 if `deux` allows it.
bool grandsPremiers(uint64_t c, const BornesCofacteur& bornes, uint64_t& l1, uint64_t& l2) {
  l1 = l2 = 1;
  if (c == 1) return true;
  if (c <= bornes.grand) {
    // No prime of the base divides c, which is below the square of the
    // largest: c is prime.
    l2 = c;
    return true;
  }
  // Below that square c is prime, and too large; a probable prime is
  // given up with the primes (a composite passes base 2 once in millions).
  if (c < bornes.premier || c > bornes.deux || premierProbable64(c)) return false;
  const uint64_t d = diviseurECM64(c);
  // No divisor found: the value is given up.
  if (d == 0) return false;
  l1 = std::min(d, c / d);
  l2 = std::max(d, c / d);
  // Testing the larger is enough. Both are then prime too: they are below `premier` and no prime
  // of the base divides them.
  return l2 <= bornes.grand;
}

namespace {

// The product spreads the key's low bits upwards, so the slot is taken from bit 20 on. The mask
// needs a table size that is a power of two.
size_t place(uint64_t cle, size_t masque) { return static_cast<size_t>((cle * 0x9e3779b97f4a7c15ULL) >> 20) & masque; }

}  // namespace

uint32_t Dictionnaire::obtenir(uint64_t cle, uint32_t nouvelle, bool& ajoutee) {
  // Growing comes before the search, so a free slot exists and the probe below ends. The 33rd key
  // finds 64 slots, 2 * 33 > 64, and they become 128; an empty table starts at 64.
  if (2 * (taille_ + 1) > cles_.size()) agrandir();
  const size_t masque = cles_.size() - 1;
  size_t i = place(cle, masque);
  while (cles_[i] != 0 && cles_[i] != cle) i = (i + 1) & masque;
  ajoutee = cles_[i] == 0;
  if (ajoutee) {
    cles_[i] = cle;
    valeurs_[i] = nouvelle;
    ++taille_;
  }
  return valeurs_[i];
}

// The key must be present: the probe stops on nothing else, not even on a free slot.
uint32_t Dictionnaire::valeur(uint64_t cle) const {
  const size_t masque = cles_.size() - 1;
  size_t i = place(cle, masque);
  while (cles_[i] != cle) i = (i + 1) & masque;
  return valeurs_[i];
}

void Dictionnaire::agrandir() {
  std::vector<uint64_t> cles(std::max<size_t>(64, 2 * cles_.size()), 0);
  std::vector<uint32_t> valeurs(cles.size());
  const size_t masque = cles.size() - 1;
  for (size_t j = 0; j < cles_.size(); ++j) {
    if (cles_[j] == 0) continue;
    // A slot depends on the mask, so each key is placed anew. The keys are distinct, so the first
    // free slot will do.
    size_t i = place(cles_[j], masque);
    while (cles[i] != 0) i = (i + 1) & masque;
    cles[i] = cles_[j];
    valeurs[i] = valeurs_[j];
  }
  cles_ = std::move(cles);
  valeurs_ = std::move(valeurs);
}

uint32_t Collection::sommet(uint64_t grand) {
  bool nouveau = false;
  // The next vertex number is the size of `parents_`, which grows by one with each new key; a new
  // vertex is its own root.
  const uint32_t s = sommets_.obtenir(grand, static_cast<uint32_t>(parents_.size()), nouveau);
  if (nouveau) parents_.push_back(s);
  return s;
}

uint32_t Collection::racine(uint32_t s) {
  while (parents_[s] != s) {
    // Halves the path on the way up, which keeps later searches short without recursion.
    parents_[s] = parents_[parents_[s]];
    s = parents_[s];
  }
  return s;
}

void Collection::ajouter(const Relation& r) {
  uint8_t octets[8 * 64];
  size_t n = 0;
  uint32_t avant = 0;
  for (uint32_t x : r.facteurs) {
    // Indices 3, 3, 300 give the differences 3, 0, 297, and 297 = 2 * 128 + 41 is written as the
    // bytes 169 and 2. A repeated prime costs one zero byte.
    for (uint32_t d = x - avant;; d >>= 7) {
      if (n == sizeof octets) return;  // far more primes than a sieve value has
      octets[n++] = static_cast<uint8_t>((d & 127) | (d >= 128 ? 128 : 0));
      if (d < 128) break;
    }
    avant = x;
  }
  bool nouvelle = false;
  const uint64_t h = empreinte(r.u);
  // The dictionary serves as a set here. Key 0 marks a free slot, so a hash of 0 is filed as 1.
  vus_.obtenir(h == 0 ? 1 : h, 1, nouvelle);
  if (!nouvelle) return;
  if (r.pleine()) {
    ++pleines_;
  } else {
    if (parents_.empty()) sommet(1);
    // Two ends already in one component close a cycle; a relation with L_1 = L_2 does so alone.
    // Otherwise the smaller root takes the larger, so the component of 1 keeps vertex 0 as its
    // root.
    const uint32_t a = racine(sommet(r.grand1)), b = racine(sommet(r.grand2));
    if (a == b) ++cycles_;
    else parents_[std::max(a, b)] = std::min(a, b);
  }
  Fiche f{};
  f.facteurs = facteurs_.ajouter(octets, n);
  f.octets = static_cast<uint16_t>(n);
  f.limbes = static_cast<uint8_t>(r.u.size());
  f.u = limbes_.ajouter(reinterpret_cast<const uint64_t*>(NTL::ZZ_limbs_get(r.u)), f.limbes);
  // The large primes must fit in 32 bits.
  f.grand1 = static_cast<uint32_t>(r.grand1);
  f.grand2 = static_cast<uint32_t>(r.grand2);
  fiches_.push_back(f);
}

// Undoes the packing of `ajouter`: bytes 169 and 2 give 41 + (2 << 7) = 297, added to the index
// before. `sortie` is not cleared first.
void Collection::facteurs(uint32_t i, std::vector<uint32_t>& sortie) const {
  const Fiche& f = fiches_[i];
  const uint8_t* octets = facteurs_.lire(f.facteurs);
  uint32_t x = 0;
  for (uint32_t k = 0; k < f.octets;) {
    uint32_t d = 0;
    for (uint32_t decalage = 0;; decalage += 7) {
      d |= static_cast<uint32_t>(octets[k] & 127) << decalage;
      if (!(octets[k++] & 128)) break;
    }
    x += d;
    sortie.push_back(x);
  }
}

NTL::ZZ Collection::u(uint32_t i) const {
  NTL::ZZ u;
  NTL::ZZ_limbs_set(u, reinterpret_cast<const NTL::ZZ_limb_t*>(limbes_.lire(fiches_[i].u)), fiches_[i].limbes);
  return u;
}

Relation Collection::relation(uint32_t i) const {
  const Fiche& f = fiches_[i];
  Relation r;
  r.u = u(i);
  facteurs(i, r.facteurs);
  r.grand1 = f.grand1;
  r.grand2 = f.grand2;
  return r;
}

std::vector<std::vector<uint32_t>> Collection::combiner() const {
  std::vector<std::vector<uint32_t>> colonnes;
  // The graph of the partial relations, on the union-find's vertices.
  struct Arete {
    uint32_t a, b, relation;
  };
  std::vector<Arete> aretes;
  for (uint32_t i = 0; i < fiches_.size(); ++i) {
    if (i % 65536 == 0) interruption::verifier();
    const Fiche& f = fiches_[i];
    if (f.grand2 == 1) colonnes.push_back({i});
    else aretes.push_back({sommets_.valeur(f.grand1), sommets_.valeur(f.grand2), i});
  }
  const auto sommets = static_cast<uint32_t>(parents_.size());
  // Counts shifted by one, then summed: the edges of s end up in voisins[debut[s]] to
  // voisins[debut[s + 1] - 1]. Edges 0-1 and 0-2 give debut = 0, 2, 3, 4.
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
    if (depart % 65536 == 0) interruption::verifier();
    if (parent[depart] != aucun) continue;
    parent[depart] = depart;
    file.assign(1, depart);
    for (size_t t = 0; t < file.size(); ++t) {
      // Copied, since `file` may move when it grows below.
      const uint32_t s = file[t];
      for (uint32_t k = debut[s]; k < debut[s + 1]; ++k) {
        const Arete& e = aretes[voisins[k]];
        const uint32_t autre = e.a == s ? e.b : e.a;
        if (parent[autre] != aucun) continue;
        parent[autre] = s;
        areteParent[autre] = voisins[k];
        profondeur[autre] = profondeur[s] + 1;
        // Marked by edge, not by pair of ends: a second relation with the same two large primes
        // stays out and closes a cycle of two.
        dansForet[voisins[k]] = true;
        file.push_back(autre);
      }
    }
  }
  for (uint32_t j = 0; j < aretes.size(); ++j) {
    if (j % 65536 == 0) interruption::verifier();
    if (dansForet[j]) continue;
    std::vector<uint32_t> cycle{aretes[j].relation};
    uint32_t x = aretes[j].a, y = aretes[j].b;
    // The deeper end climbs until both meet, which they do, being in one tree. With forest edges
    // 0-1 and 0-2, the edge 1-2 takes both of them, and each vertex is then met twice.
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
