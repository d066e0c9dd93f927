// The commands for scripts, run from the shell: their answers byte for byte,
// the files they leave (those of the menu's dialogue doing the same work),
// the numbers refused and the usage faults with their lines on standard
// error and their statuses, standard input in place of operands, answers
// as they come through a pipe, and the signals that end a command.
#include "support/harness.h"
#include "support/oracle.h"
#include "support/terminal.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

Session commande(const std::vector<std::string>& arguments, const std::string& entree = "",
                 const DonneesFichiers& avant = fichiersNeufs()) {
  Limites limites;
  limites.arguments = arguments;
  return lancer(entree, avant, limites);
}

// GNU factor's line of n, from the oracle's trial division: each prime as
// often as it divides, or once with its exponent.
std::string ligneFacteurs(uint64_t n, bool exposants) {
  std::string ligne = std::to_string(n) + ":";
  while (n > 1) {
    const uint64_t p = oracle::plusPetitFacteurParDivisions(n);
    int e = 0;
    for (; n % p == 0; n /= p) ++e;
    for (int fois = exposants ? 1 : e; fois > 0; --fois) ligne.append(" ").append(std::to_string(p));
    if (exposants && e > 1) ligne.append("^").append(std::to_string(e));
  }
  return ligne + "\n";
}

// ---------------------------------------------------------------------------
// Answers: the dialogue's engine, the dialogue's files
// ---------------------------------------------------------------------------

struct CasCommande {
  const char* nom;
  std::vector<std::string> arguments;
  std::string entree;  // standard input
  std::string sortie;  // standard output, every byte
  std::string menu;    // the answers that make the menu do the same work
};
CAS_NOMME(CasCommande)

class Commandes : public ::testing::TestWithParam<CasCommande> {};

// The command answers on standard output alone, with status 0, and leaves
// both files exactly as the menu's dialogue leaves them after the same work.
TEST_P(Commandes, ReponseEtFichiersDuDialogue) {
  const CasCommande& cas = GetParam();
  const Session s = commande(cas.arguments, cas.entree);
  EXPECT_TRUE(memesOctets(cas.sortie, s.sortie));
  EXPECT_EQ(s.statut, 0);
  EXPECT_EQ(s.erreurs, "");
  const Session menu = lancer(cas.menu, fichiersNeufs());
  ASSERT_EQ(menu.statut, 1);
  EXPECT_EQ(s.apres.NN2, menu.apres.NN2);
  EXPECT_TRUE(memesOctets(menu.apres.liste2.value_or("(absent)"), s.apres.liste2.value_or("(absent)")));
}

const std::string deuxPuissance200 = "1606938044258990275541962092341162602522202993782792835301376";

