// The sieve's relations on disk (see reprise.h).
#include "theorie/qs/reprise.h"

#include "console/decimal.h"
#include "theorie/primalite.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace qs {

namespace {

void ajouterNombre(std::string& texte, uint64_t v) {
  char chiffres[24];
  // 24 characters hold the 20 digits of the largest 64-bit value, so the conversion cannot fail.
  const auto [fin, erreur] = std::to_chars(chiffres, chiffres + sizeof chiffres, v);
  static_cast<void>(erreur);
  texte.push_back(' ');
  texte.append(chiffres, fin);
}

// The numbers of a line after its letter, each after one space, nothing
// else: false on anything else.
bool lireNombres(std::string_view texte, std::vector<uint64_t>& nombres) {
  nombres.clear();
  const char* p = texte.data();
  const char* fin = p + texte.size();
  while (p != fin) {
    // The end is tested before p[1] is read. As each number stops at its first non-digit, "12x"
    // fails here on the next turn, and so does a double or trailing space.
    if (*p != ' ' || p + 1 == fin || p[1] < '0' || p[1] > '9') return false;
    uint64_t v = 0;
    const auto [suite, erreur] = std::from_chars(p + 1, fin, v);
    // A number beyond 64 bits ends here.
    if (erreur != std::errc()) return false;
    nombres.push_back(v);
    p = suite;
  }
  return true;
}

// What u gains from one place to the next on a polynomial of a: the sieve
// makes u = a x + b, or 2 a x + b over 4a (polynomes.h), up to its sign.
NTL::ZZ pasDeU(const CoefficientA& a) { return a.quatre ? 2 * a.a : a.a; }

// Accepts 1 for no large prime; the 32-bit limit is that of the fields in which `Collection` keeps
// them.
bool estGrandPremier(uint64_t l, const Base& base) {
  return l == 1 || (l > base.plusGrand() && l <= UINT32_MAX && estPremier64(l));
}

}  // namespace

std::string enteteDesRelations(const NTL::ZZ& n, uint32_t k, const Parametres& p, uint64_t graine) {
  // The shortest decimal writing that reads back as x.
  auto texteDe = [](double x) {
    char chiffres[32];
    const auto [fin, erreur] = std::to_chars(chiffres, chiffres + sizeof chiffres, x);
    static_cast<void>(erreur);
    return std::string(chiffres, fin);
  };
  // The file's name is a hash of this text, so a change in its wording or in one of its values
  // leads to another file.
  return "crible quadratique, relations 1 : n " + decimal::texte(n) + " k " + std::to_string(k) + " premiers " +
         std::to_string(p.premiers) + " blocs " + std::to_string(p.blocs) + " multiple " +
         std::to_string(p.multipleGrand) + " grands " + std::to_string(p.grands) + " tolerance " +
         texteDe(p.tolerance) + " petit " + std::to_string(p.petitCrible) + " exposant " + texteDe(p.exposant) +
         " graine " + std::to_string(graine);
}

std::string nomDesRelations(const std::string& entete) {
  char nom[48];
  std::snprintf(nom, sizeof nom, "relations_qs_%016llx.txt",
                static_cast<unsigned long long>(commun::empreinte(entete)));
  return nom;
}

// `depot_` is built from `entete_`, so `entete_` has to be initialised first, which the order of
// the members in the class decides.
Sauvegarde::Sauvegarde(const std::string& dossier, const Base& base, const ChoixA& choix, const Parametres& p,
                       uint64_t graine, uint32_t m, Lots lots)
    : base_(base), choix_(choix), graine_(graine), m_(m), lots_(lots),
      entete_(enteteDesRelations(base.n, base.k, p, graine)), depot_(dossier, nomDesRelations(entete_), entete_) {
  const uint32_t fin = std::min(petits, base.taille());
  // Indices 0 and 1, the sign and 2, are handled apart in `factoriser`. The quotient test keeps
  // each product at most 2^62, within a long, and lets at least one prime into each group, so the
  // loop advances.
  for (uint32_t i = 2; i < fin;) {
    Groupe g{i, i, 1};
    while (g.fin < fin && static_cast<unsigned long>(g.produit) <= (uint64_t{1} << 62) / base.premiers[g.fin])
      g.produit *= static_cast<long>(base.premiers[g.fin++]);
    groupes_.push_back(g);
    i = g.fin;
  }
}

