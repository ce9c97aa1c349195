#pragma once
// GIF87a and GIF89a: the first image alone (`Decode`) or every image composed onto the
// logical screen as full-canvas frames (`DecodeAnimation`), within a pixel budget.

#include <cstdint>
#include <string>
#include <vector>

#include "base/liste.h"
#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

struct GifAnimation {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  Liste<AnimationFrame> Frames;
  std::int32_t LoopCount = 0;
  bool HasLoopExtension = false;

  bool operator==(const GifAnimation&) const = default;
  std::string ToString() const;
};

class GifDecoder {
 public:
  // LZW tables have this many entries; codes are at most 12 bits wide.
  static constexpr int Tabellengroesse = 4096;

  static RgbaImage Decode(Bytes data);
  static GifAnimation DecodeAnimation(Bytes data, std::int64_t budget);

  // The same frames as premultiplied 0xAARRGGBB words, the form a bitmap keeps, composed
  // straight from the colour indices without an RGBA image between.
  struct BgraFrame {
    std::vector<std::uint32_t> Pixels;
    std::int32_t DelayMilliseconds = 0;
  };
  struct BgraAnimation {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<BgraFrame> Frames;
    std::int32_t LoopCount = 0;
    bool HasLoopExtension = false;
  };
  static BgraAnimation DecodeAnimationBgra(Bytes data, std::int64_t budget);

  // `n` colour indices from the joined image sub-blocks with minimum code size `m`.
  static std::vector<std::uint8_t> LzwDecode(Bytes bytes, int m, std::size_t n);
};

}  // namespace ostrel::imaging
