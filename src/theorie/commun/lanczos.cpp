// Block Lanczos after P. L. Montgomery, "A block Lanczos algorithm for
// finding dependencies over GF(2)" (Eurocrypt 1995). On A = B^T B, from
// V_0 = A Y for a random block Y, each step makes a block V_{i+1}
// A-orthogonal to all before it out of A V_i, V_i, V_{i-1} and V_{i-2};
// where V_i^T A V_i is singular, only the columns S_i of V_i that make it
// invertible (and include those left out the step before) are taken. When
// V_m^T A V_m vanishes, X = sum of V_i W_i^inv V_i^T V_0 solves A X = A Y
// but for a part in V_m, and the combinations of X - Y and V_m that B takes
// to zero are the dependencies.
#include "theorie/commun/lanczos.h"

#include "console/fils.h"
#include "theorie/commun/blocs.h"
#include "theorie/commun/melange.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace commun {
namespace {

// A few threads that run one task together, in pieces handed out to
// whichever thread is free: on a busy machine, a thread that loses its core
// holds up one piece, not a share of every product.
class Equipe {
 public:
  // The task on one piece, and the thread (below taille(), the caller 0).
  using Tache = std::function<void(size_t piece, unsigned fil)>;

  explicit Equipe(unsigned n) : n_(n) {
    for (unsigned k = 1; k < n; ++k) fils_.push_back(lancerFilMasque([this, k] { boucle(k); }));
  }
  ~Equipe() {
    {
      std::lock_guard<std::mutex> verrou(m_);
      fin_ = true;
    }
    reveil_.notify_all();
    for (auto& f : fils_) f.join();
  }
  unsigned taille() const { return n_; }

  // Runs tache on every piece below `pieces`, and returns when all are done.
  void executer(size_t pieces, const Tache& tache) {
    uint64_t generation;
    {
      std::lock_guard<std::mutex> verrou(m_);
      generation = ++generation_;
      tache_ = &tache;
      pieces_ = pieces;
      faites_ = 0;
      suivante_ = generation << 32;
    }
    reveil_.notify_all();
    travailler(generation, pieces, tache, 0);
    std::unique_lock<std::mutex> verrou(m_);
    fini_.wait(verrou, [&] { return faites_ == pieces; });
  }

 private:
  // Takes pieces while the generation lasts: the next piece to take is
  // counted with the generation it belongs to, so that a thread woken late
  // takes nothing of the next task.
  void travailler(uint64_t generation, size_t pieces, const Tache& tache, unsigned fil) {
    for (;;) {
      uint64_t courante = suivante_.load();
      do {
        if (courante >> 32 != generation || (courante & 0xffffffff) >= pieces) return;
      } while (!suivante_.compare_exchange_weak(courante, courante + 1));
      tache(courante & 0xffffffff, fil);
      if (faites_.fetch_add(1) + 1 == pieces) {
        std::lock_guard<std::mutex> verrou(m_);
        fini_.notify_one();
      }
    }
  }

  void boucle(unsigned fil) {
    uint64_t vue = 0;
    for (;;) {
      const Tache* tache;
      size_t pieces;
      {
        std::unique_lock<std::mutex> verrou(m_);
        reveil_.wait(verrou, [&] { return fin_ || generation_ != vue; });
        if (fin_) return;
        vue = generation_;
        tache = tache_;
        pieces = pieces_;
      }
      travailler(vue, pieces, *tache, fil);
    }
  }

