#pragma once
// COLR version 1: the paint graph of a colour glyph flattened into an ordered list of
// filled glyph layers (solid or gradient fill, affine transform, composite mode).
// Variable paints take their deltas from COLR's item variation store.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/liste.h"
#include "fonts/color_font.h"

namespace ostrel::fonts {

class TrueTypeFont;
class ItemVariationStore;

struct ColorV1Affine {
  double XX = 1, YX = 0, XY = 0, YY = 1, Dx = 0, Dy = 0;
  static ColorV1Affine get_Identity() { return {}; }
  std::pair<double, double> Apply(double x, double y) const { return {XX * x + XY * y + Dx, YX * x + YY * y + Dy}; }
  double MeanScale() const;
  bool operator==(const ColorV1Affine& o) const;  // NaN equals NaN
  std::string ToString() const;
};

struct ColorV1Stop {
  double Offset = 0, R = 0, G = 0, B = 0, A = 0;
  bool operator==(const ColorV1Stop& o) const;
  std::string ToString() const;
};

enum class ColorV1FillKind : std::uint8_t { Solid, LinearGradient, RadialGradient, SweepGradient };
enum class ColorV1Extend : std::uint8_t { Pad, Repeat, Reflect };
// The 28 composite modes in the table's numbering; a byte above 27 is kept as read.
enum class ColorV1CompositeMode : std::uint8_t {
  Clear, Src, Dest, SrcOver, DestOver, SrcIn, DestIn, SrcOut, DestOut, SrcAtop, DestAtop, Xor, Plus, Screen,
  Overlay, Darken, Lighten, ColorDodge, ColorBurn, HardLight, SoftLight, Difference, Exclusion, Multiply, Hue,
  Saturation, Color, Luminosity
};
std::string_view NameVon(ColorV1FillKind k);
std::string_view NameVon(ColorV1Extend e);
std::string_view NameVon(ColorV1CompositeMode m);

struct ColorV1Fill {
  ColorV1FillKind Kind = ColorV1FillKind::Solid;
  double R = 0, G = 0, B = 0, A = 0;
  double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, R0 = 0, R1 = 0;
  Liste<ColorV1Stop> Stops = MacheListe<ColorV1Stop>();  // compared by reference
  ColorV1Extend Extend = ColorV1Extend::Pad;
  static ColorV1Fill Solid(double r, double g, double b, double a);
  static ColorV1Fill Sweep(Liste<ColorV1Stop> stops, ColorV1Extend extend, double cx, double cy, double start,
                           double end);
  bool operator==(const ColorV1Fill& o) const;
  std::string ToString() const;
};

struct ColorV1Layer {
  std::int32_t GlyphId = 0;
  ColorV1Fill Fill;
  ColorV1Affine Transform;
  ColorV1CompositeMode BlendMode = ColorV1CompositeMode::SrcOver;
  bool operator==(const ColorV1Layer&) const = default;
  std::string ToString() const;
};

class ColorFontV1 {
 public:
  static constexpr int HoechsteTiefe = 32;
  static constexpr std::int64_t Besuche = 200'000;

  struct Context {
    std::span<const std::uint8_t> Data;
    std::int64_t BaseGlyphList = 0;
    std::int64_t LayerList = -1;
    std::vector<ColorLayer> Palette;
    std::vector<ColorV1Layer>* Output = nullptr;
    std::shared_ptr<const ItemVariationStore> Store;
    std::vector<double> Coordinates;
    std::int64_t Budget = Besuche;
    double Delta(std::uint32_t varIndexBase, std::uint32_t k) const;
  };

  static bool IsColorV1(const TrueTypeFont& font);
  // The layers of the glyph, bottom first; what was appended before damage. A variation
  // store that its reader refuses raises its invalid-data error.
  static std::vector<ColorV1Layer> Layers(const TrueTypeFont& font, std::int32_t glyph, std::int32_t paletteIndex,
                                          std::span<const double> coordinates);

  static ColorV1Affine Compose(const ColorV1Affine& a, const ColorV1Affine& b);
  static ColorV1Affine Rotate(double a);
  static ColorV1Affine Skew(double ax, double ay);
  static ColorV1Affine AroundCenter(const ColorV1Affine& m, double cx, double cy);
  static std::int64_t FindBaseGlyphPaint(const Context& c, std::int32_t glyph);

 private:
  static void Walk(Context& c, std::int64_t paint, const ColorV1Affine& m, int depth, ColorV1CompositeMode mode);
  static bool TryResolveFill(Context& c, std::int64_t paint, const ColorV1Affine& f, int depth, ColorV1Fill& aus);
  static bool TryReadTransform(const Context& c, std::int64_t paint, std::int64_t& kind, ColorV1Affine& t);
  static Liste<ColorV1Stop> ReadColorLine(const Context& c, std::int64_t at, bool variabel, ColorV1Extend& extend);
};

}  // namespace ostrel::fonts
