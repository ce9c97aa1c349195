#pragma once
// The two image types every decoder hands its result over in, and the record of one
// frame of an animation. Pixels are R, G, B, A per pixel, left to right, rows top to
// bottom, straight (not premultiplied) alpha.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ostrel::imaging {

// 8 bits per channel; 255 is opaque. The type sets no pixel cap of its own: every
// decoder refuses what its format allows beyond HoechstensBildpunkte before it
// allocates. The image keeps the array it is given (moved in, never copied).
class RgbaImage {
 public:
  RgbaImage(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba);

  std::int32_t get_Width() const noexcept { return width_; }
  std::int32_t get_Height() const noexcept { return height_; }
  const std::vector<std::uint8_t>& get_Rgba() const noexcept { return rgba_; }

 private:
  std::int32_t width_;
  std::int32_t height_;
  std::vector<std::uint8_t> rgba_;
};

// 16 bits per channel; 65535 is full intensity and opaque. At most
// HoechstensBildpunkte pixels.
class Rgba64Image {
 public:
  Rgba64Image(std::int32_t width, std::int32_t height, std::vector<std::uint16_t> rgba);

  std::int32_t get_Width() const noexcept { return width_; }
  std::int32_t get_Height() const noexcept { return height_; }
  const std::vector<std::uint16_t>& get_Rgba() const noexcept { return rgba_; }

 private:
  std::int32_t width_;
  std::int32_t height_;
  std::vector<std::uint16_t> rgba_;
};

// Premultiplied 0xAARRGGBB words (alpha in the top byte), rows top to bottom: the form a
// bitmap keeps, which the front end takes from a decoder whose rows go straight into it.
struct BgraBild {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<std::uint32_t> Pixels;
};

// One full-canvas frame of an animation. Images are shared and compared by identity:
// two frames over distinct images of equal pixels are different frames.
struct AnimationFrame {
  std::shared_ptr<const RgbaImage> Image;
  std::int32_t DelayMilliseconds = 0;

  bool operator==(const AnimationFrame&) const = default;
  std::string ToString() const;
};

}  // namespace ostrel::imaging
