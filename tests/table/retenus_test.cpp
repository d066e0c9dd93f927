// What a run keeps of prem's verdicts: the same verdicts and the same table
// as prem gives, from the value alone, and room made among the long values
// kept.
#include "table/verdicts/retenus.h"

#include "support/dossier.h"
#include "table/table.h"

#include <NTL/ZZ.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class Retenus : public DossierDeTravail {
protected:
  void TearDown() override {
    retenirVerdicts(false);
    DossierDeTravail::TearDown();
  }
};

// Every value asked twice in one run, from the value alone: `S` is left
// as it was, and the table and its files end as prem leaves them.
TEST_F(Retenus, Premiers64CommePremSansToucherS) {
  retenirVerdicts(true);
  const NTL::ZZ temoin = NTL::conv<NTL::ZZ>("123456789012345678901234567890");
  division.S = temoin;
  for (int tour = 0; tour < 2; ++tour)
    for (uint64_t n = 0; n <= 3000; ++n)
      ASSERT_EQ(premRetenu64(n), oracle::parDivisions(n) ? 1 : 0) << n;
  EXPECT_EQ(division.S, temoin);
  // 2999 stops at 59, the first prime above its root: rank 17.
  EXPECT_EQ(table.npmax, 17);
  EXPECT_EQ(table.np, table.npmax);
  EXPECT_EQ(contenu("liste2.txt"), premiersEnTexte(17));
  EXPECT_EQ(contenu("NN2.txt"), "17");
}

// Outside a run each question goes to prem, from the value alone too.
TEST_F(Retenus, Premiers64HorsDUneSerie) {
  division.S = 0;
  EXPECT_EQ(premRetenu64(2147483647), 1);
  EXPECT_EQ(premRetenu64(2147483649), 0);
  EXPECT_EQ(division.S, 0);
  EXPECT_EQ(table.npmax, 4793);  // 46349, the first prime above the root of 2^31 - 1
}

// The long values are kept while they fit the bits allowed; past them all
// those kept are forgotten, never some.
TEST_F(Retenus, PlaceFaitePourLesGrands) {
  retenirVerdicts(true);
  const NTL::ZZ grand = NTL::power2_ZZ(100) + 277;
  retenirGrand(grand, ReleveGrand{true, 0});
  ASSERT_EQ(verdicts.grands.size(), 1u);
  ASSERT_EQ(verdicts.bitsGrands, 101);
  faireDeLaPlacePourGrands(limiteBitsGrands - 101);
  EXPECT_EQ(verdicts.grands.size(), 1u);
  EXPECT_EQ(verdicts.bitsGrands, 101);
  faireDeLaPlacePourGrands(limiteBitsGrands - 100);
  EXPECT_TRUE(verdicts.grands.empty());
  EXPECT_EQ(verdicts.bitsGrands, 0);
}

}  // namespace
