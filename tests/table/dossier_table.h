// A fresh prime table in a temporary working directory holding data files of
// the test's choosing, for the unit tests of what runs table passes.
#pragma once

#include "table/table.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

// Plain trial division, the reference the table-backed test is held to.
inline bool estPremier(unsigned long long c) {
  if (c < 2) return false;
  for (unsigned long long d = 2; d * d <= c; ++d)
    if (c % d == 0) return false;
  return true;
}

class DossierTable : public ::testing::Test {
protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    ancien_ = fs::current_path();
    std::string modele = (fs::temp_directory_path() / "table-XXXXXX").string();
    ASSERT_NE(mkdtemp(modele.data()), nullptr);
    dossier_ = modele;
    fs::current_path(dossier_);
    ecrire("2 3 ", "2");
    table = TablePremiers{};
    table.semer();
  }
  void TearDown() override {
    table.fermerpasse();
    std::filesystem::current_path(ancien_);
    std::filesystem::remove_all(dossier_);
  }

  static void ecrire(const std::string& liste, const std::string& compte) {
    std::ofstream("liste2.txt", std::ios::binary | std::ios::trunc) << liste;
    std::ofstream("NN2.txt", std::ios::binary | std::ios::trunc) << compte;
  }
  static std::optional<std::string> contenu(const char* nom) {
    std::ifstream f(nom, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // The first `n` primes in the format of liste2.txt.
  static std::string premiersEnTexte(int n) {
    std::string texte;
    int trouves = 0;
    for (long c = 2; trouves < n; ++c) {
      if (!estPremier(c)) continue;
      texte += std::to_string(c) + " ";
      ++trouves;
    }
    return texte;
  }

private:
  std::filesystem::path ancien_, dossier_;
};
