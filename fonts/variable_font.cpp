/*
 * Reads the design axes of a font from fvar, and compares and prints them. Axes looks the table up
 * through TrueTypeFont, but then reads through a Lesezeiger over the whole font data, so its
 * positions count from the start of that data.
 */
#include "fonts/variable_font.h"

#include <cmath>

#include "base/druckform.h"
#include "fonts/leseverstoss.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts {

namespace {
// NaN is unequal to itself, so without the second test an axis holding one would differ from its
// own copy.
bool Gleich(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
}  // namespace

bool VariationAxis::operator==(const VariationAxis& o) const {
  return Tag == o.Tag && Gleich(Min, o.Min) && Gleich(Default, o.Default) && Gleich(Max, o.Max);
}

std::string VariationAxis::ToString() const {
  return Druckform("VariationAxis").Feld("Tag", Tag).Feld("Min", Min).Feld("Default", Default).Feld("Max", Max).Fertig();
}

bool VariableFont::IsVariable(const TrueTypeFont& font) { return font.Tables().contains("fvar"); }

std::vector<VariationAxis> VariableFont::Axes(const TrueTypeFont& font) {
  std::vector<VariationAxis> achsen;
  std::int32_t fvar = 0, laenge = 0;
  if (!font.TryGetTable("fvar", fvar, laenge)) return achsen;
  const Lesezeiger z(font.Data().Bytes(), JenseitsDerSchriftdaten);
  const std::int64_t array = fvar + std::int64_t{z.U16(fvar + 4)};
  const std::uint16_t anzahl = z.U16(fvar + 8), groesse = z.U16(fvar + 10);
  for (std::int64_t i = 0; i < anzahl; ++i) {
    // The stride is read from the table: with groesse 20 the second record starts at array + 20,
    // although 16 bytes are read.
    const std::int64_t satz = array + std::int64_t{groesse} * i;
    const auto tag = z.Teil(satz, 4);
    achsen.push_back({std::string(tag.begin(), tag.end()), Fixed(z.S32(satz + 4)), Fixed(z.S32(satz + 8)),
                      Fixed(z.S32(satz + 12))});
  }
  return achsen;
}

}  // namespace ostrel::fonts
