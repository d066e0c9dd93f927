// The table's own reader of liste2.txt against formatted stream extraction:
// the same values, the same failures and the same byte offsets, whatever the
// spacing and wherever a block boundary falls.
#include "support/dossier.h"
#include "table/fichiers/liste.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

class Lecteur : public DossierDeTravail {
protected:
  // Reads the whole file both ways from `depart` and compares each step.
  static void comparer(const std::string& contenu, int64_t depart = 0) {
    std::ofstream(fichiers::liste, std::ios::binary | std::ios::trunc) << contenu;
    std::ifstream reference(fichiers::liste, std::ios::binary);
    reference.seekg(depart);
    FichierListe lecteur;
    ASSERT_EQ(lecteur.ouvrir(), FichierListe::Acces::lectureEcriture);
    lecteur.placerLecture(depart);
    for (int pas = 0;; ++pas) {
      int64_t attendu = -1, obtenu = -1;
      bool lu = static_cast<bool>(reference >> attendu);
      bool aussi = lecteur.lire(obtenu);
      ASSERT_EQ(aussi, lu) << "step " << pas;
      if (!lu) break;
      ASSERT_EQ(obtenu, attendu) << "step " << pas;
      if (!reference.eof()) {
        ASSERT_EQ(lecteur.positionLecture(), static_cast<int64_t>(reference.tellg())) << "step " << pas;
      }
    }
  }
};

TEST_F(Lecteur, MemesValeursEtPositionsQueLExtraction) {
  comparer("2 3 5 7 11 ");
  comparer("2 3 5 7 11 ", 4);
  comparer("2 3 5 7 11 ", 5);  // from inside a value, as extraction would
  comparer("2\n3\t\t5  7\r\n11 13");
  comparer("+5 -7 0012 ");
  comparer("2 3 x 5 ");
  comparer("2 3 - 5 ");
  comparer("2 3 9223372036854775807 9223372036854775808 ");
  comparer("");
  comparer("   ");
}

TEST_F(Lecteur, ValeursAChevalSurDeuxBlocs) {
  // Values of every length placed so that many of them straddle the 1 MiB
  // boundary of the reader's blocks.
  std::mt19937_64 hasard(7);
  std::string contenu;
  while (contenu.size() < (3u << 20)) {
    contenu += std::to_string(hasard() >> (hasard() % 63));
    contenu += hasard() % 5 == 0 ? "  " : " ";
  }
  comparer(contenu);
}

// A numeral longer than any value can be (20 digits, one of them a leading
// zero) is unreadable, whatever it holds, and is read no further than
// that: a file of digits alone may hold gigabytes of them.
TEST_F(Lecteur, NumeralTropLongIllisibleSansEtreLuJusquauBout) {
  const struct {
    std::string texte;
    bool lisible;
    int64_t valeur;
  } cas[] = {
      {"09223372036854775783 ", true, 9223372036854775783},
      {"+09223372036854775783 ", true, 9223372036854775783},
      {"009223372036854775783 ", false, 0},
      {"000000000000000000000005 ", false, 0},
      {std::string(3u << 20, '7') + " 5 ", false, 0},  // across blocks
      {std::string((1u << 20) - 2, ' ') + std::string(40, '7') + " ", false, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte.substr(0, 30));
    std::ofstream(fichiers::liste, std::ios::binary | std::ios::trunc) << c.texte;
    FichierListe lecteur;
    ASSERT_EQ(lecteur.ouvrir(), FichierListe::Acces::lectureEcriture);
    int64_t valeur = 0;
    EXPECT_EQ(lecteur.lire(valeur), c.lisible);
    if (c.lisible) EXPECT_EQ(valeur, c.valeur);
    else EXPECT_LT(lecteur.positionLecture() - lecteur.debutDerniereLecture(), 1 << 20);
  }
}

TEST_F(Lecteur, AjoutsEnFinDeFichier) {
  std::ofstream(fichiers::liste, std::ios::binary | std::ios::trunc) << "2 3 ";
  {
    FichierListe fichier;
    ASSERT_EQ(fichier.ouvrir(), FichierListe::Acces::lectureEcriture);
    fichier.ajouter(5);
    fichier.ajouter(9223372036854775783);
    fichier.vider();
    fichier.ajouter(7);
  }  // closing writes what is pending
  std::ifstream f(fichiers::liste, std::ios::binary);
  std::string tout((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(tout, "2 3 5 9223372036854775783 7 ");
}

}  // namespace
