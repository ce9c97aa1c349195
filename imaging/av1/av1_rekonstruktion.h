#pragma once
// The seam of the AV1 pixel decoder. STAND-IN: the reconstruction is not built yet, so
// `Decode` returns no frame and says so; the entropy decoding and reconstruction
// replace av1_rekonstruktion.cpp. The RGBA conversions give the pixel bytes of the
// frame's size (R, G, B, A; straight alpha): the image types live in the imaging
// library above this one, which wraps them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/av1/av1_kopf.h"

namespace ostrel::imaging {

// One plane of samples, shared by reference between the reconstructor, the post filters
// and the decoded frame. Reads clamp into the plane, writes outside it are dropped.
class Av1FramePlane {
 public:
  Av1FramePlane(std::int32_t width, std::int32_t height);
  std::int32_t Width() const noexcept { return width_; }
  std::int32_t Height() const noexcept { return height_; }
  std::vector<std::int32_t>& Samples() noexcept { return samples_; }
  const std::vector<std::int32_t>& Samples() const noexcept { return samples_; }
  std::int32_t At(std::int32_t x, std::int32_t y) const noexcept;
  void Set(std::int32_t x, std::int32_t y, std::int32_t wert) noexcept;
  bool operator==(const Av1FramePlane&) const = default;

 private:
  std::int32_t width_, height_;
  std::vector<std::int32_t> samples_;
};

struct Av1DecodedFrame {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t BitDepth = 8;
  std::vector<std::shared_ptr<Av1FramePlane>> Planes = {};
  std::int32_t SubsamplingX = 1;
  std::int32_t SubsamplingY = 1;
  std::int32_t MatrixCoefficients = 2;
  bool Monochrome = false;
  bool FullRangeColor = false;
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
