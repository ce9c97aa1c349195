#pragma once
// Animated PNG: every frame is rebuilt as a small standalone PNG file and decoded by
// PngDecoder, then composed onto a canvas by its blend and dispose operations. A total
// pixel budget bounds how many frames are produced.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/liste.h"
#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

struct ApngAnimation {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  Liste<AnimationFrame> Frames;
  std::int32_t LoopCount = 0;  // 0: endless

  bool operator==(const ApngAnimation&) const = default;
  std::string ToString() const;
};

class ApngImage {
 public:
  // One frame control with the compressed data of its frame.
  struct Teilbild {
    std::vector<std::uint8_t> Data;
    std::int32_t Width = 0, Height = 0, X = 0, Y = 0;
    std::int32_t DelayMilliseconds = 0;
    std::uint8_t DisposeOp = 0, BlendOp = 0;
  };
  using Bloecke = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

  static bool IsAnimated(Bytes bytes) noexcept;
  static ApngAnimation DecodeAnimation(Bytes data, std::int64_t budget);

  static Teilbild LiesFrameControl(Bytes fctl);
  static std::vector<std::uint8_t> BaueEinzelPng(Bytes ihdr, const Bloecke& behalten, const Teilbild& teil);
  static void SchreibeBlock(std::vector<std::uint8_t>& aus, std::string_view typ, Bytes daten);
  static void Male(std::vector<std::uint8_t>& leinwand, std::int32_t breite, std::int32_t hoehe,
                   const RgbaImage& bild, std::int64_t x, std::int64_t y, bool mischen);
  static void Loesche(std::vector<std::uint8_t>& leinwand, std::int32_t breite, std::int32_t hoehe, std::int64_t x,
                      std::int64_t y, std::int64_t w, std::int64_t h);
};

}  // namespace ostrel::imaging
