// The run-time choice of the lossy stages' AVX2 paths.
#include <atomic>

#include "imaging/jpegxl/jxl_simd_intern.h"

namespace ostrel::imaging {
namespace {

std::atomic<bool> nurSkalar{false};

}  // namespace

void JpegXlSimd::NurSkalar(bool ja) noexcept { nurSkalar.store(ja, std::memory_order_relaxed); }

bool JpegXlSimd::An() noexcept { return !nurSkalar.load(std::memory_order_relaxed); }

bool JpegXlSimd::Avx2() noexcept {
  if (!An()) return false;
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool da = __builtin_cpu_supports("avx2");
  return da;
#else
  return false;
#endif
}

}  // namespace ostrel::imaging
