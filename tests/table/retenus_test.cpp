// What a run keeps of prem's verdicts: the same verdicts and the same table
// as prem gives, and room made among the long values kept.
#include "table/verdicts/retenus.h"

#include "support/dossier.h"
#include "table/table.h"

#include <NTL/ZZ.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class Retenus : public DossierDeTravail {};

// Every value asked twice in one run: the table and its files end as prem
// leaves them.
TEST_F(Retenus, Premiers64CommePrem) {
  VerdictsRetenus retenus;
  for (int tour = 0; tour < 2; ++tour)
    for (uint64_t n = 0; n <= 3000; ++n)
      ASSERT_EQ(retenus.prem64(n), oracle::parDivisions(n) ? 1 : 0) << n;
  // 2999 stops at 59, the first prime above its root: rank 17.
  EXPECT_EQ(table.npmax, 17);
  EXPECT_EQ(table.np, table.npmax);
  EXPECT_EQ(contenu("liste2.txt"), premiersEnTexte(17));
  EXPECT_EQ(contenu("NN2.txt"), "17");
}

// With nothing kept each question goes to prem.
TEST_F(Retenus, Premiers64SansRienRetenir) {
  VerdictsRetenus aucune(VerdictsRetenus::Valeurs::aucune);
  EXPECT_EQ(aucune.prem64(2147483647), 1);
  EXPECT_EQ(aucune.prem64(2147483649), 0);
  EXPECT_EQ(table.npmax, 4793);  // 46349, the first prime above the root of 2^31 - 1
}

// The long values are kept while they fit the bits allowed; past them all
// those kept are forgotten, never some.
TEST_F(Retenus, PlaceFaitePourLesGrands) {
  VerdictsRetenus retenus;
  const NTL::ZZ grand = NTL::power2_ZZ(100) + 277;
  retenus.retenirGrand(grand, ReleveGrand{true, 0});
  ASSERT_EQ(retenus.grandsRetenus(), 1u);
  ASSERT_EQ(retenus.bitsGrands(), 101);
  EXPECT_TRUE(retenus.connu(grand));
  retenus.faireDeLaPlacePourGrands(limiteBitsGrands - 101);
  EXPECT_EQ(retenus.grandsRetenus(), 1u);
  EXPECT_EQ(retenus.bitsGrands(), 101);
  retenus.faireDeLaPlacePourGrands(limiteBitsGrands - 100);
  EXPECT_EQ(retenus.grandsRetenus(), 0u);
  EXPECT_EQ(retenus.bitsGrands(), 0);
  EXPECT_FALSE(retenus.connu(grand));
}

}  // namespace
