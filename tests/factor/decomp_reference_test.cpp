// The factorization against the trial division it stands in for: random
// numbers of each kind, factored in one dialogue, must give the result lines
// that dividing by the primes in rank order gives, and leave the table's
// registers and both data files where that division leaves them, from fresh
// files (the primes computed) and from a prepared liste2.txt (read, then
// computed past its end).
#include "factor/decomp.h"

#include "support/dossier.h"
#include "support/harness.h"
#include "support/oracle.h"
#include "transcripts/ecrans.h"

#include <NTL/ZZ.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <tuple>

namespace {

using NTL::ZZ;

// The reference's primes: every stopping point of the numbers drawn below.
constexpr long bornePremiers = 1'100'000;
// The factors drawn for the reference stay below this, so that the prime
// after the largest one is still in the list.
constexpr long borneFacteurs = 1'000'000;

const std::vector<int64_t>& premiers() {
  static const std::vector<int64_t> liste = oracle::premiersJusqua(bornePremiers);
  return liste;
}

long premierDeRang(long rang) { return premiers()[static_cast<size_t>(rang - 1)]; }

std::string texte(const ZZ& n) {
  std::ostringstream s;
  s << n;
  return s.str();
}

// What the trial division prints after " \n \n \t " and the rank of the
// last prime it tried; `complet` is false when it needed more primes than
// the list holds.
struct Litteral {
  std::string resultat;
  long rang = 0;
  bool complet = true;
};

using Facteurs = std::vector<std::pair<ZZ, long>>;

// The result line of n from its prime powers.
std::string ligneDe(const ZZ& n, const Facteurs& facteurs) {
  std::string ligne = texte(n);
  if (facteurs.size() == 1 && facteurs[0].second == 1) return ligne + "  est un nombre premier. ";
  ligne += " =  ";
  for (size_t i = 0; i < facteurs.size(); ++i) {
    ligne += "(";
    ligne += texte(facteurs[i].first);
    ligne += ")";
    if (facteurs[i].second != 1) {
      ligne += "^";
      ligne += std::to_string(facteurs[i].second);
    }
    if (i + 1 < facteurs.size()) ligne += " X ";
  }
  return ligne;
}

// The trial division by the primes in rank order, with the root of what is
// left taken at every prime, written as plainly as possible.
Litteral divisionLitterale(const ZZ& n) {
  Litteral l;
  Facteurs facteurs;
  ZZ S = n, racine;
  while (S != 1) {
    if (l.rang == static_cast<long>(premiers().size())) {
      l.complet = false;
      return l;
    }
    const long p = premiers()[static_cast<size_t>(l.rang++)];
    NTL::SqrRoot(racine, S);
    if (p > racine) {
      facteurs.push_back({S, 1});
      break;
    }
    long e = 0;
    while (NTL::rem(S, p) == 0) {
      S /= p;
      ++e;
    }
    if (e > 0) facteurs.push_back({ZZ(p), e});
  }
  l.resultat = ligneDe(n, facteurs);
  return l;
}

// The kinds of numbers drawn.
enum class Sorte {
  petits,            // 1 to 10^4, 1 to 6 first
  dixHuitChiffres,   // random 18-digit numbers whose division stops within the list
  deuxPremiers,      // p * q, both between 10^4 and 10^6
  puissances,        // p^e, now and then times a small number
  grandCofacteur,    // small factors times a prime between 10^9 and 10^12
  trenteChiffres,    // 30 digits and more, all factors below 10^6
  auDelaDeLaPortee,  // small factors times a prime above 10^24
};

long premierAuHasard(std::mt19937_64& alea, long de, long a) {
  const auto& l = premiers();
  const auto debut = std::lower_bound(l.begin(), l.end(), de);
  const auto fin = std::upper_bound(l.begin(), l.end(), a);
  return *(debut + static_cast<long>(alea() % static_cast<uint64_t>(fin - debut)));
}

ZZ grandPremierAuHasard(std::mt19937_64& alea, const ZZ& de, uint64_t etendue) {
  return NTL::NextPrime(de + NTL::conv<ZZ>(static_cast<unsigned long>(alea() % etendue)));
}

// One number of the kind; `attendu` gets its result line when the
// reference cannot reach it (beyond the range of the divisions).
ZZ tirer(Sorte sorte, std::mt19937_64& alea, std::string& attendu) {
  switch (sorte) {
    case Sorte::petits:
      return ZZ(static_cast<long>(1 + alea() % 10000));
    case Sorte::dixHuitChiffres:
      return NTL::conv<ZZ>(static_cast<unsigned long>(100000000000000000ULL + alea() % 900000000000000000ULL));
    case Sorte::deuxPremiers:
      return ZZ(premierAuHasard(alea, 10000, borneFacteurs)) * premierAuHasard(alea, 10000, borneFacteurs);
    case Sorte::puissances: {
      const long p = premierAuHasard(alea, 2, alea() % 2 ? 1000 : borneFacteurs);
      ZZ n = NTL::power(ZZ(p), static_cast<long>(2 + alea() % 4));
      if (alea() % 3 == 0) n *= static_cast<long>(1 + alea() % 50);
      return n;
    }
    case Sorte::grandCofacteur: {
      ZZ n = grandPremierAuHasard(alea, ZZ(1000000000L), 999000000000ULL);
      for (int i = static_cast<int>(alea() % 4); i > 0; --i) n *= premierAuHasard(alea, 2, 1000);
      return n;
    }
    case Sorte::trenteChiffres: {
      ZZ n(1);
      const ZZ trente = NTL::power(ZZ(10), 29);
      while (n < trente) n *= premierAuHasard(alea, 2, alea() % 2 ? 100 : borneFacteurs);
      return n;
    }
    case Sorte::auDelaDeLaPortee: {
      const ZZ p = grandPremierAuHasard(alea, NTL::power(ZZ(10), 24), UINT64_MAX);
      std::vector<long> petits;
      for (int i = static_cast<int>(alea() % 4); i > 0; --i) petits.push_back(premierAuHasard(alea, 2, 1000));
      std::sort(petits.begin(), petits.end());
      ZZ n = p;
      for (long q : petits) n *= q;
      Facteurs facteurs;
      for (long q : petits) {
        if (facteurs.empty() || facteurs.back().first != q) facteurs.push_back({ZZ(q), 0});
        ++facteurs.back().second;
      }
      facteurs.push_back({p, 1});
      attendu = ligneDe(n, facteurs);
      return n;
    }
  }
  return ZZ(1);
}

// A session: the numbers typed, their result lines and the rank at which
// the trial division of each stops (0 when the table is not to be extended).
struct Serie {
  std::vector<ZZ> nombres;
  std::vector<std::string> resultats;
  std::vector<long> rangs;
};

Serie tirerSerie(Sorte sorte, uint64_t graine, size_t combien) {
  std::mt19937_64 alea(graine);
  Serie s;
  while (s.nombres.size() < combien) {
    std::string attendu;
    // The smallest cases first: 1 enters no loop, 2 and 3 are taken by the
    // root test at once, 4 ends on a division, 6 leaves 3 to the root test.
    const ZZ n = sorte == Sorte::petits && s.nombres.size() < 6 ? ZZ(static_cast<long>(s.nombres.size() + 1))
                                                                  : tirer(sorte, alea, attendu);
    if (attendu.empty()) {
      const Litteral l = divisionLitterale(n);
      if (!l.complet) continue;
      s.resultats.push_back(l.resultat);
      s.rangs.push_back(l.rang);
    } else {
      s.resultats.push_back(attendu);
      s.rangs.push_back(0);
    }
    s.nombres.push_back(n);
  }
  return s;
}

// Where the table and its files stand after the session, the passes
// followed one by one: each brings the table up to its stopping rank, and
// records the count when it went past the file's, else moves `pos`.
struct Etat {
  long npmax = 2;
  int64_t pos = 4;
  long compte = 0;
};

int64_t finApres(long rang) {
  int64_t octets = 0;
  for (long r = 1; r <= rang; ++r) octets += static_cast<int64_t>(std::to_string(premierDeRang(r)).size()) + 1;
  return octets - 1;
}

Etat etatApres(const Serie& s, long compteInitial) {
  Etat e;
  e.compte = compteInitial;
  for (long rang : s.rangs) {
    e.npmax = std::max(e.npmax, rang);
    if (e.npmax > e.compte) e.compte = e.npmax;
    else e.pos = std::max(e.pos, finApres(e.npmax));
  }
  return e;
}

// The answers to the dialogue alone: each number, then 1 for another, 0
// after the last.
std::string reponsesDe(const Serie& s) {
  std::string reponses;
  for (size_t i = 0; i < s.nombres.size(); ++i)
    reponses += texte(s.nombres[i]) + (i + 1 < s.nombres.size() ? "\n1\n" : "\n0\n");
  return reponses;
}

std::string sortieDe(const Serie& s) {
  std::string sortie = ecrans::accueil + "\n" + std::string(107, '_') +
                       " \n \n \t *****  DECOMPOSITION D'UN ENTIER N EN FACTEURS PREMIERS.  ***** ";
  for (const std::string& r : s.resultats)
    sortie += " \n \n \n \t N ? :  \n \n \t " + r + "\n \n \t Nouvelle valeur de N ? Oui [1] , Non [0] : ";
  return sortie + ecrans::accueil;
}

// A kind of number and how many of it one session types.
struct SerieNommee {
  const char* nom;
  Sorte sorte;
  uint64_t graine;  // from fresh files; from prepared ones, the next
  size_t combien;
  bool feminin;  // the name agrees: "puissances_neuves"
};

const SerieNommee series[] = {
    {"petits", Sorte::petits, 11, 40, false},
    {"dix_huit_chiffres", Sorte::dixHuitChiffres, 21, 12, false},
    {"deux_premiers", Sorte::deuxPremiers, 31, 15, false},
    {"puissances", Sorte::puissances, 41, 20, true},
    {"grand_cofacteur", Sorte::grandCofacteur, 51, 15, false},
    {"trente_chiffres", Sorte::trenteChiffres, 61, 12, false},
    // The division would stop beyond 2^32: the table stays as it is.
    {"au_dela_de_la_portee", Sorte::auDelaDeLaPortee, 71, 8, false},
};

// The files a session starts from: fresh, or a prepared liste2.txt of 5000
// primes, which reach 48611: some numbers are read, the others computed.
constexpr long prepares = 5000;
const long depart[] = {2, prepares};

// Every kind of number from either start.
using Croisement = std::tuple<SerieNommee, long>;
const auto croisements = ::testing::Combine(::testing::ValuesIn(series), ::testing::ValuesIn(depart));

struct CasReference {
  std::string nom;
  Sorte sorte;
  uint64_t graine;
  size_t combien;
  long compteInitial;  // primes in the prepared liste2.txt; 2 for fresh files
};

CasReference casDe(const Croisement& croisement) {
  const auto& [serie, compte] = croisement;
  const bool neufs = compte == 2;
  const char* suite = serie.feminin ? (neufs ? "_neuves" : "_preparees") : (neufs ? "_neufs" : "_prepares");
  return {std::string(serie.nom) + suite, serie.sorte, serie.graine + (neufs ? 0 : 1), serie.combien, compte};
}

struct NomDuCroisement {
  std::string operator()(const ::testing::TestParamInfo<Croisement>& info) const { return casDe(info.param).nom; }
};

DonneesFichiers fichiersDe(long compte) { return compte == 2 ? fichiersNeufs() : fichiersAvecPremiers(compte); }

// Shows a case by its name in test logs, not as raw bytes.
void PrintTo(const Croisement& croisement, std::ostream* os) { *os << casDe(croisement).nom; }

// The built program: exact screen and both files.
class ReferenceProgramme : public ::testing::TestWithParam<Croisement> {};

TEST_P(ReferenceProgramme, EcranEtFichiers) {
  const CasReference cas = casDe(GetParam());
  const Serie s = tirerSerie(cas.sorte, cas.graine, cas.combien);
  const Etat e = etatApres(s, cas.compteInitial);
  const Session obtenue = lancer("1\n" + reponsesDe(s) + "0\n", fichiersDe(cas.compteInitial));
  EXPECT_TRUE(memesOctets(sortieDe(s), obtenue.sortie));
  EXPECT_EQ(obtenue.statut, 1);
  const DonneesFichiers attendus = fichiersDe(e.compte);
  EXPECT_EQ(obtenue.apres.liste2, attendus.liste2);
  EXPECT_EQ(obtenue.apres.NN2, attendus.NN2);
}

INSTANTIATE_TEST_SUITE_P(Decomp, ReferenceProgramme, croisements, NomDuCroisement());

// Inside the process: the table's registers.
class ReferenceRegistres : public DossierDeTravail,
                           public ::testing::WithParamInterface<Croisement> {};

TEST_P(ReferenceRegistres, Table) {
  const CasReference cas = casDe(GetParam());
  const Serie s = tirerSerie(cas.sorte, cas.graine, cas.combien);
  const Etat e = etatApres(s, cas.compteInitial);
  const DonneesFichiers avant = fichiersDe(cas.compteInitial);
  ecrire(*avant.liste2, *avant.NN2);
  repondre(reponsesDe(s));
  decomp();
  EXPECT_EQ(table.np, e.npmax);
  EXPECT_EQ(table.npmax, e.npmax);
  EXPECT_EQ(table.Npremmax, premierDeRang(e.npmax));
  EXPECT_EQ(table.pos, e.pos);
  const DonneesFichiers attendus = fichiersDe(e.compte);
  EXPECT_EQ(contenu("liste2.txt"), *attendus.liste2);
  EXPECT_EQ(contenu("NN2.txt"), *attendus.NN2);
}

INSTANTIATE_TEST_SUITE_P(Decomp, ReferenceRegistres, croisements, NomDuCroisement());

}  // namespace

namespace {

// liste2.txt may not grow past 50 000 bytes, far below the rank of 1000003
// that the division of its product would reach: the table stops where the
// file is full, and the decomposition is printed whole all the same.
TEST(DecompEpuisement, FichierPleinDecompositionEntiere) {
  const Limites limites{50000, 0};
  const Serie s{{ZZ(1000003L) * 1000033L, ZZ(12L)},
                {"1000036000099 =  (1000003) X (1000033)", "12 =  (2)^2 X (3)"},
                {}};
  const Session obtenue = lancer("1\n" + reponsesDe(s) + "0\n", fichiersNeufs(), limites);
  EXPECT_TRUE(memesOctets(sortieDe(s), obtenue.sortie));
  EXPECT_EQ(obtenue.statut, 1);
  ASSERT_TRUE(obtenue.apres.NN2 && obtenue.apres.liste2);
  const long compte = std::stol(*obtenue.apres.NN2);
  EXPECT_GT(compte, 4000);
  EXPECT_LT(compte, 78498);
  EXPECT_EQ(obtenue.apres.liste2, fichiersAvecPremiers(compte).liste2);
}

}  // namespace
