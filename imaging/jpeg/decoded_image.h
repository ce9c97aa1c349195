#pragma once
// The JPEG decoder's 8-bit result: one, three or four samples per pixel.

#include <cstdint>
#include <string>
#include <vector>

namespace ostrel::imaging {

enum class JpegColorSpace : std::int32_t {
  Grey = 0,  // one sample, 0 black to 255 white
  Rgb = 1,   // R, G, B
  Cmyk = 2,  // C, M, Y, K as ink amounts: 0 no ink, 255 full ink
};

class DecodedImage {
 public:
  // Checks in this order: width, height, colour space, pixel count (64-bit product).
  DecodedImage(std::int32_t width, std::int32_t height, JpegColorSpace colorSpace,
               std::vector<std::uint8_t> pixels);

  static std::int32_t ComponentsOf(JpegColorSpace colorSpace);

  std::int32_t get_Width() const noexcept { return width_; }
  std::int32_t get_Height() const noexcept { return height_; }
  JpegColorSpace get_ColorSpace() const noexcept { return farbraum_; }
  std::int32_t get_Components() const noexcept { return komponenten_; }
  const std::vector<std::uint8_t>& get_Pixels() const noexcept { return pixel_; }

 private:
  std::int32_t width_;
  std::int32_t height_;
  JpegColorSpace farbraum_;
  std::int32_t komponenten_;
  std::vector<std::uint8_t> pixel_;
};

}  // namespace ostrel::imaging
