#pragma once
// WebP: the RIFF container with its animation chunks, and the lossless (VP8L)
// bitstream. The lossy (VP8) bitstream lives in vp8_decoder.h; both are reached
// through Decode and DecodeAnimation.

#include <cstdint>
#include <optional>
#include <string>

#include "base/liste.h"
#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

// A decoded animation: every frame is the whole canvas. A still comes back as one frame
// of duration 0 with loop count 0.
struct WebPAnimation {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  Liste<AnimationFrame> Frames;
  std::int32_t LoopCount = 0;  // 0 = endless

  bool operator==(const WebPAnimation&) const = default;
  std::string ToString() const;
};

class WebPDecoder {
 public:
  WebPDecoder() = delete;

  // The first "VP8L" or "VP8 " chunk at the top level (with a preceding ALPH chunk for
  // a lossy image).
  static RgbaImage Decode(Bytes datei);
  // The same image as premultiplied 0xAARRGGBB words, the form a bitmap keeps; rows go
  // from the decoder straight into them.
  static BgraBild DecodeBgra(Bytes datei);

  // Frames beyond the pixel budget (all frames together) are dropped without an error;
  // the first frame is always decoded.
  static WebPAnimation DecodeAnimation(Bytes datei, std::int64_t budget);
  // The animation's frames, nothing for a still (which DecodeAnimation gives as one frame).
  static std::optional<WebPAnimation> DecodeFrames(Bytes datei, std::int64_t budget);

  // Paints `bild` onto the canvas at (x, y), blending with straight-alpha over unless
  // `ohneMischen`; pixels outside the canvas are skipped.
  static void Male(std::uint8_t* leinwand, std::int32_t breite, std::int32_t hoehe, const RgbaImage& bild,
                   std::int32_t x, std::int32_t y, bool ohneMischen);

  // Clears the part of the rectangle inside the canvas to transparent black.
  static void Loesche(std::uint8_t* leinwand, std::int32_t breite, std::int32_t hoehe, std::int32_t x,
                      std::int32_t y, std::int32_t w, std::int32_t h);

  // A "VP8L" payload.
  static RgbaImage DecodeVp8l(Bytes nutzdaten);
};

}  // namespace ostrel::imaging
