// The memory the program may take, through the built program: where the
// process starts with too little of it, the factorization's methods under a
// cap, and the caps it learns from its address space, its memory cgroup and
// what the machine has left, faked here for the program alone.
#include "support/harness.h"
#include "support/oracle.h"
#include "transcripts/ecrans.h"

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace ecrans::decomposition;

constexpr long mega = 1000000;

const std::string demarrageRefuse =
    "Memoire insuffisante pour demarrer : la table des nombres premiers ne peut etre creee.\n";
const std::string commandeAbandonnee =
    "Memoire insuffisante : commande abandonnee, la table des nombres premiers et ses fichiers restent intacts.\n";

// 360 factored from fresh files: the table brought to rank 3.
const std::string entree360 = lignes({"1", "360", "0", "0"});
const std::string ecran360 =
    ecrans::accueil + entete + demandeN + " \n \n \t 360 =  (2)^3 X (3)^2 X (5)" + encore + ecrans::accueil;

bool sansFichiers(const Session& s) { return !s.apres.liste2 && !s.apres.NN2; }

// How a start under an address-space cap ended.
enum class Issue {
  avant,     // before the program's own code: the loader, or a library's own start
  refus,     // the program's one line: not even the table's first primes
  menu,      // the menu, and the factorization done or given up for memory
  autre,     // anything else is a fault
};

Issue issue(const Session& s) {
  if (s.sortie.empty() && sansFichiers(s) && s.erreurs == demarrageRefuse && s.statut == 1) return Issue::refus;
  if (s.sortie.empty() && sansFichiers(s) && s.statut > 0 && s.erreurs.find("Memoire") == std::string::npos)
    return Issue::avant;
  if (s.statut != 1) return Issue::autre;
  if (s.sortie == ecran360 && s.erreurs.empty() && s.apres.liste2 == fichiersAvecPremiers(3).liste2 &&
      s.apres.NN2 == "3")
    return Issue::menu;
  // Too little for the command's own work: given up, the files as they were made.
  const bool abandon = s.sortie.rfind(ecrans::accueil + entete + demandeN, 0) == 0 &&
                       s.sortie.size() >= ecrans::accueil.size() &&
                       s.sortie.compare(s.sortie.size() - ecrans::accueil.size(), std::string::npos, ecrans::accueil) == 0;
  if (abandon && s.erreurs == commandeAbandonnee && s.apres.liste2 == "2 3 " && s.apres.NN2 == "2") return Issue::menu;
  return Issue::autre;
}

const char* nom(Issue i) {
  switch (i) {
    case Issue::avant: return "avant";
    case Issue::refus: return "refus";
    case Issue::menu: return "menu";
    case Issue::autre: return "autre";
  }
  return "";
}

// Under a rising cap on the address space, from below what the loader needs
// up to what the menu needs, every start ends one of three ways, in this
// order: before the program's code runs, with the program's one line and no
// file made, or at the menu. None aborts, and each of the last two is met.
TEST(DemarrageEpuisement, PlafondsCroissants) {
  std::vector<Issue> vues;
  std::string releve;
  int menusDeSuite = 0;
  for (long plafond = 16 * mega; plafond <= 96 * mega && menusDeSuite < 3; plafond += mega / 10) {
    Limites limites;
    limites.octetsMemoire = plafond;
    const Session s = lancer(entree360, {}, limites);
    const Issue i = issue(s);
    releve += std::to_string(plafond / 1000) + " kB: " + nom(i) + "\n";
    ASSERT_NE(i, Issue::autre) << "under " << plafond << " bytes, status " << s.statut << ", signal " << s.signal
                               << ", standard error:\n" << s.erreurs << "standard output:\n" << s.sortie.substr(0, 400);
    ASSERT_TRUE(vues.empty() || vues.back() <= i) << releve;
    vues.push_back(i);
    menusDeSuite = i == Issue::menu ? menusDeSuite + 1 : 0;
  }
  EXPECT_EQ(menusDeSuite, 3) << releve;
  EXPECT_NE(std::find(vues.begin(), vues.end(), Issue::refus), vues.end()) << releve;
}

struct CasECM {
  const char* nom;
  const char* N;
  const char* resultat;
};
CAS_NOMME(CasECM)

class EcmEpuisement : public ::testing::TestWithParam<std::tuple<CasECM, long>> {};

