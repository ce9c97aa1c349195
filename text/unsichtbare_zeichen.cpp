#include "text/unsichtbare_zeichen_intern.h"

#include <algorithm>

namespace ostrel::text {

namespace {

struct Bereich {
  int Von, Bis;  // inclusive
};

// Default_Ignorable_Code_Point of DerivedCoreProperties.txt (Unicode Character Database).
constexpr Bereich Ignorierbar[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

}  // namespace

bool IstStandardIgnorierbar(int c) {
  const auto it = std::upper_bound(std::begin(Ignorierbar), std::end(Ignorierbar), c,
                                   [](int x, const Bereich& b) { return x < b.Von; });
  return it != std::begin(Ignorierbar) && c <= (it - 1)->Bis;
}

void VerbergeIgnorierbare(std::vector<ShapedGlyph>& glyphs, std::vector<std::int32_t>& clusters,
                          std::span<const int> cp, const fonts::TrueTypeFont& font) {
  if (clusters.size() != glyphs.size()) return;
  const std::int32_t leer = font.GidForCodepoint(0x20);
  std::size_t ziel = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    ShapedGlyph g = glyphs[i];
    const std::int32_t quelle = clusters[i];
    const int c = quelle >= 0 && static_cast<std::size_t>(quelle) < cp.size() ? cp[static_cast<std::size_t>(quelle)] : -1;
    // A glyph a ligature or a shaper made of the character is the font's choice; only the
    // character's own glyph (or the missing-glyph box) is hidden.
    if (c >= 0 && IstStandardIgnorierbar(c) && g.Glyph == font.GidForCodepoint(static_cast<std::uint32_t>(c))) {
      if (leer == 0) continue;
      g = ShapedGlyph{leer, 0, 0, 0, g.Cluster};
    }
    glyphs[ziel] = g;
    clusters[ziel] = quelle;
    ++ziel;
  }
  glyphs.resize(ziel);
  clusters.resize(ziel);
}

}  // namespace ostrel::text
