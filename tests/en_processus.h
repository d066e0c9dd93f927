// Runs a dialogue inside the test process, so that the table's registers can
// be looked at afterwards: a fresh temporary working directory holding the
// given data files, a fresh table, the answers on standard input through a
// pipe and the screen thrown away.
#pragma once

#include "shell/ecran.h"
#include "table/table.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class DialogueEnProcessus : public ::testing::Test {
protected:
  void SetUp() override {
    ancien_ = std::filesystem::current_path();
    std::string modele = (std::filesystem::temp_directory_path() / "dialogue-XXXXXX").string();
    ASSERT_NE(mkdtemp(modele.data()), nullptr);
    dossier_ = modele;
    std::filesystem::current_path(dossier_);
    entree_ = dup(STDIN_FILENO);
    sortie_ = dup(STDOUT_FILENO);
    table = TablePremiers{};
    table.semer();
  }

  void TearDown() override {
    ecran.vider();
    dup2(entree_, STDIN_FILENO);
    dup2(sortie_, STDOUT_FILENO);
    close(entree_);
    close(sortie_);
    std::filesystem::current_path(ancien_);
    std::filesystem::remove_all(dossier_);
  }

  static void fichiers(const std::string& liste, const std::string& compte) {
    std::ofstream("liste2.txt", std::ios::binary) << liste;
    std::ofstream("NN2.txt", std::ios::binary) << compte;
  }

  static std::string contenu(const char* nom) {
    std::ifstream f(nom, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }

  // Puts `reponses` on standard input, to be read to their last byte by the
  // dialogue (the reader keeps what it read ahead for the next test), and
  // sends the screen to /dev/null.
  static void repondre(const std::string& reponses) {
    int tube[2];
    ASSERT_EQ(pipe(tube), 0);
    ASSERT_EQ(write(tube[1], reponses.data(), reponses.size()),
              static_cast<ssize_t>(reponses.size()));
    close(tube[1]);
    dup2(tube[0], STDIN_FILENO);
    close(tube[0]);
    int nul = open("/dev/null", O_WRONLY);
    dup2(nul, STDOUT_FILENO);
    close(nul);
  }

private:
  std::filesystem::path ancien_, dossier_;
  int entree_ = -1, sortie_ = -1;
};