const CasCommande casCommandes[] = {
    CasCommande{"facteurs_douze", {"facteurs", "12"}, "", "12: 2 2 3\n", "1\n12\n0\n0\n"},
    CasCommande{"facteurs_exposants",
                {"facteurs", "-e", "1024", "12", "1", "2"},
                "",
                "1024: 2^10\n12: 2^2 3\n1:\n2: 2\n",
                "1\n1024\n1\n12\n1\n1\n1\n2\n0\n0\n"},
    // Options before the command, or after its operands, as GNU tools take them.
    CasCommande{"exposants_devant", {"--exposants", "facteurs", "360"}, "", "360: 2^3 3^2 5\n", "1\n360\n0\n0\n"},
    CasCommande{"exposants_derriere", {"facteurs", "360", "-e"}, "", "360: 2^3 3^2 5\n", "1\n360\n0\n0\n"},
    // A prime: the table is brought to the first prime above its root.
    CasCommande{"facteurs_premier", {"facteurs", "1000003"}, "", "1000003: 1000003\n", "1\n1000003\n0\n0\n"},
    // Past 64 bits, and a factor beyond the table's reach.
    CasCommande{"facteurs_au_dela_de_64_bits",
                {"facteurs", "18446744073709551617", "340282366920938463463374607431768211457"},
                "",
                "18446744073709551617: 274177 67280421310721\n"
                "340282366920938463463374607431768211457: 59649589127497217 5704689200685129054721\n",
                "1\n18446744073709551617\n1\n340282366920938463463374607431768211457\n0\n0\n"},
    CasCommande{"facteurs_puissance_repetee",
                {"facteurs", deuxPuissance200},
                "",
                deuxPuissance200 + ":" + [] {
                  std::string deux;
                  for (int i = 0; i < 200; ++i) deux += " 2";
                  return deux;
                }() + "\n",
                "1\n" + deuxPuissance200 + "\n0\n0\n"},
    CasCommande{"facteurs_puissance_exposant", {"-e", "facteurs", deuxPuissance200}, "",
                deuxPuissance200 + ": 2^200\n", "1\n" + deuxPuissance200 + "\n0\n0\n"},
    // Zeros in front and a "+" are read as GNU factor reads them.
    CasCommande{"facteurs_zeros_et_plus", {"facteurs", "007", "+12"}, "", "7: 7\n12: 2 2 3\n",
                "1\n7\n1\n12\n0\n0\n"},
    // No number on the command line: standard input, any blanks between.
    CasCommande{"facteurs_entree_standard",
                {"facteurs"},
                "12 13\n\t14\r\n\n  15\v16\f17",
                "12: 2 2 3\n13: 13\n14: 2 7\n15: 3 5\n16: 2 2 2 2\n17: 17\n",
                "1\n12\n1\n13\n1\n14\n1\n15\n1\n16\n1\n17\n0\n0\n"},
    // Numbers given: standard input is not read.
    CasCommande{"facteurs_operandes_sans_entree", {"facteurs", "6"}, "35\n", "6: 2 3\n", "1\n6\n0\n0\n"},
    CasCommande{"premier_rang_mille", {"premier", "1000"}, "", "7919\n", "2\n=1000\n0\n0\n"},
    CasCommande{"premier_rang_un", {"premier", "1"}, "", "2\n", "2\n=2\n0\n0\n"},
    CasCommande{"liste_jusqua_30", {"liste", "1", "30"}, "", "2\n3\n5\n7\n11\n13\n17\n19\n23\n29\n",
                "3\n1\n30\n0\n0\n"},
    CasCommande{"liste_une_borne_premiere", {"liste", "7", "7"}, "", "7\n", "3\n7\n7\n0\n0\n"},
    CasCommande{"liste_sans_premier", {"liste", "24", "28"}, "", "", "3\n24\n28\n0\n0\n"},
    // The example of the count: the table ends at rank 26 (101).
    CasCommande{"compte_jusqua_10000", {"compte", "1", "10000"}, "", "1229\n", "3\n1\n10000\n1\n0\n"},
    // A wide range, counted by pi(x).
    CasCommande{"compte_jusqua_1e10", {"compte", "1", "10000000000"}, "", "455052511\n",
                "3\n1\n10000000000\n1\n0\n"},
    CasCommande{"compte_vide", {"compte", "24", "28"}, "", "0\n", "3\n24\n28\n1\n0\n"},
    CasCommande{"decoupes_373", {"decoupes", "373"}, "", "3 7 3\n3 73\n37 3\n373\n", "4\n1\n373\n0\n0\n0\n"},
    // A piece that begins with 0 keeps it.
    CasCommande{"decoupes_307", {"decoupes", "307"}, "", "3 07\n307\n", "4\n1\n307\n0\n0\n0\n"},
    CasCommande{"decoupes_2357", {"decoupes", "2357"}, "", "2 3 5 7\n23 5 7\n2357\n", "4\n1\n2357\n0\n0\n0\n"},
    CasCommande{"decoupes_aucun", {"decoupes", "20"}, "", "", "4\n1\n20\n0\n0\n0\n"},
};

INSTANTIATE_TEST_SUITE_P(Commandes, Commandes, ::testing::ValuesIn(casCommandes), NomDuCas());

