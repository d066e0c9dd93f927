// The fast primality test against the literal trial division, call by call
// on the same values from the same files: the same verdicts, and after the
// calls the same table (cursor, ranks, largest prime, `pos`) and the same
// two files.
#include "table/verdicts/prem.h"

#include "support/dossier.h"
#include "support/harness.h"
#include "theorie/primalite.h"
#include "table/passe.h"
#include "support/prem_litteral.h"

#include <functional>
#include <random>
#include <vector>

namespace {

using NTL::ZZ;
using Valeurs = std::vector<ZZ>;

ZZ zz(uint64_t v) { return NTL::conv<ZZ>(static_cast<unsigned long>(v)); }

uint64_t premierAleatoire(std::mt19937_64& alea, uint64_t de, uint64_t a) {
  return static_cast<uint64_t>(premierApres(static_cast<int64_t>(std::uniform_int_distribution<uint64_t>(de, a)(alea))));
}

// The values asked, given the largest prime in memory before the calls.
using Generateur = std::function<Valeurs(std::mt19937_64&, int64_t)>;

Valeurs uniformes(std::mt19937_64& alea, uint64_t de, uint64_t a, int combien) {
  Valeurs v;
  std::uniform_int_distribution<uint64_t> loi(de, a);
  for (int i = 0; i < combien; ++i) v.push_back(zz(loi(alea)));
  return v;
}

const Generateur petits = [](std::mt19937_64& a, int64_t) { return uniformes(a, 0, 100000, 400); };
const Generateur moyens = [](std::mt19937_64& a, int64_t) { return uniformes(a, 100000, 10000000000ULL, 300); };
const Generateur grands = [](std::mt19937_64& a, int64_t) {
  return uniformes(a, 10000000000ULL, 1000000000000ULL, 150);
};

// Composites whose smallest factor lies beyond the primes in memory.
const Generateur facteurAuDela = [](std::mt19937_64& a, int64_t plusGrand) {
  Valeurs v;
  const auto base = static_cast<uint64_t>(plusGrand);
  for (int i = 0; i < 60; ++i) {
    const uint64_t p = premierAleatoire(a, base, base + 20000);
    const uint64_t q = premierAleatoire(a, p, p + 100000);
    v.push_back(zz(p * q));
  }
  return v;
};

// Squares of primes around the end of the memory: the division stops at the
// root itself, which divides.
const Generateur carres = [](std::mt19937_64& a, int64_t plusGrand) {
  Valeurs v;
  const auto base = static_cast<uint64_t>(plusGrand);
  for (int i = 0; i < 80; ++i) {
    const uint64_t p = premierAleatoire(a, base > 3000 ? base - 3000 : 1, base + 3000);
    v.push_back(zz(p * p));
  }
  for (uint64_t p : {2ULL, 3ULL, 5ULL, 7ULL}) v.push_back(zz(p * p));
  return v;
};

// The first primes above the largest one in memory, and their neighbours.
const Generateur justeAuDessus = [](std::mt19937_64&, int64_t plusGrand) {
  Valeurs v;
  int64_t p = plusGrand;
  for (int i = 0; i < 40; ++i) {
    p = premierApres(p);
    v.push_back(zz(static_cast<uint64_t>(p)));
    v.push_back(zz(static_cast<uint64_t>(p + 2)));
  }
  v.push_back(zz(static_cast<uint64_t>(plusGrand)));
  return v;
};

// Above 2^64: composites whose smallest factor the division reaches, a small
// prime times a large one, and even values.
const Generateur au_dela_de_2_64 = [](std::mt19937_64& a, int64_t plusGrand) {
  Valeurs v;
  const ZZ deux64 = NTL::power2_ZZ(64);
  for (int i = 0; i < 30; ++i) {
    const uint64_t petit = premierAleatoire(a, 2, static_cast<uint64_t>(plusGrand) + 30000);
    ZZ grand = NTL::NextPrime(deux64 + zz(a() >> 8));
    v.push_back(zz(petit) * grand);
    v.push_back(deux64 + zz((a() >> 8) * 2));
  }
  return v;
};

const Generateur melange = [](std::mt19937_64& a, int64_t plusGrand) {
  Valeurs v;
  for (const Generateur* g : {&petits, &facteurAuDela, &carres, &justeAuDessus, &moyens})
    for (const ZZ& x : (*g)(a, plusGrand)) v.push_back(x);
  std::shuffle(v.begin(), v.end(), a);
  return v;
};

struct CasReference {
  const char* nom;
  const Generateur* valeurs;
  int premiersDansLesFichiers;  // 2: fresh files
  int rangsEnMemoire;           // read by a ranked-listing pass first
};
CAS_NOMME(CasReference)

class PremContreLitteral : public DossierDeTravail, public ::testing::WithParamInterface<CasReference> {
protected:
  // Fresh table, the case's files, the case's ranks read into memory.
  void preparer() {
    const CasReference& cas = GetParam();
    if (cas.premiersDansLesFichiers == 2) ecrire("2 3 ", "2");
    else ecrire(premiersEnTexte(cas.premiersDansLesFichiers), std::to_string(cas.premiersDansLesFichiers));
    table = TablePremiers{};
    table.semer();
    passeJusqua(Placement::reprise, cas.rangsEnMemoire);
  }

