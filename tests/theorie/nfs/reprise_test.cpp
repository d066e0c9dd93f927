// The number field sieve's relations on disk: a run cut short leaves them,
// the next run of the same number takes every one back and goes on to the
// same relations as a run never stopped; a file damaged every way (a line
// cut, a byte changed, a false relation, a relation of another lot, a
// closing line not of its form) loses the damaged lines alone, counted; a
// file of another calculation under the name, an empty one, a directory in
// its place leave the factors right.
#include "theorie/nfs/reprise.h"

#include "theorie/commun/depot.h"
#include "theorie/nfs/gnfs.h"
#include "support/harness.h"
#include "support/nombres.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using NTL::ZZ;

struct Nombre {
  ZZ p, q;
  ZZ n() const { return p * q; }
};

// 40 digits in the optimised build, 32 in the others.
Nombre nombre() {
#ifdef NDEBUG
  const int moitie = 20;
#else
  const int moitie = 16;
#endif
  std::mt19937_64 alea(41);
  return {nombres::premierDe(alea, moitie), nombres::premierDe(alea, moitie)};
}

nfs::Reglages reglages(const std::string& dossier) {
  nfs::Reglages r;
  r.fils = 2;
  r.dossier = dossier;
  r.effacer = false;
  return r;
}

void verifier(const Nombre& x, std::vector<ZZ> d) {
  std::sort(d.begin(), d.end());
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0], std::min(x.p, x.q));
  EXPECT_EQ(d[1], std::max(x.p, x.q));
}

fs::path fichierDe(const std::string& dossier) {
  for (const auto& f : fs::directory_iterator(dossier))
    if (f.path().filename().string().rfind("relations_nfs_", 0) == 0) return f.path();
  return {};
}

