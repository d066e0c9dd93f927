// The work ahead (primes sieved and written out on other cores, a prepared
// liste2.txt parsed there) against the table's own path on one core: the
// same passes over the same files, run once without workers and once with
// workers on lots whose edges fall anywhere in the files, must leave the
// same registers, the same table, the same two files byte for byte and the
// same lines on standard error. The files are random: spacing, damage of
// every kind, some of it on the very edge of a lot, values after the count.
#include "console/interruption.h"
#include "support/dossier.h"
#include "table/anticipation/lots.h"
#include "table/verdicts/garde.h"
#include "table/passe.h"
#include "table/table.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Hasard = std::mt19937_64;

int64_t entre(Hasard& h, int64_t a, int64_t b) { return std::uniform_int_distribution<int64_t>(a, b)(h); }

// One pass up to `rang`; with `abimer`, the file is damaged at random first
// (after the table loaded it, as another program would).
struct Etape {
  Placement placement;
  int64_t rang;
  bool abimer = false;
};

struct CasParallele {
  std::string nom;
  // liste2.txt and NN2.txt before the first pass.
  std::function<DonneesFichiers(Hasard&)> fichiers;
  std::vector<Etape> etapes;
  // The cutting of the work ahead; by default small and random lots.
  std::function<void(parallele::Reglages&, Hasard&)> decoupage;
  int tirages = 30;
  long octetsParFichier = 0;  // largest file the passes may write (0: none)
};

void PrintTo(const CasParallele& cas, std::ostream* os) { *os << cas.nom; }

// What a run leaves behind.
struct Etat {
  std::vector<int64_t> Nprem;
  std::vector<int64_t> registres;  // np, npmax, Npremmax, NN, pos, in memory only
  std::optional<std::string> liste2, NN2;
  std::string erreurs;
};

// ---------------------------------------------------------------------------
// Random files
// ---------------------------------------------------------------------------

std::string avecEspacement(int64_t n, Hasard& h) {
  static const char* const separateurs[] = {" ", "  ", "\n", " \n", "\t", " \t ", "\r\n"};
  std::string texte;
  for (int64_t p : oracle::premiersPremiers(n)) {
    texte += std::to_string(p);
    texte += entre(h, 0, 3) == 0 ? separateurs[entre(h, 0, 6)] : " ";
  }
  return texte;
}

// One damage at byte `o` (kept within the text): a digit made a letter or
// another digit, a separator taken away, doubled or made a line feed, a
// leading zero, or the end cut there.
void abimerA(std::string& texte, size_t o, Hasard& h) {
  if (texte.empty()) return;
  o = std::min(o, texte.size() - 1);
  switch (entre(h, 0, 6)) {
    case 0: texte[o] = 'x'; break;
    case 1: texte[o] = static_cast<char>('0' + entre(h, 0, 9)); break;
    case 2: texte.erase(o, 1); break;
    case 3: texte.insert(o, " "); break;
    case 4: texte[o] = texte[o] == ' ' ? '\n' : texte[o]; break;
    case 5: texte.insert(o, "0"); break;
    case 6: texte.resize(o); break;
  }
}

void abimer(std::string& texte, Hasard& h) {
  const int64_t fois = entre(h, 1, 2);
  for (int64_t k = 0; k < fois && texte.size() > 5; ++k)
    abimerA(texte, static_cast<size_t>(entre(h, 4, static_cast<int64_t>(texte.size()) - 1)), h);
}

DonneesFichiers preparee(int64_t n, int64_t compte) { return {oracle::texteListe(n), std::to_string(compte)}; }

DonneesFichiers abimee(int64_t n, Hasard& h) {
  DonneesFichiers f = preparee(n, n);
  abimer(*f.liste2, h);
  return f;
}

// ---------------------------------------------------------------------------
// The cutting of the work ahead
// ---------------------------------------------------------------------------

