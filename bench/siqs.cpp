// The quadratic sieve alone, for the bench and its tuning: factors each
// number read from standard input (one a line) and prints, on one line, the
// divisors found, the seconds of the sieve and of the algebra, and the
// figures of the run (factor base, relations, matrix).
//
//     siqs [--fils N] [--graine G] [--vecteurs portable|avx2|avx512] [--dossier D]
//          [--premiers F --blocs B --multiple L --grands G --tolerance T
//           --petit P --exposant E]
//
// The parameters given replace those of the table for the number's size;
// --vecteurs, the sieve's vector instructions in place of the last the
// processor has (a path it lacks stops the tool). As in the program, the
// relations are kept in the working directory (or in D; with --dossier ""
// in memory alone) while a number is factored, and a number cut short goes
// on from them when given again.
#include "theorie/qs/siqs.h"

#include <NTL/ZZ.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

// Processor seconds of the whole process so far, every thread's.
double processeur() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int main(int argc, char** argv) {
  qs::Reglages reglages;
  qs::Parametres p{};
  p.exposant = 0;  // none given
  bool autres = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string nom = argv[i];
    const double v = std::atof(argv[i + 1]);
    if (nom == "--vecteurs") {
      const std::string chemin = argv[i + 1];
      if (chemin == "portable") reglages.vecteurs = qs::Vecteurs::portable;
      else if (chemin == "avx2") reglages.vecteurs = qs::Vecteurs::avx2;
      else if (chemin == "avx512") reglages.vecteurs = qs::Vecteurs::avx512;
      if (!reglages.vecteurs || *reglages.vecteurs > qs::vecteursDisponibles()) {
        std::cerr << "vecteurs " << chemin << " indisponibles\n";
        return 2;
      }
    } else if (nom == "--fils") reglages.fils = static_cast<int>(v);
    else if (nom == "--graine") reglages.graine = static_cast<uint64_t>(v);
    else if (nom == "--dossier") reglages.dossier = argv[i + 1];
    else {
      autres = true;
      if (nom == "--premiers") p.premiers = static_cast<uint32_t>(v);
      else if (nom == "--blocs") p.blocs = static_cast<uint32_t>(v);
      else if (nom == "--multiple") p.multipleGrand = static_cast<uint32_t>(v);
      else if (nom == "--grands") p.grands = static_cast<int>(v);
      else if (nom == "--tolerance") p.tolerance = v;
      else if (nom == "--petit") p.petitCrible = static_cast<uint32_t>(v);
      else if (nom == "--exposant") p.exposant = v;
      else {
        std::cerr << "option inconnue " << nom << "\n";
        return 2;
      }
    }
  }
  std::string ligne;
  while (std::getline(std::cin, ligne)) {
    if (ligne.empty()) continue;
    const NTL::ZZ n = NTL::conv<NTL::ZZ>(ligne.c_str());
    qs::Reglages r = reglages;
    if (autres) {
      // The table's entry, with the parameters given in its place.
      qs::Parametres t = qs::parametresPour(static_cast<long>(ligne.size()));
      if (p.premiers) t.premiers = p.premiers;
      if (p.blocs) t.blocs = p.blocs;
      if (p.multipleGrand) t.multipleGrand = p.multipleGrand;
      if (p.petitCrible) t.petitCrible = p.petitCrible;
      if (p.tolerance != 0) t.tolerance = p.tolerance;
      if (p.exposant != 0) t.exposant = p.exposant;
      for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--grands") == 0) t.grands = p.grands;
      r.parametres = t;
    }
    qs::Bilan b;
    const double cpuAvant = processeur();
    const auto debut = std::chrono::steady_clock::now();
    const std::vector<NTL::ZZ> d = qs::diviseurs(n, r, &b);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    NTL::ZZ produit(1);
    for (const NTL::ZZ& x : d) {
      std::cout << x << " ";
      produit *= x;
    }
    std::cout << (d.size() >= 2 && produit == n ? "ok" : "ECHEC") << " secondes " << s << " processeur "
              << processeur() - cpuAvant << " crible " << b.secondesCrible << " algebre " << b.secondesAlgebre
              << " k " << b.k << " base " << b.premiers << " pmax " << b.plusGrand << " a " << b.coefficientsA
              << " polynomes " << b.polynomes << " candidats " << b.candidats << " pleines " << b.pleines
              << " partielles " << b.partielles << " cycles " << b.cycles << " matrice " << b.lignes << "x"
              << b.colonnes << " dependances " << b.dependances << " fils " << b.fils << " blocs " << b.blocs
              << " estime " << b.octetsEstimes << std::endl;
  }
  return 0;
}