// A factor found by ECM under caps on the address space that leave its
// curves little or no memory for their stage 2, and its threads little room
// for their stacks: the curves run with what fits, or without stage 2,
// GMP-ECM says nothing and never fails, and the factorization is the one
// found without a cap. The table is not brought to the smallest factor,
// far beyond what it ever divides by.
TEST_P(EcmEpuisement, SansLignesDeLaBibliotheque) {
  const auto& [cas, plafond] = GetParam();
  Limites limites;
  limites.octetsMemoire = plafond;
  const Session s = lancer(lignes({"1", cas.N, "0", "0"}), fichiersNeufs(), limites);
  EXPECT_TRUE(memesOctets(ecrans::accueil + entete + demandeN + " \n \n \t " + cas.N + " =  " + cas.resultat + encore +
                              ecrans::accueil,
                          s.sortie));
  EXPECT_EQ(s.erreurs, "");
  EXPECT_EQ(s.statut, 1);
  EXPECT_EQ(s.signal, 0);
  EXPECT_EQ(s.apres.liste2, fichiersNeufs().liste2);
  EXPECT_EQ(s.apres.NN2, fichiersNeufs().NN2);
}

const CasECM casECM[] = {
    {"facteur_de_20_chiffres",
     "26953549701525404536870694611347386909372516101626084556916922078470445075305552301214576968342008263682410042"
     "550532096190751",
     "(45931773795037525067) X "
     "(586817087051784392912368943480594269081823679404432046817387324151274386445711289816470667401295573766653)"},
    {"facteur_de_18_chiffres", "3972256641751895702134766672458523839817926712041126590719485478655702573553469",
     "(242733937612002113) X (16364652923405158358631914753132275120083851192396228154102013)"},
};

INSTANTIATE_TEST_SUITE_P(DecompEpuisement, EcmEpuisement,
                         ::testing::Combine(::testing::ValuesIn(casECM),
                                            ::testing::Values(60 * mega, 70 * mega, 90 * mega, 110 * mega,
                                                              130 * mega, 150 * mega)),
                         [](const ::testing::TestParamInfo<std::tuple<CasECM, long>>& cas) {
                           return std::string(std::get<0>(cas.param).nom) + "_sous_" +
                                  std::to_string(std::get<1>(cas.param) / mega) + "_Mo";
                         });

struct CasCrible {
  const char* nom;
  long plafond;         // address space, 0 for none
  long limiteCgroupe;   // a faked cgroup, 0 for none
  bool factorise;
};
CAS_NOMME(CasCrible)

class CribleEpuisement : public ::testing::TestWithParam<CasCrible> {};

// 70 digits, two primes of 35: ECM leaves them to the quadratic sieve.
const std::string N70 = "3645109853685582274527540842932288209754614565006945364385677929581431";

// The sieve sized to the memory left before it starts, under a cap on the
// address space or a cgroup's limit alike: where even one thread on one
// block would not fit, the number is given up at once with the one line,
// and the dialogue asks for the next one; with room, the factors.
TEST_P(CribleEpuisement, RefuseOuFactorise) {
  const CasCrible& cas = GetParam();
  if (cas.limiteCgroupe > 0) SAUTER_SANS_NAMESPACE();
  Limites limites;
  limites.octetsMemoire = cas.plafond;
  limites.limiteCgroupe = cas.limiteCgroupe;
  limites.usageCgroupe = cas.limiteCgroupe > 0 ? 10 * mega : 0;
  const Session s = lancer(lignes({"1", N70, "0", "0"}), fichiersNeufs(), limites);
  SAUTER_SI_MONTAGE_REFUSE(s);
  if (cas.factorise) {
    EXPECT_TRUE(memesOctets(ecrans::accueil + entete + demandeN + " \n \n \t " + N70 +
                                " =  (40933431229195060364016512718077567) X (89049702021700317382783117052733193)" +
                                encore + ecrans::accueil,
                            s.sortie));
    EXPECT_EQ(s.erreurs, "");
  } else {
    EXPECT_TRUE(memesOctets(ecrans::accueil + entete + demandeN + encore + ecrans::accueil, s.sortie));
    EXPECT_EQ(s.erreurs, commandeAbandonnee);
  }
  EXPECT_EQ(s.statut, 1);
  EXPECT_EQ(s.apres.liste2, fichiersNeufs().liste2);
  EXPECT_EQ(s.apres.NN2, fichiersNeufs().NN2);
}

INSTANTIATE_TEST_SUITE_P(Budget, CribleEpuisement,
                         ::testing::Values(CasCrible{"plafond_100_Mo_refuse", 100 * mega, 0, false},
                                           CasCrible{"plafond_300_Mo_factorise", 300 * mega, 0, true},
                                           CasCrible{"cgroupe_150_Mo_refuse", 0, 150 * mega, false},
                                           CasCrible{"cgroupe_400_Mo_factorise", 0, 400 * mega, true}),
                         NomDuCas());

struct CasMesure {
  const char* nom;
  long memoireDisponible, limiteCgroupe, usageCgroupe;
  // What is left exceeds the 128 MiB the program keeps for its own work.
  bool placePourLaTable;
};
CAS_NOMME(CasMesure)

