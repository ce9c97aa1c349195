#pragma once
// The YCbCr to RGB conversion of JFIF in table form, 16 fractional bits, for 8 and 12
// bits per sample.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel::imaging {

struct JpegFarbTafeln {
  int Bits = 8;
  std::vector<std::int32_t> CrR, CbB, CrG, CbG;

  // R, G, B clamped to 0 .. 2^Bits - 1.
  void Wandle(int y, int cb, int cr, int& r, int& g, int& b) const noexcept {
    const int hoechst = (1 << Bits) - 1;
    auto klemme = [hoechst](int v) { return v < 0 ? 0 : v > hoechst ? hoechst : v; };
    r = klemme(y + CrR.data()[cr]);
    g = klemme(y + ((CbG.data()[cb] + CrG.data()[cr]) >> 16));
    b = klemme(y + CbB.data()[cb]);
  }
};

// One row of 8-bit YCbCr to interleaved RGB through the colour stage: the same values as
// Tafeln(8).Wandle. Vectorised where the processor allows (AVX2) and the decoder's switch
// leaves the lanes on; the scalar form gives the same bytes.
void YCbCrZeile8(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, std::size_t n,
                 std::uint8_t* rgb);
void YCbCrZeile8Skalar(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, std::size_t n,
                       std::uint8_t* rgb);

// The same row straight into opaque 0xAARRGGBB pixels (the bitmap's words), vectorised
// where the processor allows (AVX2); the scalar form gives the same words.
void YCbCrZeileBgra(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, std::size_t n,
                    std::uint32_t* out);
void YCbCrZeileBgraSkalar(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, std::size_t n,
                          std::uint32_t* out);

// One row of interleaved RGB into opaque 0xAARRGGBB pixels, vectorised where the
// processor allows (AVX2); the scalar form gives the same words.
void RgbZeileNachBgra(const std::uint8_t* rgb, std::size_t n, std::uint32_t* out);
void RgbZeileNachBgraSkalar(const std::uint8_t* rgb, std::size_t n, std::uint32_t* out);

// The shared sets for 8 and 12 bits (built once, thread-safe); any other width a fresh set.
const JpegFarbTafeln& Tafeln(int bits);
JpegFarbTafeln FarbTafeln(int bits);

}  // namespace ostrel::imaging
