// What the tests of child processes look at: the children of a process, the
// descriptors they hold, whether they are gone, and what they left in a
// directory.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace processus {

// While one lives, the orphans of this process's descendants come to it,
// so that it can see them end and collect them.
class Adoptant {
public:
  Adoptant() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~Adoptant() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
  Adoptant(const Adoptant&) = delete;
  Adoptant& operator=(const Adoptant&) = delete;
};

// An environment variable set while one lives.
class VariableDEnvironnement {
public:
  VariableDEnvironnement(const char* nom, const std::string& valeur) : nom_(nom) {
    if (const char* avant = std::getenv(nom)) avant_ = avant;
    setenv(nom, valeur.c_str(), 1);
  }
  ~VariableDEnvironnement() {
    if (avant_) setenv(nom_, avant_->c_str(), 1);
    else unsetenv(nom_);
  }
  VariableDEnvironnement(const VariableDEnvironnement&) = delete;
  VariableDEnvironnement& operator=(const VariableDEnvironnement&) = delete;

private:
  const char* nom_;
  std::optional<std::string> avant_;
};

// The processes whose parent is `parent`.
inline std::vector<pid_t> enfantsDe(pid_t parent) {
  std::vector<pid_t> enfants;
  std::error_code ignoree;
  for (const auto& entree : std::filesystem::directory_iterator("/proc", ignoree)) {
    const std::string nom = entree.path().filename().string();
    if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entree.path() / "stat");
    std::string ligne;
    if (!std::getline(stat, ligne)) continue;
    // pid (name) state ppid ...: the name may hold spaces and parentheses.
    std::istringstream reste(ligne.substr(ligne.rfind(')') + 1));
    char etat = 0;
    pid_t pere = 0;
    if (reste >> etat >> pere && pere == parent) enfants.push_back(std::stoi(nom));
  }
  return enfants;
}

// True when `dossier` holds an entry whose name begins with `prefixe`.
inline bool contient(const std::string& dossier, const std::string& prefixe) {
  std::error_code ignoree;
  for (const auto& entree : std::filesystem::directory_iterator(dossier, ignoree))
    if (entree.path().filename().string().rfind(prefixe, 0) == 0) return true;
  return false;
}

// A child of `parent`, once it has one (and `dossier` an entry that begins
// with `prefixe`, when one is given); -1 after `secondes`.
inline pid_t attendreEnfant(pid_t parent, const std::string& dossier = {}, const std::string& prefixe = {},
                            double secondes = 60) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
  while (std::chrono::steady_clock::now() < limite) {
    const std::vector<pid_t> enfants = enfantsDe(parent);
    if (!enfants.empty() && (prefixe.empty() || contient(dossier, prefixe))) return enfants.front();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

// Every descriptor of `pid`: 0 to 2 on /dev/null, then one pipe (none of
// `interdits`) and files under `dossierPermis` (empty: none).
inline ::testing::AssertionResult descripteursPropres(pid_t pid, const std::vector<std::string>& interdits,
                                                      const std::string& dossierPermis) {
  int tubes = 0;
  std::error_code ignoree;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignoree)) {
    const std::string cible = std::filesystem::read_symlink(fd.path(), ignoree).string();
    const int numero = std::stoi(fd.path().filename().string());
    const bool tube = cible.rfind("pipe:", 0) == 0;
    bool permis = numero <= 2 ? cible == "/dev/null"
                              : tube || (!dossierPermis.empty() && cible.rfind(dossierPermis, 0) == 0);
    for (const std::string& i : interdits) permis = permis && cible != i;
    if (!permis) return ::testing::AssertionFailure() << "descriptor " << numero << " on " << cible;
    if (numero > 2 && tube) ++tubes;
  }
  if (tubes != 1) return ::testing::AssertionFailure() << tubes << " pipes";
  return ::testing::AssertionSuccess();
}

// The same, once the child has let go of what it inherited, which it does
// as soon as it runs: waited for at most `secondes`.
inline ::testing::AssertionResult seulementSesPropresDescripteurs(pid_t pid,
                                                                  const std::vector<std::string>& interdits,
                                                                  const std::string& dossierPermis,
                                                                  double secondes = 2) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
  for (;;) {
    ::testing::AssertionResult verdict = descripteursPropres(pid, interdits, dossierPermis);
    if (verdict || std::chrono::steady_clock::now() >= limite) return verdict;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// True once `pid` has ended (collected here when it came to this process),
// waited for at most `secondes`.
inline bool disparu(pid_t pid, double secondes) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
  do {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < limite);
  return false;
}

// True once `dossier` is empty, waited for at most `secondes`.
inline bool vide(const std::string& dossier, double secondes) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
  do {
    if (std::filesystem::is_empty(dossier)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < limite);
  return false;
}

}  // namespace processus
