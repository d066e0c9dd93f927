// Data files that an interrupted run, a damaged disk or a careless hand left
// behind: each case gives the files before, and the program must show the
// same screens as on sound files, leave sound files after, and say in one
// line on standard error what it mended.
#include "support/harness.h"
#include "support/oracle.h"
#include "transcripts/ecrans.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

namespace {

std::string premiers(long n) { return *fichiersAvecPremiers(n).liste2; }

long lignesDe(const std::string& texte) { return std::count(texte.begin(), texte.end(), '\n'); }

struct CasDommage {
  const char* nom;
  DonneesFichiers avant;
  long rangFinal;   // liste2.txt after holds exactly this many primes
  long signale;     // lines on standard error
  long compteFinal = 0;  // NN2.txt after, when it is not rangFinal
  // liste2.txt after, when it keeps a form of its own: the values it held
  // are read as they are, the new ones follow in the usual form.
  const char* listeFinale = nullptr;
};
CAS_NOMME(CasDommage)

class Dommages : public ::testing::TestWithParam<CasDommage> {};

// The ranked listing up to rank 10 reads or computes every rank from 3; the
// same in two commands resumes reading where the first one stopped.
TEST_P(Dommages, MemeEcranFichiersRepares) {
  const CasDommage& cas = GetParam();
  for (const std::string& entree : {lignes({"2", "=10", "0", "0"}), lignes({"2", "=4", "=10", "0", "0"})}) {
    const Session sain = lancer(entree, fichiersNeufs());
    const Session s = lancer(entree, cas.avant);
    EXPECT_TRUE(memesOctets(sain.sortie, s.sortie));
    EXPECT_EQ(s.statut, 1);
    EXPECT_EQ(s.apres.liste2, cas.listeFinale ? cas.listeFinale : premiers(cas.rangFinal));
    EXPECT_EQ(s.apres.NN2, std::to_string(cas.compteFinal ? cas.compteFinal : cas.rangFinal));
    EXPECT_EQ(lignesDe(s.erreurs), cas.signale) << s.erreurs;
  }
}

const CasDommage casDommages[] = {
    {"sains", {premiers(8), "8"}, 10, 0},
    {"fin_non_comptee_reprise", {premiers(8), "5"}, 10, 1},
    // Only what the command needs is taken back; the rest waits, still valid.
    {"fin_non_comptee_au_dela_de_la_commande", {premiers(14), "5"}, 14, 1, 10},
    {"valeur_partielle_en_fin", {premiers(6) + "1", "6"}, 10, 1},
    {"doublon_en_fin", {premiers(6) + "13 17 ", "6"}, 10, 1},
    {"texte_en_fin", {premiers(6) + "abc ", "6"}, 10, 1},
    {"fin_sans_espace", {"2 3 5 7", "4"}, 10, 0},
    {"valeur_illisible_comptee", {"2 3 5 x 11 13 ", "6"}, 10, 1},
    {"valeur_decroissante_comptee", {"2 3 5 3 11 13 ", "6"}, 10, 1},
    {"zero_compte", {"2 3 5 0 11 13 ", "6"}, 10, 1},
    // Values read that are not the primes of their ranks, though they grow:
    // a composite, a prime skipped, the largest prime below 2^63.
    {"composee_croissante_comptee", {"2 3 5 7 9 11 ", "6"}, 10, 1},
    {"premier_saute_compte", {"2 3 5 7 13 17 ", "6"}, 10, 1},
    {"plus_grand_premier_au_rang_3", {"2 3 9223372036854775783 ", "3"}, 10, 1},
    {"liste_plus_courte_que_son_compte", {premiers(5), "9"}, 10, 1},
    {"compte_vide", {premiers(8), ""}, 10, 1},
    {"compte_illisible", {premiers(8), "abc"}, 10, 1},
    // A missing count is made again from the values, which are all kept.
    {"compte_absent", {premiers(8), std::nullopt}, 10, 1},
    // Heads that are not the usual "2 3 ": their offsets are read, not
    // assumed, so no value is cut and the count matches the values.
    {"tete_decalee", {" 2 3 5 7 11 ", "5"}, 10, 0, 0, " 2 3 5 7 11 13 17 19 23 29 "},
    {"fins_de_ligne_crlf", {"2\r\n3\r\n5\r\n7\r\n11\r\n", "5"}, 10, 0, 0, "2\r\n3\r\n5\r\n7\r\n11 13 17 19 23 29 "},
    {"double_espace_en_tete", {"2  3 5 7 11 ", "5"}, 10, 0, 0, "2  3 5 7 11 13 17 19 23 29 "},
    {"zeros_en_tete", {"02 03 05 07 11 ", "5"}, 10, 0, 0, "02 03 05 07 11 13 17 19 23 29 "},
    {"tete_seule", {"2", "2"}, 10, 1},
    // Two mendings, two lines: the count, then the incomplete end.
    {"compte_vide_et_liste_abimee", {premiers(6) + "1", ""}, 10, 2},
};

INSTANTIATE_TEST_SUITE_P(Fichiers, Dommages, ::testing::ValuesIn(casDommages), NomDuCas());

// The factorization and the primality test read the table from its start:
// damage met there is mended the same way.
TEST(FichiersDommages, DecompositionSurListeAbimee) {
  const std::string entree = lignes({"1", "9409", "0", "0"});  // 97^2: ranks up to 25
  const Session sain = lancer(entree, fichiersAvecPremiers(40));
  const Session s = lancer(entree, {premiers(12) + "4x " + premiers(40).substr(premiers(13).size()), "40"});
  EXPECT_TRUE(memesOctets(sain.sortie, s.sortie));
  EXPECT_EQ(s.apres.liste2, premiers(25));
  EXPECT_EQ(s.apres.NN2, "25");
  EXPECT_EQ(lignesDe(s.erreurs), 1) << s.erreurs;
}

// ---------------------------------------------------------------------------
// Values that read well but are not the primes of their ranks: each value
// read is checked against a sieve of the same range, by the workers that
// read ahead or by the table itself on one core
// ---------------------------------------------------------------------------

// The first `n` primes, the value of rank `rang` replaced by `valeur` (left
// out when empty).
std::string avecValeur(long n, long rang, const std::string& valeur) {
  std::string texte;
  const std::vector<int64_t> p = oracle::premiersPremiers(n);
  for (long r = 1; r <= n; ++r) {
    const std::string v = r == rang ? valeur : std::to_string(p[static_cast<size_t>(r - 1)]);
    if (!v.empty()) texte += v + " ";
  }
  return texte;
}

long premierDeRang(long rang) { return static_cast<long>(oracle::premiersPremiers(rang).back()); }

struct CasValeurFausse {
  const char* nom;
  long rang;                          // the rank whose value is false
  std::string valeur;                 // what stands there ("": the prime is left out)
  std::vector<std::string> reponses;  // a listing that reads past it
  long rangFinal;                     // the table and both files after
};
CAS_NOMME(CasValeurFausse)

class ValeurFausse : public ::testing::TestWithParam<CasValeurFausse> {};

// In a prepared table of 10^5 primes, on one core and on all: the screen is
// that of sound files, the files are cut before the false value (one line
// on standard error) and computed on from there, and the next start finds
// them sound.
TEST_P(ValeurFausse, CoupeeAvantElleEtCalculeeEnsuite) {
  const CasValeurFausse& cas = GetParam();
  const std::string entree = lignes(cas.reponses);
  const Session sain = lancer(entree, fichiersNeufs());
  for (const bool unCoeur : {true, false}) {
    SCOPED_TRACE(unCoeur ? "one core" : "all cores");
    DossierTemporaire dossier;
    dossier.ecrire({avecValeur(100000, cas.rang, cas.valeur), "100000"});
    Limites limites;
    limites.unSeulCoeur = unCoeur;
    const Session s = executer(dossier.chemin(), entree, limites);
    EXPECT_TRUE(memesOctets(sain.sortie, s.sortie));
    EXPECT_EQ(s.statut, 1);
    EXPECT_TRUE(memesOctets(premiers(cas.rangFinal), s.apres.liste2.value_or("")));
    EXPECT_EQ(s.apres.NN2, std::to_string(cas.rangFinal));
    EXPECT_EQ(lignesDe(s.erreurs), 1) << s.erreurs;
    EXPECT_NE(s.erreurs.find("valeur fausse au rang " + std::to_string(cas.rang)), std::string::npos) << s.erreurs;
    std::string rang = "=";  // built in two steps: GCC 12 warns wrongly on "=" + to_string
    rang += std::to_string(cas.rangFinal);
    const Session suite = executer(dossier.chemin(), lignes({"2", rang, "0", "0"}));
    EXPECT_EQ(suite.erreurs, "");
    EXPECT_EQ(suite.apres.NN2, s.apres.NN2);
    EXPECT_TRUE(suite.apres.liste2 == s.apres.liste2);
  }
}

const CasValeurFausse casValeursFausses[] = {
    // Rank 16 holds 53: a larger prime, then a composite, both above 47.
    {"rang_16_un_premier_plus_grand", 16, "99", {"2", "20", "0", "0"}, 22},
    {"rang_16_un_compose", 16, "48", {"2", "20", "0", "0"}, 22},
    // Deep in the file, where several cores check it ahead of the table.
    {"rang_60000_pair", 60000, std::to_string(premierDeRang(60000) + 1), {"2", "=100000", "0", "0"}, 100000},
    {"rang_70000_premier_saute", 70000, "", {"2", "=100000", "0", "0"}, 100000},
    {"dernier_rang_premier_saute", 100000, std::to_string(premierDeRang(100001)), {"2", "=100005", "0", "0"},
     100005},
};

INSTANTIATE_TEST_SUITE_P(Fichiers, ValeurFausse, ::testing::ValuesIn(casValeursFausses), NomDuCas());

// ---------------------------------------------------------------------------
// liste2.txt changed by another hand while the program waits at a question
// ---------------------------------------------------------------------------

namespace fs = std::filesystem;

struct CasModifie {
  const char* nom;
  std::function<void(const fs::path&)> modifier;
  long signale;  // lines on standard error
};
CAS_NOMME(CasModifie)

class ListeModifiee : public ::testing::TestWithParam<CasModifie> {};

void remplacer(const fs::path& liste, const std::string& texte) {
  const fs::path copie = liste.string() + ".copie";
  std::ofstream(copie, std::ios::binary) << texte;
  fs::rename(copie, liste);
}

// The table loads 10^5 primes, the file is changed, and the next command
// appends 10: the table sees that the file is not the one it left, mends it
// from memory as at start-up (one line), and never writes past its end.
TEST_P(ListeModifiee, ReprisDepuisLaMemoireSansTrou) {
  const CasModifie& cas = GetParam();
  const std::vector<std::string> reponses = {"2", "=100000", "10", "0", "0"};
  const Session sain = lancer(lignes(reponses), fichiersNeufs());
  DossierTemporaire dossier;
  dossier.ecrire(fichiersAvecPremiers(100000));
  ProgrammeEnCours programme(dossier.chemin());
  programme.ecrire(lignes({reponses[0], reponses[1]}));
  ASSERT_TRUE(programme.attendreSortie(ecrans::invite(100000, 1299709)));
  cas.modifier(fs::path(dossier.chemin()) / "liste2.txt");
  programme.ecrire(lignes({reponses.begin() + 2, reponses.end()}));
  const Session s = programme.finir();
  EXPECT_TRUE(memesOctets(sain.sortie, s.sortie));
  EXPECT_TRUE(memesOctets(premiers(100010), s.apres.liste2.value_or("")));
  EXPECT_EQ(s.apres.NN2, "100010");
  EXPECT_EQ(lignesDe(s.erreurs), cas.signale) << s.erreurs;
  const Session suite = executer(dossier.chemin(), lignes({"2", "=100010", "0", "0"}));
  EXPECT_EQ(suite.erreurs, "");
  EXPECT_EQ(suite.apres.NN2, "100010");
}

const CasModifie casModifies[] = {
    {"coupee_de_moitie", [](const fs::path& l) { fs::resize_file(l, fs::file_size(l) / 2); }, 1},
    {"coupee_dans_la_derniere_valeur", [](const fs::path& l) { fs::resize_file(l, fs::file_size(l) - 3); }, 1},
    {"remplacee_par_une_plus_courte", [](const fs::path& l) { remplacer(l, premiers(50000)); }, 1},
    {"remplacee_par_une_abimee", [](const fs::path& l) { remplacer(l, avecValeur(100000, 40000, "12")); }, 1},
    // Another file, but the same values: nothing to mend.
    {"remplacee_par_la_meme", [](const fs::path& l) { remplacer(l, premiers(100000)); }, 0},
};

INSTANTIATE_TEST_SUITE_P(Fichiers, ListeModifiee, ::testing::ValuesIn(casModifies), NomDuCas());

// A count that NN2.txt does not hold any more is not an error: the table
// reads the values that are there.
TEST(FichiersDommages, FichiersSupprimesAuDemarrageRecrees) {
  const Session s = lancer(lignes({"0"}), {std::nullopt, "7"});
  EXPECT_EQ(s.apres.liste2, "2 3 ");
  EXPECT_EQ(s.apres.NN2, "2");
  EXPECT_EQ(s.erreurs, "");
}

// ---------------------------------------------------------------------------
// Files that cannot be written, links, and names that are not files: the
// table reads what it can, computes the rest in memory, says so once, and
// every answer is the one a sound directory gives
// ---------------------------------------------------------------------------


// The session on sound files, for the screen to compare with.
std::string ecranSain(const std::string& entree) { return lancer(entree, fichiersNeufs()).sortie; }

TEST(FichiersAcces, LectureSeuleLitPuisCalculeEnMemoire) {
  SAUTER_SANS_NAMESPACE();
  const std::string entree = lignes({"2", "=1000", "=100000", "0", "0"});
  const DonneesFichiers avant = fichiersAvecPremiers(78498);  // the primes below 10^6
  Limites limites;
  limites.montage = Montage::lectureSeule;
  const Session s = lancer(entree, avant, limites);
  SAUTER_SI_MONTAGE_REFUSE(s);
  EXPECT_TRUE(memesOctets(ecranSain(entree), s.sortie));
  EXPECT_EQ(s.statut, 1);
  EXPECT_EQ(s.apres.liste2, avant.liste2);
  EXPECT_EQ(s.apres.NN2, avant.NN2);
  EXPECT_EQ(lignesDe(s.erreurs), 1) << s.erreurs;
  EXPECT_NE(s.erreurs.find("lecture seule"), std::string::npos) << s.erreurs;
}

TEST(FichiersAcces, DisquePleinCompteExactEtReponseJuste) {
  SAUTER_SANS_NAMESPACE();
  const std::string entree = lignes({"2", "=1000000", "=1000005", "0", "0"});
  Limites limites;
  limites.montage = Montage::disque;
  limites.octetsDisque = 2L << 20;
  const Session s = lancer(entree, fichiersNeufs(), limites);
  SAUTER_SI_MONTAGE_REFUSE(s);
  EXPECT_TRUE(memesOctets(ecranSain(entree), s.sortie));
  ASSERT_TRUE(s.apres.NN2 && s.apres.liste2);
  const long compte = std::stol(*s.apres.NN2);
  EXPECT_GT(compte, 100000);
  EXPECT_LT(compte, 1000000);
  EXPECT_TRUE(memesOctets(premiers(compte), *s.apres.liste2));
  EXPECT_EQ(lignesDe(s.erreurs), 1) << s.erreurs;
  EXPECT_NE(s.erreurs.find("disque plein"), std::string::npos) << s.erreurs;
}

// The file stops growing while the file system would keep less free space
// than its reserve: the table goes on in memory, as on a full disk, and
// says so once; the count matches the values on disk, and the next start,
// with room, goes on from there.
TEST(FichiersAcces, ReserveDuDisqueLaisseeAuxAutres) {
  SAUTER_SANS_NAMESPACE();
  const std::string entree = lignes({"2", "=1000000", "=1000005", "0", "0"});
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  Limites limites;
  limites.montage = Montage::disque;
  limites.octetsDisque = 8L << 20;
  limites.reserveDisque = "6000000";
  const Session s = executer(dossier.chemin(), entree, limites);
  SAUTER_SI_MONTAGE_REFUSE(s);
  EXPECT_TRUE(memesOctets(ecranSain(entree), s.sortie));
  ASSERT_TRUE(s.apres.NN2 && s.apres.liste2);
  const long compte = std::stol(*s.apres.NN2);
  EXPECT_GT(compte, 100000);
  EXPECT_LT(static_cast<long>(s.apres.liste2->size()), (8L << 20) - 6000000);
  EXPECT_TRUE(memesOctets(premiers(compte), *s.apres.liste2));
  EXPECT_EQ(lignesDe(s.erreurs), 1) << s.erreurs;
  EXPECT_NE(s.erreurs.find("reserve d'espace libre"), std::string::npos) << s.erreurs;
  const Session suite = executer(dossier.chemin(), entree);
  EXPECT_EQ(suite.erreurs, "");
  EXPECT_EQ(suite.apres.NN2, "1000005");
}

// Unset, the reserve is 1 GiB or 5 % of the file system, whichever is
// more: a small one is never written to.
TEST(FichiersAcces, ReserveParDefautUnGioOuCinqPourCent) {
  SAUTER_SANS_NAMESPACE();
  const std::string entree = lignes({"2", "=1000", "0", "0"});
  Limites limites;
  limites.montage = Montage::disque;
  limites.octetsDisque = 16L << 20;
  limites.reserveDisque.reset();
  const Session s = lancer(entree, fichiersNeufs(), limites);
  SAUTER_SI_MONTAGE_REFUSE(s);
  EXPECT_TRUE(memesOctets(ecranSain(entree), s.sortie));
  EXPECT_EQ(s.apres.liste2, "2 3 ");
  EXPECT_EQ(s.apres.NN2, "2");
  EXPECT_EQ(lignesDe(s.erreurs), 1) << s.erreurs;
}

const std::string creationImpossible(const std::string& raison) {
  return "liste2.txt : creation impossible (" + raison +
         ") ; la table travaille en memoire vive seulement, sans rien enregistrer.\n";
}

struct CasReserveDisque {
  const char* nom;
  std::optional<std::string> valeur;  // PREMIERS_RESERVE_DISQUE, unset when empty
  // The line that names a value that is not a count, before the default.
  bool nommee;
  // The behaviour of an unset variable (the default: on a small disk,
  // nothing written), else that of a reserve of everything.
  bool parDefaut;
};
CAS_NOMME(CasReserveDisque)

class ValeursDeLaReserve : public ::testing::TestWithParam<CasReserveDisque> {};

// In a fresh directory on a small disk: a value past 2^64 - 1 is a reserve
// of everything, as 2^64 - 1 is, and nothing is written; a value that is not
// a count is named in one line and the default reserve serves, which a
// small disk cannot give either. Either way the start-up says at once that
// the table works in memory alone, and the screens are those of sound files.
TEST_P(ValeursDeLaReserve, ToutOuParDefaut) {
  SAUTER_SANS_NAMESPACE();
  const CasReserveDisque& cas = GetParam();
  const std::string entree = lignes({"2", "=1000", "0", "0"});
  Limites limites;
  limites.montage = Montage::disque;
  limites.octetsDisque = 16L << 20;
  limites.reserveDisque = cas.valeur;
  const Session s = lancer(entree, {}, limites);
  SAUTER_SI_MONTAGE_REFUSE(s);
  EXPECT_TRUE(memesOctets(ecranSain(entree), s.sortie));
  EXPECT_EQ(s.statut, 1);
  std::string attendues;
  if (cas.nommee)
    attendues = "PREMIERS_RESERVE_DISQUE=" + *cas.valeur +
                " n'est pas un nombre d'octets : reserve d'espace libre par defaut (1 Gio ou 5 % du disque).\n";
  attendues += creationImpossible("reserve d'espace libre du disque atteinte");
  EXPECT_EQ(s.erreurs, attendues);
  EXPECT_EQ(s.apres.liste2, "");
  EXPECT_FALSE(s.apres.NN2);
}

INSTANTIATE_TEST_SUITE_P(
    FichiersAcces, ValeursDeLaReserve,
    ::testing::Values(CasReserveDisque{"non_definie", std::nullopt, false, true},
                      CasReserveDisque{"vide", "", false, true},
                      CasReserveDisque{"pas_un_nombre", "beaucoup", true, true},
                      CasReserveDisque{"signe", "-1", true, true},
                      CasReserveDisque{"unite", "1G", true, true},
                      CasReserveDisque{"deux_puissance_64_moins_un", "18446744073709551615", false, false},
                      CasReserveDisque{"deux_puissance_64", "18446744073709551616", false, false},
                      CasReserveDisque{"bien_au_dela", "99999999999999999999999999", false, false}),
    NomDuCas());

// A fresh directory where nothing can be written: one line says so at
// start-up, the table works in memory alone with the screens of sound
// files, and nothing is counted on disk. Where liste2.txt could be made but
// not written (a reserve of everything), the empty file left is made afresh
// by the next start that can write.
TEST(FichiersAcces, DossierNeufSansEcritureEnMemoireSeulement) {
  SAUTER_SANS_NAMESPACE();
  const std::string entree = lignes({"2", "=1000", "0", "0"});
  {
    Limites limites;
    limites.montage = Montage::lectureSeule;
    const Session s = lancer(entree, {}, limites);
    SAUTER_SI_MONTAGE_REFUSE(s);
    EXPECT_TRUE(memesOctets(ecranSain(entree), s.sortie));
    EXPECT_EQ(s.statut, 1);
    EXPECT_EQ(s.erreurs, creationImpossible("systeme de fichiers en lecture seule"));
    EXPECT_FALSE(s.apres.liste2);
    EXPECT_FALSE(s.apres.NN2);
  }
  DossierTemporaire dossier;
  Limites limites;
  limites.montage = Montage::disque;
  limites.octetsDisque = 16L << 20;
  limites.reserveDisque = "18446744073709551615";
  const Session s = executer(dossier.chemin(), entree, limites);
  SAUTER_SI_MONTAGE_REFUSE(s);
  EXPECT_TRUE(memesOctets(ecranSain(entree), s.sortie));
  EXPECT_EQ(s.erreurs, creationImpossible("reserve d'espace libre du disque atteinte"));
  EXPECT_EQ(s.apres.liste2, "");
  EXPECT_FALSE(s.apres.NN2);
  const Session suite = executer(dossier.chemin(), entree);
  EXPECT_TRUE(memesOctets(ecranSain(entree), suite.sortie));
  EXPECT_EQ(suite.erreurs, "");
  EXPECT_EQ(suite.apres.liste2, fichiersAvecPremiers(1000).liste2);
  EXPECT_EQ(suite.apres.NN2, "1000");
}

// Two directories: the program's, and another one that links point into.
class FichiersLies : public ::testing::Test {
protected:
  DossierTemporaire ici, ailleurs;
  fs::path dans(const char* nom) const { return fs::path(ici.chemin()) / nom; }
  fs::path loin(const char* nom) const { return fs::path(ailleurs.chemin()) / nom; }
  static void ecrire(const fs::path& chemin, const std::string& texte) {
    std::ofstream(chemin, std::ios::binary) << texte;
  }
  static std::string lire(const fs::path& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

const std::string jusquaDix = lignes({"2", "=10", "0", "0"});

TEST_F(FichiersLies, CompteAbsentACoteDUneListeLieeLaGarde) {
  ecrire(loin("grande.txt"), premiers(1000));
  fs::create_symlink(loin("grande.txt"), dans("liste2.txt"));
  const Session s = executer(ici.chemin(), jusquaDix);
  EXPECT_TRUE(memesOctets(ecranSain(jusquaDix), s.sortie));
  EXPECT_TRUE(fs::is_symlink(dans("liste2.txt")));
  EXPECT_EQ(lire(loin("grande.txt")), premiers(1000));
  EXPECT_EQ(s.apres.NN2, "1000");
  EXPECT_EQ(lignesDe(s.erreurs), 1) << s.erreurs;
}

TEST_F(FichiersLies, CompteLieReecritAuBoutDuLien) {
  ecrire(dans("liste2.txt"), premiers(5));
  ecrire(loin("compte.txt"), "5");
  fs::create_symlink(loin("compte.txt"), dans("NN2.txt"));
  const Session s = executer(ici.chemin(), jusquaDix);
  EXPECT_TRUE(memesOctets(ecranSain(jusquaDix), s.sortie));
  EXPECT_TRUE(fs::is_symlink(dans("NN2.txt")));
  EXPECT_EQ(lire(loin("compte.txt")), "10");
  EXPECT_EQ(s.apres.liste2, premiers(10));
  EXPECT_EQ(s.erreurs, "");
}

// Neither read, written nor counted: a device, a FIFO (which would block a
// read), a directory. The table works in memory and says so once.
TEST_F(FichiersLies, ListeQuiNestPasUnFichier) {
  const std::string entree = lignes({"2", "=78500", "0", "0"});
  for (const char* genre : {"peripherique", "fifo", "dossier"}) {
    SCOPED_TRACE(genre);
    std::error_code ignoree;
    fs::remove_all(dans("liste2.txt"), ignoree);
    fs::remove(dans("NN2.txt"), ignoree);
    const std::string g = genre;
    if (g == "peripherique") {
      fs::create_symlink("/dev/zero", dans("liste2.txt"));
    } else if (g == "fifo") {
      ASSERT_EQ(mkfifo(dans("liste2.txt").c_str(), 0644), 0);
    } else {
      fs::create_directory(dans("liste2.txt"));
    }
    const Session s = executer(ici.chemin(), entree);
    EXPECT_TRUE(memesOctets(ecranSain(entree), s.sortie));
    EXPECT_EQ(s.statut, 1);
    EXPECT_FALSE(fs::exists(dans("NN2.txt")));
    EXPECT_FALSE(fs::is_regular_file(dans("liste2.txt")));
    EXPECT_EQ(lignesDe(s.erreurs), 1) << s.erreurs;
  }
}

TEST_F(FichiersLies, CompteQuiNestPasUnFichier) {
  ecrire(dans("liste2.txt"), premiers(8));
  fs::create_symlink("/dev/null", dans("NN2.txt"));
  const Session s = executer(ici.chemin(), jusquaDix);
  EXPECT_TRUE(memesOctets(ecranSain(jusquaDix), s.sortie));
  EXPECT_TRUE(fs::is_symlink(dans("NN2.txt")));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(s.apres.liste2, premiers(8));
  EXPECT_EQ(lignesDe(s.erreurs), 1) << s.erreurs;
}

// ---------------------------------------------------------------------------
// Exhaustion: the command finishes with what the table has
// ---------------------------------------------------------------------------

TEST(FichiersEpuisement, FichierPleinGardeCeQuiEstEcrit) {
  // liste2.txt may not grow past 50 000 bytes: the pass stops, the count
  // records only whole values that reached the file, and the program goes on.
  const Limites limites{50000, 0};
  const Session s = lancer(lignes({"2", "=20000", "=20000", "0", "0"}), fichiersNeufs(), limites);
  EXPECT_EQ(s.statut, 1);
  ASSERT_TRUE(s.apres.NN2 && s.apres.liste2);
  const long compte = std::stol(*s.apres.NN2);
  EXPECT_GT(compte, 4000);
  EXPECT_LT(compte, 20000);
  EXPECT_EQ(*s.apres.liste2, premiers(compte));
  // Said once, though every later pass meets the full file again.
  EXPECT_EQ(lignesDe(s.erreurs), 1) << s.erreurs;
  // The primes computed stay in memory for the later command.
  EXPECT_NE(s.sortie.find(" \n \n \t 20000 eme nombre premier :    [ 20000 : 224737 ] "), std::string::npos);
}

TEST(FichiersEpuisement, MemoireEpuiseeGardeLesFichiersSains) {
  const Limites limites{0, 64L << 20};
  const Session s = lancer(lignes({"2", "=40000000", "0", "3", "1", "100", "1", "0"}), fichiersNeufs(), limites);
  EXPECT_EQ(s.statut, 1);
  ASSERT_TRUE(s.apres.NN2 && s.apres.liste2);
  const long compte = std::stol(*s.apres.NN2);
  EXPECT_GT(compte, 100000);
  EXPECT_LT(compte, 40000000);
  EXPECT_EQ(s.apres.liste2->size(), premiers(compte).size());
  EXPECT_EQ(*s.apres.liste2, premiers(compte));
  EXPECT_NE(s.erreurs.find("memoire"), std::string::npos) << s.erreurs;
  // The program goes on: the next dialogue answers.
  EXPECT_NE(s.sortie.find("Il y a  25  nombres premiers"), std::string::npos);
}

// A run of digits without a separator, longer than any value can be, is an
// unreadable value, mended as one, and no buffer grows with it: under an
// address space that could not hold it twice, the program answers. Counted
// as a value, left after the count, or with no count at all.
TEST(FichiersEpuisement, SuiteDeChiffresSansSeparateur) {
  const std::string entree = lignes({"2", "=100010", "0", "0"});
  const std::string sain = ecranSain(entree);
  const std::string chiffres(70L << 20, '7');
  const struct {
    std::optional<std::string> compte;
    long signale;
  } cas[] = {{"100001", 1}, {"100000", 1}, {std::nullopt, 2}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.compte.value_or("no count"));
    Limites limites;
    limites.octetsMemoire = 128L << 20;
    const Session s = lancer(entree, {premiers(100000) + chiffres, c.compte}, limites);
    EXPECT_EQ(s.statut, 1);
    EXPECT_TRUE(memesOctets(sain, s.sortie));
    EXPECT_TRUE(memesOctets(premiers(100010), s.apres.liste2.value_or("")));
    EXPECT_EQ(s.apres.NN2, "100010");
    EXPECT_EQ(lignesDe(s.erreurs), c.signale) << s.erreurs;
  }
}

// The address space of the program at its first question, in bytes.
long espaceAuDepart() {
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  ProgrammeEnCours programme(dossier.chemin());
  if (!programme.attendreSortie(ecrans::choix)) return -1;
  std::ifstream etat("/proc/" + std::to_string(programme.pid()) + "/status");
  long ko = -1;
  for (std::string ligne; std::getline(etat, ligne);)
    if (ligne.rfind("VmSize:", 0) == 0) ko = std::stol(ligne.substr(7));
  programme.ecrire(lignes({"0"}));
  programme.finir();
  return ko * 1024;
}

// Under an address-space limit, the work ahead on the other cores gives way
// before the table does: the table reaches the same rank on one core and
// on all, within one lot of the work ahead, and both files are sound.
TEST(FichiersEpuisement, MemeRangSurUnCoeurEtSurTous) {
  const long depart = espaceAuDepart();
  ASSERT_GT(depart, 0);
  const std::string entree = lignes({"2", "=100000000", "0", "0"});
  long rangs[2] = {0, 0};
  for (const bool unCoeur : {true, false}) {
    SCOPED_TRACE(unCoeur ? "one core" : "all cores");
    Limites limites;
    limites.octetsMemoire = depart + (40L << 20);
    limites.unSeulCoeur = unCoeur;
    const Session s = lancer(entree, fichiersNeufs(), limites);
    EXPECT_EQ(s.statut, 1);
    ASSERT_TRUE(s.apres.NN2 && s.apres.liste2);
    const long compte = std::stol(*s.apres.NN2);
    EXPECT_GT(compte, 1000000);
    EXPECT_TRUE(memesOctets(premiers(compte), *s.apres.liste2));
    EXPECT_NE(s.erreurs.find("memoire epuisee"), std::string::npos) << s.erreurs;
    rangs[unCoeur ? 0 : 1] = compte;
  }
  const long lot = 1L << 17;  // the largest lot computed ahead
  EXPECT_LE(std::labs(rangs[0] - rangs[1]), lot) << rangs[0] << " on one core, " << rangs[1] << " on all";
}

// ---------------------------------------------------------------------------
// Interruptions and two programs at once
// ---------------------------------------------------------------------------

// Kills a long computation at random moments, restarts it each time, then
// checks every value of liste2.txt and its count.
TEST(FichiersInterruptions, TueEtRelanceSansPerte) {
  DossierTemporaire dossier;
  std::mt19937 hasard(20261231);
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int morts = 0;
  for (int tour = 0; tour < 40 && std::chrono::steady_clock::now() < limite; ++tour) {
    // Ranked listings, factorizations and a count between bounds, so that
    // every kind of pass is interrupted.
    std::string rang = "=";
    rang += std::to_string(200000 * (tour + 1));
    const std::string entree = lignes({"2", rang, "0", "1",
                                       "1000000000000000000000000037", "0", "3", "1", "3000000", "1", "0"});
    const int pid = demarrer(dossier.chemin(), entree);
    std::this_thread::sleep_for(std::chrono::microseconds(hasard() % 150000));
    kill(pid, SIGKILL);
    int etat = 0;
    waitpid(pid, &etat, 0);
    if (WIFSIGNALED(etat)) ++morts;
  }
  // A last run past every rank asked for takes back or cuts whatever the
  // killed ones left after the count.
  const Session fin = executer(dossier.chemin(), lignes({"2", "=8200000", "0", "0"}));
  ASSERT_TRUE(fin.apres.NN2 && fin.apres.liste2);
  const long compte = std::stol(*fin.apres.NN2);
  EXPECT_EQ(compte, 8200000);
  EXPECT_TRUE(memesOctets(premiers(compte), *fin.apres.liste2));
  EXPECT_GT(morts, 0);
  RecordProperty("kills", morts);
}

TEST(FichiersInterruptions, DeuxProgrammesDansLeMemeDossier) {
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  Session a, b;
  std::thread premier([&] { a = executer(dossier.chemin(), lignes({"2", "=300000", "0", "0"})); });
  std::thread second([&] { b = executer(dossier.chemin(), lignes({"2", "=200000", "500", "0", "0"})); });
  premier.join();
  second.join();
  const DonneesFichiers apres = dossier.lire();
  ASSERT_TRUE(apres.NN2 && apres.liste2);
  EXPECT_EQ(*apres.NN2, "300000");
  EXPECT_EQ(*apres.liste2, premiers(300000));
  EXPECT_NE(a.sortie.find("[ 300000 : 4256233 ] "), std::string::npos);
  EXPECT_NE(b.sortie.find("[ 200000 : 2750159 ] "), std::string::npos);
  EXPECT_NE(b.sortie.find("[ 200500 : 2757563 ] "), std::string::npos);
}

}  // namespace
