#pragma once
// What the processor offers beyond the baseline, asked once per process. The decoders'
// vector paths sit behind this check, each keeping its plain loop beside it.

namespace ostrel {

// Whether the processor runs AVX2 instructions (false off x86-64 and without GCC's
// builtins).
inline bool ProzessorHatAvx2() noexcept {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool da = __builtin_cpu_supports("avx2");
  return da;
#else
  return false;
#endif
}

}  // namespace ostrel
