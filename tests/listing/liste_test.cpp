// The table pass of the primes between two bounds, seen from the table's
// registers: only the divisors are brought in, `pos` follows a pass that only
// reads, and the count goes in `w1`.
#include "listing/liste.h"

#include "en_processus.h"
#include "shell/registres.h"
#include "transcripts/harness.h"

namespace {

class PasseListe : public DialogueEnProcessus {};

TEST_F(PasseListe, CalculJusquauPremierAuDelaDeLaRacine) {
  fichiers("2 3 ", "2");
  repondre("1\n10000\n1\n");
  liste();
  EXPECT_EQ(partage.w1, 1229);
  EXPECT_EQ(table.np, 26);
  EXPECT_EQ(table.npmax, 26);
  EXPECT_EQ(table.Npremmax, 101);
  EXPECT_EQ(table.Npremnp, 101);
  EXPECT_EQ(table.pos, 4);
}

TEST_F(PasseListe, LectureSeuleDeplacePos) {
  const DonneesFichiers prepares = fichiersAvecPremiers(1000);
  fichiers(*prepares.liste2, *prepares.NN2);
  repondre("1\n10000\n1\n");
  liste();
  EXPECT_EQ(partage.w1, 1229);
  EXPECT_EQ(table.npmax, 26);
  EXPECT_EQ(table.pos, static_cast<int64_t>(fichiersAvecPremiers(26).liste2->size()) - 1);
  EXPECT_EQ(contenu("NN2.txt"), "1000");
}

}  // namespace
