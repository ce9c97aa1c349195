#pragma once
// A CFF2 instance as a complete static OpenType font with CFF outlines: the smallest CFF
// the outline reader needs (no hints, no subroutines, no encoding, an empty Private DICT)
// in an sfnt whose other tables are copied from the variable font.
//
// Beyond the smallest form: every table the glyf instancer keeps is copied (GDEF, GSUB,
// GPOS … with their variation offsets cut), and the advances follow HVAR, written into a
// new hmtx (side bearing = the instance outline's xMin) and as each charstring's width.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "fonts/cff2_outline_intern.h"

namespace ostrel::fonts {

class TrueTypeFont;

class Cff2StaticFontBuilder {
 public:
  // A CFF INDEX counts its entries in 16 bits.
  static constexpr std::size_t HoechsteGlyphen = 65'535;

  static std::vector<std::uint8_t> Build(const TrueTypeFont& font, const Cff2InstanceResult& instance);
  static std::vector<std::uint8_t> BuildCff(const Cff2InstanceResult& instance, std::span<const std::int32_t> widths,
                                            const std::string& fontName);
  static std::vector<std::uint8_t> BuildSfnt(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& tables);

  static std::string SanitizeName(const std::string& name);
  static std::vector<std::uint8_t> EncodeCharString(const Cff2GlyphOutline& outline, std::int32_t width);
  static void EncodeNumber(std::vector<std::uint8_t>& aus, std::int32_t v);
  static std::vector<std::uint8_t> EncodeIndex(const std::vector<std::vector<std::uint8_t>>& entries);
  static std::int32_t Round(double v);
};

}  // namespace ostrel::fonts
