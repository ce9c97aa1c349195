#pragma once
// Bitmaps: the one drawable image type, premultiplied 32-bit pixels with a resolution,
// optionally the first frame of an animation that carries all of its frames.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/liste.h"
#include "base/zeit.h"
#include "graphics/anhang.h"

namespace ostrel::graphics {

class BitmapSource;

// Every consumer may treat an ImageSource as a BitmapSource: it is the only subclass.
class ImageSource {
 public:
  virtual ~ImageSource() = default;
  virtual std::string_view Typname() const noexcept = 0;

 protected:
  ImageSource() = default;
  ImageSource(const ImageSource&) = delete;
  ImageSource& operator=(const ImageSource&) = delete;
};

using ImagePtr = std::shared_ptr<const ImageSource>;
using BitmapPtr = std::shared_ptr<const BitmapSource>;

// A pixel array that a bitmap may share with whoever made it: the window renderer keeps
// writing into the arrays of its scroll layers and the bitmap shows those writes.
using Pixelfeld = std::shared_ptr<std::vector<std::uint32_t>>;

struct BitmapFrame {
  BitmapPtr Image;
  Zeitspanne Duration;

  friend bool operator==(const BitmapFrame&, const BitmapFrame&) noexcept = default;
  std::string ToString() const;
};

enum class BitmapScalingMode : std::uint8_t { Unspecified = 0, NearestNeighbor = 1, Linear = 2, HighQuality = 3 };
enum class Stretch : std::int32_t { None = 0, Fill = 1, Uniform = 2, UniformToFill = 3 };

std::string_view NameVon(BitmapScalingMode modus) noexcept;
std::string_view NameVon(Stretch art) noexcept;

class BitmapSource final : public ImageSource {
 public:
  // The largest pixel count, that of 15,360 × 8,640.
  static constexpr std::int64_t HoechstensPixel = 132'710'400;
  static constexpr double KleinsteDpi = 1;
  static constexpr double GroessteDpi = 100'000;

  // Keeps the given array without copying: writes that its maker does later show through.
  BitmapSource(std::int32_t width, std::int32_t height, Pixelfeld pixels, double dpiX, double dpiY);

  // Like the constructor, but the bitmap gets its own copy of the pixels.
  static BitmapPtr Create(std::int32_t width, std::int32_t height, std::span<const std::uint32_t> pixels,
                          double dpiX, double dpiY);
  // An animation: the first frame's size, pixels (shared) and resolution, all frames.
  static BitmapPtr CreateAnimated(const Liste<BitmapFrame>& frames, std::int32_t loopCount);

  // Refuses (BereichsFehler for "breite") anything but width, height > 0 with at most
  // HoechstensPixel pixels and exactly width × height of them.
  static void PruefeGroesse(std::int64_t width, std::int64_t height, std::int64_t count);
  static void PruefeDpi(const char* name, double value);

  std::int32_t get_PixelWidth() const noexcept { return breite_; }
  std::int32_t get_PixelHeight() const noexcept { return hoehe_; }
  // Premultiplied A<<24 | R<<16 | G<<8 | B, rows top to bottom.
  std::span<const std::uint32_t> get_Pixels() const noexcept { return *pixel_; }
  const Pixelfeld& GeteiltePixel() const noexcept { return pixel_; }
  double get_DpiX() const noexcept { return dpiX_; }
  double get_DpiY() const noexcept { return dpiY_; }
  // Empty for a still image; for an animation every frame, the first included.
  const std::vector<BitmapFrame>& get_Frames() const noexcept { return *frames_; }
  std::int32_t get_LoopCount() const noexcept { return loopCount_; }

  std::string_view Typname() const noexcept override { return "BitmapSource"; }
  // The rasteriser's halved levels of this bitmap.
  const Anhang& get_Anhang() const noexcept { return anhang_; }

 private:
  BitmapSource(const BitmapSource& erstes, Liste<BitmapFrame> frames, std::int32_t loopCount);

  std::int32_t breite_;
  std::int32_t hoehe_;
  Pixelfeld pixel_;
  double dpiX_;
  double dpiY_;
  Liste<BitmapFrame> frames_;
  std::int32_t loopCount_ = 0;
  Anhang anhang_;
};

// Chooses the frame of an animated source to draw now; the element tree's visual is the
// one implementation. The result is one of the source's frame images, never null.
class IBildfolgenWahl {
 public:
  virtual ImagePtr Waehle(const BitmapPtr& quelle) = 0;

 protected:
  ~IBildfolgenWahl() = default;
};

}  // namespace ostrel::graphics
