// The table-backed primality test on real files: verdicts, and which primes
// each call brings into the table and its files.
#include "table/verdicts/prem.h"

#include "console/dialogue.h"
#include "support/dossier.h"
#include "support/harness.h"

#include <cstdio>

namespace {

using NTL::ZZ;

ZZ zz(const char* decimal) { return NTL::conv<ZZ>(decimal); }

struct CasPrem {
  const char* nom;
  const char* valeur;
  int attendu;
  // Primes in the table and in both files after the call, from fresh files.
  int rangsApres;
};
CAS_NOMME(CasPrem)

class Prem : public DossierDeTravail, public ::testing::WithParamInterface<CasPrem> {};

TEST_P(Prem, VerdictEtFichiers) {
  const CasPrem& cas = GetParam();
  EXPECT_EQ(prem(zz(cas.valeur)), cas.attendu);
  EXPECT_EQ(table.np, table.npmax);
  EXPECT_EQ(table.npmax, cas.rangsApres);
  EXPECT_EQ(contenu("liste2.txt"), premiersEnTexte(cas.rangsApres));
  EXPECT_EQ(contenu("NN2.txt"), std::to_string(cas.rangsApres));
}

const CasPrem casPrem[] = {
    {"zero", "0", 0, 2},
    {"un", "1", 0, 2},
    {"deux", "2", 1, 2},
    // 2 exceeds the root 1 after its own try.
    {"trois", "3", 1, 2},
    {"quatre_par_deux", "4", 0, 2},
    {"neuf_par_trois", "9", 0, 2},
    // 5 is tried before it is found above the root 3.
    {"onze_a_cinq", "11", 1, 3},
    {"vingt_cinq_par_cinq", "25", 0, 3},
    // 7 equals the root of 49 and still divides it.
    {"quarante_neuf_par_sept", "49", 0, 4},
    // The first prime above the root 46340 is 46349, of rank 4793.
    {"mersenne_31", "2147483647", 1, 4793},
    {"pair_immense", "100000000000000000000000000000000000000000000000000", 0, 2},
};

INSTANTIATE_TEST_SUITE_P(Table, Prem, ::testing::ValuesIn(casPrem), NomDuCas());

class PremPasse : public DossierDeTravail {};

TEST_F(PremPasse, ZeroUnDeuxSansLesFichiers) {
  std::remove("liste2.txt");
  std::remove("NN2.txt");
  EXPECT_EQ(prem(ZZ(0)), 0);
  EXPECT_EQ(prem(ZZ(1)), 0);
  EXPECT_EQ(prem(ZZ(2)), 1);
  EXPECT_FALSE(contenu("liste2.txt"));
  EXPECT_FALSE(contenu("NN2.txt"));
}

TEST_F(PremPasse, RangsDejaChargesRelusSansGrandir) {
  ecrire(premiersEnTexte(1000), "1000");
  table.ouvrirtable(Placement::reprise);
  while (table.np < 1000) table.premiersuivant();
  table.fermertable();
  table.fermerpasse();
  const int64_t posAvant = table.pos;
  // 7919 is the prime of rank 1000; 7927 needs only primes up to 89.
  EXPECT_EQ(prem(ZZ(7927)), 1);
  EXPECT_EQ(prem(ZZ(7919L * 7919L)), 0);
  EXPECT_EQ(table.np, 1000);
  EXPECT_EQ(table.npmax, 1000);
  EXPECT_EQ(table.Nprem.size(), 1001u);
  EXPECT_EQ(table.pos, posAvant);
  EXPECT_EQ(contenu("NN2.txt"), "1000");
}

TEST_F(PremPasse, LecturePuisCalculAuDelaDuFichier) {
  // The file holds primes up to 29; 961 = 31^2 needs one more.
  ecrire(premiersEnTexte(10), "10");
  EXPECT_EQ(prem(ZZ(961)), 0);
  EXPECT_EQ(contenu("liste2.txt"), premiersEnTexte(11));
  EXPECT_EQ(contenu("NN2.txt"), "11");
  EXPECT_EQ(table.npmax, 11);
}

TEST_F(PremPasse, EgaleLaDivisionSimpleJusqua5000) {
  for (long n = 0; n <= 5000; ++n)
    ASSERT_EQ(prem(ZZ(n)), oracle::parDivisions(static_cast<uint64_t>(n)) ? 1 : 0) << n;
  EXPECT_EQ(table.np, table.npmax);
}

}  // namespace
