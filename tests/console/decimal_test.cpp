// The decimal conversions of long ZZ values against NTL's own (another
// implementation, one multiply or divide by 10^18 per 18 digits), on random
// values of 1 to 10^5 digits and at the edges: 0, 1, powers of ten and the
// values just below them, leading zeros as the reader takes them, negative
// values.
#include "console/decimal.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using NTL::ZZ;

std::string ecritureNtl(const ZZ& n) {
  std::ostringstream texte;
  texte << n;
  return texte.str();
}

ZZ valeurNtl(const std::string& chiffres) { return NTL::conv<ZZ>(chiffres.c_str()); }

// Random digits, the first not 0.
std::string chiffresAuHasard(std::mt19937_64& alea, size_t longueur) {
  std::string t(longueur, '0');
  for (char& c : t) c = static_cast<char>('0' + alea() % 10);
  t[0] = static_cast<char>('1' + alea() % 9);
  return t;
}

// Both ways on one value, through its digits as NTL writes them.
void allerRetour(const ZZ& n) {
  const std::string attendu = ecritureNtl(n);
  ASSERT_EQ(decimal::texte(n), attendu);
  const size_t sans = attendu[0] == '-' ? 1 : 0;
  ASSERT_EQ(decimal::chiffres(n), static_cast<long>(attendu.size() - sans)) << attendu.size();
  const size_t place = decimal::longueurMax(n);
  ASSERT_GE(place, attendu.size());
  ASSERT_LE(place, attendu.size() + 1);
  std::vector<char> tampon(place + 1, 'x');
  ASSERT_EQ(decimal::ecrire(n, tampon.data()), attendu.size());
  ASSERT_EQ(std::string(tampon.data()), attendu);
  if (sans == 0) {
    ASSERT_EQ(decimal::lire(attendu), n) << attendu.size();
  }
}

TEST(Decimal, EgaleNTLSurDesValeursAuHasardDe1A100000Chiffres) {
  std::mt19937_64 alea(22);
  std::vector<size_t> longueurs;
  for (size_t l = 1; l <= 60; ++l) longueurs.push_back(l);
  for (int i = 0; i < 200; ++i) longueurs.push_back(61 + alea() % 3000);
  for (int i = 0; i < 10; ++i) longueurs.push_back(3000 + alea() % 30000);
  longueurs.push_back(100000);
  for (size_t l : longueurs) {
    const std::string chiffres = chiffresAuHasard(alea, l);
    const ZZ n = decimal::lire(chiffres);
    ASSERT_EQ(n, valeurNtl(chiffres)) << l;
    allerRetour(n);
    allerRetour(-n);
  }
}

TEST(Decimal, BordsPuissancesDeDixEtZerosDeTete) {
  allerRetour(ZZ(0));
  allerRetour(ZZ(1));
  allerRetour(ZZ(-1));
  for (long k : {1L, 2L, 9L, 17L, 18L, 19L, 20L, 21L, 38L, 39L, 40L, 63L, 64L, 100L, 1000L, 4096L, 50000L}) {
    const ZZ dix = NTL::power(ZZ(10), k);
    allerRetour(dix);
    allerRetour(dix - 1);
    allerRetour(dix + 1);
    allerRetour(-dix);
  }
  for (long bits : {62L, 63L, 64L, 65L, 127L, 128L, 129L}) {
    allerRetour(NTL::power2_ZZ(bits));
    allerRetour(NTL::power2_ZZ(bits) - 1);
    allerRetour(1 - NTL::power2_ZZ(bits));
  }
  // The digits as the reader hands them over: zeros before, a lone zero.
  EXPECT_EQ(decimal::lire("0"), 0);
  EXPECT_EQ(decimal::lire("0000"), 0);
  EXPECT_EQ(decimal::lire("007"), 7);
  EXPECT_EQ(decimal::lire(std::string(30, '0') + "123456789012345678901234567890"),
            valeurNtl("123456789012345678901234567890"));
  EXPECT_EQ(decimal::lire(std::string(5000, '0') + "1"), 1);
  EXPECT_EQ(decimal::lire("18446744073709551615"), valeurNtl("18446744073709551615"));
  EXPECT_EQ(decimal::lire("18446744073709551616"), NTL::power2_ZZ(64));
  EXPECT_EQ(decimal::lire("9999999999999999999"), valeurNtl("9999999999999999999"));
  EXPECT_EQ(decimal::lire(std::string_view("12345").substr(1, 3)), 234);
}

// A word's digits at each power of ten, one below it, and at the word's
// largest value.
TEST(Decimal, ChiffresDUnMotAuxBords) {
  EXPECT_EQ(decimal::chiffres64(0), 1);
  for (uint64_t p = 10, k = 2; k <= 19; p *= 10, ++k) {
    EXPECT_EQ(decimal::chiffres64(p), static_cast<long>(k)) << p;
    EXPECT_EQ(decimal::chiffres64(p - 1), static_cast<long>(k - 1)) << p - 1;
  }
  EXPECT_EQ(decimal::chiffres64(UINT64_MAX), 20);
}

}  // namespace
