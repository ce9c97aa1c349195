#pragma once
// A typeface with a real-font shape for the tests of drawing and rasterising, until the
// text engine's Schrift takes its place in the product: outlines built with PathBuilder,
// colour layers and a colour bitmap, and settable units per em.

#include <atomic>
#include <cstdint>
#include <vector>

#include "graphics/glyphen.h"

namespace ostrel::graphics::test {

class Testschrift final : public Schriftbild {
 public:
  // Glyph ids with a meaning; every other id has no outline.
  static constexpr std::uint32_t Kasten = 1;      // box (100, 0) – (600, 700), font units
  static constexpr std::uint32_t Leer = 2;        // no contours
  static constexpr std::uint32_t Ebenen = 3;      // two colour layers, the second without brush
  static constexpr std::uint32_t Bildglyphe = 4;  // a 2 × 2 colour bitmap over (0, 0) – (1000, 1000)

  explicit Testschrift(std::int32_t einheitenJeEm = 1000);

  std::int32_t get_EinheitenJeEm() const noexcept override { return einheiten_.load(std::memory_order_relaxed); }
  void set_EinheitenJeEm(std::int32_t wert) noexcept { einheiten_.store(wert, std::memory_order_relaxed); }

  bool TryGetGlyphOutline(std::uint32_t glyph, GeometryPtr& umriss) const override;
  bool TryGetFarbbild(std::uint32_t glyph, double pixelJeEm, Farbbild& bild) const override;

  const BrushPtr& get_Ebenenpinsel() const noexcept { return rot_; }
  const GeometryPtr& get_Kastenumriss() const noexcept { return kasten_; }

 protected:
  void SammleFarbebenen(std::uint32_t glyph, std::vector<Farbebene>& ebenen) const override;

 private:
  std::atomic<std::int32_t> einheiten_;
  GeometryPtr kasten_;
  GeometryPtr ebeneUnten_;
  GeometryPtr ebeneOben_;
  BrushPtr rot_;
  Farbbild bild_;
};

// A typeface that is not a Schriftbild: drawing counts 1000 units per em for it and asks
// it for no colour layers. It answers every glyph with the box of Testschrift.
class FremdeSchrift final : public IGlyphTypeface {
 public:
  FremdeSchrift();
  bool TryGetGlyphOutline(std::uint32_t glyph, GeometryPtr& umriss) const override;

 private:
  GeometryPtr kasten_;
};

}  // namespace ostrel::graphics::test
