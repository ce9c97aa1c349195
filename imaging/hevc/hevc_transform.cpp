// The inverse DCT and DST in two passes, with the intermediate clipping to 16 bits, added
// to the prediction. Only the columns and rows that hold levels take part: the other
// products are zero.
#include <algorithm>

#include "base/prozessor.h"
#include "imaging/hevc/hevc_dekoder_intern.h"
#include "imaging/hevc/hevc_vektor_intern.h"

namespace ostrel::imaging::hevc_intern {

std::atomic<bool> NurSkalar{false};

bool MitVektoren() noexcept { return ProzessorHatAvx2() && !NurSkalar.load(std::memory_order_relaxed); }

namespace {
const std::int8_t* Matrix(int log2, bool dst) {
  switch (log2) {
    case 2: return dst ? &T::Dst4[0][0] : &T::Dct4[0][0];
    case 3: return &T::Dct8[0][0];
    case 4: return &T::Dct16[0][0];
    default: return &T::Dct32[0][0];
  }
}
}  // namespace

void TransformiereAddiereSkalar(const Transformblock& b, std::uint16_t* ziel, std::ptrdiff_t stride) noexcept {
  const int n = 1 << b.Log2;
  const std::int8_t* m = Matrix(b.Log2, b.Dst);
  const std::int16_t* ein = b.Stufen;
  // columns: zw[y][x] = sum_j m[j][y] * ein[j][x]; |sum| < 32 * 32768 * 90 < 2^31
  std::int32_t zw[32 * 32];
  for (int x = 0; x <= b.MaxX; ++x) {
    for (int y = 0; y < n; ++y) {
      std::int32_t s = 0;
      for (int j = 0; j <= b.MaxY; ++j) s += m[j * n + y] * ein[j * n + x];
      zw[y * n + x] = std::clamp((s + 64) >> 7, -32768, 32767);
    }
  }
  const std::int32_t runden = 1 << (b.BdEnd - 1);
  for (int y = 0; y < n; ++y) {
    const std::int32_t* z = zw + y * n;
    std::uint16_t* a = ziel + y * stride;
    for (int x = 0; x < n; ++x) {
      std::int32_t s = 0;
      for (int j = 0; j <= b.MaxX; ++j) s += m[j * n + x] * z[j];
      a[x] = static_cast<std::uint16_t>(std::clamp(a[x] + ((s + runden) >> b.BdEnd), 0, b.Hoechst));
    }
  }
}

void TransformiereAddiere(const Transformblock& b, std::uint16_t* ziel, std::ptrdiff_t stride) noexcept {
  if (MitVektoren()) {
    TransformiereAddiereAvx2(b, ziel, stride);
  } else {
    TransformiereAddiereSkalar(b, ziel, stride);
  }
}

}  // namespace ostrel::imaging::hevc_intern
