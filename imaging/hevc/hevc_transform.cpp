// The inverse DCT and DST in two passes, with the intermediate clipping to 16 bits.
#include "imaging/hevc/hevc_dekoder_intern.h"

namespace ostrel::imaging::hevc_intern {

void Decoder::Transformiere(const std::int32_t* ein, std::int32_t* aus, int log2, bool dst, int bdEnd) {
  const int n = 1 << log2;
  const std::int8_t* m;
  switch (log2) {
    case 2: m = dst ? &T::Dst4[0][0] : &T::Dct4[0][0]; break;
    case 3: m = &T::Dct8[0][0]; break;
    case 4: m = &T::Dct16[0][0]; break;
    default: m = &T::Dct32[0][0]; break;
  }
  std::int32_t zw[32 * 32];
  // columns: zw[y][x] = sum_j m[j][y] * ein[j][x]
  for (int x = 0; x < n; ++x) {
    int letzte = -1;
    for (int j = 0; j < n; ++j) {
      if (ein[j * n + x] != 0) letzte = j;
    }
    for (int y = 0; y < n; ++y) {
      std::int64_t s = 0;
      for (int j = 0; j <= letzte; ++j) s += static_cast<std::int64_t>(m[j * n + y]) * ein[j * n + x];
      zw[y * n + x] = static_cast<std::int32_t>(std::clamp<std::int64_t>((s + 64) >> 7, -32768, 32767));
    }
  }
  const std::int64_t runden = std::int64_t{1} << (bdEnd - 1);
  for (int y = 0; y < n; ++y) {
    const std::int32_t* z = zw + y * n;
    int letzte = -1;
    for (int j = 0; j < n; ++j) {
      if (z[j] != 0) letzte = j;
    }
    for (int x = 0; x < n; ++x) {
      std::int64_t s = 0;
      for (int j = 0; j <= letzte; ++j) s += static_cast<std::int64_t>(m[j * n + x]) * z[j];
      aus[y * n + x] = static_cast<std::int32_t>((s + runden) >> bdEnd);
    }
  }
}

}  // namespace ostrel::imaging::hevc_intern
