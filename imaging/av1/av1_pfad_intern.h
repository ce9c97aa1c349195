#pragma once
// Which sample loops a decode on this thread runs: the tight ones (the default) or the
// plain ones, kept as written from the decoding process, that the tight ones must equal
// byte for byte. The tests decode every stream both ways in one process.

namespace ostrel::imaging {

enum class Av1Pfad { Schnell, Schlicht };

void SetzeAv1Pfad(Av1Pfad pfad) noexcept;
Av1Pfad Av1PfadJetzt() noexcept;

// True on the tight path where the processor has AVX2 (asked once per process): the
// loops written for lanes then run in functions compiled for it (OSTREL_AV1_AVX2).
bool Av1Avx2Lanes() noexcept;

}  // namespace ostrel::imaging

// A function compiled for AVX2 with everything it calls inlined into it; elsewhere than
// GCC or Clang on x86-64 it is the plain function and Av1Avx2Lanes is false.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define OSTREL_AV1_AVX2_MOEGLICH 1
#define OSTREL_AV1_AVX2 [[gnu::target("avx2"), gnu::flatten]]
#else
#define OSTREL_AV1_AVX2_MOEGLICH 0
#define OSTREL_AV1_AVX2
#endif
