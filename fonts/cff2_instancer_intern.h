#pragma once
// A CFF2 variable font at user axis values as plain outlines, one per glyph.
//
// Its normalisation is not the glyf instancer's (VariableFont::Normalize, ApplyAvar): the
// coordinates stay full doubles (no F2Dot14 grid), avar matches a value within 1e-9 of a
// pair, and a value below the first pair keeps its own value.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fonts/cff2_outline_intern.h"
#include "fonts/variable_font.h"

namespace ostrel::fonts {

class TrueTypeFont;

class Cff2Instancer {
 public:
  static Cff2InstanceResult Instantiate(std::shared_ptr<const TrueTypeFont> font,
                                        const VariableFont::UserCoords& userCoords);
  static std::vector<double> NormalizeCoords(const TrueTypeFont& font, const std::vector<VariationAxis>& axes,
                                             const VariableFont::UserCoords& userCoords);
  static double NormalizeAxis(const VariationAxis& axis, double value);
  static void ApplyAvar(const TrueTypeFont& font, std::vector<double>& coordinates);
  static double PiecewiseMap(std::span<const double> from, std::span<const double> to, double value);
  static double F2Dot14(std::span<const std::uint8_t> bytes, std::int64_t length, std::int64_t position);
};

}  // namespace ostrel::fonts