class DemarrageMesure : public ::testing::TestWithParam<CasMesure> {
protected:
  Limites limites() const {
    Limites l;
    l.memoireDisponible = GetParam().memoireDisponible;
    l.limiteCgroupe = GetParam().limiteCgroupe;
    l.usageCgroupe = GetParam().usageCgroupe;
    return l;
  }
};

// With less room than the margins the program keeps for its own work, the
// menu starts all the same, and the first primes serve the dialogues.
TEST_P(DemarrageMesure, LeMenuDemarre) {
  SAUTER_SANS_NAMESPACE();
  const Session s = lancer(entree360, {}, limites());
  SAUTER_SI_MONTAGE_REFUSE(s);
  EXPECT_TRUE(memesOctets(ecran360, s.sortie));
  EXPECT_EQ(s.statut, 1);
  EXPECT_EQ(s.erreurs, "");
  EXPECT_EQ(s.apres.liste2, fichiersAvecPremiers(3).liste2);
  EXPECT_EQ(s.apres.NN2, "3");
}

// Beyond its first room the table grows as far as the budget allows: with
// no room beyond the margin, the listing stops with the one line that says
// where, and the files hold exactly that many primes.
TEST_P(DemarrageMesure, LaTableGranditSelonLeBudget) {
  SAUTER_SANS_NAMESPACE();
  const Session s = lancer(lignes({"2", "=100000", "0", "0"}), {}, limites());
  SAUTER_SI_MONTAGE_REFUSE(s);
  EXPECT_EQ(s.statut, 1);
  if (GetParam().placePourLaTable) {
    EXPECT_EQ(s.erreurs, "");
    EXPECT_EQ(s.apres.NN2, "100000");
    return;
  }
  std::smatch m;
  const std::regex ligne("Arret du calcul des nombres premiers : memoire epuisee ; la table reste au rang ([0-9]+)\\.\n");
  ASSERT_TRUE(std::regex_match(s.erreurs, m, ligne)) << s.erreurs;
  const long rang = std::stol(m[1]);
  EXPECT_GT(rang, 1000);
  EXPECT_LT(rang, 100000);
  EXPECT_EQ(s.apres.NN2, std::to_string(rang));
  EXPECT_EQ(s.apres.liste2, fichiersAvecPremiers(rang).liste2);
}

INSTANTIATE_TEST_SUITE_P(Budget, DemarrageMesure,
                         ::testing::Values(CasMesure{"machine_50_Mo", 50 * mega, 0, 0, false},
                                           CasMesure{"machine_100_Mo", 100 * mega, 0, 0, false},
                                           CasMesure{"machine_130_Mo", 130 * mega, 0, 0, false},
                                           CasMesure{"cgroupe_140_Mo", 0, 140 * mega, 10 * mega, false},
                                           CasMesure{"cgroupe_150_Mo", 0, 150 * mega, 10 * mega, true}),
                         NomDuCas());

constexpr long mio = 1L << 20;
constexpr long gio = 1L << 30;

struct CasReserve {
  const char* nom;
  long memoireTotale, memoireDisponible;     // the machine's, faked
  long limiteCgroupe, usageCgroupe;          // a cgroup's, faked, 0 for none
  std::optional<std::string> reserve;        // PREMIERS_RESERVE_MEMOIRE, unset when empty
  bool grandit;                              // the table grows past its first room
};
CAS_NOMME(CasReserve)

class ReserveDeMemoire : public ::testing::TestWithParam<CasReserve> {};

// The table keeps a reserve of the machine's memory (and of a cgroup's
// limit) for the others: it grows while what is left exceeds the reserve,
// and past its first room stops at once where it does not, with the one
// line, the files holding exactly its primes.
TEST_P(ReserveDeMemoire, LaTableGranditOuSArrete) {
  SAUTER_SANS_NAMESPACE();
  const CasReserve& cas = GetParam();
  Limites limites;
  limites.memoireTotale = cas.memoireTotale;
  limites.memoireDisponible = cas.memoireDisponible;
  limites.limiteCgroupe = cas.limiteCgroupe;
  limites.usageCgroupe = cas.usageCgroupe;
  limites.reserveMemoire = cas.reserve;
  const Session s = lancer(lignes({"2", "=100000", "0", "0"}), fichiersNeufs(), limites);
  SAUTER_SI_MONTAGE_REFUSE(s);
  EXPECT_EQ(s.statut, 1);
  if (cas.grandit) {
    EXPECT_EQ(s.erreurs, "");
    EXPECT_EQ(s.apres.NN2, "100000");
    return;
  }
  std::smatch m;
  const std::regex ligne("Arret du calcul des nombres premiers : memoire epuisee ; la table reste au rang ([0-9]+)\\.\n");
  ASSERT_TRUE(std::regex_match(s.erreurs, m, ligne)) << s.erreurs;
  const long rang = std::stol(m[1]);
  EXPECT_LT(rang, 100000);
  EXPECT_EQ(s.apres.NN2, std::to_string(rang));
  EXPECT_EQ(s.apres.liste2, fichiersAvecPremiers(rang).liste2);
}

