// The sieve's sizing to the memory left: the threads and blocks chosen fit
// it, and are the most that do.
#include "theorie/qs/budget.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace qs;

// The table's parameters at 60, 80 and 100 digits, with kn of as many bits.
struct Taille {
  long chiffres;
  double bitsKN;
};
const Taille tailles[] = {{60, 200}, {80, 266}, {100, 333}};

size_t estimation(const Parametres& p, double bitsKN, Dimensions d) {
  return octetsDuCrible(p.premiers, d.blocs, bitsKN, d.fils);
}

// Over a range of budgets from nothing to the whole estimate and beyond:
// what is chosen fits, one more thread (or block, on one thread) would
// not, and more memory never gives fewer threads or blocks.
TEST(BudgetDuCrible, LePlusQuiTienne) {
  for (const Taille& t : tailles) {
    const Parametres p = parametresPour(t.chiffres);
    const int fils = 15;
    const size_t tout = octetsDuCrible(p.premiers, p.blocs, t.bitsKN, fils);
    Dimensions avant{0, 0};
    for (size_t disponible = 0; disponible <= tout + tout / 4; disponible += tout / 200) {
      const std::optional<Dimensions> d = dimensionner(p, t.bitsKN, fils, disponible);
      if (!d) {
        EXPECT_GT(octetsDuCrible(p.premiers, 1, t.bitsKN, 1), disponible) << t.chiffres;
        EXPECT_EQ(avant.fils, 0) << "a budget larger than one that fits refused, " << t.chiffres << " digits";
        continue;
      }
      EXPECT_LE(estimation(p, t.bitsKN, *d), disponible) << t.chiffres;
      EXPECT_GE(d->fils, 1);
      EXPECT_LE(d->fils, fils);
      EXPECT_GE(d->blocs, 1u);
      EXPECT_LE(d->blocs, p.blocs);
      if (d->fils < fils && d->blocs == p.blocs) {
        EXPECT_GT(estimation(p, t.bitsKN, {d->fils + 1, d->blocs}), disponible) << t.chiffres;
      }
      if (d->blocs < p.blocs) {
        EXPECT_EQ(d->fils, 1) << "blocks given up while threads could go";
        EXPECT_GT(estimation(p, t.bitsKN, {1, d->blocs + 1}), disponible) << t.chiffres;
      }
      EXPECT_TRUE(d->blocs > avant.blocs || (d->blocs == avant.blocs && d->fils >= avant.fils)) << t.chiffres;
      avant = *d;
    }
    EXPECT_EQ(avant.fils, fils) << t.chiffres;
    EXPECT_EQ(avant.blocs, p.blocs) << t.chiffres;
  }
}

// Without a cap, the table's own sizes and every thread.
TEST(BudgetDuCrible, SansPlafondRienNeChange) {
  for (const Taille& t : tailles) {
    const Parametres p = parametresPour(t.chiffres);
    const std::optional<Dimensions> d = dimensionner(p, t.bitsKN, 15, SIZE_MAX);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fils, 15);
    EXPECT_EQ(d->blocs, p.blocs);
  }
}

}  // namespace
