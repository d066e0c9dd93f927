// The transcript harness (see harness.h).
#include "transcripts/harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Feeds a child process its whole input through a pipe, then collects its output, exit status and
// data files from a scratch directory. Both output streams go to files in that directory, so the
// parent can finish writing before it reads anything without the two processes blocking each
// other. The remaining functions build the input and expected file contents, and report the first
// mismatch between two texts.
std::optional<std::string> lireFichier(const fs::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream contenu;
  contenu << f.rdbuf();
  return contenu.str();
}

// An absent value creates no file at all, whereas an empty string creates an empty one.
void ecrireFichier(const fs::path& chemin, const std::optional<std::string>& contenu) {
  if (!contenu) return;
  std::ofstream(chemin, std::ios::binary) << *contenu;
}

std::string visible(const std::string& texte) {
  std::string v;
  for (char c : texte) {
    if (c == ' ') v += "\xC2\xB7";        // middle dot
    else if (c == '\t') v += "\\t";
    else if (c == '\n') v += "\\n";
    else v += c;
  }
  return v;
}

}  // namespace

Session lancer(const std::string& entree, const DonneesFichiers& avant) {
  // mkdtemp replaces the X's in place, so the path must be a writable string and is only valid
  // afterwards.
  std::string modele = (fs::temp_directory_path() / "premiers-XXXXXX").string();
  if (!mkdtemp(modele.data())) throw std::runtime_error("mkdtemp");
  const fs::path dossier = modele;
  ecrireFichier(dossier / "liste2.txt", avant.liste2);
  ecrireFichier(dossier / "NN2.txt", avant.NN2);

  int tube[2];
  if (pipe(tube) != 0) throw std::runtime_error("pipe");
  // Without this, writing to a program that has already exited would kill the test process instead
  // of making write return -1.
  signal(SIGPIPE, SIG_IGN);
  const fs::path sortie = dossier / ".sortie", erreurs = dossier / ".erreurs";

  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dossier.c_str()) != 0) _exit(127);
    dup2(tube[0], STDIN_FILENO);
    close(tube[0]);
    // If the child kept its copy of the write end, it would never see end of input.
    close(tube[1]);
    int o = open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(o, STDOUT_FILENO);
    dup2(e, STDERR_FILENO);
    execl(PROGRAMME, PROGRAMME, static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit skips the exit handlers and stream buffers inherited
    // from the test process.
    _exit(127);
  }
  close(tube[0]);
  const char* p = entree.data();
  size_t reste = entree.size();
  while (reste > 0) {
    ssize_t n = write(tube[1], p, reste);
    if (n <= 0) break;  // the program stopped reading
    p += n;
    reste -= static_cast<size_t>(n);
  }
  // Must come before waitpid: a program still reading would wait for end of input while the parent
  // waited for it.
  close(tube[1]);
  int etat = 0;
  waitpid(pid, &etat, 0);

  Session s;
  s.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
  s.sortie = lireFichier(sortie).value_or("");
  s.erreurs = lireFichier(erreurs).value_or("");
  s.apres.liste2 = lireFichier(dossier / "liste2.txt");
  s.apres.NN2 = lireFichier(dossier / "NN2.txt");
  fs::remove_all(dossier);
  return s;
}

std::string lignes(const std::vector<std::string>& reponses) {
  std::string texte;
  for (const auto& r : reponses) texte += r + "\n";
  return texte;
}

::testing::AssertionResult memesOctets(const std::string& attendu, const std::string& obtenu) {
  if (attendu == obtenu) return ::testing::AssertionSuccess();
  size_t i = 0;
  while (i < attendu.size() && i < obtenu.size() && attendu[i] == obtenu[i]) ++i;
  // With i = 100 the excerpts cover bytes 40 to 159; debut never exceeds either length, so substr
  // cannot throw.
  size_t debut = i > 60 ? i - 60 : 0;
  return ::testing::AssertionFailure()
         << "first difference at byte " << i << " (expected " << attendu.size()
         << " bytes, got " << obtenu.size() << ")\n  expected: ..."
         << visible(attendu.substr(debut, 120)) << "\n  obtained: ..."
         << visible(obtenu.substr(debut, 120));
}

DonneesFichiers fichiersNeufs() { return {"2 3 ", "2"}; }

DonneesFichiers fichiersAvecPremiers(long n) {
  std::string liste;
  long trouves = 0;
  std::vector<long> premiers;
  for (long c = 2; trouves < n; ++c) {
    bool premier = true;
    for (long p : premiers) {
      // A composite c has a prime factor no larger than its root, so 29 is accepted once 7 * 7 >
      // 29.
      if (p * p > c) break;
      if (c % p == 0) { premier = false; break; }
    }
    if (!premier) continue;
    premiers.push_back(c);
    liste += std::to_string(c) + " ";
    ++trouves;
  }
  return {liste, std::to_string(n)};
}
