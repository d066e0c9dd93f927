// The number field sieve alone, for the bench and its tuning: factors each
// number read from standard input (one a line) and prints, on one line, the
// divisors found, the seconds of each stage, the processor seconds, the
// figures of the run (bases, special ideals, relations, matrix) and the
// peak resident memory.
//
//     nfs [--fils N] [--graine G] [--degre D] [--coefficients C]
//         [--candidats K] [--points P] [--lim0 B0] [--lim1 B1]
//         [--lpb0 L0] [--lpb1 L1] [--mfb0 M0] [--mfb1 M1]
//         [--seuil0 S0] [--seuil1 S1] [--I logI] [--qmin Q]
//         [--fraction F] [--fusion R]
//
// The parameters given replace those of the table for the number's size.
#include "theorie/nfs/gnfs.h"

#include <NTL/ZZ.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

// Processor seconds of the whole process so far, every thread's.
double processeur() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double memoireMo() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024;
}

int main(int argc, char** argv) {
  nfs::Reglages reglages;
  std::map<std::string, double> options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string nom = argv[i];
    if (nom.rfind("--", 0) != 0) {
      std::cerr << "option inconnue " << nom << "\n";
      return 2;
    }
    options[nom.substr(2)] = std::atof(argv[i + 1]);
  }
  for (const char* connue : {"fils", "graine", "degre", "coefficients", "candidats", "points", "lim0", "lim1",
                             "lpb0", "lpb1", "mfb0", "mfb1", "seuil0", "seuil1", "I", "qmin", "fraction", "fusion"})
    options.emplace(connue, -1);
  if (options.size() != 18) {
    std::cerr << "option inconnue\n";
    return 2;
  }
  auto donne = [&](const char* nom) { return options[nom] >= 0; };
  if (donne("fils")) reglages.fils = static_cast<int>(options["fils"]);
  if (donne("graine")) reglages.graine = static_cast<uint64_t>(options["graine"]);
  std::string ligne;
  while (std::getline(std::cin, ligne)) {
    if (ligne.empty()) continue;
    const NTL::ZZ n = NTL::conv<NTL::ZZ>(ligne.c_str());
    nfs::Parametres p = nfs::parametresPour(static_cast<long>(ligne.size()));
    auto mettre = [&](const char* nom, auto& champ) {
      if (donne(nom)) champ = static_cast<std::remove_reference_t<decltype(champ)>>(options[nom]);
    };
    mettre("degre", p.selection.degre);
    mettre("coefficients", p.selection.coefficients);
    mettre("candidats", p.selection.candidats);
    mettre("points", p.selection.points);
    mettre("lim0", p.bornes[nfs::rationnel]);
    mettre("lim1", p.bornes[nfs::algebrique]);
    mettre("lpb0", p.crible.bornes.grands[nfs::rationnel]);
    mettre("lpb1", p.crible.bornes.grands[nfs::algebrique]);
    mettre("mfb0", p.crible.bornes.cofacteur[nfs::rationnel]);
    mettre("mfb1", p.crible.bornes.cofacteur[nfs::algebrique]);
    mettre("seuil0", p.crible.seuil[nfs::rationnel]);
    mettre("seuil1", p.crible.seuil[nfs::algebrique]);
    mettre("I", p.crible.logI);
    mettre("qmin", p.qMin);
    mettre("fraction", p.fractionRelations);
    mettre("fusion", p.relationsParColonne);
    nfs::Reglages r = reglages;
    r.parametres = p;
    nfs::Bilan b;
    const double cpuAvant = processeur();
    const auto debut = std::chrono::steady_clock::now();
    const std::vector<NTL::ZZ> d = nfs::diviseurs(n, r, &b);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    NTL::ZZ produit(1);
    for (const NTL::ZZ& x : d) {
      std::cout << x << " ";
      produit *= x;
    }
    std::cout << (d.size() >= 2 && produit == n ? "ok" : "ECHEC") << " secondes " << s << " processeur "
              << processeur() - cpuAvant << " polynome " << b.secondesPolynome << " crible " << b.secondesCrible
              << " filtrage " << b.secondesFiltrage << " algebre " << b.secondesAlgebre << " racine "
              << b.secondesRacine << " degre " << b.polynomes.degre() << " base " << b.base[nfs::rationnel] << "/"
              << b.base[nfs::algebrique] << " speciaux " << b.speciaux << " relations " << b.relations
              << " uniques " << b.uniques << " candidats " << b.candidats << " matrice " << b.lignes << "x"
              << b.colonnes << " dependances " << b.dependances << " memoire " << memoireMo() << std::endl;
  }
  return 0;
}
