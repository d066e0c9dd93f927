// The relation store on disk: lines written in batches come back in order,
// each with the offset where it ends; every line checks on its own, so that
// a flipped byte, a line cut short or a run of zeros costs that line alone;
// a file of another calculation is neither read, written nor removed; and
// wherever the file cannot be written the work goes on, said once.
#include "theorie/commun/depot.h"

#include "support/harness.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string entete = "calcul d'essai n 1234567";

std::string lire(const fs::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void ecrire(const fs::path& chemin, const std::string& texte) { std::ofstream(chemin, std::ios::binary) << texte; }

std::string ligneDe(std::string_view contenu) {
  std::string l;
  commun::ajouterLigne(l, contenu);
  return l;
}

// The content of line i: of every length from a few bytes to some forty.
std::string contenuNumero(int i) {
  return "r " + std::to_string(i) + " " + std::string(static_cast<size_t>(i % 37), 'x');
}

// What a store read back: each line's content and where it ends.
struct Lu {
  std::vector<std::string> contenus;
  std::vector<uint64_t> fins;
  uint64_t ecartees = 0;
  bool repris = false;
  bool enregistre = false;
};

Lu relire(const std::string& dossier, const std::string& nom) {
  commun::Depot d(dossier, nom, entete);
  Lu lu;
  lu.ecartees = d.lire([&](std::string_view c, uint64_t fin) {
    lu.contenus.emplace_back(c);
    lu.fins.push_back(fin);
  });
  lu.repris = d.repris();
  lu.enregistre = d.enregistre();
  return lu;
}

// `n` lines numbered from `debut`, given to the store in lots of `parLot`.
void ecrireLignes(commun::Depot& d, int debut, int n, int parLot) {
  for (int i = debut; i < debut + n;) {
    std::string lot;
    size_t combien = 0;
    for (; combien < static_cast<size_t>(parLot) && i < debut + n; ++combien, ++i)
      commun::ajouterLigne(lot, contenuNumero(i));
    d.ajouter(std::move(lot), combien);
  }
}

std::vector<std::string> numeros(int debut, int n) {
  std::vector<std::string> v;
  for (int i = debut; i < debut + n; ++i) v.push_back(contenuNumero(i));
  return v;
}

// The file as a store that read nothing before writes it: its first line,
// then lines 0 .. n - 1.
std::string fichierDe(int n) {
  std::string t = ligneDe(entete);
  for (int i = 0; i < n; ++i) commun::ajouterLigne(t, contenuNumero(i));
  return t;
}

class DepotTest : public ::testing::Test {
protected:
  void SetUp() override { setenv("PREMIERS_RESERVE_DISQUE", "0", 1); }
  DossierTemporaire dossier;
  const std::string nom = "relations_essai.txt";
  fs::path chemin() const { return fs::path(dossier.chemin()) / nom; }
};

TEST(Crc32, ValeurDeControle) {
  // The check value of the CRC-32 of IEEE 802.3 (zlib's, PNG's).
  EXPECT_EQ(commun::crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(commun::crc32(""), 0u);
}

// Every change of one byte of a line, whatever byte it becomes, is seen.
TEST(Ligne, ToutOctetChangeEstVu) {
  const std::string contenu = "r 123 45678 1 9876543 70 81 1022";
  const std::string ligne = ligneDe(contenu);
  ASSERT_EQ(ligne.back(), '\n');
  const std::string_view sansFin(ligne.data(), ligne.size() - 1);
  ASSERT_EQ(commun::contenuDe(sansFin), std::optional<std::string_view>(contenu));
  for (size_t i = 0; i < sansFin.size(); ++i) {
    for (int v = 0; v < 256; ++v) {
      if (static_cast<char>(v) == sansFin[i]) continue;
      std::string abimee(sansFin);
      abimee[i] = static_cast<char>(v);
      EXPECT_FALSE(commun::contenuDe(abimee)) << i << " " << v;
    }
  }
  for (size_t n = 0; n < sansFin.size(); ++n) EXPECT_FALSE(commun::contenuDe(sansFin.substr(0, n))) << n;
}

// Lines given in lots of every size come back whole and in order, with the
// offset after each, once the store that wrote them is gone.
TEST_F(DepotTest, AllerEtRetour) {
  {
    commun::Depot d(dossier.chemin(), nom, entete);
    EXPECT_EQ(d.lire([](std::string_view, uint64_t) { ADD_FAILURE() << "no file yet"; }), 0u);
    EXPECT_FALSE(d.repris());
    ecrireLignes(d, 0, 3, 1);
    ecrireLignes(d, 3, 2000, 700);  // past a batch at once
    ecrireLignes(d, 2003, 5, 5);
  }
  ASSERT_EQ(lire(chemin()), fichierDe(2008));
  const Lu lu = relire(dossier.chemin(), nom);
  EXPECT_TRUE(lu.repris);
  EXPECT_TRUE(lu.enregistre);
  EXPECT_EQ(lu.ecartees, 0u);
  EXPECT_EQ(lu.contenus, numeros(0, 2008));
  const std::string fichier = lire(chemin());
  for (size_t i = 0; i < lu.fins.size(); ++i) {
    ASSERT_LE(lu.fins[i], fichier.size());
    EXPECT_EQ(fichier[lu.fins[i] - 1], '\n');
    EXPECT_TRUE(fichier.compare(lu.fins[i] - ligneDe(lu.contenus[i]).size(), ligneDe(lu.contenus[i]).size(),
                                ligneDe(lu.contenus[i])) == 0);
  }
}

// A store that read a file goes on after what it kept of it.
TEST_F(DepotTest, LaSuiteApresCeQuiEstGarde) {
  ecrire(chemin(), fichierDe(100));
  {
    commun::Depot d(dossier.chemin(), nom, entete);
    std::vector<uint64_t> fins;
    d.lire([&](std::string_view, uint64_t fin) { fins.push_back(fin); });
    ASSERT_EQ(fins.size(), 100u);
    d.garder(fins[59]);
    ecrireLignes(d, 1000, 10, 3);
  }
  const Lu lu = relire(dossier.chemin(), nom);
  std::vector<std::string> attendus = numeros(0, 60);
  for (const std::string& c : numeros(1000, 10)) attendus.push_back(c);
  EXPECT_EQ(lu.contenus, attendus);
  EXPECT_EQ(lu.ecartees, 0u);
}

// The file damaged every way: what is damaged is dropped and counted,
// everything else comes back, and the next lines follow a clean end.
struct CasAbime {
  const char* nom;
  std::string (*abimer)(const std::string& sain);  // the file of 20 lines, damaged
  std::vector<int> restent;                          // the lines that come back
  uint64_t ecartees;
};
CAS_NOMME(CasAbime)

std::vector<int> sauf(std::vector<int> retirees, int n = 20) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i)
    if (std::find(retirees.begin(), retirees.end(), i) == retirees.end()) v.push_back(i);
  return v;
}