// A rank reached from the shell is in the files for the next run: another
// command reads it there and leaves them as they are.
TEST(CommandesFichiers, UnRangAtteintResteDansLesFichiers) {
  const Session premiere = commande({"premier", "1000"});
  ASSERT_EQ(premiere.sortie, "7919\n");
  EXPECT_EQ(premiere.apres.NN2, fichiersAvecPremiers(1000).NN2);
  EXPECT_TRUE(memesOctets(*fichiersAvecPremiers(1000).liste2, premiere.apres.liste2.value_or("")));
  const Session seconde = commande({"premier", "500"}, "", premiere.apres);
  EXPECT_EQ(seconde.sortie, "3571\n");
  EXPECT_EQ(seconde.apres.NN2, premiere.apres.NN2);
  EXPECT_EQ(seconde.apres.liste2, premiere.apres.liste2);
}

// A stream of numbers on standard input, in both forms, against the
// oracle's trial division.
TEST(CommandesFacteurs, FluxDeNombresCommeGNUFactor) {
  std::string entree, attendu, exposants;
  for (uint64_t n = 2; n <= 30000; ++n) {
    entree += std::to_string(n) + "\n";
    attendu += ligneFacteurs(n, false);
    exposants += ligneFacteurs(n, true);
  }
  const Session s = commande({"facteurs"}, entree);
  EXPECT_TRUE(memesOctets(attendu, s.sortie));
  EXPECT_EQ(s.statut, 0);
  const Session e = commande({"facteurs", "--exposants"}, entree);
  EXPECT_TRUE(memesOctets(exposants, e.sortie));
  EXPECT_EQ(e.statut, 0);
}

// ---------------------------------------------------------------------------
// Numbers refused: one line each, the others answered, status 1
// ---------------------------------------------------------------------------

struct CasRefus {
  const char* nom;
  std::vector<std::string> arguments;
  std::string entree;
  std::string sortie;   // what is answered all the same
  std::string erreurs;  // standard error, every byte
  DonneesFichiers apres;  // from no file at all
};
CAS_NOMME(CasRefus)

class Refus : public ::testing::TestWithParam<CasRefus> {};

TEST_P(Refus, UneLigneParNombreEtStatut1) {
  const CasRefus& cas = GetParam();
  const Session s = commande(cas.arguments, cas.entree, {});
  EXPECT_TRUE(memesOctets(cas.sortie, s.sortie));
  EXPECT_TRUE(memesOctets(cas.erreurs, s.erreurs));
  EXPECT_EQ(s.statut, 1);
  EXPECT_EQ(s.apres.liste2, cas.apres.liste2);
  EXPECT_EQ(s.apres.NN2, cas.apres.NN2);
}

const CasRefus casRefus[] = {
    CasRefus{"facteurs_les_autres_repondus",
             {"facteurs", "12", "abc", "13"},
             "",
             "12: 2 2 3\n13: 13\n",
             "premiers: 'abc' n'est pas un entier naturel\n",
             fichiersAvecPremiers(3)},  // 5, the first prime above the root of 13
    // Refused before any start-up: no file is made.
    CasRefus{"facteurs_zero", {"facteurs", "0"}, "", "", "premiers: '0' est refuse : le nombre doit etre au moins 1\n",
             {}},
    CasRefus{"facteurs_negatif", {"facteurs", "--", "-5"}, "", "", "premiers: '-5' est negatif\n", {}},
    CasRefus{"facteurs_vide", {"facteurs", ""}, "", "", "premiers: '' n'est pas un entier naturel\n", {}},
    CasRefus{"facteurs_decimal", {"facteurs", "1.5", "1e3"}, "", "",
             "premiers: '1.5' n'est pas un entier naturel\npremiers: '1e3' n'est pas un entier naturel\n", {}},
    CasRefus{"facteurs_entree_standard",
             {"facteurs"},
             "12 1x2\n-3 4\n",
             "12: 2 2 3\n4: 2 2\n",
             "premiers: '1x2' n'est pas un entier naturel\npremiers: '-3' est negatif\n",
             fichiersNeufs()},
    // A long operand is named by its first characters and its length.
    CasRefus{"facteurs_long_nomme_court",
             {"facteurs", std::string(50, '1').append("x")},
             "",
             "",
             std::string("premiers: '").append(40, '1').append("...' (51 caracteres) n'est pas un entier naturel\n"),
             {}},
    CasRefus{"premier_zero", {"premier", "0"}, "", "", "premiers: '0' est refuse : le nombre doit etre au moins 1\n", {}},
    CasRefus{"premier_au_dela_de_64_bits",
             {"premier", "9223372036854775808"},
             "",
             "",
             "premiers: '9223372036854775808' depasse 9223372036854775807\n",
             {}},
    CasRefus{"liste_bornes_inversees",
             {"liste", "10", "5"},
             "",
             "",
             "premiers: borne inferieure 10 au-dessus de la borne superieure 5\n",
             {}},
    CasRefus{"compte_deux_bornes_refusees",
             {"compte", "a", "0"},
             "",
             "",
             "premiers: 'a' n'est pas un entier naturel\npremiers: '0' est refuse : le nombre doit etre au moins 1\n",
             {}},
    CasRefus{"decoupes_negatif", {"decoupes", "--", "-373"}, "", "", "premiers: '-373' est negatif\n", {}},
};