  unsigned n_;
  std::vector<std::thread> fils_;
  std::mutex m_;
  std::condition_variable reveil_, fini_;
  const Tache* tache_ = nullptr;
  uint64_t generation_ = 0;
  size_t pieces_ = 0;
  std::atomic<uint64_t> suivante_{0};
  std::atomic<size_t> faites_{0};
  bool fin_ = false;
};

// The matrix B twice: by rows for B x, by columns for B^T y, so that both
// products gather; a row listed twice in a column cancels by itself.
struct DeuxSens {
  size_t lignes = 0, colonnes = 0;
  std::vector<size_t> debutLigne, debutColonne;
  std::vector<uint32_t> parLigne, parColonne;
};

DeuxSens deuxSens(const MatriceCreuse& m) {
  DeuxSens d;
  d.lignes = m.lignes;
  d.colonnes = m.colonnes.size();
  d.debutColonne.assign(d.colonnes + 1, 0);
  d.debutLigne.assign(d.lignes + 1, 0);
  for (size_t j = 0; j < d.colonnes; ++j) {
    d.debutColonne[j + 1] = d.debutColonne[j] + m.colonnes[j].size();
    for (uint32_t i : m.colonnes[j]) ++d.debutLigne[i + 1];
  }
  for (size_t i = 0; i < d.lignes; ++i) d.debutLigne[i + 1] += d.debutLigne[i];
  d.parColonne.reserve(d.debutColonne.back());
  d.parLigne.resize(d.debutLigne.back());
  std::vector<size_t> place(d.debutLigne.begin(), d.debutLigne.end() - 1);
  for (uint32_t j = 0; j < d.colonnes; ++j)
    for (uint32_t i : m.colonnes[j]) {
      d.parColonne.push_back(i);
      d.parLigne[place[i]++] = j;
    }
  return d;
}

// Cuts [0, n) into `parts` ranges of about the same work, an item costing
// its entries (debut[k + 1] - debut[k]) and a little more.
std::vector<size_t> decouper(const std::vector<size_t>& debut, size_t parts) {
  const size_t n = debut.size() - 1, total = debut.back() + 4 * n;
  std::vector<size_t> bornes{0};
  size_t k = 0;
  for (size_t p = 1; p < parts; ++p) {
    const size_t vise = total * p / parts;
    while (k < n && debut[k] + 4 * k < vise) ++k;
    bornes.push_back(k);
  }
  bornes.push_back(n);
  return bornes;
}

// The choice of S_i and W_i^inv = S_i (S_i^T T S_i)^-1 S_i^T from
// T = V_i^T A V_i, by elimination on [T | I] taking first the columns left
// out of S_{i-1}. False when those cannot all be taken: the attempt fails.
bool choisir(const Carre& t, uint64_t avant, Carre& winv, uint64_t& choisis) {
  uint64_t gauche[64], droite[64];
  for (int k = 0; k < 64; ++k) {
    gauche[k] = t.l[k];
    droite[k] = uint64_t{1} << k;
  }
  int ordre[64], n = 0;
  for (int k = 0; k < 64; ++k)
    if (!(avant >> k & 1)) ordre[n++] = k;
  for (int k = 0; k < 64; ++k)
    if (avant >> k & 1) ordre[n++] = k;
  auto echanger = [&](int a, int b) {
    std::swap(gauche[a], gauche[b]);
    std::swap(droite[a], droite[b]);
  };
  choisis = 0;
  for (int j = 0; j < 64; ++j) {
    const int c = ordre[j];
    int k = j;
    while (k < 64 && !(gauche[ordre[k]] >> c & 1)) ++k;
    if (k < 64) {
      echanger(ordre[k], c);
      choisis |= uint64_t{1} << c;
      for (int r = 0; r < 64; ++r)
        if (r != c && (gauche[r] >> c & 1)) {
          gauche[r] ^= gauche[c];
          droite[r] ^= droite[c];
        }
      continue;
    }
    k = j;
    while (k < 64 && !(droite[ordre[k]] >> c & 1)) ++k;
    if (k == 64) return false;
    echanger(ordre[k], c);
    for (int r = 0; r < 64; ++r)
      if (r != c && (droite[r] >> c & 1)) {
        gauche[r] ^= gauche[c];
        droite[r] ^= droite[c];
      }
    gauche[c] = droite[c] = 0;
  }
  for (int k = 0; k < 64; ++k) winv.l[k] = droite[k];
  return (~avant & ~choisis) == 0;
}

// The solver on one matrix: its two forms, its threads and its blocks.
class Lanczos {
 public:
  Lanczos(const MatriceCreuse& m, unsigned fils)
      : b_(deuxSens(m)),
        equipe_(fils),
        pieces_(fils == 1 ? 1 : 8 * fils),
        parLignes_(decouper(b_.debutLigne, pieces_)),
        parColonnes_(decouper(b_.debutColonne, pieces_)),
        sommes_(3 * size_t{fils}) {}

  // Up to 64 independent dependencies from the seed; empty when the attempt
  // fails or is stopped (then *arrete is set).
  std::vector<uint64_t> tenter(uint64_t graine, const DoitSArreter& arreter, bool* arrete);

 private:
  // y = B x, shared by rows.
  void parB(const Bloc& x, Bloc& y) {
    equipe_.executer(pieces_, [&](size_t piece, unsigned) {
      for (size_t i = parLignes_[piece]; i < parLignes_[piece + 1]; ++i) {
        uint64_t s = 0;
        for (size_t e = b_.debutLigne[i]; e < b_.debutLigne[i + 1]; ++e) s ^= x[b_.parLigne[e]];
        y[i] = s;
      }
    });
  }