void petitsLots(parallele::Reglages& r, Hasard& h) {
  r.fils = static_cast<int>(entre(h, 1, 3));
  r.calculsAvantLots = entre(h, 0, 20);
  r.premierLotCalcule = entre(h, 1, 16);
  r.plusGrandLotCalcule = r.premierLotCalcule * entre(h, 1, 40);
  r.lecturesAvantLots = entre(h, 0, 20);
  r.resteMinimalPourLots = entre(h, 1, 500);
  r.premierLotLu = entre(h, 1, 48);
  r.plusGrandLotLu = r.premierLotLu * entre(h, 1, 20);
  r.fenetre = static_cast<int>(entre(h, 1, 6));
}

// Lots of 64 bytes from the first value read after rank 2: their edges lie
// at 4 + 64 k.
constexpr int64_t lotFixe = 64;
void lotsDe64Octets(parallele::Reglages& r, Hasard&) {
  r.fils = 2;
  r.lecturesAvantLots = 0;
  r.resteMinimalPourLots = 1;
  r.premierLotLu = r.plusGrandLotLu = lotFixe;
}

// The cutting the program uses: lots large enough to go to the file's own
// writing thread.
void lotsUsuels(parallele::Reglages& r, Hasard&) { r.fils = 3; }

// ---------------------------------------------------------------------------
// Runs
// ---------------------------------------------------------------------------

class Parallele : public DossierDeTravail, public ::testing::WithParamInterface<CasParallele> {
protected:
  void TearDown() override {
    parallele::reglages() = parallele::Reglages{};
    DossierDeTravail::TearDown();
  }

  // Runs the case's passes on `avant` from a fresh table; `h` draws the
  // damage, the same for both runs.
  static Etat executer(const CasParallele& cas, const DonneesFichiers& avant, Hasard h) {
    ecrire(avant.liste2.value_or(""), avant.NN2.value_or(""));
    table = TablePremiers{};
    table.semer();
    std::FILE* journal = std::tmpfile();
    const int erreurs = dup(STDERR_FILENO);
    dup2(fileno(journal), STDERR_FILENO);
    rlimit avantLimite{};
    getrlimit(RLIMIT_FSIZE, &avantLimite);
    if (cas.octetsParFichier > 0) {
      rlimit limite = avantLimite;
      limite.rlim_cur = static_cast<rlim_t>(cas.octetsParFichier);
      setrlimit(RLIMIT_FSIZE, &limite);
    }
    for (const Etape& e : cas.etapes) {
      if (e.abimer) {
        std::string texte = contenu("liste2.txt").value_or("");
        abimer(texte, h);
        ecrire(texte, contenu("NN2.txt").value_or(""));
      }
      passeJusqua(e.placement, e.rang);
    }
    table.laisserLesCalculsAnticipes();
    setrlimit(RLIMIT_FSIZE, &avantLimite);
    dup2(erreurs, STDERR_FILENO);
    close(erreurs);
    Etat etat;
    for (int64_t r = 0; r <= table.npmax; ++r) etat.Nprem.push_back(table.Nprem[static_cast<size_t>(r)]);
    etat.registres = {table.np, table.npmax, table.Npremmax, table.NN, table.pos, table.enMemoire()};
    etat.liste2 = contenu("liste2.txt");
    etat.NN2 = contenu("NN2.txt");
    std::rewind(journal);
    for (int c; (c = std::fgetc(journal)) != EOF;) etat.erreurs += static_cast<char>(c);
    std::fclose(journal);
    return etat;
  }
};

