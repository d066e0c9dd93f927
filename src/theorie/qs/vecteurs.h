// The processor's vector instructions that the quadratic sieve's kernels
// use (noyaux.h), asked once at run time.
#pragma once

namespace qs {

// Each path needs the instructions of the one before it (AVX-512 here is
// its F and BW parts).
enum class Vecteurs { portable, avx2, avx512 };

// The last path whose instructions the processor has.
inline Vecteurs vecteursDisponibles() {
  static const Vecteurs v = !__builtin_cpu_supports("avx2") ? Vecteurs::portable
                            : __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
                                ? Vecteurs::avx512
                                : Vecteurs::avx2;
  return v;
}

}  // namespace qs