INSTANTIATE_TEST_SUITE_P(Commandes, Refus, ::testing::ValuesIn(casRefus), NomDuCas());

// ---------------------------------------------------------------------------
// Usage faults: one line naming the fault and --help, status 2, no file
// ---------------------------------------------------------------------------

struct CasUsage {
  const char* nom;
  std::vector<std::string> arguments;
  std::string erreur;  // the line, without "premiers: " and " (voir premiers --help)\n"
};
CAS_NOMME(CasUsage)

class Usage : public ::testing::TestWithParam<CasUsage> {};

TEST_P(Usage, UneLigneStatut2EtAucunFichier) {
  const CasUsage& cas = GetParam();
  for (const DonneesFichiers& avant : {DonneesFichiers{}, fichiersAvecPremiers(10)}) {
    const Session s = commande(cas.arguments, "12\n", avant);
    EXPECT_EQ(s.sortie, "");
    EXPECT_TRUE(memesOctets("premiers: " + cas.erreur + " (voir premiers --help)\n", s.erreurs));
    EXPECT_EQ(s.statut, 2);
    EXPECT_EQ(s.apres.liste2, avant.liste2);
    EXPECT_EQ(s.apres.NN2, avant.NN2);
  }
}

const CasUsage casUsage[] = {
    CasUsage{"sans_commande", {"-e"}, "commande manquante"},
    CasUsage{"double_tiret_seul", {"--"}, "commande manquante"},
    CasUsage{"commande_inconnue", {"factor", "12"}, "commande inconnue 'factor'"},
    CasUsage{"option_longue_inconnue", {"facteurs", "--exponents", "12"}, "option inconnue '--exponents'"},
    // A negative number before "--" is an option, as in GNU tools.
    CasUsage{"option_courte_inconnue", {"liste", "-5", "10"}, "option inconnue '-5'"},
    CasUsage{"option_groupee_inconnue", {"facteurs", "-ex", "12"}, "option inconnue '-x'"},
    CasUsage{"option_avec_valeur", {"facteurs", "--exposants=oui", "12"}, "option inconnue '--exposants=oui'"},
    CasUsage{"operande_manquant", {"liste", "1"}, "operande manquant pour liste"},
    CasUsage{"rang_manquant", {"premier"}, "operande manquant pour premier"},
    CasUsage{"nombre_manquant", {"decoupes"}, "operande manquant pour decoupes"},
    CasUsage{"operande_en_trop", {"compte", "1", "2", "3"}, "operande en trop pour compte : '3'"},
    CasUsage{"exposants_hors_facteurs", {"-e", "premier", "5"}, "l'option --exposants ne vaut que pour facteurs"},
};

INSTANTIATE_TEST_SUITE_P(Commandes, Usage, ::testing::ValuesIn(casUsage), NomDuCas());

// ---------------------------------------------------------------------------
// --help and --version
// ---------------------------------------------------------------------------