TEST_P(Parallele, MemeTableMemesFichiersMemesMessages) {
  const CasParallele& cas = GetParam();
  // A file larger than the limit makes the kernel send SIGXFSZ; the write
  // is refused instead, as the program has it.
  const auto ancien = signal(SIGXFSZ, SIG_IGN);
  for (int tirage = 0; tirage < cas.tirages; ++tirage) {
    Hasard h(static_cast<uint64_t>(tirage) * 7919 + 17);
    const DonneesFichiers avant = cas.fichiers(h);
    parallele::reglages() = parallele::Reglages{};
    parallele::reglages().fils = 0;
    const Hasard dommages = h;
    const Etat seul = executer(cas, avant, dommages);
    (cas.decoupage ? cas.decoupage : petitsLots)(parallele::reglages(), h);
    const Etat ensemble = executer(cas, avant, dommages);
    SCOPED_TRACE("tirage " + std::to_string(tirage));
    ASSERT_EQ(seul.registres, ensemble.registres) << seul.erreurs << "--\n" << ensemble.erreurs;
    ASSERT_EQ(seul.Nprem, ensemble.Nprem);
    ASSERT_EQ(seul.NN2, ensemble.NN2);
    ASSERT_EQ(seul.liste2.has_value(), ensemble.liste2.has_value());
    if (seul.liste2) {
      ASSERT_TRUE(memesOctets(*seul.liste2, *ensemble.liste2));
    }
    ASSERT_EQ(seul.erreurs, ensemble.erreurs);
  }
  signal(SIGXFSZ, ancien);
}

const CasParallele casParallele[] = {
    {"CalculDepuisLesFichiersNeufs",
     [](Hasard&) { return DonneesFichiers{"2 3 ", "2"}; },
     {{Placement::reprise, 40}, {Placement::reprise, 3000}, {Placement::depart, 100}, {Placement::saut, 5000},
      {Placement::reprise, 9000}},
     nullptr},
    {"LectureDUnFichierPrepare",
     [](Hasard&) { return preparee(6000, 6000); },
     {{Placement::reprise, 1500}, {Placement::reprise, 5000}, {Placement::saut, 6500}, {Placement::reprise, 7000}},
     nullptr},
    {"LectureDUnFichierAbime",
     [](Hasard& h) { return abimee(4000, h); },
     {{Placement::reprise, 1000}, {Placement::reprise, 3500}, {Placement::reprise, 4500}},
     nullptr, 80},
    {"AutreEspacement",
     [](Hasard& h) { return DonneesFichiers{avecEspacement(4000, h), "4000"}; },
     {{Placement::reprise, 2000}, {Placement::saut, 3900}, {Placement::depart, 4100}, {Placement::reprise, 4300}},
     nullptr},
    {"AutreEspacementAbime",
     [](Hasard& h) {
       DonneesFichiers f{avecEspacement(3000, h), "3000"};
       abimer(*f.liste2, h);
       return f;
     },
     {{Placement::reprise, 2500}, {Placement::reprise, 3300}},
     nullptr, 60},
    {"DommageSurUnBordDeLot",
     [](Hasard& h) {
       DonneesFichiers f = preparee(5000, 5000);
       const int64_t bord = 4 + lotFixe * entre(h, 1, 300) + entre(h, -2, 2);
       abimerA(*f.liste2, static_cast<size_t>(bord), h);
       return f;
     },
     {{Placement::reprise, 5200}},
     lotsDe64Octets, 80},
    {"ValeursApresLeCompte",
     [](Hasard& h) {
       DonneesFichiers f = preparee(3000, entre(h, 1000, 2999));
       if (entre(h, 0, 1) == 0) abimerA(*f.liste2, f.liste2->size() - static_cast<size_t>(entre(h, 1, 3000)), h);
       return f;
     },
     {{Placement::reprise, 500}, {Placement::reprise, 3500}},
     nullptr},
    {"CompteAuDelaDuFichier",
     [](Hasard& h) { return preparee(3000, entre(h, 3001, 4000)); },
     {{Placement::reprise, 3500}, {Placement::saut, 4200}},
     nullptr},
    {"DommageApresChargement",
     [](Hasard&) { return preparee(4000, 4000); },
     {{Placement::reprise, 3000}, {Placement::saut, 3500, true}, {Placement::reprise, 5000, true}},
     nullptr},
    {"GrandsLotsEcritsParLeFil",
     [](Hasard&) { return preparee(300000, 300000); },
     {{Placement::reprise, 300000}, {Placement::reprise, 2500000}},
     lotsUsuels, 2},
    {"FichierPleinPendantLesGrandsLots",
     [](Hasard&) { return DonneesFichiers{"2 3 ", "2"}; },
     {{Placement::reprise, 2500000}, {Placement::reprise, 2600000}},
     lotsUsuels, 2, 15000000},
};

