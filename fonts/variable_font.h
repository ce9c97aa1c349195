#pragma once
// Whether a font is variable and its design axes from fvar. Reads beyond the data raise
// BereichsFehler (the text engine then treats the font as having no axes).

#include <cstdint>
#include <string>
#include <vector>

namespace ostrel::fonts {

class TrueTypeFont;

struct VariationAxis {
  std::string Tag;
  double Min = 0, Default = 0, Max = 0;
  // NaN counts as equal to NaN.
  bool operator==(const VariationAxis& o) const;
  std::string ToString() const;
};

class VariableFont {
 public:
  static bool IsVariable(const TrueTypeFont& font);
  static std::vector<VariationAxis> Axes(const TrueTypeFont& font);
  static double Fixed(std::int32_t wert) { return wert / 65536.0; }
};

}  // namespace ostrel::fonts