  std::vector<int> appeler(const Valeurs& valeurs, int (*test)(const ZZ&)) {
    std::vector<int> verdicts;
    for (const ZZ& v : valeurs) verdicts.push_back(test(v));
    return verdicts;
  }
};

TEST_P(PremContreLitteral, MemesVerdictsMemeTableMemesFichiers) {
  const CasReference& cas = GetParam();
  preparer();
  std::mt19937_64 alea(20240611);
  const Valeurs valeurs = (*cas.valeurs)(alea, table.Npremmax);

  const std::vector<int> attendus = appeler(valeurs, premLitteral);
  const EtatTable etatAttendu = etatTable();
  preparer();
  const std::vector<int> obtenus = appeler(valeurs, prem);
  const EtatTable etatObtenu = etatTable();

  ASSERT_EQ(attendus.size(), obtenus.size());
  for (size_t i = 0; i < valeurs.size(); ++i) EXPECT_EQ(obtenus[i], attendus[i]) << valeurs[i];
  EXPECT_EQ(etatObtenu, etatAttendu);
  EXPECT_EQ(table.np, table.npmax);
}

const CasReference casReference[] = {
    {"petits_fichiers_neufs", &petits, 2, 2},
    {"petits_fichier_prepare", &petits, 1000, 2},
    {"petits_en_partie_en_memoire", &petits, 1000, 30},
    {"moyens_fichiers_neufs", &moyens, 2, 2},
    {"moyens_fichier_court", &moyens, 200, 200},
    {"grands_fichier_prepare", &grands, 3000, 100},
    {"facteur_au_dela_de_la_memoire", &facteurAuDela, 2, 2},
    {"facteur_au_dela_de_la_memoire_fichier_plus_long", &facteurAuDela, 3000, 500},
    {"carres_de_premiers", &carres, 1000, 1000},
    {"carres_de_premiers_fichiers_neufs", &carres, 2, 2},
    {"juste_au_dessus_de_la_memoire", &justeAuDessus, 1000, 1000},
    {"juste_au_dessus_memoire_plus_courte_que_le_fichier", &justeAuDessus, 1000, 400},
    {"au_dela_de_2_64", &au_dela_de_2_64, 2, 2},
    {"au_dela_de_2_64_fichier_prepare", &au_dela_de_2_64, 3000, 1500},
    {"melange_fichiers_neufs", &melange, 2, 2},
    {"melange_fichier_prepare", &melange, 2000, 700},
};

INSTANTIATE_TEST_SUITE_P(Table, PremContreLitteral, ::testing::ValuesIn(casReference), NomDuCas());

// Where the division would need the table beyond 2^32, it is not extended:
// the verdict needs no division, and getting there would take hours.
struct CasHorsDePortee {
  const char* nom;
  const char* valeur;
  int attendu;
};
CAS_NOMME(CasHorsDePortee)

class PremHorsDePortee : public DossierDeTravail, public ::testing::WithParamInterface<CasHorsDePortee> {};

TEST_P(PremHorsDePortee, VerdictSansEtendreLaTable) {
  const CasHorsDePortee& cas = GetParam();
  ecrire(premiersEnTexte(1000), "1000");
  table.ouvrirtable(Placement::reprise);
  while (table.np < 100) table.premiersuivant();
  table.fermertable();
  table.fermerpasse();
  const EtatTable avant = etatTable();
  EXPECT_EQ(prem(NTL::conv<ZZ>(cas.valeur)), cas.attendu);
  EXPECT_EQ(etatTable(), avant);
}

const CasHorsDePortee casHorsDePortee[] = {
    // The largest prime below 2^64: its root's next prime is 4294967311.
    {"premier_sous_2_64", "18446744073709551557", 1},
    // Both factors above 2^32.
    {"deux_facteurs_au_dela_de_2_32", "18446744400127067027", 0},
    {"premier_au_dela_de_2_64", "18446744073709551629", 1},
    {"premier_de_40_chiffres", "1000000000000000000000000000000000000003", 1},
    // Two primes above 2^64: no factor up to 2^32.
    {"deux_premiers_au_dela_de_2_64", "340282366920938464385711811117245792737", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, PremHorsDePortee, ::testing::ValuesIn(casHorsDePortee), NomDuCas());

}  // namespace