std::string lire(const fs::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void ecrire(const fs::path& chemin, const std::string& texte) {
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  f << texte;
}

// A run that writes the file, and its figures.
struct Premier {
  DossierTemporaire dossier;
  nfs::Bilan bilan;
  fs::path fichier;
  std::string texte;

  Premier() {
    verifier(nombre(), nfs::diviseurs(nombre().n(), reglages(dossier.chemin()), &bilan));
    fichier = fichierDe(dossier.chemin());
    texte = lire(fichier);
  }
};

TEST(RepriseNFS, LaSuiteReprendToutesLesRelations) {
  Premier premier;
  ASSERT_FALSE(premier.fichier.empty());
  EXPECT_EQ(premier.texte.find(" n " + nombres::texte(nombre().n()) + " "), premier.texte.find(" n "));
  nfs::Bilan suite;
  verifier(nombre(), nfs::diviseurs(nombre().n(), reglages(premier.dossier.chemin()), &suite));
  EXPECT_EQ(suite.reprises, premier.bilan.relations);
  EXPECT_EQ(suite.ecartees, 0u);
  EXPECT_EQ(suite.relations, premier.bilan.relations);
  EXPECT_EQ(suite.speciaux, premier.bilan.speciaux);
  // Once n is factored, the file goes.
  nfs::Reglages r = reglages(premier.dossier.chemin());
  r.effacer = true;
  verifier(nombre(), nfs::diviseurs(nombre().n(), r));
  EXPECT_TRUE(fichierDe(premier.dossier.chemin()).empty());
  EXPECT_FALSE(nfs::relationsEnAttente(nombre().n(), r));
}

// The line after the first "r" line of a lot, and where it starts.
size_t debutDeLaLigne(const std::string& texte, size_t ligne) {
  size_t debut = 0;
  for (size_t k = 0; k < ligne; ++k) debut = texte.find('\n', debut) + 1;
  return debut;
}

struct Dommage {
  const char* nom;
  // The file changed; the lines the next run drops.
  std::function<std::string(const std::string&)> changer;
  uint64_t ecartees;
  bool memesRelations;  // the run ends with those of a run never stopped
};
CAS_NOMME(Dommage)

// A relation line of the file with a true CRC whose relation is false: a of
// the second relation line plus one.
std::string relationFausse(const std::string& texte) {
  const size_t debut = debutDeLaLigne(texte, 2), fin = texte.find('\n', debut);
  std::string ligne = texte.substr(debut, fin - debut);
  ligne = ligne.substr(0, ligne.rfind(' '));  // its CRC off
  const size_t virgule = ligne.find(',');
  const size_t espace = ligne.find(' ', 2);
  const long a = std::stol(ligne.substr(espace + 1, virgule - espace - 1));
  ligne = ligne.substr(0, espace + 1) + std::to_string(a + 1) + ligne.substr(virgule);
  std::string nouvelle;
  commun::ajouterLigne(nouvelle, ligne);
  return texte.substr(0, debut) + nouvelle + texte.substr(fin + 1);
}

// The lot of the second relation line made another one, its CRC made again.
std::string autreLot(const std::string& texte) {
  const size_t debut = debutDeLaLigne(texte, 2), fin = texte.find('\n', debut);
  std::string ligne = texte.substr(debut, fin - debut);
  ligne = ligne.substr(0, ligne.rfind(' '));
  const size_t espace = ligne.find(' ', 2);
  ligne = "r 999999" + ligne.substr(espace);
  std::string nouvelle;
  commun::ajouterLigne(nouvelle, ligne);
  return texte.substr(0, debut) + nouvelle + texte.substr(fin + 1);
}

class DommagesNFS : public ::testing::TestWithParam<Dommage> {};

TEST_P(DommagesNFS, SeulesLesLignesAbimeesPartent) {
  const Dommage& d = GetParam();
  Premier premier;
  ecrire(premier.fichier, d.changer(premier.texte));
  nfs::Bilan suite;
  verifier(nombre(), nfs::diviseurs(nombre().n(), reglages(premier.dossier.chemin()), &suite));
  EXPECT_EQ(suite.ecartees, d.ecartees);
  EXPECT_GT(suite.reprises, 0u);
  if (d.memesRelations) {
    EXPECT_EQ(suite.relations, premier.bilan.relations);
  }
}

const Dommage dommages[] = {
    // Cut in the middle of a line past the middle of the file: the line
    // cut goes, and the lots after the last whole "f" line are sieved
    // again, to the same relations.
    {"coupe_au_milieu_d_une_ligne",
     [](const std::string& t) {
       const size_t ligne = t.find('\n', t.size() / 2);
       return t.substr(0, ligne + 10);
     },
     1, true},
    {"octet_change",
     [](const std::string& t) {
       std::string u = t;
       u[debutDeLaLigne(t, 3) + 4] ^= 0x04;
       return u;
     },
     1, false},
    {"relation_fausse", relationFausse, 1, false},
    {"relation_d_un_autre_lot", autreLot, 1, false},
    {"fin_de_lot_mal_formee",
     [](const std::string& t) {
       const size_t f = t.find("\nf ") + 1, fin = t.find('\n', f);
       std::string ligne;
       commun::ajouterLigne(ligne, "f x");
       return t.substr(0, f) + ligne + t.substr(fin + 1);
     },
     1, false},
};
INSTANTIATE_TEST_SUITE_P(RepriseNFS, DommagesNFS, ::testing::ValuesIn(dommages), NomDuCas());

// A file under the name whose first line names another calculation is
// neither read nor written nor removed; an empty file, a directory in its
// place: the factors all the same.
TEST(RepriseNFS, FichiersQuiNeSontPasLesSiens) {
  Premier premier;
  const std::string autre = "crible algebrique, relations 1 : n 12345 et d'autres parametres\n";
  ecrire(premier.fichier, autre);
  nfs::Bilan b;
  verifier(nombre(), nfs::diviseurs(nombre().n(), reglages(premier.dossier.chemin()), &b));
  EXPECT_EQ(b.reprises, 0u);
  EXPECT_EQ(lire(premier.fichier), autre);
  ecrire(premier.fichier, "");
  verifier(nombre(), nfs::diviseurs(nombre().n(), reglages(premier.dossier.chemin())));
  fs::remove(premier.fichier);
  fs::create_directory(premier.fichier);
  verifier(nombre(), nfs::diviseurs(nombre().n(), reglages(premier.dossier.chemin())));
  EXPECT_TRUE(fs::is_directory(premier.fichier));
}

}  // namespace