// The version the build declares, on standard output, status 0.
TEST(CommandesAide, VersionDeLaConstruction) {
  const Session s = commande({"--version"}, "", {});
  EXPECT_EQ(s.sortie, std::string("premiers ") + VERSION_ATTENDUE + "\n");
  EXPECT_EQ(s.erreurs, "");
  EXPECT_EQ(s.statut, 0);
  EXPECT_EQ(s.apres.liste2, std::nullopt);
}

// The usage names every command and option and ends with the manual page;
// --help comes first whatever else is asked, and touches no file.
TEST(CommandesAide, AideComplete) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"facteurs", "12", "--help"}, {"-e", "-h", "bof"}}) {
    const Session s = commande(arguments, "", {});
    EXPECT_EQ(s.statut, 0);
    EXPECT_EQ(s.erreurs, "");
    EXPECT_EQ(s.sortie.rfind("Usage : premiers [COMMANDE [OPERANDE...]] [OPTION...]\n", 0), 0u) << s.sortie;
    for (const char* mot : {"facteurs [N...]", "premier K", "liste A B", "compte A B", "decoupes N",
                            "-e, --exposants", "-h, --help", "--version", "liste2.txt", "Etat de sortie"})
      EXPECT_NE(s.sortie.find(mot), std::string::npos) << mot;
    EXPECT_EQ(s.sortie.substr(s.sortie.rfind('\n', s.sortie.size() - 2) + 1), "Le manuel complet : man premiers\n");
    EXPECT_EQ(s.apres.liste2, std::nullopt);
    EXPECT_EQ(s.apres.NN2, std::nullopt);
  }
}

// ---------------------------------------------------------------------------
// Through pipes: answers as they come, signals
// ---------------------------------------------------------------------------

// Each number on standard input is answered as soon as it has come, while
// the input stays open: a script may write a number and read its line.
TEST(CommandesTubes, ReponsesAuFurEtAMesure) {
  DossierTemporaire dossier;
  Limites limites;
  limites.arguments = {"facteurs"};
  ProgrammeEnCours programme(dossier.chemin(), limites);
  programme.ecrire("12\n");
  EXPECT_TRUE(programme.attendreSortie("12: 2 2 3\n", 30));
  programme.ecrire("1000003 ");
  EXPECT_TRUE(programme.attendreSortie("1000003: 1000003\n", 30));
  programme.ecrire("6");
  const Session s = programme.finir();
  EXPECT_EQ(s.sortie, "12: 2 2 3\n1000003: 1000003\n6: 2 3\n");
  EXPECT_EQ(s.statut, 0);
}

// A signal while the command waits for its next number ends it at once, by
// that signal, the files as the numbers answered left them.
TEST(CommandesTubes, SignalALAttenteDUnNombre) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    DossierTemporaire dossier;
    Limites limites;
    limites.arguments = {"facteurs"};
    ProgrammeEnCours programme(dossier.chemin(), limites);
    programme.ecrire("1000003\n");
    ASSERT_TRUE(programme.attendreSortie("1000003: 1000003\n", 30));
    programme.signaler(signal);
    programme.attendreFin();
    const Session s = programme.finir();
    EXPECT_EQ(s.signal, signal);
    EXPECT_EQ(s.apres.NN2, fichiersAvecPremiers(169).NN2);  // 1009, the first prime above 1000
    EXPECT_EQ(s.apres.liste2, fichiersAvecPremiers(169).liste2);
  }
}

// A signal while the primes of a wide range are being listed ends the
// command by that signal; the table was brought where the trial divisions
// of the range leave it before the first prime was written, and the files
// say so.
TEST(CommandesTubes, SignalPendantUneListe) {
  const long rang = static_cast<long>(oracle::premiersJusqua(1000003).size());  // above the root of 10^12
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    DossierTemporaire dossier;
    Limites limites;
    limites.arguments = {"liste", "1", "1000000000000"};
    ProgrammeEnCours programme(dossier.chemin(), limites);
    ASSERT_TRUE(programme.attendreSortie("2\n3\n5\n7\n", 60));
    programme.signaler(signal);
    programme.attendreFin();
    const Session s = programme.finir();
    EXPECT_EQ(s.signal, signal);
    EXPECT_EQ(s.apres.NN2, std::to_string(rang));
    EXPECT_TRUE(memesOctets(oracle::texteListe(rang), s.apres.liste2.value_or("")));
  }
}

