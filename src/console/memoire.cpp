// The memory the process may still take (see memoire.h), read afresh from
// /proc and /sys at each call: the caps move as the other processes come
// and go.
#include "console/memoire.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace memoire {

namespace {

// Left under RLIMIT_AS, which only makes allocations fail.
constexpr size_t margeAdresses = size_t{16} << 20;

// What is left once `garde` is kept of `reste`.
size_t auDelaDe(size_t reste, size_t garde) { return reste > garde ? reste - garde : 0; }

// The first number in the file at `chemin`, or -1 when there is none
// ("max" in a cgroup file reads as none).
int64_t lireNombre(const std::string& chemin) {
  std::ifstream f(chemin);
  int64_t n = -1;
  if (!(f >> n)) return -1;
  return n;
}

// The value of `cle` in a file of "key value" lines (memory.stat), or 0.
int64_t lireCle(const std::string& chemin, const std::string& cle) {
  std::ifstream f(chemin);
  std::string nom;
  int64_t valeur = 0;
  while (f >> nom >> valeur)
    if (nom == cle) return valeur;
  return 0;
}

// Pages of address space and of resident memory of this process.
void pagesDuProcessus(size_t& virtuelles, size_t& residentes) {
  std::ifstream f("/proc/self/statm");
  virtuelles = residentes = 0;
  f >> virtuelles >> residentes;
}

size_t octetsParPage() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

bool existe(const std::string& chemin) { return access(chemin.c_str(), F_OK) == 0; }

// The memory cgroup of the process: its directory, the root of its
// hierarchy and whether that is the unified one; empty when none is found.
std::string dossierCgroupe(std::string& racine, bool& unifie) {
  std::ifstream f("/proc/self/cgroup");
  std::string ligne, v1, v2;
  while (std::getline(f, ligne)) {
    const auto a = ligne.find(':'), b = ligne.find(':', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    const std::string controleurs = ligne.substr(a + 1, b - a - 1), chemin = ligne.substr(b + 1);
    if (controleurs.empty() && ligne.compare(0, a, "0") == 0) v2 = chemin;
    std::stringstream liste(controleurs);
    for (std::string c; std::getline(liste, c, ',');)
      if (c == "memory") v1 = chemin;
  }
  unifie = v1.empty();
  if (!unifie) racine = "/sys/fs/cgroup/memory";
  else if (existe("/sys/fs/cgroup/cgroup.controllers")) racine = "/sys/fs/cgroup";
  else racine = "/sys/fs/cgroup/unified";
  const std::string dossier = racine + (unifie ? v2 : v1);
  if (dossier.back() == '/') return existe(racine) ? racine : std::string();
  return existe(dossier) ? dossier : std::string();
}

// What the cgroup still lets the process take without the kernel reclaiming
// by force: its limit less what it uses beyond the page cache, which is
// given back rather than killed for, and less what `garde` keeps of that
// limit; the least of it up the hierarchy. SIZE_MAX when there is no
// limit.
size_t resteDuCgroupe(size_t (*garde)(size_t)) {
  bool unifie = false;
  std::string racine;
  std::string dossier = dossierCgroupe(racine, unifie);
  if (dossier.empty()) return SIZE_MAX;
  const char* limite = unifie ? "/memory.max" : "/memory.limit_in_bytes";
  const char* usage = unifie ? "/memory.current" : "/memory.usage_in_bytes";
  const char* cache = unifie ? "file" : "total_cache";
  size_t reste = SIZE_MAX;
  for (;;) {
    const int64_t l = lireNombre(dossier + limite);
    // A v1 limit that is not set reads as a huge number.
    if (l > 0 && l < (int64_t{1} << 60)) {
      const int64_t u = lireNombre(dossier + usage) - lireCle(dossier + "/memory.stat", cache);
      const size_t libre = l > u ? static_cast<size_t>(l - std::max<int64_t>(u, 0)) : 0;
      reste = std::min(reste, auDelaDe(libre, garde(static_cast<size_t>(l))));
    }
    if (dossier.size() <= racine.size()) break;
    dossier.erase(dossier.rfind('/'));
  }
  return reste;
}

// What the machine has left, MemAvailable, which counts the page cache that
// can be given back, less what `garde` keeps of its memory, MemTotal.
// SIZE_MAX when it does not say.
size_t resteDeLaMachine(size_t (*garde)(size_t)) {
  std::ifstream f("/proc/meminfo");
  std::string nom;
  size_t valeur = 0;
  std::string unite;
  size_t totale = 0;
  while (f >> nom >> valeur) {
    std::getline(f, unite);
    if (nom == "MemTotal:") totale = valeur * 1024;
    if (nom == "MemAvailable:") return auDelaDe(valeur * 1024, garde(totale));
  }
  return SIZE_MAX;
}

size_t margeSeule(size_t) { return margeTueuse; }

}  // namespace

size_t espaceRestant() {
  rlimit r{};
  if (getrlimit(RLIMIT_AS, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  size_t virtuelles = 0, residentes = 0;
  pagesDuProcessus(virtuelles, residentes);
  const size_t utilise = virtuelles * octetsParPage();
  return r.rlim_cur > utilise ? static_cast<size_t>(r.rlim_cur - utilise) : 0;
}

size_t laisse(size_t rendu, size_t (*garde)(size_t)) {
  size_t octets = SIZE_MAX;
  if (const size_t adresses = espaceRestant(); adresses != SIZE_MAX) octets = auDelaDe(adresses + rendu, margeAdresses);
  return std::min({octets, resteDuCgroupe(garde), resteDeLaMachine(garde)});
}

size_t disponible() { return laisse(0, margeSeule); }

}  // namespace memoire