  // ax = B^T y, shared by columns, with v^T ax and ax^T ax when v is given.
  void parBt(const Bloc& y, Bloc& ax, const Bloc* v, Carre* vAv, Carre* vAAv) {
    equipe_.executer(pieces_, [&](size_t piece, unsigned fil) {
      ProduitScalaire& s1 = sommes_[3 * fil];
      ProduitScalaire& s2 = sommes_[3 * fil + 1];
      for (size_t j = parColonnes_[piece]; j < parColonnes_[piece + 1]; ++j) {
        uint64_t s = 0;
        for (size_t e = b_.debutColonne[j]; e < b_.debutColonne[j + 1]; ++e)
          s ^= y[b_.parColonne[e]];
        ax[j] = s;
        if (v) {
          s1.ajouter((*v)[j], s);
          s2.ajouter(s, s);
        }
      }
    });
    if (!v) return;
    *vAv = recueillir(0);
    *vAAv = recueillir(1);
  }

  // The sum of the threads' products number `quel`, which are left empty.
  Carre recueillir(unsigned quel) {
    ProduitScalaire total;
    for (unsigned k = 0; k < equipe_.taille(); ++k) total.prendre(sommes_[3 * k + quel]);
    return total.resultat();
  }

  std::vector<uint64_t> noyau(const Bloc& x, const Bloc& v);

