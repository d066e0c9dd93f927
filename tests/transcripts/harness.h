// Runs the built program on one session: a fresh temporary directory holding
// the given data files, the input written through a pipe, and back come the
// exact bytes of standard output, the exit status and both data files.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

struct DonneesFichiers {
  std::optional<std::string> liste2;  // liste2.txt, absent when empty
  std::optional<std::string> NN2;     // NN2.txt, absent when empty
};

struct Session {
  std::string sortie;      // standard output, every byte
  std::string erreurs;     // standard error
  int statut = -1;         // exit status (-1 when killed by a signal)
  DonneesFichiers apres;   // the data files at the end
};

// Runs the program with `entree` on its standard input (a pipe) in a new
// temporary directory that holds `avant`.
Session lancer(const std::string& entree, const DonneesFichiers& avant = {});

// The answers typed, one per line.
std::string lignes(const std::vector<std::string>& reponses);

// Compares two texts byte for byte; on a difference, shows the first
// differing byte and its surroundings with spaces, tabs and line feeds made
// visible.
::testing::AssertionResult memesOctets(const std::string& attendu, const std::string& obtenu);

// Names each case of a table after its field `nom`, for ctest -R.
struct NomDuCas {
  template <class Cas>
  std::string operator()(const ::testing::TestParamInfo<Cas>& cas) const {
    return cas.param.nom;
  }
};

// Shows a case by its name in test logs, not as raw bytes.
#define CAS_NOMME(Cas) \
  inline void PrintTo(const Cas& cas, std::ostream* os) { *os << cas.nom; }

// The two data files as created at a first start.
DonneesFichiers fichiersNeufs();

// The first `n` primes in the format of liste2.txt, with their count.
DonneesFichiers fichiersAvecPremiers(long n);
