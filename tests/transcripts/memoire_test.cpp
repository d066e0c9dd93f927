// Numbers of millions of digits under a capped address space, through the
// built program: what memory allows is answered, a longer number is refused
// as it is read with one line that names the limit, and the question comes
// again; the files are never touched by what memory stopped.
#include "console/decimal.h"
#include "support/harness.h"
#include "transcripts/ecrans.h"

#include <NTL/ZZ.h>

#include <regex>

namespace {

using namespace ecrans::decomposition;

const Limites cent{0, 100L << 20};

// 2 * 10^7 + 1 digits, more than 100 MB of address space lets the reader keep.
std::string tropLong() {
  std::string N(20000001, '7');
  N[0] = '3';
  return N;
}

// 10^6 digits fit 100 MB of address space: the whole result line, each
// prime's power in one piece, and the files as they were (the division
// stops at 3, already known).
TEST(DecompEpuisement, UnMillionDeChiffresSousLaLimite) {
  const std::string N = decimal::texte(NTL::power2_ZZ(3321928) * 243);
  const Session s = lancer(lignes({"1", N, "0", "0"}), fichiersNeufs(), cent);
  EXPECT_TRUE(memesOctets(ecrans::accueil + entete + demandeN + " \n \n \t " + N + " =  (2)^3321928 X (3)^5" +
                              encore + ecrans::accueil,
                          s.sortie));
  EXPECT_EQ(s.statut, 1);
  EXPECT_EQ(s.erreurs, "");
  EXPECT_EQ(s.apres.liste2, fichiersNeufs().liste2);
  EXPECT_EQ(s.apres.NN2, fichiersNeufs().NN2);
}

// 2 * 10^7 digits do not: the line is dropped as it is read, one line on
// standard error names how many digits memory allows, and N is asked again;
// the next N is factored and extends the table as ever.
TEST(DecompEpuisement, NombreTropLongRefuseALaLecture) {
  const std::string N = tropLong();
  const Session s = lancer(lignes({"1", N, "360", "0", "0"}), fichiersNeufs(), cent);
  EXPECT_TRUE(memesOctets(ecrans::accueil + entete + demandeN + demandeN +
                              " \n \n \t 360 =  (2)^3 X (3)^2 X (5)" + encore + ecrans::accueil,
                          s.sortie));
  EXPECT_EQ(s.statut, 1);
  std::smatch m;
  const std::regex ligne("Nombre trop long pour la memoire disponible : ([0-9]+) chiffres\n");
  ASSERT_TRUE(std::regex_match(s.erreurs, m, ligne)) << s.erreurs;
  const long limite = std::stol(m[1]);
  EXPECT_GT(limite, 1000000);
  EXPECT_LT(limite, 20000001);
  EXPECT_EQ(s.apres.liste2, fichiersAvecPremiers(3).liste2);
  EXPECT_EQ(s.apres.NN2, fichiersAvecPremiers(3).NN2);
}

// The same refusal in the concatenation's reading of N, and in the reading
// of the bounds of its search: then the dialogue goes on.
TEST(ConcatEpuisement, NombreTropLongRefuseALaLecture) {
  const std::string N = tropLong();
  const Session s = lancer(lignes({"4", "1", N, "373", "0", "2", N, "1", "0", "0", "0"}), fichiersNeufs(), cent);
  EXPECT_EQ(s.statut, 1);
  const std::regex ligne("Nombre trop long pour la memoire disponible : [0-9]+ chiffres\n");
  EXPECT_EQ(std::distance(std::sregex_iterator(s.erreurs.begin(), s.erreurs.end(), ligne), std::sregex_iterator()), 2)
      << s.erreurs;
  EXPECT_NE(s.sortie.find("\n  Pour  373 : "), std::string::npos);
  EXPECT_EQ(s.sortie.find(N.substr(0, 1000)), std::string::npos);
}

// The command for scripts reads its numbers from standard input under the
// same limit: a million digits answered in GNU factor's form, a number too
// long dropped as it is read with one line, the next one answered, and the
// status 1 that a refused number gives.
TEST(FacteursEpuisement, NombreTropLongRefuseLesAutresRepondus) {
  const std::string million = decimal::texte(NTL::power2_ZZ(3321928) * 243);
  Limites limites = cent;
  limites.arguments = {"facteurs", "--exposants"};
  const Session s = lancer(million + "\n" + tropLong() + "\n360\n", fichiersNeufs(), limites);
  EXPECT_TRUE(memesOctets(million + ": 2^3321928 3^5\n360: 2^3 3^2 5\n", s.sortie));
  EXPECT_EQ(s.statut, 1);
  const std::regex ligne("premiers: nombre trop long pour la memoire disponible : ([0-9]+) chiffres au plus\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(s.erreurs, m, ligne)) << s.erreurs;
  EXPECT_GT(std::stol(m[1]), 1000000);
  EXPECT_LT(std::stol(m[1]), 20000001);
  EXPECT_EQ(s.apres.liste2, fichiersAvecPremiers(3).liste2);
  EXPECT_EQ(s.apres.NN2, fichiersAvecPremiers(3).NN2);
}

}  // namespace
