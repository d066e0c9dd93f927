// Table passes and whole dialogues run inside the test process, so that the
// table's registers can be looked at afterwards: a fresh temporary working
// directory holding fresh data files ("2 3 " and "2") or the test's own, a
// fresh table, and for a dialogue its answers on standard input through a
// pipe and its screen thrown away.
#pragma once

#include "console/ecran.h"
#include "support/harness.h"
#include "support/oracle.h"
#include "table/table.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

class DossierDeTravail : public ::testing::Test {
protected:
  void SetUp() override {
    // The passes write whatever room the test machine's disk has left, and
    // grow the table in whatever memory it has left.
    setenv("PREMIERS_RESERVE_DISQUE", "0", 1);
    setenv("PREMIERS_RESERVE_MEMOIRE", "0", 1);
    ancien_ = std::filesystem::current_path();
    dossier_ = std::make_unique<DossierTemporaire>();
    std::filesystem::current_path(dossier_->chemin());
    entree_ = dup(STDIN_FILENO);
    sortie_ = dup(STDOUT_FILENO);
    ecrire("2 3 ", "2");
    table = TablePremiers{};
    table.semer();
  }

  void TearDown() override {
    table.fermerpasse();
    ecran.vider();
    dup2(entree_, STDIN_FILENO);
    dup2(sortie_, STDOUT_FILENO);
    close(entree_);
    close(sortie_);
    std::filesystem::current_path(ancien_);
    dossier_.reset();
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

  static std::string premiersEnTexte(int64_t n) { return oracle::texteListe(n); }

  // Puts `reponses` on standard input, to be read to their last byte by the
  // dialogue (the reader keeps what it read ahead for the next test), and
  // sends the screen to /dev/null.
  static void repondre(const std::string& reponses) {
    int tube[2];
    ASSERT_EQ(pipe(tube), 0);
    ASSERT_EQ(write(tube[1], reponses.data(), reponses.size()), static_cast<ssize_t>(reponses.size()));
    close(tube[1]);
    dup2(tube[0], STDIN_FILENO);
    close(tube[0]);
    int nul = open("/dev/null", O_WRONLY);
    dup2(nul, STDOUT_FILENO);
    close(nul);
  }

private:
  std::filesystem::path ancien_;
  std::unique_ptr<DossierTemporaire> dossier_;
  int entree_ = -1, sortie_ = -1;
};
