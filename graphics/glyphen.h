#pragma once
// Text as the drawing model sees it: positioned glyph ids of one typeface at one em
// size. Typefaces are reached only through IGlyphTypeface; Schriftbild is the typeface
// with a real font behind it (the text engine's Schrift derives from it), whose units
// per em and colour layers drawing reads. Any other typeface counts 1000 units per em
// and has no colour layers.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/bild.h"
#include "graphics/geometrie.h"
#include "graphics/pfad.h"
#include "graphics/pinsel.h"

namespace ostrel::graphics {

// A colour bitmap of a glyph. Lage is in glyph space (font units, y up) with X, Y the
// lower-left corner, so the picture maps by (Width / pixel width, 0, 0,
// −Height / pixel height, X, Y + Height) before the glyph's matrix.
struct Farbbild {
  BitmapPtr Bild;
  Rect Lage;

  friend bool operator==(const Farbbild&, const Farbbild&) noexcept = default;
  std::string ToString() const;
};

// One layer of a layered colour glyph, in glyph space. Without Pinsel the layer is
// painted with the run's brush.
struct Farbebene {
  GeometryPtr Umriss;
  BrushPtr Pinsel;
  Matrix Transform;

  friend bool operator==(const Farbebene&, const Farbebene&) noexcept = default;
  std::string ToString() const;
};

class IGlyphTypeface {
 public:
  virtual ~IGlyphTypeface() = default;
  // The glyph's outline in glyph space; false (and no geometry) when it has none.
  virtual bool TryGetGlyphOutline(std::uint32_t glyph, GeometryPtr& umriss) const = 0;
  // A colour bitmap for the size in device pixels per em; by default none.
  virtual bool TryGetFarbbild(std::uint32_t glyph, double pixelJeEm, Farbbild& bild) const;
};

using TypefacePtr = std::shared_ptr<const IGlyphTypeface>;

// The typeface over a real font. The drawing-list bounds and the rasteriser test a run's
// typeface for this type: they scale glyph space by its units per em and ask it for
// colour layers.
class Schriftbild : public IGlyphTypeface {
 public:
  // The font header's units per em.
  virtual std::int32_t get_EinheitenJeEm() const noexcept = 0;

  // The glyph's colour layers in painting order. A null list is refused
  // (NullArgumentFehler for "ebenen"); the list is cleared first; true when at least one
  // layer was appended. Safe to call from several threads.
  bool TryGetFarbebenen(std::uint32_t glyph, std::vector<Farbebene>* ebenen) const;

 protected:
  // Appends the glyph's layers to an empty list; implementations cache them per glyph.
  virtual void SammleFarbebenen(std::uint32_t glyph, std::vector<Farbebene>& ebenen) const = 0;
};

class GlyphRun final {
 public:
  // Largest array length the growth of internal runs goes to.
  static constexpr std::int64_t GroessteLaenge = 2'147'483'591;

  // A public run: checked (Pruefe), both sequences copied, never changed.
  GlyphRun(TypefacePtr typeface, std::span<const std::uint32_t> glyphIds, std::span<const Point> positions,
           double emSize, double originX, double originY);
  // An internal run of the given capacity, refilled by Setze every frame without
  // allocating while it fits; its typeface is OhneUmrisse until then.
  explicit GlyphRun(std::int32_t kapazitaet);
  GlyphRun(const GlyphRun&) = delete;
  GlyphRun& operator=(const GlyphRun&) = delete;

  // Refills an internal run; a public one refuses (UngueltigeOperation). Lists that
  // recorded the run see the new content.
  void Setze(TypefacePtr typeface, std::span<const std::uint32_t> glyphIds, std::span<const Point> positions,
             double emSize, double originX, double originY);

  // Checks in this order: typeface, em size, one position per glyph.
  static void Pruefe(const TypefacePtr& typeface, std::size_t glyphen, std::size_t positionen, double emSize);

  // The typeface of internal runs until they are filled: no outlines, no bitmaps.
  // Consumers recognise it by identity and skip it.
  static const TypefacePtr& OhneUmrisse();

  const TypefacePtr& get_Typeface() const noexcept { return typeface_; }
  std::span<const std::uint32_t> get_GlyphIds() const noexcept { return {glyphen_.data(), Anzahl()}; }
  std::span<const Point> get_Positions() const noexcept { return {positionen_.data(), Anzahl()}; }
  std::int32_t get_Count() const noexcept { return anzahl_; }
  // Length of the arrays, at least Count.
  std::int32_t get_Kapazitaet() const noexcept { return static_cast<std::int32_t>(glyphen_.size()); }
  double get_EmSize() const noexcept { return emSize_; }
  double get_OriginX() const noexcept { return originX_; }
  double get_OriginY() const noexcept { return originY_; }
  bool get_Intern() const noexcept { return intern_; }
  // Differs for every content any run has had (a new run, each Setze): what a consumer
  // derives from a run's content, it may keep under this number.
  std::uint64_t get_Fassung() const noexcept { return fassung_; }

 private:
  std::size_t Anzahl() const noexcept { return static_cast<std::size_t>(anzahl_); }

  TypefacePtr typeface_;
  std::vector<std::uint32_t> glyphen_;
  std::vector<Point> positionen_;
  std::int32_t anzahl_ = 0;
  double emSize_ = 1;
  double originX_ = 0;
  double originY_ = 0;
  std::uint64_t fassung_;
  bool intern_;
};

using GlyphRunPtr = std::shared_ptr<const GlyphRun>;

}  // namespace ostrel::graphics