// ---------------------------------------------------------------------------
// Output that cannot be written
// ---------------------------------------------------------------------------

const std::string ligneDeFin = "Ecriture impossible sur la sortie standard (disque plein) : fin du programme.\n";

// liste2.txt holds exactly the first primes, as many as NN2.txt counts.
::testing::AssertionResult fichiersCoherents(const DonneesFichiers& f) {
  if (!f.liste2 || !f.NN2) return ::testing::AssertionFailure() << "a file is missing";
  const long n = std::stol(*f.NN2);
  if (n < 2 || *f.liste2 != oracle::texteListe(n))
    return ::testing::AssertionFailure() << "liste2.txt is not the first " << n << " primes";
  return ::testing::AssertionSuccess();
}

struct CasSortie {
  const char* nom;
  std::vector<std::string> arguments;
  std::string entree;
};
CAS_NOMME(CasSortie)

const CasSortie casSortie[] = {
    {"facteurs", {"facteurs", "1000003"}, ""},
    {"facteurs_entree_standard", {"facteurs"}, [] {
       std::string nombres;
       for (int n = 2; n <= 200000; ++n) nombres += std::to_string(n) + "\n";
       return nombres;
     }()},
    {"premier", {"premier", "100000"}, ""},
    {"liste", {"liste", "1", "10000000"}, ""},
    {"compte", {"compte", "1", "10000000000"}, ""},
    {"decoupes", {"decoupes", "373"}, ""},
    {"aide", {"--help"}, ""},
    {"version", {"--version"}, ""},
};

class CommandesSortieRefusee : public ::testing::TestWithParam<CasSortie> {};

// A full device for standard output: never a success. One line on standard
// error, status 1, and the files as the work done leaves them: the table
// brought as far as an unlimited run brings it before its answers are
// written, whole and exact where a stream of numbers stops halfway.
TEST_P(CommandesSortieRefusee, UneLigneEtStatut1) {
  const CasSortie& cas = GetParam();
  Limites limites;
  limites.octetsSortie = 0;
  limites.arguments = cas.arguments;
  const Session s = lancer(cas.entree, fichiersNeufs(), limites);
  EXPECT_EQ(s.statut, 1);
  EXPECT_EQ(s.sortie, "");
  EXPECT_EQ(s.erreurs, ligneDeFin);
  EXPECT_TRUE(fichiersCoherents(s.apres));
  if (cas.entree.empty()) {
    const Session libre = commande(cas.arguments);
    ASSERT_EQ(libre.statut, 0);
    EXPECT_EQ(s.apres.NN2, libre.apres.NN2);
  }
}

INSTANTIATE_TEST_SUITE_P(Commandes, CommandesSortieRefusee, ::testing::ValuesIn(casSortie), NomDuCas());

class CommandesSortieFermee : public ::testing::TestWithParam<bool> {};

// A pipe that no one reads: the command ends by SIGPIPE and says nothing,
// whether the signal ends it at the write or, ignored, the command does once
// it has stopped; the files hold exactly the primes they count.
TEST_P(CommandesSortieFermee, FinitParSigpipeSansRienDire) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"liste", "1", "1000000000000"}, {"premier", "100000"}}) {
    Limites limites;
    limites.sortieFermee = true;
    limites.sigpipeIgnore = GetParam();
    limites.arguments = arguments;
    const Session s = lancer("", fichiersNeufs(), limites);
    EXPECT_EQ(s.signal, SIGPIPE) << arguments[0];
    EXPECT_EQ(s.erreurs, "");
    EXPECT_TRUE(fichiersCoherents(s.apres));
  }
}

INSTANTIATE_TEST_SUITE_P(Commandes, CommandesSortieFermee, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& cas) {
                           return cas.param ? std::string("sigpipe_ignore") : std::string("sigpipe_par_defaut");
                         });

