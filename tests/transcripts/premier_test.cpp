// Whole sessions of the ranked listing (entry [2]): every command form at its
// limits, the refusals, the hundreds grouping, and the table carried over
// from earlier commands, earlier runs and prepared files.
#include "support/harness.h"
#include "transcripts/ecrans.h"

#include <sstream>

namespace {

using ecrans::item;
using ecrans::listeDebut;
using ecrans::listeSuite;

// premiers()[r] is the prime of rank r, taken from the harness's own list.
const std::vector<long>& premiers() {
  static const std::vector<long> p = [] {
    std::vector<long> v{0};
    std::istringstream liste(*fichiersAvecPremiers(3100).liste2);
    for (long x; liste >> x;) v.push_back(x);
    return v;
  }();
  return p;
}

std::string items(long de, long a) { return ecrans::itemsGroupes(premiers(), de, a); }

// The status line and prompt with `n` primes loaded.
std::string A(long n) { return ecrans::invite(n, premiers()[static_cast<size_t>(n)]); }

// The answer to "=K" or "=-K".
std::string eme(long rang) {
  return " \n \n \t " + std::to_string(rang) + " eme nombre premier : " +
         item(rang, premiers()[static_cast<size_t>(rang)]);
}

// Entry [2] at the start of a run, with the first prompt.
const std::string debut = ecrans::accueil + ecrans::entetePremier(2, 3) + ecrans::inviteDebut;

DonneesFichiers F(long n) { return fichiersAvecPremiers(n); }

struct CasPremier {
  const char* nom;
  DonneesFichiers avant;
  std::vector<std::string> reponses;
  std::string sortie;
  DonneesFichiers apres;
};
CAS_NOMME(CasPremier)

class ListeParRangs : public ::testing::TestWithParam<CasPremier> {};

TEST_P(ListeParRangs, SortieEtFichiers) {
  const CasPremier& cas = GetParam();
  Session s = lancer(lignes(cas.reponses), cas.avant);
  EXPECT_TRUE(memesOctets(cas.sortie, s.sortie));
  EXPECT_EQ(s.statut, 1);
  EXPECT_EQ(s.apres.liste2, cas.apres.liste2);
  EXPECT_EQ(s.apres.NN2, cas.apres.NN2);
}

const CasPremier casPremier[] = {
    CasPremier{"premiere_commande_5", F(2), {"2", "5", "0", "0"},
               debut + listeDebut + item(3, 5) + item(4, 7) + item(5, 11) + item(6, 13) +
                   item(7, 17) + ecrans::invite(7, 17) + listeSuite + ecrans::accueil,
               {"2 3 5 7 11 13 17 ", "7"}},
    CasPremier{"zero_au_premier_lancement", F(2), {"2", "0", "0"},
               debut + listeDebut + ecrans::accueil, F(2)},
    CasPremier{"egal_zero_au_premier_lancement", F(2), {"2", "=0", "0"},
               debut + eme(2) + ecrans::accueil, F(2)},
    CasPremier{"egal_zero_montre_le_dernier", F(2), {"2", "5", "=0", "0"},
               debut + listeDebut + items(3, 7) + A(7) + eme(7) + ecrans::accueil, F(7)},
    CasPremier{"menu_2_deux_fois_dans_un_lancement", F(2), {"2", "5", "0", "2", "3", "0", "0"},
               debut + listeDebut + items(3, 7) + A(7) + listeSuite + ecrans::accueil +
                   ecrans::entetePremier(7, 17) + A(7) + listeSuite + items(8, 10) + A(10) +
                   listeSuite + ecrans::accueil,
               F(10)},
    // Below the last loaded rank "=m" is refused; at it, it shows that prime.
    CasPremier{"egal_m_refuse_sous_npmax_accepte_a_npmax", F(2),
               {"2", "5", "=6", "=1", "=7", "0", "0"},
               debut + listeDebut + items(3, 7) + A(7) + A(7) + A(7) + eme(7) + A(7) + listeSuite +
                   ecrans::accueil,
               F(7)},
    CasPremier{"egal_m_au_dela", F(2), {"2", "=10", "0", "0"},
               debut + eme(10) + A(10) + listeSuite + ecrans::accueil, F(10)},
    // A refused "=6" must not make the next plain number a rank.
    CasPremier{"refus_efface_le_signe_egal", F(2), {"2", "5", "=6", "3", "0", "0"},
               debut + listeDebut + items(3, 7) + A(7) + A(7) + listeSuite + items(8, 10) + A(10) +
                   listeSuite + ecrans::accueil,
               F(10)},
    // The reader's own refusals bring back its prompt alone, without the status line.
    CasPremier{"ligne_refusee_par_le_lecteur", F(2), {"2", "5", "abc", "-0", "", "3", "0", "0"},
               debut + listeDebut + items(3, 7) + A(7) + ecrans::inviteEtoile +
                   ecrans::inviteEtoile + ecrans::inviteEtoile + listeSuite + items(8, 10) + A(10) +
                   listeSuite + ecrans::accueil,
               F(10)},
    CasPremier{"etoile_refusee_a_deux_premiers", F(2), {"2", "*", "0", "0"},
               debut + ecrans::inviteDebut + listeDebut + ecrans::accueil, F(2)},
    // "-3" at the first start brings in 5, the first prime above 3, and lists nothing.
    CasPremier{"moins_m_au_premier_lancement", F(2), {"2", "-2", "-3", "0", "0"},
               debut + ecrans::inviteDebut + listeDebut + A(3) + listeSuite + ecrans::accueil, F(3)},
    CasPremier{"moins_m_aux_limites_apres_5", F(2),
               {"2", "5", "-16", "-17", "=-19", "2", "0", "0"},
               debut + listeDebut + items(3, 7) + A(7) + A(7) + listeSuite + ecrans::invite(8, 19) +
                   " \n \n \t 8 eme nombre premier :    [ 8 : 19 ] " + ecrans::invite(9, 23) +
                   listeSuite + item(10, 29) + item(11, 31) + A(11) + listeSuite + ecrans::accueil,
               F(11)},
    // 601, the first prime above 600, is rank 110: loaded, shown only in the status line.
    CasPremier{"moins_m_liste_jusqua_m", F(2), {"2", "-600", "1", "0", "0"},
               debut + listeDebut + items(3, 109) + ecrans::invite(110, 601) + listeSuite +
                   item(111, 607) + A(111) + listeSuite + ecrans::accueil,
               F(111)},
    CasPremier{"egal_moins_m", F(2), {"2", "5", "=-30", "0", "0"},
               debut + listeDebut + items(3, 7) + A(7) + " \n \n \t 10 eme nombre premier :    [ 10 : 29 ] " +
                   ecrans::invite(11, 31) + listeSuite + ecrans::accueil,
               F(11)},
    CasPremier{"centaines_95_a_105", F(2), {"2", "92", "11", "0", "0"},
               debut + listeDebut + items(3, 94) + A(94) + listeSuite + item(95, 499) +
                   item(96, 503) + item(97, 509) + item(98, 521) + item(99, 523) + item(100, 541) +
                   " \n \n \n " + item(101, 547) + item(102, 557) + item(103, 563) +
                   item(104, 569) + item(105, 571) + A(105) + listeSuite + ecrans::accueil,
               F(105)},
    CasPremier{"centaines_jusqua_101", F(2), {"2", "99", "0", "0"},
               debut + listeDebut + items(3, 100) + " \n \n \n " + item(101, 547) + A(101) +
                   listeSuite + ecrans::accueil,
               F(101)},
    // A plain m whose rank np + m passes 2^63 - 1, and -2^63 whose value has no
    // positive counterpart, are refused like a number behind the last prime.
    CasPremier{"cibles_hors_64_bits_au_premier_lancement", F(2),
               {"2", "9223372036854775806", "-9223372036854775808", "=-9223372036854775808", "0", "0"},
               debut + ecrans::inviteDebut + ecrans::inviteDebut + ecrans::inviteDebut + listeDebut +
                   ecrans::accueil,
               F(2)},
    CasPremier{"cibles_hors_64_bits_apres_5", F(2),
               {"2", "5", "9223372036854775801", "-9223372036854775808", "=-9223372036854775808",
                "0", "0"},
               debut + listeDebut + items(3, 7) + A(7) + A(7) + A(7) + A(7) + listeSuite +
                   ecrans::accueil,
               F(7)},
    // The files of a first run: ranks 3 to 7 are read, 8 and 9 computed and appended.
    CasPremier{"deuxieme_lancement_reprend_les_fichiers", F(7), {"2", "3", "4", "0", "0"},
               debut + listeDebut + items(3, 5) + A(5) + listeSuite + items(6, 9) + A(9) +
                   listeSuite + ecrans::accueil,
               F(9)},
    // A prepared value that is not the prime of its rank is never shown:
    // the file is cut before it and the rank computed.
    CasPremier{"liste_preparee_valeur_fausse_coupee", {"2 3 5 7 11 997 ", "6"}, {"2", "4", "0", "0"},
               debut + listeDebut + items(3, 6) + A(6) + listeSuite + ecrans::accueil, F(6)},
    // Each command resumes reading where the previous one stopped, and the
    // last one runs past the end of the file into computing.
    CasPremier{"liste_preparee_de_3000", F(3000), {"2", "1000", "=2500", "1", "=3005", "0", "0"},
               debut + listeDebut + items(3, 1002) + A(1002) + eme(2500) + A(2500) + listeSuite +
                   items(2501, 2501) + A(2501) + eme(3005) + A(3005) + listeSuite + ecrans::accueil,
               F(3005)},
    // After -m the prime above m is the browser's last prime too.
    CasPremier{"navigateur_apres_moins_m", F(2), {"2", "-20", "*", "1", "9", "0", "0", "0"},
               debut + listeDebut + items(3, 8) + ecrans::invite(9, 23) +
                   ecrans::menuAffiche(9, 23) + " \n \n \t Rang du nombre ? : " +
                   ecrans::resultat(9, 23) + ecrans::menuAffiche(9, 23) + ecrans::invite(9, 23) +
                   listeSuite + ecrans::accueil,
               F(9)},
    // An "=" left pending by the reader survives the browser: "9" is then rank 9.
    CasPremier{"egal_en_attente_survit_au_navigateur", F(2), {"2", "5", "=", "*", "0", "9", "0", "0"},
               debut + listeDebut + items(3, 7) + A(7) + ecrans::inviteEtoile +
                   ecrans::menuAffiche(7, 17) + A(7) + eme(9) + A(9) + listeSuite + ecrans::accueil,
               F(9)},
    // The browser opened first thing in a second visit, while the last
    // command (0) left 0 behind: leaving it still asks for a command.
    CasPremier{"navigateur_juste_apres_une_commande_0", F(2),
               {"2", "5", "0", "2", "*", "0", "3", "0", "0"},
               debut + listeDebut + items(3, 7) + A(7) + listeSuite + ecrans::accueil +
                   ecrans::entetePremier(7, 17) + A(7) + ecrans::menuAffiche(7, 17) + A(7) +
                   listeSuite + items(8, 10) + A(10) + listeSuite + ecrans::accueil,
               F(10)},
};

INSTANTIATE_TEST_SUITE_P(Premier, ListeParRangs, ::testing::ValuesIn(casPremier), NomDuCas());

}  // namespace
