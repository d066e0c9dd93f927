// Threads that take no signal (see fils.h).
#include "console/fils.h"

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <utility>

namespace {

// Runs `lancer`, which starts a thread, with every signal blocked on this
// one: a new thread inherits the mask of the one that starts it.
template <class Lancer>
auto sansSignaux(Lancer lancer) {
  sigset_t tous, avant;
  sigfillset(&tous);
  pthread_sigmask(SIG_SETMASK, &tous, &avant);
  struct Retablir {
    const sigset_t& avant;
    ~Retablir() { pthread_sigmask(SIG_SETMASK, &avant, nullptr); }
  } retablir{avant};
  return lancer();
}

constexpr size_t pileLegere = size_t{1} << 20;

// What one stack maps: glibc adds its guard page to the size asked.
size_t espaceDUnePile() { return pileLegere + static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

// The light threads alive, and the most of them alive at once.
std::atomic<int> vivants{0};
std::atomic<int> plusDeVivants{0};

void* executer(void* travail) {
  const std::unique_ptr<std::function<void()>> f(static_cast<std::function<void()>*>(travail));
  try {
    (*f)();
  } catch (...) {
    std::terminate();  // as a std::thread would
  }
  vivants.fetch_sub(1);
  return nullptr;
}

}  // namespace

int filsDeCalcul() {
  cpu_set_t ensemble;
  if (sched_getaffinity(0, sizeof ensemble, &ensemble) == 0) return std::max(1, CPU_COUNT(&ensemble));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::thread lancerFilMasque(std::function<void()> travail) {
  return sansSignaux([&] { return std::thread(std::move(travail)); });
}

size_t espaceDUnFilMasque() {
  rlimit adresses{};
  if (getrlimit(RLIMIT_AS, &adresses) != 0 || adresses.rlim_cur == RLIM_INFINITY) return 0;
  // A std::thread's stack is the default of new threads, and its guard page.
  pthread_attr_t defaut;
  size_t pile = size_t{8} << 20;
  if (pthread_getattr_default_np(&defaut) == 0) {
    pthread_attr_getstacksize(&defaut, &pile);
    pthread_attr_destroy(&defaut);
  }
  return pile + static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

FilLeger::FilLeger(std::function<void()> travail) {
  auto f = std::make_unique<std::function<void()>>(std::move(travail));
  pthread_attr_t attributs;
  pthread_attr_init(&attributs);
  pthread_attr_setstacksize(&attributs, pileLegere);
  // Counted before it maps its stack, for the budget asked meanwhile.
  const int n = vivants.fetch_add(1) + 1;
  int plus = plusDeVivants.load();
  while (n > plus && !plusDeVivants.compare_exchange_weak(plus, n)) {
  }
  const int erreur = sansSignaux([&] { return pthread_create(&id_, &attributs, executer, f.get()); });
  pthread_attr_destroy(&attributs);
  if (erreur != 0) {
    vivants.fetch_sub(1);
    throw std::system_error(erreur, std::generic_category(), "pthread_create");
  }
  f.release();  // the thread owns it now
  lance_ = true;
}

FilLeger::FilLeger(FilLeger&& autre) noexcept : id_(autre.id_), lance_(std::exchange(autre.lance_, false)) {}

FilLeger& FilLeger::operator=(FilLeger&& autre) noexcept {
  if (this != &autre) {
    join();
    id_ = autre.id_;
    lance_ = std::exchange(autre.lance_, false);
  }
  return *this;
}

FilLeger::~FilLeger() { join(); }

void FilLeger::join() {
  if (!lance_) return;
  pthread_join(id_, nullptr);
  lance_ = false;
}

size_t FilLeger::espaceDesPiles() { return static_cast<size_t>(plusDeVivants.load()) * espaceDUnePile(); }
