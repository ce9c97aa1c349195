#pragma once
// The render target of the software rasteriser: premultiplied 32-bit pixels
// A << 24 | R << 16 | G << 8 | B, rows back to back, written in place by the rasteriser
// and the renderer on the UI thread. PixelRechteck addresses pixels of a surface.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "graphics/bild.h"
#include "graphics/geometrie.h"

namespace ostrel::raster {

struct PixelRechteck {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Breite = 0;
  std::int32_t Hoehe = 0;

  // Exclusive edges, computed in 64 bits so that no field combination overflows.
  std::int64_t get_Rechts() const noexcept { return std::int64_t(X) + Breite; }
  std::int64_t get_Unten() const noexcept { return std::int64_t(Y) + Hoehe; }
  bool get_IstLeer() const noexcept { return Breite <= 0 || Hoehe <= 0; }

  // Every empty intersection is the all-zero rectangle.
  PixelRechteck Schnitt(const PixelRechteck& andere) const noexcept;

  friend bool operator==(const PixelRechteck&, const PixelRechteck&) noexcept = default;
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

class PixelFlaeche {
 public:
  // The same cap as for bitmaps: the pixel count of 15,360 × 8,640.
  static constexpr std::int64_t HoechstensPixel = graphics::BitmapSource::HoechstensPixel;

  // Zeroed (transparent). Refuses a negative side or more than HoechstensPixel pixels
  // (BereichsFehler for "breite").
  PixelFlaeche(std::int32_t breite, std::int32_t hoehe);
  PixelFlaeche(const PixelFlaeche&) = delete;
  PixelFlaeche& operator=(const PixelFlaeche&) = delete;

  std::int32_t get_Breite() const noexcept { return breite_; }
  std::int32_t get_Hoehe() const noexcept { return hoehe_; }
  // Pixel (x, y) is at y × Breite + x.
  std::span<std::uint32_t> get_Pixel() noexcept { return *pixel_; }
  std::span<const std::uint32_t> get_Pixel() const noexcept { return *pixel_; }
  // The array itself, for a bitmap that shows the surface without copying it.
  const graphics::Pixelfeld& GeteiltePixel() const noexcept { return pixel_; }
  PixelRechteck get_Gesamt() const noexcept { return {0, 0, breite_, hoehe_}; }

  // A straight-alpha colour as a pixel word; channels round as (c × a + 127) / 255.
  static constexpr std::uint32_t Vormultipliziert(graphics::Color farbe) noexcept {
    const std::uint32_t a = farbe.A;
    auto mal = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mal(farbe.R) << 16 | mal(farbe.G) << 8 | mal(farbe.B);
  }

 private:
  std::int32_t breite_;
  std::int32_t hoehe_;
  graphics::Pixelfeld pixel_;
};

}  // namespace ostrel::raster

template <>
struct std::hash<ostrel::raster::PixelRechteck> {
  std::size_t operator()(const ostrel::raster::PixelRechteck& r) const noexcept { return r.Hash(); }
};