INSTANTIATE_TEST_SUITE_P(Table, Parallele, ::testing::ValuesIn(casParallele), NomDuCas());

// ---------------------------------------------------------------------------
// A command abandoned while the work ahead runs
// ---------------------------------------------------------------------------

struct CasAbandon {
  std::string nom;
  int64_t preparees;  // primes of a prepared liste2.txt, counted (0: fresh files)
  int64_t cible;      // rank the command was to reach
};

void PrintTo(const CasAbandon& cas, std::ostream* os) { *os << cas.nom; }

class Abandon : public DossierDeTravail, public ::testing::WithParamInterface<CasAbandon> {
protected:
  void TearDown() override {
    interruption::effacer();
    parallele::reglages() = parallele::Reglages{};
    DossierDeTravail::TearDown();
  }
};

// Ctrl-C at a random rank, as a dialogue's loop meets it: the pass is
// recorded, so both files hold exactly the primes in memory, and they stay
// so (no worker, no writing thread goes on); the next pass goes on from
// there.
TEST_P(Abandon, FichiersExactsEtPlusRienNeTourne) {
  const CasAbandon& cas = GetParam();
  for (int tirage = 0; tirage < 12; ++tirage) {
    SCOPED_TRACE("tirage " + std::to_string(tirage));
    Hasard h(static_cast<uint64_t>(tirage) + 101);
    if (cas.preparees > 0) ecrire(oracle::texteListe(cas.preparees), std::to_string(cas.preparees));
    else ecrire("2 3 ", "2");
    table = TablePremiers{};
    table.semer();
    parallele::reglages() = parallele::Reglages{};
    if (tirage % 2 == 1) petitsLots(parallele::reglages(), h);
    const int64_t abandon = entre(h, 3, cas.cible);
    bool interrompue = false;
    try {
      table.ouvrirtable(Placement::reprise);
      GardePasse garde;
      while (table.np < cas.cible && table.premiersuivant()) {
        if (table.np == abandon) interruption::etat::demande.store(true);
        interruption::verifier();
      }
      table.fermertable();
      table.fermerpasse();
    } catch (const CommandeInterrompue&) {
      interrompue = true;
    }
    interruption::effacer();
    ASSERT_TRUE(interrompue);
    ASSERT_EQ(table.npmax, abandon);
    ASSERT_EQ(table.np, abandon);
    const int64_t n = abandon;
    const std::string attendu = oracle::texteListe(std::max(n, cas.preparees));
    const auto liste = contenu("liste2.txt");
    ASSERT_TRUE(memesOctets(attendu, liste.value_or("")));
    ASSERT_EQ(contenu("NN2.txt"), std::to_string(std::max(n, cas.preparees)));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(contenu("liste2.txt"), liste);
    passeJusqua(Placement::reprise, n + 5000);
    ASSERT_TRUE(memesOctets(oracle::texteListe(std::max(n + 5000, cas.preparees)), contenu("liste2.txt").value_or("")));
  }
}

const CasAbandon casAbandon[] = {
    {"PendantLeCalcul", 0, 400000},
    {"PendantLaLecture", 300000, 300000},
    {"PendantLaLecturePuisLeCalcul", 100000, 300000},
};

INSTANTIATE_TEST_SUITE_P(Table, Abandon, ::testing::ValuesIn(casAbandon), NomDuCas());

}  // namespace
