// The factorization and the smallest-factor searches against trial
// division, on many values and on numbers of every shape the engine treats
// its own way (perfect powers, products of large primes, small factors
// around a large prime); and the check that keeps a wrong answer unprinted.
#include "theorie/factorisation.h"

#include "console/interruption.h"
#include "support/nombres.h"
#include "support/oracle.h"
#include "theorie/ecm.h"
#include "theorie/petits.h"
#include "theorie/primalite.h"
#include "theorie/puissance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

namespace {

using NTL::ZZ;
using nombres::premierDe;

ZZ zz(const char* s) { return NTL::conv<ZZ>(s); }
ZZ zz(uint64_t v) { return NTL::conv<ZZ>(static_cast<unsigned long>(v)); }

// The prime powers of n by trial division: the literal method.
std::vector<Facteur> parDivisions(uint64_t n) {
  std::vector<Facteur> f;
  for (uint64_t d = 2; d <= n / d; ++d) {
    if (n % d) continue;
    f.push_back({zz(d), 0});
    while (n % d == 0) {
      n /= d;
      ++f.back().exposant;
    }
  }
  if (n > 1) f.push_back({zz(n), 1});
  return f;
}

std::string texte(const std::vector<Facteur>& f) {
  std::string s;
  for (const Facteur& x : f) {
    std::ostringstream o;
    o << x.premier << "^" << x.exposant << " ";
    s += o.str();
  }
  return s;
}

std::vector<Facteur> factoriser(const ZZ& n) {
  std::vector<Facteur> f;
  ::factoriser(n, f);
  return f;
}

TEST(Factorisation, EgaleLesDivisionsSurDesMotsAuHasard) {
  std::mt19937_64 alea(13);
  for (uint64_t n = 1; n < 3000; ++n) ASSERT_EQ(texte(factoriser(zz(n))), texte(parDivisions(n))) << n;
  for (uint64_t borne : {1000000000ULL, 1000000000000ULL}) {
    std::uniform_int_distribution<uint64_t> loi(2, borne);
    for (int i = 0; i < 1500; ++i) {
      const uint64_t n = loi(alea);
      ASSERT_EQ(texte(factoriser(zz(n))), texte(parDivisions(n))) << n;
    }
  }
}

// Products whose smallest factor is beyond the small primes, squares and
// cubes of primes, the widest words: where rho does the work.
TEST(Factorisation, PlusPetitFacteur64EgaleLesDivisions) {
  std::mt19937_64 alea(7);
  for (uint64_t n = 2; n < 20000; ++n) ASSERT_EQ(plusPetitFacteur64(n), oracle::plusPetitFacteurParDivisions(n)) << n;
  for (int i = 0; i < 400; ++i) {
    const auto p = static_cast<uint64_t>(premierApres(static_cast<int64_t>(4096 + alea() % 1000000)));
    const auto q = static_cast<uint64_t>(premierApres(static_cast<int64_t>(p + alea() % 3000000)));
    ASSERT_EQ(plusPetitFacteur64(p * q), p) << p << " " << q;
    ASSERT_EQ(texte(factoriser(zz(p * q))), texte(parDivisions(p * q))) << p * q;
  }
  const uint64_t p = 2097143;  // a prime below 2^21: its cube fits a word
  EXPECT_EQ(plusPetitFacteur64(p * p * p), p);
  EXPECT_EQ(texte(factoriser(zz(p * p * p))), "2097143^3 ");
  EXPECT_EQ(plusPetitFacteur64(4294967291ULL * 4294967279ULL), 4294967279ULL);
  EXPECT_EQ(plusPetitFacteur64(18446744073709551557ULL), 18446744073709551557ULL);
  EXPECT_EQ(texte(factoriser(zz(18446744073709551615ULL))), "3^1 5^1 17^1 257^1 641^1 65537^1 6700417^1 ");
}

std::vector<Facteur> enZZ(const std::vector<FacteurMot>& mots) {
  std::vector<Facteur> f;
  for (const FacteurMot& m : mots) f.push_back({zz(m.premier), m.exposant});
  return f;
}

// The word path gives what the ZZ path gives, on every small value, on
// random words of every width, on products of two primes beyond the trial
// division (rho) and at the top of the word range.
TEST(Factorisation, EnMotsEgaleLaFactorisationDesZZ) {
  std::mt19937_64 alea(31);
  std::vector<FacteurMot> mots;
  const auto comparer = [&](uint64_t n) {
    factoriser64(n, mots);
    ASSERT_EQ(texte(enZZ(mots)), texte(factoriser(zz(n)))) << n;
  };
  for (uint64_t n = 1; n < 70000; ++n) comparer(n);
  for (int bits = 17; bits <= 64; ++bits)
    for (int i = 0; i < 300; ++i) comparer(alea() >> (64 - bits));
  for (int i = 0; i < 200; ++i) {
    const auto p = static_cast<uint64_t>(premierApres(static_cast<int64_t>(4096 + alea() % 100000000)));
    const auto q = static_cast<uint64_t>(premierApres(static_cast<int64_t>(p + alea() % 100000000)));
    comparer(p * q);
    comparer(p * p);
  }
  for (uint64_t n = UINT64_MAX; n > UINT64_MAX - 2000; --n) comparer(n);
}

// The word check refuses what the ZZ check refuses: a factor that is not
// prime (below and above the table of the small primes), an exponent of 0,
// a product other than n, one that would pass 2^64 on the way.
TEST(Factorisation, VerificationEnMotsRefuseUnResultatFaux) {
  EXPECT_NO_THROW(verifierFactorisation64(360, {{2, 3}, {3, 2}, {5, 1}}));
  EXPECT_NO_THROW(verifierFactorisation64(18446744073709551557ULL, {{18446744073709551557ULL, 1}}));
  EXPECT_THROW(verifierFactorisation64(12, {{2, 1}, {6, 1}}), FactorisationEnDefaut);
  EXPECT_THROW(verifierFactorisation64(65537ULL * 65539, {{65537ULL * 65539, 1}}), FactorisationEnDefaut);
  EXPECT_THROW(verifierFactorisation64(12, {{2, 2}, {3, 0}}), FactorisationEnDefaut);
  EXPECT_THROW(verifierFactorisation64(12, {{2, 1}, {3, 1}}), FactorisationEnDefaut);
  EXPECT_THROW(verifierFactorisation64(UINT64_MAX, {{2, 64}}), FactorisationEnDefaut);
}

struct CasGrand {
  const char* nom;
  std::vector<std::pair<std::string, long>> facteurs;  // increasing
};

// Shapes built from known primes, each treated by another part of the
// engine: the perfect powers (of a prime and of a composite), the products
// of two large primes that the sieve or ECM splits, small primes around a
// large one, a prime factor repeated.
const CasGrand casGrands[] = {
    {"cube_d_un_premier_de_19_chiffres", {{"5072466838482034729", 3}}},
    {"carre_d_un_premier_de_19_chiffres", {{"5072466838482034729", 2}}},
    {"puissance_septieme", {{"1000000007", 7}}},
    {"cube_d_un_compose", {{"1000000007", 3}, {"5072466838482034729", 3}}},
    {"puissance_d_un_compose_avec_petits", {{"3", 10}, {"65537", 5}, {"4294967311", 5}}},
    {"deux_premiers_de_19_chiffres", {{"9223372287329662807", 1}, {"9223372950986922109", 1}}},
    {"deux_puissance_128_plus_un", {{"59649589127497217", 1}, {"5704689200685129054721", 1}}},
    {"deux_premiers_de_20_chiffres", {{"10000000000000012363", 1}, {"30000000000000000797", 1}}},
    {"petits_et_un_grand", {{"2", 40}, {"7", 3}, {"65537", 1}, {"1000003", 2}, {"170141183460469231731687303715884105727", 1}}},
    {"grand_premier_au_carre", {{"1000003", 1}, {"170141183460469231731687303715884105727", 2}}},
    {"premier_de_39_chiffres", {{"170141183460469231731687303715884105727", 1}}},
    // Millions of digits: each prime's power taken whole, never one entry
    // per unit of its exponent.
    {"dix_millions_de_chiffres", {{"2", 33219280}, {"3", 1}}},
    {"trois_puissance_2095903", {{"3", 2095903}}},
    {"dix_puissance_un_million_moins_un", {{"2", 999999}, {"5", 999999}}},
    {"petits_a_grandes_puissances", {{"3", 20000}, {"65521", 3000}, {"65537", 1000}}},
};

class GrandsNombres : public ::testing::TestWithParam<CasGrand> {};

TEST_P(GrandsNombres, FacteursDeConstruction) {
  ZZ n(1);
  std::string attendu;
  for (const auto& [p, e] : GetParam().facteurs) {
    n *= NTL::power(zz(p.c_str()), e);
    attendu += p + "^" + std::to_string(e) + " ";
  }
  EXPECT_EQ(texte(factoriser(n)), attendu) << n;
}

INSTANTIATE_TEST_SUITE_P(Theorie, GrandsNombres, ::testing::ValuesIn(casGrands),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// Semiprimes with factors of 20 to 30 digits (the sieve's and ECM's work),
// and a 35-digit prime beside a 12-digit one (ECM's).
TEST(Factorisation, ProduitsDePremiersDe20A35Chiffres) {
  std::mt19937_64 alea(35);
  const std::pair<int, int> tailles[] = {{20, 20}, {22, 25}, {25, 25}, {30, 30}, {12, 35}, {15, 40}};
  for (const auto& [a, b] : tailles) {
    const ZZ p = premierDe(alea, a), q = premierDe(alea, b);
    EXPECT_EQ(factoriser(p * q), (std::vector<Facteur>{{std::min(p, q), 1}, {std::max(p, q), 1}})) << p << " " << q;
  }
}

TEST(Factorisation, UnEtLesPremiers) {
  EXPECT_TRUE(factoriser(ZZ(1)).empty());
  EXPECT_EQ(texte(factoriser(ZZ(2))), "2^1 ");
  const ZZ m = NTL::power2_ZZ(521) - 1;  // a prime of 157 digits
  EXPECT_EQ(factoriser(m), (std::vector<Facteur>{{m, 1}}));
}

// The check before anything is given: a factor that is not prime, or
// factors whose product is not n, are refused.
TEST(Factorisation, VerificationRefuseUnResultatFaux) {
  const ZZ n = zz("85070602471838789696608415445743299963");
  EXPECT_NO_THROW(verifierFactorisation(n, {{zz("9223372287329662807"), 1}, {zz("9223372950986922109"), 1}}));
  EXPECT_THROW(verifierFactorisation(n, {{n, 1}}), FactorisationEnDefaut);
  EXPECT_THROW(verifierFactorisation(n, {{zz("9223372287329662807"), 2}, {zz("9223372950986922109"), 1}}),
               FactorisationEnDefaut);
  EXPECT_THROW(verifierFactorisation(ZZ(12), {{ZZ(2), 1}, {ZZ(6), 1}}), FactorisationEnDefaut);
  EXPECT_THROW(verifierFactorisation(ZZ(12), {{ZZ(2), 1}, {ZZ(3), 1}}), FactorisationEnDefaut);
}

// The bounded search above 2^64: the smallest factor up to the bound, as
// division by every prime up to it would find it, or 0.
TEST(Factorisation, PlusPetitFacteurBorneEgaleLesDivisions) {
  std::mt19937_64 alea(32);
  const ZZ grand = zz("170141183460469231731687303715884105727");
  for (int i = 0; i < 40; ++i) {
    const auto p = premierApres(static_cast<int64_t>(65536 + alea() % 4000000000ULL));
    const auto q = premierApres(static_cast<int64_t>(p + alea() % 100000000ULL));
    const ZZ n = zz(static_cast<uint64_t>(p)) * zz(static_cast<uint64_t>(q)) * grand;
    ASSERT_EQ(plusPetitFacteur(n, int64_t{1} << 32), p) << n;
    ASSERT_EQ(plusPetitFacteur(n, p - 1), q <= p - 1 ? q : 0) << n;
  }
  EXPECT_EQ(plusPetitFacteur(grand, int64_t{1} << 32), 0);
  EXPECT_EQ(plusPetitFacteur(grand * grand, int64_t{1} << 32), 0);
  EXPECT_EQ(plusPetitFacteur(grand * 65537, int64_t{1} << 32), 65537);
  EXPECT_EQ(plusPetitFacteur(grand * 65537, 65536), 0);
  EXPECT_EQ(plusPetitFacteur(grand * 6, 100), 2);
  EXPECT_EQ(plusPetitFacteur(NTL::power(zz(4294967311ULL), 5), int64_t{1} << 33), 4294967311LL);
  EXPECT_EQ(plusPetitFacteur(zz("85070602471838789696608415445743299963"), int64_t{1} << 32), 0);
}

TEST(Theorie, PuissancesParfaites) {
  ZZ r;
  EXPECT_EQ(puissanceParfaite(zz("130514165081794783199399680126657749606479224136452402489"), r), 3);
  EXPECT_EQ(r, zz("5072466838482034729"));
  EXPECT_EQ(puissanceParfaite(NTL::power2_ZZ(60), r), 60);
  EXPECT_EQ(r, 2);
  EXPECT_EQ(puissanceParfaite(NTL::power(zz(6), 35), r), 35);
  EXPECT_EQ(r, 6);
  EXPECT_EQ(puissanceParfaite(NTL::power(zz(10), 12) + 1, r), 1);
  EXPECT_EQ(puissanceParfaite(ZZ(2), r), 1);
}

TEST(Theorie, PetitsPremiers) {
  std::vector<Facteur> p;
  EXPECT_EQ(retirerPetits64(360, 4096, p), 1u);
  EXPECT_EQ(p, (std::vector<Facteur>{{ZZ(2), 3}, {ZZ(3), 2}, {ZZ(5), 1}}));
  p.clear();
  EXPECT_EQ(retirerPetits(zz("170141183460469231731687303715884105727") * 65521 * 8, bornePetits, p),
            zz("170141183460469231731687303715884105727"));
  EXPECT_EQ(p, (std::vector<Facteur>{{ZZ(2), 3}, {ZZ(65521), 1}}));
  EXPECT_EQ(petitFacteur(zz("170141183460469231731687303715884105727") * 65521, bornePetits), 65521u);
  EXPECT_EQ(petitFacteur(zz("170141183460469231731687303715884105727") * 65537, bornePetits), 0u);
  EXPECT_EQ(petitFacteur64(65521, bornePetits), 65521u);
  EXPECT_EQ(petitFacteur64(65537, bornePetits), 0u);
  for (uint32_t n = 0; n < bornePetits + 10; ++n)
    ASSERT_EQ(estPetitPremier(n), n < bornePetits && oracle::parDivisions(n)) << n;
}

// ECM alone, and stopping at once when the command is abandoned, as the
// whole factorization does.
TEST(Theorie, ECM) {
  // 2^128 + 1, the product of two primes: a proper divisor is one of them.
  const ZZ n = zz("340282366920938463463374607431768211457");
  const ZZ p = zz("59649589127497217"), q = zz("5704689200685129054721");
  const ZZ d = diviseurECM(n, 11000, 1000);  // stops at the first factor
  EXPECT_TRUE(d == p || d == q) << d;
}

TEST(Theorie, AbandonArreteECMEtLaFactorisation) {
  // 60 digits, two 30-digit primes: neither finishes at once.
  const ZZ n = zz("371152319391620632205354899752920612361179601891091545976817");
  interruption::etat::demande.store(true);
  EXPECT_THROW(diviseurECM(n, 1e6, 1000), CommandeInterrompue);
  std::vector<Facteur> f;
  EXPECT_THROW(::factoriser(n * n * 3 + 2, f), CommandeInterrompue);
  interruption::effacer();
}

}  // namespace