// Where line i (0 for the first after the header) starts in the file.
size_t debutLigne(const std::string& f, int i) {
  size_t p = f.find('\n') + 1;
  for (int k = 0; k < i; ++k) p = f.find('\n', p) + 1;
  return p;
}

const CasAbime casAbimes[] = {
    {"coupe_au_milieu_de_la_derniere", [](const std::string& f) { return f.substr(0, f.size() - 7); }, sauf({19}), 1},
    {"coupe_juste_avant_son_saut_de_ligne", [](const std::string& f) { return f.substr(0, f.size() - 1); },
     sauf({19}), 1},
    {"un_octet_change", [](const std::string& f) {
       std::string g = f;
       g[debutLigne(f, 7) + 3] ^= 0x20;
       return g;
     }, sauf({7}), 1},
    {"un_saut_de_ligne_perdu", [](const std::string& f) {  // two lines become one
       std::string g = f;
       g.erase(debutLigne(f, 5) - 1, 1);
       return g;
     }, sauf({4, 5}), 1},
    {"des_zeros_d_une_coupure", [](const std::string& f) {  // what a power cut may leave
       return f.substr(0, debutLigne(f, 12)) + std::string(3000, '\0') + "\n" + f.substr(debutLigne(f, 12));
     }, sauf({}), 1},
    {"une_ligne_demesuree", [](const std::string& f) {
       return f.substr(0, debutLigne(f, 3)) + std::string(size_t{1} << 17, 'r') + "\n" + f.substr(debutLigne(f, 3));
     }, sauf({}), 1},
    {"des_lignes_vides", [](const std::string& f) {
       return f.substr(0, debutLigne(f, 3)) + "\n\n" + f.substr(debutLigne(f, 3));
     }, sauf({}), 2},
};

