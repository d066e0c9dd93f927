// Memory warmed ahead (see pages.h).
#include "console/pages.h"

#include "console/fils.h"

#include <sys/mman.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace {

class Prechauffeur {
public:
  static Prechauffeur& instance() {
    static Prechauffeur p;
    return p;
  }

  void demander(char* debut, size_t octets) {
    {
      std::lock_guard<std::mutex> verrou(mutex_);
      if (!demarre_) {
        // Set before the attempt, so a thread that could not be started is not tried again: later
        // requests stop at the `joinable` test.
        demarre_ = true;
        try {
          fil_ = FilLeger([this] { travailler(); });
        } catch (...) {
          return;
        }
      }
      // The test comes before the push, so with 64 ranges waiting a 65th is still taken, and the
      // next is dropped.
      if (!fil_.joinable() || zones_.size() > 64) return;
      zones_.push_back({debut, octets});
    }
    reveil_.notify_one();
  }

  // Empties the queue only: a range the thread has already taken out is neither cancelled nor
  // waited for.
  void oublier() {
    std::lock_guard<std::mutex> verrou(mutex_);
    zones_.clear();
  }

  ~Prechauffeur() {
    {
      std::lock_guard<std::mutex> verrou(mutex_);
      fin_ = true;
    }
    reveil_.notify_all();
    if (fil_.joinable()) fil_.join();
  }

private:
  Prechauffeur() = default;

  void travailler() {
    std::unique_lock<std::mutex> verrou(mutex_);
    for (;;) {
      reveil_.wait(verrou, [this] { return fin_ || !zones_.empty(); });
      // Tested before the queue is read, so ranges still waiting at exit are dropped and the
      // destructor's join waits for one `madvise` at most.
      if (fin_) return;
      const auto [debut, octets] = zones_.front();
      zones_.pop_front();
      // Released while the pages are faulted in, so that `demander` and `oublier` need not wait
      // for it.
      verrou.unlock();
      // A range that was moved or unmapped meanwhile is refused: no harm.
      ::madvise(debut, octets, MADV_POPULATE_WRITE);
      verrou.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable reveil_;
  std::deque<std::pair<char*, size_t>> zones_;
  bool demarre_ = false;
  bool fin_ = false;
  FilLeger fil_;
};

}  // namespace

void pages::prechauffer(void* debut, size_t octets) {
  if (octets > 0) Prechauffeur::instance().demander(static_cast<char*>(debut), octets);
}

void pages::oublier() { Prechauffeur::instance().oublier(); }
