// The memory of one factorization by the sieve, estimated before it
// starts, and the threads and sieve blocks that fit what the process may
// still take, as console/memoire.h measures it (its address space, its
// memory cgroup, what the machine has left, each margin kept). What does not fit one thread on one block is refused
// before anything is sieved, rather than failing, or being killed, after
// minutes.
//
// The estimates follow what the stages allocate: a thread's buckets and
// lanes (cribleur.h), the preparations of the a's kept ready (polynomes.h),
// and the relations kept until there are enough, with their algebra
// (relations.h, algebre.h). The relations' count and their bytes are
// measured on this machine by bench/siqs, on balanced semiprimes, fixed
// seeds (peak resident memory of the tool less its own 11 MB):
//
//   digits  base    relations kept  peak, 1 thread  peak, 15 threads  estimate, 15 threads
//   60       5000       27 024            6 MB            17 MB             18 MB
//   70      20000      143 048           50 MB            90 MB             88 MB
//   80      50000      419 127          133 MB           273 MB            283 MB
//   90      80000      868 052                -          526 MB            535 MB
//
// that is 5.4 relations a prime of the base at 60 digits, 7.2 at 70, 8.4 at
// 80 and 10.9 at 90, and some 300 bytes a relation at the peak, which the
// algebra reaches with the relations still held.
#pragma once

#include "theorie/qs/parametres.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace qs {

// What one sieving thread holds for a base of `premiers` primes and `blocs`
// blocks on each side: its buckets (pieces of 16 KB a block of the
// interval, as many as the large primes' hits and their bands of one log
// take), its lanes of the base and its block, and its stack as the budget
// counts it (console/fils.h).
size_t octetsDUnFil(uint32_t premiers, uint32_t blocs);

// What the `fils` threads share for n with kn of `bitsKN` bits: the
// relations kept until there are enough and their algebra, and the
// preparations of the a's kept ready.
size_t octetsPartages(uint32_t premiers, uint32_t blocs, double bitsKN, int fils);

// The whole estimate.
size_t octetsDuCrible(uint32_t premiers, uint32_t blocs, double bitsKN, int fils);

struct Dimensions {
  int fils;
  uint32_t blocs;
};

// The most threads, up to `fils`, that fit `disponible` bytes with the
// blocks of `p`; where not even one does, the most blocks, up to those of
// `p`, for one thread. Nothing when one thread on one block does not fit.
std::optional<Dimensions> dimensionner(const Parametres& p, double bitsKN, int fils, size_t disponible);

}  // namespace qs