class DepotAbime : public DepotTest, public ::testing::WithParamInterface<CasAbime> {};

TEST_P(DepotAbime, LaLigneAbimeeSeuleEstEcartee) {
  const CasAbime& cas = GetParam();
  ecrire(chemin(), cas.abimer(fichierDe(20)));
  {
    commun::Depot d(dossier.chemin(), nom, entete);
    std::vector<std::string> lus;
    EXPECT_EQ(d.lire([&](std::string_view c, uint64_t) { lus.emplace_back(c); }), cas.ecartees);
    std::vector<std::string> attendus;
    for (int i : cas.restent) attendus.push_back(contenuNumero(i));
    EXPECT_EQ(lus, attendus);
    EXPECT_TRUE(d.repris());
    ecrireLignes(d, 100, 2, 2);
  }
  // What the store appends follows whole lines: the next reading finds
  // them, and loses no more than the first did.
  const Lu lu = relire(dossier.chemin(), nom);
  EXPECT_LE(lu.ecartees, cas.ecartees);
  ASSERT_GE(lu.contenus.size(), 2u);
  EXPECT_EQ(lu.contenus[lu.contenus.size() - 2], contenuNumero(100));
  EXPECT_EQ(lu.contenus.back(), contenuNumero(101));
}

INSTANTIATE_TEST_SUITE_P(Depot, DepotAbime, ::testing::ValuesIn(casAbimes), NomDuCas());

// A file whose first line names another calculation, or is damaged: not
// read, not written, not removed, said once.
TEST_F(DepotTest, UnFichierDUnAutreCalculEstRefuse) {
  const std::string premieres[] = {ligneDe("calcul d'essai n 7654321"), ligneDe(entete).substr(1), "x\n"};
  for (const std::string& premiere : premieres) {
    SCOPED_TRACE(premiere);
    const std::string autre = premiere + ligneDe("r 1 2 3");
    ecrire(chemin(), autre);
    ::testing::internal::CaptureStderr();
    {
      commun::Depot d(dossier.chemin(), nom, entete);
      EXPECT_EQ(d.lire([](std::string_view, uint64_t) { ADD_FAILURE() << "read"; }), 0u);
      EXPECT_FALSE(d.repris());
      EXPECT_FALSE(d.enregistre());
      ecrireLignes(d, 0, 600, 600);
      d.effacer();
    }
    const std::string dit = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(dit, nom + " : fichier d'un autre calcul, laisse tel quel ; le calcul continue en memoire vive, sans "
                         "enregistrer ses relations suivantes.\n");
    EXPECT_EQ(lire(chemin()), autre);
  }
}

// An empty file, or one whose first line a kill cut short before anything
// followed it: this calculation's, with nothing in it.
TEST_F(DepotTest, FichierVideOuEnteteCoupee) {
  for (const std::string& debut : {std::string(), ligneDe(entete).substr(0, 10)}) {
    ecrire(chemin(), debut);
    {
      commun::Depot d(dossier.chemin(), nom, entete);
      EXPECT_EQ(d.lire([](std::string_view, uint64_t) { ADD_FAILURE() << "read"; }), 0u);
      EXPECT_TRUE(d.enregistre());
      ecrireLignes(d, 0, 4, 4);
    }
    EXPECT_EQ(lire(chemin()), fichierDe(4));
  }
}

