#pragma once
// A typeface over glyph outlines exported from a real font by umrisse_export.py: what the
// rasteriser's scene program, its comparison with cairo and its benchmark draw text
// with until the text engine's Schrift takes its place. Glyph ids are the font's own, so
// cairo can draw the same glyphs through FreeType.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "graphics/glyphen.h"

namespace ostrel::raster::test {

class Umrissschrift final : public graphics::Schriftbild {
 public:
  // Throws UngueltigeDaten when the file cannot be read.
  explicit Umrissschrift(const std::string& pfad);

  std::int32_t get_EinheitenJeEm() const noexcept override { return upem_; }
  bool TryGetGlyphOutline(std::uint32_t glyph, graphics::GeometryPtr& umriss) const override;

  // Glyph ids and pen positions (at the em size, relative to the origin) of a text.
  void Setze(std::u32string_view text, double em, std::vector<std::uint32_t>& ids,
             std::vector<graphics::Point>& lagen) const;
  double Vorschub(std::uint32_t glyph) const;

 protected:
  void SammleFarbebenen(std::uint32_t, std::vector<graphics::Farbebene>&) const override {}

 private:
  struct Glyphe {
    graphics::GeometryPtr Umriss;
    double Vorschub = 0;
  };
  std::int32_t upem_ = 1000;
  std::unordered_map<std::uint32_t, Glyphe> glyphen_;
  std::unordered_map<char32_t, std::uint32_t> zeichen_;
};

// The exported outlines of DejaVu Sans in the build folder.
std::string DejaVuUmrisse();

}  // namespace ostrel::raster::test
