// The 8-bit YCbCr row conversion, the colour tables' formulas inlined.

#include "imaging/jpeg/jpeg_farbe_intern.h"
#include "imaging/jpeg/jpeg_klone_intern.h"

namespace ostrel::imaging {

namespace {

std::uint8_t Klemme(std::int32_t v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Internal, as a multiversioned function must carry the attribute on every declaration.
OSTREL_JPEG_KLONE void ZeileKlon(const std::uint8_t* __restrict y, const std::uint8_t* __restrict cb,
                                 const std::uint8_t* __restrict cr, std::size_t n, std::uint8_t* __restrict rgb) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t l = y[i], b = cb[i] - 128, r = cr[i] - 128;
    rgb[3 * i] = Klemme(l + ((91881 * r + 32768) >> 16));
    rgb[3 * i + 1] = Klemme(l + ((32768 - 22554 * b - 46802 * r) >> 16));
    rgb[3 * i + 2] = Klemme(l + ((116130 * b + 32768) >> 16));
  }
}

}  // namespace

void YCbCrZeile8(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, std::size_t n,
                 std::uint8_t* rgb) {
  ZeileKlon(y, cb, cr, n, rgb);
}

}  // namespace ostrel::imaging