// Keeps the last a, since choosing one again is wasted work for lines that share it. The reference
// is to that single copy: a call with another number overwrites it.
const CoefficientA& Sauvegarde::coefficient(uint64_t numero) {
  if (numero != numeroA_) {
    a_ = choisirA(base_, choix_, graine_, numero);
    numeroA_ = numero;
  }
  return a_;
}

// A relation is written as its polynomial, its position and its large primes, then only those
// primes of the base that `factoriser` would not find by itself. What is left out here must match
// what `relationDe` and `factoriser` restore.
std::string Sauvegarde::lignesDuLot(uint64_t lot, const CoefficientA& a, const std::vector<Relation>& relations,
                                    size_t& lignes) const {
  const uint64_t numeroA = lot / lots_.lotsParA;
  // With 4 lots an a and 8 polynomials a lot, lot 13 belongs to a number 3 and covers its b of
  // index 8 to 15.
  const uint32_t debut = static_cast<uint32_t>(lot % lots_.lotsParA) * lots_.parLot;
  // u is b or -b modulo a, for one b of the lot alone: b^2 = kN modulo a,
  // and no two b's of an a are equal or opposite there.
  std::vector<NTL::ZZ> b(lots_.parLot), plus(lots_.parLot), moins(lots_.parLot);
  for (uint32_t j = 0; j < lots_.parLot; ++j) {
    b[j] = coefficientB(a, debut + j);
    plus[j] = b[j] % a.a;
    // NTL's remainder by a positive a is in [0, a), even for a negative number, so these compare
    // directly with u mod a.
    moins[j] = (-b[j]) % a.a;
  }
  std::string texte, contenu;
  lignes = 0;
  NTL::ZZ reste, x;
  for (const Relation& r : relations) {
    reste = r.u % a.a;
    uint32_t j = 0;
    while (j < lots_.parLot && reste != plus[j] && reste != moins[j]) ++j;
    if (j == lots_.parLot) continue;  // never: then the relation stays in memory alone
    // u was stored without its sign, so the sign that matches b is put back first. With a = 15, b
    // = 7 and u = 8, not over 4a, u is -b mod 15 and x = (-8 - 7) / 15 = -1; reading back gives
    // |15 * -1 + 7| = 8.
    x = ((reste == plus[j] ? r.u : -r.u) - b[j]) / pasDeU(a);
    // Tested before the conversion to long, which would cut a larger x.
    if (NTL::NumBits(x) > 40) continue;
    const long position = NTL::conv<long>(x) + static_cast<long>(m_);
    if (position < 0 || position >= 2 * static_cast<long>(m_)) continue;
    contenu.assign(1, 'r');
    ajouterNombre(contenu, numeroA * lots_.polynomesParA() + debut + j);
    ajouterNombre(contenu, static_cast<uint64_t>(position));
    ajouterNombre(contenu, r.grand1);
    ajouterNombre(contenu, r.grand2);
    for (size_t i = 0; i < r.facteurs.size(); ++i) {
      const uint32_t f = r.facteurs[i];
      // Small primes are found again by division, and so are repeats, which stand side by side
      // because the indices are sorted.
      if (f < petits || (i > 0 && r.facteurs[i - 1] == f)) continue;
      // The primes of a divide a g(x) = u^2 - kN (4a g(x) over 4a), so the polynomial's number
      // already implies them.
      if (std::binary_search(a.indices.begin(), a.indices.end(), f)) continue;
      ajouterNombre(contenu, f);
    }
    commun::ajouterLigne(texte, contenu);
    ++lignes;
  }
  // The closing line is written, and counted, even for a lot that gave no relation.
  contenu.assign(1, 'f');
  ajouterNombre(contenu, lot);
  commun::ajouterLigne(texte, contenu);
  ++lignes;
  return texte;
}

void Sauvegarde::ajouter(uint64_t lot, std::string lignes, size_t combien) {
  if (lot >= dejaLa_ && !lignes.empty()) depot_.ajouter(std::move(lignes), combien);
}

