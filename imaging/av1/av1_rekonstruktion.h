#pragma once
// The seam of the AV1 pixel decoder. STAND-IN: the reconstruction is not built yet, so
// `Decode` returns no frame and says so; the entropy decoding and reconstruction
// replace av1_rekonstruktion.cpp. The RGBA conversions give the pixel bytes of the
// frame's size (R, G, B, A; straight alpha): the image types live in the imaging
// library above this one, which wraps them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imaging/av1/av1_kopf.h"

namespace ostrel::imaging {

struct Av1DecodedFrame {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t BitDepth = 8;
  bool operator==(const Av1DecodedFrame&) const = default;
};

class Av1Reconstruction {
 public:
  Av1Reconstruction() = delete;
  // The frame, or nothing with `grund` set to a German sentence; damaged and
  // unsupported streams end here, never as an exception.
  static std::optional<Av1DecodedFrame> Decode(Av1Bytes daten, std::string& grund);
  static std::vector<std::uint8_t> ToRgba(const Av1DecodedFrame& frame);
  static std::vector<std::uint16_t> ToRgba64(const Av1DecodedFrame& frame);
};

}  // namespace ostrel::imaging
