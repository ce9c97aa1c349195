#pragma once
// The HEVC intra picture decoder. The RGBA conversions give the pixel bytes of the
// picture's size (R, G, B, A; straight alpha): the image types live in the imaging
// library above this one, which wraps them.

#include <array>
#include <cstdint>
#include <vector>

#include "imaging/hevc/hevc_kopf.h"

namespace ostrel::imaging {

class HevcPictureDecoder {
 public:
  HevcPictureDecoder() = delete;

  // A decoded picture at its coded size, samples of `BitDepth` bits per plane.
  struct Picture {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t BitDepth = 8;
    std::int32_t ChromaFormatIdc = 1;
    std::vector<std::uint16_t> Y, Cb, Cr;

    // One sample to 8 bits: (v + 2^(BitDepth - 9)) >> (BitDepth - 8), at most 255.
    std::int32_t Auf8(std::int32_t v) const noexcept;
    // 0 for a monochrome picture.
    std::int32_t ChromaWidth() const noexcept;
    std::int32_t ChromaHeight() const noexcept;
    std::vector<std::uint8_t> ToRgba() const;
    std::vector<std::uint16_t> ToRgba64() const;
    bool operator==(const Picture&) const = default;
  };

  // NAL units without length prefix, as hvcC and the item data hold them. The picture
  // keeps its coded size; samples of CTBs after a slice cut short stay 0.
  static Picture DecodePicture(HevcBytes spsNal, HevcBytes ppsNal, HevcBytes sliceNal);
  // Full-range BT.601 in 16-bit fixed point, each channel clamped to 0..255.
  static std::array<std::uint8_t, 3> YuvToRgb(std::int32_t y, std::int32_t cb, std::int32_t cr) noexcept;
};

}  // namespace ostrel::imaging