INSTANTIATE_TEST_SUITE_P(
    Budget, ReserveDeMemoire,
    ::testing::Values(
        // 8 GiB: 10 %, 819 MiB, kept.
        CasReserve{"dix_pour_cent_laisses", 8 * gio, 900 * mio, 0, 0, std::nullopt, true},
        CasReserve{"dix_pour_cent_atteints", 8 * gio, 800 * mio, 0, 0, std::nullopt, false},
        // 2 GiB: 512 MiB kept, more than 10 %.
        CasReserve{"512_Mio_laisses", 2 * gio, 600 * mio, 0, 0, std::nullopt, true},
        CasReserve{"512_Mio_atteints", 2 * gio, 500 * mio, 0, 0, std::nullopt, false},
        // 600 MiB: half of it kept, not 512 MiB.
        CasReserve{"petite_memoire_moitie_laissee", 600 * mio, 350 * mio, 0, 0, std::nullopt, true},
        CasReserve{"petite_memoire_moitie_atteinte", 600 * mio, 250 * mio, 0, 0, std::nullopt, false},
        // The variable in place of the reserve, the margin kept all the same.
        CasReserve{"variable_nulle", 8 * gio, 800 * mio, 0, 0, "0", true},
        CasReserve{"variable_nulle_marge_gardee", 8 * gio, 120 * mio, 0, 0, "0", false},
        CasReserve{"variable_atteinte", 8 * gio, 850 * mio, 0, 0, "900000000", false},
        CasReserve{"variable_laissee", 8 * gio, 950 * mio, 0, 0, "900000000", true},
        // A cgroup of 4 GiB keeps 512 MiB of its limit.
        CasReserve{"cgroupe_laisse", 0, 0, 4 * gio, 3 * gio + 400 * mio, std::nullopt, true},
        CasReserve{"cgroupe_atteint", 0, 0, 4 * gio, 3 * gio + 600 * mio, std::nullopt, false}),
    NomDuCas());

struct CasValeur {
  const char* nom;
  std::string valeur;  // PREMIERS_RESERVE_MEMOIRE
  bool nommee;         // said to be no count, the default kept
  bool tout;           // a reserve of everything
};
CAS_NOMME(CasValeur)

class ValeursDeLaReserveMemoire : public ::testing::TestWithParam<CasValeur> {};

// On a machine with 16 GiB of its 32 available: a value that is not a
// count is named in one line and the default reserve (10 %) serves, which
// lets the table grow; a value past 2^64 - 1 is a reserve of everything,
// and the table stops past its first room.
TEST_P(ValeursDeLaReserveMemoire, ToutOuParDefaut) {
  SAUTER_SANS_NAMESPACE();
  const CasValeur& cas = GetParam();
  Limites limites;
  limites.memoireTotale = 32 * gio;
  limites.memoireDisponible = 16 * gio;
  limites.reserveMemoire = cas.valeur;
  const Session s = lancer(lignes({"2", "=100000", "0", "0"}), fichiersNeufs(), limites);
  SAUTER_SI_MONTAGE_REFUSE(s);
  EXPECT_EQ(s.statut, 1);
  std::string attendues;
  if (cas.nommee)
    attendues = "PREMIERS_RESERVE_MEMOIRE=" + cas.valeur +
                " n'est pas un nombre d'octets : reserve de memoire par defaut (512 Mio ou 10 % de la memoire).\n";
  if (cas.tout) {
    EXPECT_EQ(s.erreurs.rfind(attendues + "Arret du calcul des nombres premiers : memoire epuisee", 0), 0u)
        << s.erreurs;
    EXPECT_NE(s.apres.NN2, "100000");
  } else {
    EXPECT_EQ(s.erreurs, attendues);
    EXPECT_EQ(s.apres.NN2, "100000");
  }
}

INSTANTIATE_TEST_SUITE_P(Budget, ValeursDeLaReserveMemoire,
                         ::testing::Values(CasValeur{"vide", "", false, false},
                                           CasValeur{"pas_un_nombre", "1Go", true, false},
                                           CasValeur{"signe", "-5", true, false},
                                           CasValeur{"espace", " 5", true, false},
                                           CasValeur{"deux_puissance_64_moins_un", "18446744073709551615", false, true},
                                           CasValeur{"deux_puissance_64", "18446744073709551616", false, true}),
                         NomDuCas());

}  // namespace
