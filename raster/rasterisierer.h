#pragma once
// The software renderer: turns a drawing list into premultiplied pixels of a surface,
// within one pixel rectangle at one scale. It owns the command walk, the drawing state
// and its stack, clips, lazily allocated transparency layers, blend modes and opacity
// masks, and the buffers all of that reuses, so a frame in steady state allocates
// nothing. One instance belongs to one thread at a time and takes no locks.
//
// The work is spread over files by idea: the walk and its state (rasterisierer.cpp),
// contour queries (konturabfragen.cpp), the scan-converting fill (fuellen.cpp), geometry
// and image drawing (geometrie_zeichnen.cpp) and glyphs (glyphen_zeichnen.cpp); what
// they share is Innen (raster/rasterisierer_intern.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "raster/pixel_flaeche.h"

namespace ostrel::graphics {
class BitmapSource;
class DrawingList;
}  // namespace ostrel::graphics

namespace ostrel::raster {

class Glyphencache;

class Rasterisierer {
 public:
  Rasterisierer();
  // Without a cache every glyph is drawn from its outline.
  explicit Rasterisierer(std::shared_ptr<Glyphencache> glyphencache);
  Rasterisierer(const Rasterisierer&) = delete;
  Rasterisierer& operator=(const Rasterisierer&) = delete;
  ~Rasterisierer();

  void Zeichne(const graphics::DrawingList* liste, PixelFlaeche* ziel, PixelRechteck clip, double skalierung) {
    Zeichne(liste, ziel, clip, skalierung, 0);
  }
  void Zeichne(const graphics::DrawingList& liste, PixelFlaeche& ziel, PixelRechteck clip, double skalierung) {
    Zeichne(&liste, &ziel, clip, skalierung, 0);
  }
  // As above, with device row y stored in row y − zeilenversatz of the surface: the clip
  // is in device rows and is cut to the rows the surface holds, zeilenversatz …
  // zeilenversatz + height. A surface kept as a ring of rows draws each unwrapped part so.
  void Zeichne(const graphics::DrawingList* liste, PixelFlaeche* ziel, PixelRechteck clip, double skalierung,
               std::int32_t zeilenversatz);
  void GibPufferFrei();

  // Watches the copies of one bitmap in the draws that follow: afterwards get_Gedeckt
  // tells whether the last draw wrote every pixel of `bereich` (target pixels) from an
  // opaque pixel of that bitmap, unchanged, straight into the target (no clip mask, no
  // group), in at most HoechstensDeckteile copies. Such a pixel's value before the draw
  // no longer mattered, so whoever filled it beforehand may skip that. Null stops it.
  void Beobachte(const graphics::BitmapSource* bild, PixelRechteck bereich) noexcept;
  bool get_Gedeckt() const noexcept;
  static constexpr std::size_t HoechstensDeckteile = 2;

  // Tells the draws that follow which rows of a bitmap are opaque across its width (one
  // flag per pixel row, non-zero for opaque): a direct copy then takes such a row as it
  // is instead of looking at each pixel, which is most of the cost of showing a scroll
  // layer. The caller vouches for the flags and keeps them alive and true until
  // VergissDeckend; a row without a flag is copied as before. A bitmap told twice keeps
  // the later flags; beyond HoechstensDeckendeBilder bitmaps the rest are copied as before.
  void KenneDeckend(const graphics::BitmapSource& bild, std::span<const std::uint8_t> zeilen) noexcept;
  void VergissDeckend() noexcept;
  static constexpr std::size_t HoechstensDeckendeBilder = 8;
  // Pixels the draws since the last VergissDeckend took from known-opaque rows.
  std::int64_t get_Glattkopiert() const noexcept;

  const std::shared_ptr<Glyphencache>& get_Glyphencache() const noexcept;

  struct Innen;  // raster/rasterisierer_intern.h

 private:
  std::unique_ptr<Innen> innen_;
};

}  // namespace ostrel::raster
