// The run-time choice of the lossy stages' AVX2 paths.
#include <atomic>

#include "base/prozessor.h"
#include "imaging/jpegxl/jxl_simd_intern.h"

namespace ostrel::imaging {
namespace {

std::atomic<bool> nurSkalar{false};

}  // namespace

void JpegXlSimd::NurSkalar(bool ja) noexcept { nurSkalar.store(ja, std::memory_order_relaxed); }

bool JpegXlSimd::An() noexcept { return !nurSkalar.load(std::memory_order_relaxed); }

bool JpegXlSimd::Avx2() noexcept { return An() && ProzessorHatAvx2(); }

}  // namespace ostrel::imaging
