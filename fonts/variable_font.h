#pragma once
// Whether a font is variable and its design axes from fvar. Reads beyond the data raise
// BereichsFehler (the text engine then treats the font as having no axes).

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ostrel::fonts {

class TrueTypeFont;
class GlyfReader;
class MutableGlyph;

struct VariationAxis {
  std::string Tag;
  double Min = 0, Default = 0, Max = 0;
  // NaN counts as equal to NaN.
  bool operator==(const VariationAxis& o) const;
  std::string ToString() const;
};

class VariableFont {
 public:
  // Component visits of all composite bounds of one instance: composites repeating
  // composites would otherwise grow the work as fan-out^depth.
  static constexpr std::int64_t HoechsteKomponentenBesuche = 100'000;
  static constexpr int HoechsteTiefe = 8;

  using UserCoords = std::map<std::string, double, std::less<>>;

  // The points of a composite's components as they are placed, and their bounds.
  class BoundsAccumulator {
   public:
    void Add(double x, double y);
    bool Any() const { return any_; }
    const std::vector<std::pair<double, double>>& Points() const { return points_; }
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;

   private:
    std::vector<std::pair<double, double>> points_;
    bool any_ = false;
  };

  static bool IsVariable(const TrueTypeFont& font);
  static std::vector<VariationAxis> Axes(const TrueTypeFont& font);
  static double Fixed(std::int32_t wert) { return wert / 65536.0; }

  // A static sfnt of the font at the user-space axis values (missing axes at their
  // defaults). glyf fonts through gvar and avar, CFF2 fonts through the CFF2 instancer.
  static std::vector<std::uint8_t> Instantiate(std::shared_ptr<const TrueTypeFont> font, const UserCoords& userCoords);

  // The steps, open for tests. Not the CFF2 instancer's normalisation: this one rounds to
  // the F2Dot14 grid and clamps below the first avar pair to its target.
  static double Normalize(const VariationAxis& axis, double value);
  static void ApplyAvar(const TrueTypeFont& font, std::vector<double>& coordinates);
  static std::vector<std::vector<std::pair<double, double>>> AvarSegments(const TrueTypeFont& font);
  static double RemapSegment(std::span<const std::pair<double, double>> map, double value);

 private:
  static std::vector<std::uint8_t> InstantiateCore(std::shared_ptr<const TrueTypeFont> font,
                                                   const UserCoords& userCoords);
  struct Besuch;
  static void VisitPoints(Besuch& besuch, std::int32_t glyph, BoundsAccumulator& acc, int depth,
                          const double (&m)[6]);
};

}  // namespace ostrel::fonts
