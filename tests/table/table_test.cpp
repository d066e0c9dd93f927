// Table passes on real files in a temporary directory: reading, computing,
// appending, the byte offset `pos` and the rewriting of NN2.txt.
#include "support/dossier.h"
#include "table/passe.h"
#include "table/table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A fresh table in a temporary working directory holding the given files.
class Passes : public DossierDeTravail {};

TEST_F(Passes, FichiersNeufsDonnentCinq) {
  passeJusqua(Placement::reprise, 3);
  EXPECT_EQ(table.Nprem[3], 5);
  EXPECT_EQ(table.npmax, 3);
  EXPECT_EQ(table.Npremmax, 5);
  EXPECT_EQ(contenu("liste2.txt"), "2 3 5 ");
  EXPECT_EQ(contenu("NN2.txt"), "3");
  EXPECT_EQ(table.pos, 4);  // a computing pass leaves pos as it was
}

TEST_F(Passes, DivisionsEssayeesDepuisDeux) {
  // From 23 (rank 9): 25 falls to 5, 27 to 3, 29 is rank 10.
  passeJusqua(Placement::reprise, 9);
  ASSERT_EQ(table.Npremmax, 23);
  table.ouvrirtable(Placement::reprise);
  table.premiersuivant();
  EXPECT_EQ(table.Nprem[10], 29);
  table.fermertable();
  table.fermerpasse();
  // From 47, 49 falls to 7 (7 equals its root), 51 to 3, then 53.
  passeJusqua(Placement::reprise, 16);
  EXPECT_EQ(table.Nprem[15], 47);
  EXPECT_EQ(table.Nprem[16], 53);
  EXPECT_EQ(contenu("liste2.txt"), premiersEnTexte(16));
}

TEST_F(Passes, LecturePureDeplacePosEtLaisseLeCompte) {
  ecrire(premiersEnTexte(1000), "1000");
  passeJusqua(Placement::reprise, 10);
  EXPECT_EQ(table.Nprem[10], 29);
  // "2 3 5 7 11 13 17 19 23 29": the space after 29 is at offset 25.
  EXPECT_EQ(table.pos, 25);
  EXPECT_EQ(contenu("NN2.txt"), "1000");
  EXPECT_EQ(contenu("liste2.txt"), premiersEnTexte(1000));
  // The next reprise pass resumes at pos.
  passeJusqua(Placement::reprise, 11);
  EXPECT_EQ(table.Nprem[11], 31);
  EXPECT_EQ(table.pos, 28);
}

TEST_F(Passes, CalculAuDelaDuCompteReecritNN2) {
  ecrire(premiersEnTexte(5), "5");
  passeJusqua(Placement::reprise, 8);
  EXPECT_EQ(contenu("liste2.txt"), premiersEnTexte(8));
  EXPECT_EQ(contenu("NN2.txt"), "8");
  // The pass read ranks 3 to 5 and then computed: pos was not consulted.
  EXPECT_EQ(table.pos, 4);
}

TEST_F(Passes, SautRelitLesNpPremiersEtLaisseLeCurseurApres) {
  ecrire(premiersEnTexte(100), "100");
  table.ouvrirtable(Placement::saut);  // np = 2: reads 2 and 3
  table.premiersuivant();
  EXPECT_EQ(table.Nprem[3], 5);
  table.fermertable();
  table.fermerpasse();
  EXPECT_EQ(table.pos, 5);
  passeJusqua(Placement::reprise, 20);
  table.ouvrirtable(Placement::saut);  // reads ranks 1 to 20 again
  table.premiersuivant();
  EXPECT_EQ(table.Nprem[21], 73);
  table.fermertable();
  table.fermerpasse();
  EXPECT_EQ(table.npmax, 21);
}

TEST_F(Passes, DepartRelitDepuisLeRangTrois) {
  ecrire(premiersEnTexte(1000), "1000");
  passeJusqua(Placement::reprise, 1000);
  const int64_t posApres = table.pos;
  // A depart pass that needs rank 50 reads ranks 3 to 50 again.
  table.ouvrirtable(Placement::depart);
  EXPECT_EQ(table.np, 2);
  while (table.np < 50) table.premiersuivant();
  EXPECT_EQ(table.Nprem[50], 229);
  table.fermertable();
  table.fermerpasse();
  EXPECT_EQ(table.np, 1000);
  EXPECT_EQ(table.npmax, 1000);
  EXPECT_EQ(table.Nprem.size(), 1001u);
  EXPECT_EQ(table.pos, posApres);
  // One that needs rank 1200 reads to 1000 and computes 200 more.
  passeJusqua(Placement::depart, 1200);
  EXPECT_EQ(table.npmax, 1200);
  EXPECT_EQ(contenu("NN2.txt"), "1200");
  EXPECT_EQ(contenu("liste2.txt"), premiersEnTexte(1200));
}

