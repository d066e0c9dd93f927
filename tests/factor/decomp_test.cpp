// The factorization's table passes, seen from the table's registers: a pass
// that only reads moves `pos`, one that computes leaves it, and each pass
// ends with the cursor back on the highest rank.
#include "factor/decomp.h"

#include "support/dossier.h"
#include "support/harness.h"

namespace {

// Offset of the space after the value of rank `rang` in a prepared file.
int64_t apresLeRang(long rang) {
  return static_cast<int64_t>(fichiersAvecPremiers(rang).liste2->size()) - 1;
}

class PasseDecomp : public DossierDeTravail {};

TEST_F(PasseDecomp, LectureSeuleDeplacePos) {
  const DonneesFichiers prepares = fichiersAvecPremiers(1000);
  ecrire(*prepares.liste2, *prepares.NN2);
  repondre("62615533\n0\n");  // 7907 x 7919, ranks 999 and 1000
  decomp();
  EXPECT_EQ(table.pos, apresLeRang(1000));
  EXPECT_EQ(table.np, 1000);
  EXPECT_EQ(table.npmax, 1000);
  EXPECT_EQ(table.Npremmax, 7919);
  EXPECT_EQ(contenu("NN2.txt"), "1000");
}

TEST_F(PasseDecomp, PosNeReculePasAuNombreSuivant) {
  const DonneesFichiers prepares = fichiersAvecPremiers(100);
  ecrire(*prepares.liste2, *prepares.NN2);
  // 97^2 reads up to rank 25; 6 then needs nothing beyond rank 2.
  repondre("9409\n1\n6\n0\n");
  decomp();
  EXPECT_EQ(table.pos, apresLeRang(25));
  EXPECT_EQ(table.np, 25);
  EXPECT_EQ(table.npmax, 25);
}

TEST_F(PasseDecomp, CalculLaissePos) {
  ecrire("2 3 ", "2");
  repondre("9409\n0\n");
  decomp();
  EXPECT_EQ(table.pos, 4);
  EXPECT_EQ(table.npmax, 25);
  EXPECT_EQ(table.np, 25);
  EXPECT_EQ(contenu("NN2.txt"), "25");
}

}  // namespace
