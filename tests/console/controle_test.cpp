// The reader's grammar, mode by mode: which lines are accepted, with which
// value, and which are refused.
#include "console/controle.h"

#include <gtest/gtest.h>

namespace {

constexpr Mode deuxChoix = Mode::zeroOuUn, menu = Mode::chiffreDe0a5, menu4 = Mode::chiffreDe0a3,
               naturel = Mode::naturel, grand = Mode::grandNaturel, rang = Mode::rangOuCommande;

struct Ligne {
  Mode mode;
  std::string texte;
  bool acceptee;
  int64_t valeur = 0;  // valeur2 or valeur, when accepted
};

class Grammaire : public ::testing::TestWithParam<Ligne> {
protected:
  void SetUp() override {
    saisie = RegistresSaisie{};
    saisie.etoile = 1;  // the listing offers "*"
  }
};

TEST_P(Grammaire, AccepteOuRefuse) {
  const Ligne& cas = GetParam();
  std::string ligne = cas.texte;
  saisie.valeur = saisie.valeur2 = -77;
  bool acceptee = examiner(cas.mode, ligne) == Verdict::acceptee;
  ASSERT_EQ(acceptee, cas.acceptee) << "mode " << static_cast<int>(cas.mode) << " line \"" << cas.texte << "\"";
  if (!acceptee) return;
  if (cas.mode == deuxChoix || cas.mode == menu || cas.mode == menu4)
    EXPECT_EQ(saisie.valeur2, cas.valeur);
  else
    EXPECT_EQ(saisie.valeur, cas.valeur);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, Grammaire,
    ::testing::Values(Ligne{menu, "3", true, 3}, Ligne{menu, "0", true, 0}, Ligne{menu, "5", true, 5},
                      Ligne{menu, "6", false}, Ligne{menu, "a", false}, Ligne{menu, "33", false},
                      Ligne{menu, "1 ", false}, Ligne{menu, "01", false}, Ligne{menu, "4", true, 4},
                      Ligne{menu, "9", false}, Ligne{menu4, "3", true, 3}, Ligne{menu4, "4", false},
                      Ligne{deuxChoix, "1", true, 1}, Ligne{deuxChoix, "0", true, 0},
                      Ligne{deuxChoix, "2", false}, Ligne{deuxChoix, "+1", false}));

INSTANTIATE_TEST_SUITE_P(
    Naturels, Grammaire,
    ::testing::Values(Ligne{naturel, "+7", true, 7}, Ligne{naturel, "+70", true, 70},
                      Ligne{naturel, "0", true, 0}, Ligne{naturel, "1234567", true, 1234567},
                      Ligne{naturel, "007", false}, Ligne{naturel, "-3", false}, Ligne{naturel, "+", false},
                      Ligne{naturel, "+0", false}, Ligne{naturel, "+05", false}, Ligne{naturel, " 5", false},
                      Ligne{naturel, "5 ", false}, Ligne{naturel, "5+", false}, Ligne{naturel, "5-3", false},
                      Ligne{naturel, "++5", false}, Ligne{naturel, "1e3", false},
                      Ligne{naturel, "9223372036854775807", true, INT64_MAX},
                      Ligne{naturel, "9223372036854775808", false},
                      Ligne{naturel, "99999999999999999999", false}));

INSTANTIATE_TEST_SUITE_P(
    Signes, Grammaire,
    ::testing::Values(Ligne{rang, "-25", true, -25}, Ligne{rang, "=-25", true, -25},
                      Ligne{rang, "0", true, 0}, Ligne{rang, "=0", true, 0}, Ligne{rang, "+12", true, 12},
                      Ligne{rang, "-0", false}, Ligne{rang, "+0", false}, Ligne{rang, "-", false},
                      Ligne{rang, "=*", false}, Ligne{rang, "**", false}, Ligne{rang, "==5", false},
                      Ligne{rang, "05", false}, Ligne{rang, "5-", false},
                      Ligne{rang, "-9223372036854775808", true, INT64_MIN},
                      Ligne{rang, "=-9223372036854775808", true, INT64_MIN},
                      Ligne{rang, "9223372036854775807", true, INT64_MAX},
                      Ligne{rang, "9223372036854775808", false},
                      Ligne{rang, "-9223372036854775809", false}));

TEST(Grammaire, ZeroRefuseQuandXnVaut1) {
  for (Mode mode : {naturel, grand}) {
    saisie = RegistresSaisie{};
    saisie.xn = 1;
    std::string zero = "0", sept = "7";
    EXPECT_EQ(examiner(mode, zero), Verdict::refusee) << static_cast<int>(mode);
    EXPECT_EQ(examiner(mode, sept), Verdict::acceptee) << static_cast<int>(mode);
  }
}

TEST(Grammaire, GrandNaturelGardeUnNombreDeToutesTailles) {
  saisie = RegistresSaisie{};
  std::string chiffres = "1" + std::string(300, '0') + "7";
  std::string ligne = "+" + chiffres;
  ASSERT_EQ(examiner(grand, ligne), Verdict::acceptee);
  EXPECT_EQ(saisie.valeur0, NTL::conv<NTL::ZZ>(chiffres.c_str()));
  std::string refusee = chiffres + "-";
  EXPECT_EQ(examiner(grand, refusee), Verdict::refusee);
}

TEST(Grammaire, EtoileSeulementQuandLaListeLOffre) {
  saisie = RegistresSaisie{};
  saisie.etoile = 0;
  std::string etoile = "*";
  EXPECT_EQ(examiner(rang, etoile), Verdict::refusee);
  EXPECT_EQ(saisie.voir, 0);
  saisie.etoile = 1;
  saisie.valeur = 41;
  etoile = "*";
  EXPECT_EQ(examiner(rang, etoile), Verdict::acceptee);
  EXPECT_EQ(saisie.voir, 1);
  EXPECT_EQ(saisie.valeur, 41);  // left as it was
}

TEST(Grammaire, EgalSeulCompteCommeVideEtGardeUn) {
  saisie = RegistresSaisie{};
  std::string egal = "=";
  EXPECT_EQ(examiner(rang, egal), Verdict::vide);
  EXPECT_EQ(saisie.un, 1);
  std::string suite = "17";
  EXPECT_EQ(examiner(rang, suite), Verdict::acceptee);
  EXPECT_EQ(saisie.valeur, 17);
  EXPECT_EQ(saisie.un, 1);
}

}  // namespace