TEST_F(Passes, MilleCalculsEgalentLaListeSimple) {
  passeJusqua(Placement::reprise, 3000);
  EXPECT_EQ(contenu("liste2.txt"), premiersEnTexte(3000));
  EXPECT_EQ(contenu("NN2.txt"), "3000");
  EXPECT_EQ(table.Npremmax, 27449);
}

}  // namespace

namespace {

// A prepared file of another spacing still gives the offsets a stream
// reading it would report.
TEST_F(Passes, FichierAutrementEspaceRelu) {
  ecrire("2 3  5\n7 11  13 17 ", "7");
  passeJusqua(Placement::reprise, 4);
  EXPECT_EQ(table.pos, 8);  // just after the 7
  passeJusqua(Placement::saut, 5);
  EXPECT_EQ(table.Nprem[5], 11);
  EXPECT_EQ(table.pos, 11);
  passeJusqua(Placement::depart, 6);
  EXPECT_EQ(table.Nprem[6], 13);
  EXPECT_EQ(table.pos, 15);
  table.ouvrirtable(Placement::depart);
  while (table.np < 4) table.premiersuivant();
  table.fermertable();
  table.fermerpasse();
  EXPECT_EQ(table.pos, 15);
  passeJusqua(Placement::saut, 9);
  EXPECT_EQ(table.Nprem[9], 23);
  EXPECT_EQ(table.npmax, 9);
}

// After computing, a depart pass over values in memory moves pos to where
// reading them would leave the cursor.
TEST_F(Passes, DepartApresCalculDeplacePos) {
  passeJusqua(Placement::reprise, 30);
  EXPECT_EQ(table.pos, 4);
  table.ouvrirtable(Placement::depart);
  while (table.np < 10) table.premiersuivant();
  table.fermertable();
  table.fermerpasse();
  EXPECT_EQ(table.pos, 25);
  EXPECT_EQ(table.np, 30);
}

}  // namespace

namespace {

// A data file removed while the program runs is written again: liste2.txt
// from the table in memory, NN2.txt from the values of liste2.txt.
TEST_F(Passes, FichiersSupprimesPendantLaSession) {
  passeJusqua(Placement::reprise, 50);
  fs::remove("liste2.txt");
  passeJusqua(Placement::reprise, 60);
  EXPECT_EQ(contenu("liste2.txt"), premiersEnTexte(60));
  EXPECT_EQ(contenu("NN2.txt"), "60");
  fs::remove("NN2.txt");
  passeJusqua(Placement::saut, 70);
  EXPECT_EQ(contenu("liste2.txt"), premiersEnTexte(70));
  EXPECT_EQ(contenu("NN2.txt"), "70");
  fs::remove("liste2.txt");
  fs::remove("NN2.txt");
  passeJusqua(Placement::depart, 10);  // needs nothing new: only the files come back
  EXPECT_EQ(contenu("liste2.txt"), premiersEnTexte(70));
  EXPECT_EQ(contenu("NN2.txt"), "70");
}

// The file lost its end while the memory still holds it: what the memory
// holds is written back before anything new is appended.
TEST_F(Passes, ListeTronqueeReecriteDepuisLaMemoire) {
  passeJusqua(Placement::reprise, 40);
  ecrire(premiersEnTexte(25), "25");
  passeJusqua(Placement::reprise, 45);
  EXPECT_EQ(contenu("liste2.txt"), premiersEnTexte(45));
  EXPECT_EQ(contenu("NN2.txt"), "45");
}

// A counted value damaged after it was loaded: a pass that reads it again
// from the file (a file of another spacing is read, not taken from memory)
// writes the whole file again from memory, in the usual form.
TEST_F(Passes, DommageApresChargementRepare) {
  ecrire("2 3  5 7 11 13 17 19 23 29 ", "10");
  passeJusqua(Placement::reprise, 10);
  ecrire("2 3  5 7 11 1x 17 19 23 29 ", "10");
  passeJusqua(Placement::saut, 12);
  EXPECT_EQ(contenu("liste2.txt"), premiersEnTexte(12));
  EXPECT_EQ(contenu("NN2.txt"), "12");
  EXPECT_EQ(table.Nprem[6], 13);
}

}  // namespace