// As a shell runs them: `| head -n 1` takes the first line and the command
// ends quietly, by SIGPIPE, without a false success.
TEST(CommandesSortie, TeteDeTube) {
  struct Cas {
    std::string tube;
    std::string premiere;
    size_t position;  // the command's among the statuses of the pipe
  };
  for (const Cas& cas : {Cas{"seq 2 1000000 | \"$1\" facteurs | head -n 1", "2: 2\n", 1},
                         Cas{"\"$1\" liste 1 1000000000000 | head -n 1", "2\n", 0}}) {
    DossierTemporaire dossier;
    const std::string script = "cd \"$2\" && " + cas.tube + "; echo \"${PIPESTATUS[*]}\" >&2";
    const std::string ligne = "bash -c '" + script + "' bash '" PROGRAMME "' '" + dossier.chemin() + "' > '" +
                              dossier.chemin() + "/.sortie' 2> '" + dossier.chemin() + "/.erreurs'";
    ASSERT_EQ(std::system(ligne.c_str()), 0) << ligne;
    std::ifstream sortie(dossier.chemin() + "/.sortie"), erreurs(dossier.chemin() + "/.erreurs");
    const std::string s((std::istreambuf_iterator<char>(sortie)), {}), e((std::istreambuf_iterator<char>(erreurs)), {});
    EXPECT_EQ(s, cas.premiere) << cas.tube;
    // Nothing on standard error but the statuses, the command's 141: killed
    // by SIGPIPE.
    std::istringstream statuts(e);
    std::vector<std::string> lus{std::istream_iterator<std::string>(statuts), {}};
    ASSERT_GT(lus.size(), cas.position) << e;
    EXPECT_EQ(lus[cas.position], "141") << e;
    EXPECT_EQ(e.find_first_not_of("0123456789 \n"), std::string::npos) << e;
    EXPECT_TRUE(fichiersCoherents(dossier.lire()));
  }
}

// ---------------------------------------------------------------------------
// At a terminal: the progress line, Ctrl-C
// ---------------------------------------------------------------------------

// The files hold exactly the primes they count.
void fichiersExacts(const DossierTemporaire& dossier) {
  const DonneesFichiers apres = dossier.lire();
  ASSERT_TRUE(apres.NN2 && apres.liste2);
  EXPECT_TRUE(memesOctets(oracle::texteListe(std::stol(*apres.NN2)), *apres.liste2));
}

struct CasCtrlC {
  const char* nom;
  std::vector<std::string> arguments;
  const char* progression;  // what standard error shows while it works
};
CAS_NOMME(CasCtrlC)

class CommandesCtrlC : public ::testing::TestWithParam<CasCtrlC> {
protected:
  void SetUp() override {
    if (!raisonSansTerminal().empty()) GTEST_SKIP() << "no pseudo-terminal here: " << raisonSansTerminal();
  }
};

// A long command shows its progress on standard error as the dialogue
// does; Ctrl-C ends it by SIGINT (status 130 in a shell), with no answer
// written and the files holding exactly the primes they count.
TEST_P(CommandesCtrlC, FinitParSIGINTFichiersExacts) {
  const CasCtrlC& cas = GetParam();
  DossierTemporaire dossier;
  dossier.ecrire(fichiersNeufs());
  SessionTerminal t(dossier.chemin(), 200, SessionTerminal::Erreurs::aPart, cas.arguments);
  ASSERT_TRUE(t.attendreErreurs(cas.progression)) << t.erreurs();
  t.taperSansAttendre("\x03");
  const int statut = t.attendreFin();
  EXPECT_TRUE(statut != -1 && WIFSIGNALED(statut) && WTERMSIG(statut) == SIGINT) << statut;
  EXPECT_EQ(t.sortie().find_first_of("0123456789"), std::string::npos) << t.sortie();
  fichiersExacts(dossier);
}

const CasCtrlC casCtrlC[] = {
    CasCtrlC{"premier_lointain", {"premier", "300000000"}, "Rang atteint : "},
    CasCtrlC{"compte_large", {"compte", "10000000000000000", "30000000000000000"}, "\r"},
};

INSTANTIATE_TEST_SUITE_P(Commandes, CommandesCtrlC, ::testing::ValuesIn(casCtrlC), NomDuCas());

}  // namespace