  DeuxSens b_;
  Equipe equipe_;
  size_t pieces_;  // each product in pieces, several to a thread
  std::vector<size_t> parLignes_, parColonnes_;
  std::vector<ProduitScalaire> sommes_;  // three for each thread
};

std::vector<uint64_t> Lanczos::tenter(uint64_t graine, const DoitSArreter& arreter, bool* arrete) {
  const size_t n = b_.colonnes;
  Bloc y(n), v0(n), v(n), v1(n, 0), v2(n, 0), av(n), x(n, 0), suivant(n), image(b_.lignes);
  uint64_t etat = graine;
  for (uint64_t& w : y) w = melange(etat);
  parB(y, image);
  parBt(image, v0, nullptr, nullptr, nullptr);
  v = v0;
  // The state of the two steps before: W^inv, V^T A V, V^T A^2 V, S.
  Carre winv1, winv2, t1, u1, vv0;
  uint64_t s1 = ~uint64_t{0};
  {
    ProduitScalaire p;
    for (size_t j = 0; j < n; ++j) p.ajouter(v0[j], v0[j]);
    vv0 = p.resultat();
  }
  const size_t pasMax = n / 60 + 100;
  const Carre id = Carre::identite();
  for (size_t pas = 0;; ++pas) {
    if (arreter && arreter()) {
      *arrete = true;
      return {};
    }
    if (pas > pasMax) return {};
    Carre t, u, winv;
    parB(v, image);
    parBt(image, av, &v, &t, &u);
    if (t.nul()) break;
    // Where the columns left out the step before cannot all be taken, the
    // Krylov space is spent (near the end) or the attempt has failed: what
    // X and V_i hold is still searched for dependencies, and checked.
    uint64_t s;
    if (!choisir(t, s1, winv, s)) break;
    const Carre d = id + winv * (u.colonnes(s) + t);
    const Carre e = (winv1 * t).colonnes(s);
    const Carre f = (winv2 * (id + t1 * winv1) * (u1.colonnes(s1) + t1)).colonnes(s);
    const Multiplieur md(d), me(e), mf(f), mk(winv * vv0);
    // V_{i+1} = A V_i S_i S_i^T + V_i D + V_{i-1} E + V_{i-2} F, and X
    // gains V_i W_i^inv V_i^T V_0; V_{i+1}^T V_0 comes with it.
    equipe_.executer(pieces_, [&](size_t piece, unsigned fil) {
      ProduitScalaire& p = sommes_[3 * fil + 2];
      const size_t debut = n * piece / pieces_, fin = n * (piece + 1) / pieces_;
      for (size_t j = debut; j < fin; ++j) {
        x[j] ^= mk(v[j]);
        const uint64_t w = (av[j] & s) ^ md(v[j]) ^ me(v1[j]) ^ mf(v2[j]);
        suivant[j] = w;
        p.ajouter(w, v0[j]);
      }
    });
    vv0 = recueillir(2);
    std::swap(v2, v1);
    std::swap(v1, v);
    std::swap(v, suivant);
    winv2 = winv1;
    winv1 = winv;
    t1 = t;
    u1 = u;
    s1 = s;
  }
  for (size_t j = 0; j < n; ++j) x[j] ^= y[j];
  return noyau(x, v);
}

// The combinations of the 128 vectors of x and v that B takes to zero, and
// up to 64 independent ones among them.
std::vector<uint64_t> Lanczos::noyau(const Bloc& x, const Bloc& v) {
  const size_t n = b_.colonnes, mots = (b_.lignes + 63) / 64;
  Bloc bx(b_.lignes), bv(b_.lignes);
  parB(x, bx);
  parB(v, bv);
  // The 128 columns of [Bx | Bv] as bits, each with the combination it is.
  std::vector<Bloc> col(128, Bloc(mots, 0));
  std::vector<std::pair<uint64_t, uint64_t>> comb(128);
  for (size_t i = 0; i < b_.lignes; ++i)
    for (int c = 0; c < 64; ++c) {
      col[c][i / 64] |= (bx[i] >> c & 1) << (i % 64);
      col[64 + c][i / 64] |= (bv[i] >> c & 1) << (i % 64);
    }
  for (int c = 0; c < 64; ++c) {
    comb[c] = {uint64_t{1} << c, 0};
    comb[64 + c] = {0, uint64_t{1} << c};
  }
  std::vector<std::pair<uint64_t, uint64_t>> nuls;
  for (int c = 0; c < 128; ++c) {
    size_t w = 0;
    while (w < mots && col[c][w] == 0) ++w;
    if (w == mots) {
      nuls.push_back(comb[c]);
      continue;
    }
    const uint64_t bit = col[c][w] & -col[c][w];
    for (int d = c + 1; d < 128; ++d)
      if (col[d][w] & bit) {
        for (size_t k = w; k < mots; ++k) col[d][k] ^= col[c][k];
        comb[d].first ^= comb[c].first;
        comb[d].second ^= comb[c].second;
      }
  }
  // Each null combination as a vector of n bits, reduced against those
  // kept, each kept with the bit it leads with: up to 64 independent ones.
  const size_t motsN = (n + 63) / 64;
  std::vector<std::pair<size_t, Bloc>> gardes;
  for (const auto& [cx, cv] : nuls) {
    if (gardes.size() == 64) break;
    Bloc z(motsN, 0);
    for (size_t j = 0; j < n; ++j)
      z[j / 64] |= uint64_t(__builtin_parityll((x[j] & cx) ^ (v[j] & cv))) << (j % 64);
    for (const auto& [tete, g] : gardes)
      if (z[tete / 64] >> (tete % 64) & 1)
        for (size_t k = 0; k < motsN; ++k) z[k] ^= g[k];
    size_t w = 0;
    while (w < motsN && z[w] == 0) ++w;
    if (w < motsN) gardes.emplace_back(w * 64 + __builtin_ctzll(z[w]), std::move(z));
  }
  Bloc resultat(n, 0);
  for (size_t d = 0; d < gardes.size(); ++d)
    for (size_t j = 0; j < n; ++j) resultat[j] |= (gardes[d].second[j / 64] >> (j % 64) & 1) << d;
  // B times the result, as a last check: a dependency it does not take to
  // zero is dropped.
  Bloc produit(b_.lignes);
  parB(resultat, produit);
  uint64_t faux = 0;
  for (uint64_t w : produit) faux |= w;
  uint64_t present = 0;
  for (uint64_t& w : resultat) present |= (w &= ~faux);
  if (present == 0) return {};
  return resultat;
}

}  // namespace

std::vector<uint64_t> dependancesLanczos(const MatriceCreuse& m, uint64_t graine,
                                         const DoitSArreter& arreter, unsigned fils) {
  if (fils == 0) fils = static_cast<unsigned>(filsDeCalcul());
  // Below some hundred thousand entries a thread, handing out each product
  // costs more than it saves.
  size_t poids = 0;
  for (const auto& c : m.colonnes) poids += c.size();
  fils = static_cast<unsigned>(std::clamp<size_t>(poids / 100000, 1, fils));
  Lanczos solveur(m, fils);
  uint64_t etat = graine;
  for (int essai = 0; essai < 4; ++essai) {
    bool arrete = false;
    std::vector<uint64_t> deps = solveur.tenter(melange(etat), arreter, &arrete);
    if (arrete) return {};
    if (!deps.empty()) return deps;
  }
  return {};
}

}  // namespace commun