// Expects v positive, with the sign and the large primes taken out. It appends to r.facteurs and
// succeeds only if the primes of the base bring v down to exactly 1.
bool Sauvegarde::factoriser(NTL::ZZ v, const std::vector<uint32_t>& listes, const CoefficientA& a,
                            Relation& r) const {
  // The primes that must divide it: those of the line, and those of a.
  for (const std::vector<uint32_t>* indices : {&listes, &a.indices}) {
    for (uint32_t i : *indices) {
      const long p = base_.premiers[i];
      // A listed prime that does not divide v shows a wrong line.
      if (!NTL::divide(v, v, p)) return false;
      r.facteurs.push_back(i);
      while (NTL::divide(v, v, p)) r.facteurs.push_back(i);
    }
  }
  // MakeOdd strips the twos from v and returns how many there were; 2 has index 1.
  r.facteurs.insert(r.facteurs.end(), static_cast<size_t>(NTL::MakeOdd(v)), 1);
  for (const Groupe& g : groupes_) {
    // One long division serves the whole group. For 3 * 5 * 7 = 105 and v = 350 the remainder is
    // 35: 3 is ruled out, 5 and 7 divide. It stays valid while v shrinks, since dividing by one
    // prime does not change whether another divides.
    const long reste = NTL::rem(v, g.produit);
    for (uint32_t i = g.debut; i < g.fin; ++i) {
      const long p = base_.premiers[i];
      if (reste % p != 0) continue;
      while (NTL::divide(v, v, p)) r.facteurs.push_back(i);
    }
  }
  if (v != 1) return false;
  // The primes came in by source, not by size, and `Collection::ajouter` needs them increasing.
  std::sort(r.facteurs.begin(), r.facteurs.end());
  return true;
}

bool Sauvegarde::relationDe(std::string_view contenu, Relation& r, uint64_t& lot) {
  std::vector<uint64_t> nombres;
  if (contenu.substr(0, 1) != "r" || !lireNombres(contenu.substr(1), nombres) || nombres.size() < 4) return false;
  const uint64_t polynome = nombres[0], position = nombres[1];
  r = Relation{};
  r.grand1 = nombres[2];
  r.grand2 = nombres[3];
  // The position is checked in 64 bits, before it is cast to long below.
  if (position >= 2 * uint64_t{m_} || r.grand1 > r.grand2 || !estGrandPremier(r.grand1, base_) ||
      !estGrandPremier(r.grand2, base_))
    return false;
  const CoefficientA& a = coefficient(polynome / lots_.polynomesParA());
  if (a.s() != choix_.s) return false;
  std::vector<uint32_t> listes;
  for (size_t i = 4; i < nombres.size(); ++i) {
    // Indices must be strictly increasing and in range, as `lignesDuLot` writes them; the test on
    // the full 64 bits comes before the cast, which could turn a huge number into a valid index.
    if (nombres[i] < petits || nombres[i] >= base_.taille() || (!listes.empty() && nombres[i] <= listes.back()))
      return false;
    const auto indice = static_cast<uint32_t>(nombres[i]);
    if (std::binary_search(a.indices.begin(), a.indices.end(), indice)) return false;
    listes.push_back(indice);
  }
  const NTL::ZZ b = coefficientB(a, static_cast<uint32_t>(polynome % lots_.polynomesParA()));
  // The inverse of the position computed in `lignesDuLot`: x = position - M, then the absolute
  // value, as u is kept at least 0.
  r.u = NTL::abs(pasDeU(a) * (static_cast<long>(position) - static_cast<long>(m_)) + b);
  NTL::ZZ v = r.u * r.u - base_.kn;
  // Zero is divisible by every prime, so the division loops of `factoriser` would not end on it.
  if (v == 0) return false;
  if (v < 0) {
    r.facteurs.push_back(0);
    NTL::negate(v, v);
  }
  // Each is divided out in turn, so two equal large primes must divide twice.
  for (uint64_t l : {r.grand1, r.grand2})
    if (l != 1 && !NTL::divide(v, v, static_cast<long>(l))) return false;
  lot = polynome / lots_.parLot;
  return factoriser(std::move(v), listes, a, r);
}

Sauvegarde::Reprise Sauvegarde::reprendre(
    const std::function<void(uint64_t lot, std::vector<Relation> relations)>& prendre) {
  std::vector<uint64_t> nombres;
  auto lire = [&](std::string_view contenu, uint64_t& lot, Relation& r) {
    // An "f" line carries exactly one number, its lot. All others go to `relationDe`, which
    // refuses those that do not begin with "r".
    if (contenu.substr(0, 1) == "f") {
      if (!lireNombres(contenu.substr(1), nombres) || nombres.size() != 1) return commun::Ligne::fausse;
      lot = nombres[0];
      return commun::Ligne::finDeLot;
    }
    return relationDe(contenu, r, lot) ? commun::Ligne::relation : commun::Ligne::fausse;
  };
  return commun::relire<Relation>(depot_, dejaLa_, "Crible quadratique, relations reprises", lire, prendre);
}

}  // namespace qs
