// Each library's allocation failure becomes std::bad_alloc once the
// program's handlers are in place, on the main thread and on another one,
// and the process goes on computing: in a child process whose address space
// is capped, so that the failures are real ones.
#include "console/epuisement.h"

#include <NTL/ZZ.h>
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <gmp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <new>
#include <thread>

namespace {

// The address space the process maps now.
size_t espaceUtilise() {
  std::ifstream f("/proc/self/statm");
  size_t pages = 0;
  f >> pages;
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Whether `allouer` throws std::bad_alloc and leaves the process able to
// compute (a product of two small ZZ).
bool echoueProprement(const std::function<void()>& allouer) {
  try {
    allouer();
    return false;
  } catch (const std::bad_alloc&) {
  }
  NTL::ZZ a = NTL::power2_ZZ(200) + 1;
  return a * a > a;
}

constexpr size_t giga = size_t{1} << 30;

// The checks, one bit each, in a child with 256 MB more address space than
// it maps: 0 when every one passed.
int verifierDansUnEnfant() {
  epuisement::installer();
  const rlimit r{espaceUtilise() + (256u << 20), espaceUtilise() + (256u << 20)};
  if (setrlimit(RLIMIT_AS, &r) != 0) return 255;
  int fautes = 0;
  if (!echoueProprement([] {
        mpz_t x;
        mpz_init(x);
        mpz_realloc2(x, 8 * giga);
      }))
    fautes |= 1;
  if (!echoueProprement([] {
        NTL::ZZ z;
        z.SetSize(static_cast<long>(giga / 8));
      }))
    fautes |= 2;
  if (!echoueProprement([] { NTL::ZZ z = NTL::power2_ZZ(static_cast<long>(8 * giga)); }))
    fautes |= 4;
  if (!echoueProprement([] { flint_malloc(giga); })) fautes |= 8;
  if (!echoueProprement([] {
        fmpz_t f;
        fmpz_init(f);
        fmpz_setbit(f, 8 * giga);
      }))
    fautes |= 16;
  // Another thread, which sets NTL's handler for itself first.
  bool surLeFil = false;
  std::thread fil([&] {
    epuisement::surCeFil();
    surLeFil = echoueProprement([] { NTL::ZZ z = NTL::power2_ZZ(static_cast<long>(8 * giga)); });
  });
  fil.join();
  if (!surLeFil) fautes |= 32;
  return fautes;
}

TEST(EpuisementBibliotheques, GMPNTLFLINTLevent) {
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) _exit(verifierDansUnEnfant());
  int statut = 0;
  ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
  ASSERT_TRUE(WIFEXITED(statut)) << "killed by signal " << WTERMSIG(statut);
  EXPECT_EQ(WEXITSTATUS(statut), 0) << "failed checks (bits): " << WEXITSTATUS(statut);
}

}  // namespace
