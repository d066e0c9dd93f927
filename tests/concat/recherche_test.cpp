// The search between two values against the literal one: every piece of
// every N asked of the literal trial division, as the enumeration asks it,
// then the same count of N found and the same table, `pos` and files after
// the search, from fresh or prepared files, over random ranges.
#include "concat/concat.h"

#include "concat/decoupages.h"
#include "support/dossier.h"
#include "support/harness.h"
#include "table/passe.h"
#include "support/prem_litteral.h"

#include <random>
#include <string>
#include <vector>

namespace {

using NTL::ZZ;

// The cuttings of `chiffres` from position `debut`, every piece's verdict
// taken from `premier`.
int64_t compterDecoupages(const std::vector<std::vector<int>>& premier, size_t debut) {
  if (debut == premier.size()) return 1;
  int64_t n = 0;
  for (size_t fin = debut; fin < premier.size(); ++fin)
    if (premier[debut][fin]) n += compterDecoupages(premier, fin + 1);
  return n;
}

// The literal search: the pieces asked in their order, a position 1 that
// begins no prime piece ending the questions; returns the count of N found.
int64_t rechercheLitterale(uint64_t debut, uint64_t fin, int choix) {
  int64_t trouves = 0;
  for (uint64_t N = debut; N <= fin; ++N) {
    if (choix == 3) {
      if (premLitteral(NTL::conv<ZZ>(static_cast<unsigned long>(N))) != 1) continue;
    }
    const std::string chiffres = std::to_string(N);
    const size_t n = chiffres.size();
    std::vector<std::vector<int>> premier(n, std::vector<int>(n, 0));
    for (size_t t = 0; t < n; ++t) {
      bool un = false;
      for (size_t f = t; f < n; ++f) {
        premier[t][f] = premLitteral(NTL::conv<ZZ>(chiffres.substr(t, f - t + 1).c_str()));
        un = un || premier[t][f];
      }
      if (t == 0 && !un) break;
    }
    if (compterDecoupages(premier, 0) > (choix == 3 ? 1 : 0)) ++trouves;
  }
  return trouves;
}

struct CasRecherche {
  const char* nom;
  int choix;       // 2: any N, 3: prime N
  int compter;     // 1: count only
  uint64_t de, a;  // where the random lower bounds are drawn
  uint64_t longueur;
  int premiersDansLesFichiers;  // 2: fresh files
  int rangsEnMemoire;
};
CAS_NOMME(CasRecherche)

class RechercheContreLitterale : public DossierDeTravail,
                                 public ::testing::WithParamInterface<CasRecherche> {
protected:
  void preparer() {
    const CasRecherche& cas = GetParam();
    std::string liste = "2 3 ";
    for (int64_t p = 5, n = 2; n < cas.premiersDansLesFichiers; p += 2) {
      bool premier = true;
      for (int64_t d = 3; d * d <= p && premier; d += 2) premier = p % d != 0;
      if (premier) {
        liste += std::to_string(p) + " ";
        ++n;
      }
    }
    ecrire(liste, std::to_string(cas.premiersDansLesFichiers));
    table = TablePremiers{};
    table.semer();
    passeJusqua(Placement::reprise, cas.rangsEnMemoire);
  }
};

TEST_P(RechercheContreLitterale, MemeEffectifMemeTableMemesFichiers) {
  const CasRecherche& cas = GetParam();
  std::mt19937_64 alea(7 + static_cast<uint64_t>(cas.choix));
  for (int tirage = 0; tirage < 3; ++tirage) {
    const uint64_t debut = std::uniform_int_distribution<uint64_t>(cas.de, cas.a)(alea);
    const uint64_t fin = debut + cas.longueur;
    preparer();
    const int64_t attendu = rechercheLitterale(debut, fin, cas.choix);
    const EtatTable etatAttendu = etatTable();

    preparer();
    concatenation.choix0 = cas.choix;
    repondre(std::to_string(debut) + "\n" + std::to_string(fin) + "\n" + std::to_string(cas.compter) + "\n");
    Nconcat();
    EXPECT_EQ(concatenation.w2, attendu) << debut << " a " << fin;
    EXPECT_EQ(etatTable(), etatAttendu) << debut << " a " << fin;
  }
}

const CasRecherche casRecherche[] = {
    {"quelconques_petits_fichiers_neufs", 2, 1, 1, 3000, 200, 2, 2},
    {"quelconques_liste_complete", 2, 0, 1, 3000, 200, 2, 2},
    {"quelconques_six_chiffres", 2, 1, 100000, 999000, 150, 2, 2},
    {"quelconques_fichier_prepare_en_partie_en_memoire", 2, 1, 100000, 999000, 150, 500, 40},
    {"quelconques_fichier_court", 2, 0, 1000000, 9000000, 100, 100, 100},
    {"premiers_petits", 3, 1, 1, 5000, 400, 2, 2},
    {"premiers_liste_complete", 3, 0, 10000, 900000, 400, 2, 2},
    {"premiers_huit_chiffres_fichier_prepare", 3, 1, 10000000, 90000000, 300, 1500, 300},
    // The largest root needed lies beyond what the file holds.
    {"premiers_dix_chiffres_fichier_court", 3, 1, 1000000000, 9000000000ULL, 200, 300, 10},
};

INSTANTIATE_TEST_SUITE_P(Concat, RechercheContreLitterale, ::testing::ValuesIn(casRecherche), NomDuCas());

}  // namespace
