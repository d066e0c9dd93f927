// Decimal conversions of ZZ values (see decimal.h). NTL built on GMP keeps
// a ZZ's magnitude in GMP's limbs: GMP reads them in place, through a
// read-only mpz, and its digits come back as limbs that NTL copies.
#include "console/decimal.h"

#include <NTL/ZZ_limbs.h>
#include <gmp.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>

static_assert(sizeof(NTL::ZZ_limb_t) == sizeof(mp_limb_t), "NTL on GMP shares GMP's limbs");

namespace decimal {

namespace {

// Up to 19 digits the value fits a word, and a word's arithmetic reads them.
constexpr size_t chiffresParMot = 19;

// n as GMP sees it, without a copy; valid while n is not changed.
mpz_srcptr vueMpz(const NTL::ZZ& n, mpz_t vue) {
  return mpz_roinit_n(vue, NTL::ZZ_limbs_get(n), NTL::sign(n) * n.size());
}

}  // namespace

void lire(NTL::ZZ& n, std::string_view chiffres) {
  const size_t zeros = chiffres.find_first_not_of('0');
  if (zeros == std::string_view::npos) {
    n = 0;
    return;
  }
  chiffres.remove_prefix(zeros);
  if (chiffres.size() <= chiffresParMot) {
    uint64_t v = 0;
    for (char c : chiffres) v = v * 10 + static_cast<uint64_t>(c - '0');
    NTL::conv(n, static_cast<unsigned long>(v));
    return;
  }
  // GMP takes digit values, most significant first, and needs room for the
  // largest value of that many digits and one limb more: 19 digits never
  // take more than a limb (10^19 < 2^64).
  const size_t longueur = chiffres.size();
  std::unique_ptr<unsigned char[]> valeurs(new unsigned char[longueur]);
  for (size_t i = 0; i < longueur; ++i) valeurs[i] = static_cast<unsigned char>(chiffres[i] - '0');
  std::unique_ptr<mp_limb_t[]> limbes(new mp_limb_t[longueur / chiffresParMot + 2]);
  mp_size_t taille = mpn_set_str(limbes.get(), valeurs.get(), longueur, 10);
  while (taille > 0 && limbes[static_cast<size_t>(taille - 1)] == 0) --taille;
  NTL::ZZ_limbs_set(n, limbes.get(), taille);
}

NTL::ZZ lire(std::string_view chiffres) {
  NTL::ZZ n;
  lire(n, chiffres);
  return n;
}

size_t longueurMax(const NTL::ZZ& n) {
  if (NTL::IsZero(n)) return 1;
  mpz_t vue;
  return mpz_sizeinbase(vueMpz(n, vue), 10) + (NTL::sign(n) < 0 ? 1 : 0);
}

size_t ecrire(const NTL::ZZ& n, char* debut) {
  if (NTL::NumBits(n) < 64) {
    const long v = NTL::conv<long>(n);
    char* fin = std::to_chars(debut, debut + 24, v).ptr;
    *fin = '\0';
    return static_cast<size_t>(fin - debut);
  }
  mpz_t vue;
  mpz_get_str(debut, 10, vueMpz(n, vue));
  return std::strlen(debut);
}

std::string texte(const NTL::ZZ& n) {
  std::string t(longueurMax(n) + 1, '\0');
  t.resize(ecrire(n, t.data()));
  return t;
}

long chiffres(const NTL::ZZ& n) {
  if (NTL::NumBits(n) <= 64) return chiffres64(NTL::conv<unsigned long>(NTL::abs(n)));
  // GMP's count is exact or one too many: 10^(k - 1) tells which.
  mpz_t vue;
  const mpz_srcptr m = vueMpz(n, vue);
  const size_t k = mpz_sizeinbase(m, 10);
  struct Puissance {
    mpz_t v;
    Puissance() { mpz_init(v); }
    ~Puissance() { mpz_clear(v); }
  } dix;
  mpz_ui_pow_ui(dix.v, 10, k - 1);
  return static_cast<long>(mpz_cmpabs(m, dix.v) < 0 ? k - 1 : k);
}

}  // namespace decimal