// The calculation is over: its file goes, and what was still to be written
// with it.
TEST_F(DepotTest, EffacerEnleveLeFichier) {
  ecrire(chemin(), fichierDe(5));
  commun::Depot d(dossier.chemin(), nom, entete);
  d.lire([](std::string_view, uint64_t) {});
  ecrireLignes(d, 5, 3000, 1000);
  d.effacer();
  EXPECT_FALSE(fs::exists(chemin()));
  ecrireLignes(d, 0, 1000, 1000);
  EXPECT_FALSE(fs::exists(chemin()));
}

// Where the file cannot be written, the lines are dropped, the store says
// it once and never fails; whatever is in the way stays as it was. (The
// disk's reserve, read once a process, is left to the built program's
// tests.)
struct CasSansEcriture {
  const char* nom;
  void (*preparer)(const fs::path& dossier, const fs::path& fichier);
  const char* raison;  // in the line said
};
CAS_NOMME(CasSansEcriture)

const CasSansEcriture casSansEcriture[] = {
    {"un_dossier_a_sa_place", [](const fs::path&, const fs::path& f) { fs::create_directory(f); },
     "pas un fichier ordinaire"},
    {"un_fifo_a_sa_place", [](const fs::path&, const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
     "pas un fichier ordinaire"},
};

class DepotSansEcriture : public DepotTest, public ::testing::WithParamInterface<CasSansEcriture> {};

TEST_P(DepotSansEcriture, DitUneFoisEtContinue) {
  const CasSansEcriture& cas = GetParam();
  cas.preparer(dossier.chemin(), chemin());
  const bool avant = fs::exists(fs::symlink_status(chemin()));
  ::testing::internal::CaptureStderr();
  {
    commun::Depot d(dossier.chemin(), nom, entete);
    d.lire([](std::string_view, uint64_t) { ADD_FAILURE() << "read"; });
    for (int i = 0; i < 5; ++i) ecrireLignes(d, i * 1000, 1000, 1000);
  }
  const std::string dit = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(dit, nom + " : " + cas.raison +
                     " ; le calcul continue en memoire vive, sans enregistrer ses relations suivantes.\n");
  // Nothing made, nothing left: the file is there as it was, or not at all.
  EXPECT_EQ(fs::exists(fs::symlink_status(chemin())), avant);
  if (avant) {
    EXPECT_FALSE(fs::is_regular_file(chemin()));
  }
}

INSTANTIATE_TEST_SUITE_P(Depot, DepotSansEcriture, ::testing::ValuesIn(casSansEcriture), NomDuCas());

// A directory that is not one: the first batch finds out, says it once.
TEST_F(DepotTest, DossierQuiNEnEstPasUn) {
  ecrire(chemin(), "un fichier");
  ::testing::internal::CaptureStderr();
  {
    commun::Depot d(chemin().string(), "dedans.txt", entete);
    d.lire([](std::string_view, uint64_t) { ADD_FAILURE() << "read"; });
    for (int i = 0; i < 3; ++i) ecrireLignes(d, 0, 600, 600);
  }
  const std::string dit = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(dit.begin(), dit.end(), '\n'), 1) << dit;
  EXPECT_NE(dit.find("dedans.txt : ecriture impossible ("), std::string::npos) << dit;
  EXPECT_EQ(lire(chemin()), "un fichier");
}

// Two stores on one file: the second finds it locked and leaves it to the
// first, which writes on; the file holds the first's lines alone.
TEST_F(DepotTest, UnSeulEcrivainParFichier) {
  ecrire(chemin(), fichierDe(3));
  {
    commun::Depot premier(dossier.chemin(), nom, entete);
    premier.lire([](std::string_view, uint64_t) {});
    ::testing::internal::CaptureStderr();
    {
      commun::Depot second(dossier.chemin(), nom, entete);
      EXPECT_EQ(second.lire([](std::string_view, uint64_t) { ADD_FAILURE() << "read"; }), 0u);
      EXPECT_FALSE(second.enregistre());
      ecrireLignes(second, 50, 10, 10);
      second.effacer();
    }
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("utilise par un autre programme"), std::string::npos);
    ecrireLignes(premier, 3, 2, 2);
  }
  EXPECT_EQ(lire(chemin()), fichierDe(5));
}

}  // namespace
