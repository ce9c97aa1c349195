/*
 * Reads the version 0 layer lists of COLR and the palettes of CPAL into plain containers.
 * RawLayers and Palettes go through Schonend and hand back what was complete when reading stopped,
 * while ReadPalette reads one palette unguarded and lets the cursor's error out; Palettes calls it
 * once per palette. A layer names its colour by palette index, so a caller joins the two results
 * itself.
 */
#include "fonts/color_font.h"

#include <cmath>

#include "base/druckform.h"
#include "base/schonend.h"
#include "fonts/leseverstoss.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts {

namespace {
// A valid table names each record once or a few times; damaged ones that point every base
// glyph or palette at the same huge range would otherwise grow without bound.
constexpr std::int64_t HoechstensSchichten = 4'194'304;
constexpr std::int64_t HoechstensFarben = 1'048'576;

// NaN has to equal NaN here, or a layer holding one would differ from its own copy.
bool Gleich(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
bool HatTabelle(const TrueTypeFont& font, std::string_view tag) {
  auto it = font.Tables().find(tag);
  return it != font.Tables().end() && it->second.Offset >= 0;
}
}  // namespace

std::string ColorGlyphLayer::ToString() const {
  return Druckform("ColorGlyphLayer").Feld("GlyphId", GlyphId).Feld("PaletteIndex", PaletteIndex).Fertig();
}

bool ColorLayer::operator==(const ColorLayer& o) const {
  return GlyphId == o.GlyphId && Gleich(R, o.R) && Gleich(G, o.G) && Gleich(B, o.B) && Gleich(A, o.A);
}

std::string ColorLayer::ToString() const {
  return Druckform("ColorLayer").Feld("GlyphId", GlyphId).Feld("R", R).Feld("G", G).Feld("B", B).Feld("A", A).Fertig();
}

bool ColorFont::IsColor(const TrueTypeFont& font) { return HatTabelle(font, "COLR") && HatTabelle(font, "CPAL"); }

std::unordered_map<std::int32_t, std::vector<ColorGlyphLayer>> ColorFont::RawLayers(const TrueTypeFont& font) {
  std::unordered_map<std::int32_t, std::vector<ColorGlyphLayer>> ebenen;
  std::int32_t colr = 0, laenge = 0;
  if (!font.TryGetTable("COLR", colr, laenge)) return ebenen;
  const Lesezeiger z(font.Data().Bytes(), JenseitsDerSchriftdaten);
  Schonend([&] {
    const std::uint16_t numBase = z.U16(colr + 2);
    const std::int64_t basis = colr + std::int64_t{z.U32(colr + 4)}, schichten = colr + std::int64_t{z.U32(colr + 8)};
    const std::uint16_t numLayers = z.U16(colr + 12);
    std::int64_t gelesen = 0;
    for (std::int64_t i = 0; i < numBase; ++i) {
      const std::int64_t satz = basis + 6 * i;
      const std::int32_t glyph = z.U16(satz);
      const std::int64_t erste = z.U16(satz + 2), anzahl = z.U16(satz + 4);
      std::vector<ColorGlyphLayer> liste;
      // A range that runs past the layer count is cut: erste 8, anzahl 5 and numLayers 10 keep
      // layers 8 and 9.
      for (std::int64_t k = 0; k < anzahl && erste + k < numLayers; ++k) {
        // The limit counts over all base glyphs together; the return drops the list in progress
        // and keeps the finished ones.
        if (++gelesen > HoechstensSchichten) return;
        const std::int64_t schicht = schichten + 4 * (erste + k);
        liste.push_back({z.U16(schicht), z.U16(schicht + 2)});
      }
      // Entered only once its list is whole; a repeated base glyph replaces the earlier list.
      ebenen.insert_or_assign(glyph, std::move(liste));
    }
  });
  return ebenen;
}

std::vector<ColorLayer> ColorFont::ReadPalette(std::span<const std::uint8_t> bytes, std::int64_t cpal,
                                               std::int32_t paletteIndex) {
  const Lesezeiger z(bytes, JenseitsDerSchriftdaten);
  const std::uint16_t eintraege = z.U16(cpal + 2), paletten = z.U16(cpal + 4);
  const std::int64_t farben = cpal + std::int64_t{z.U32(cpal + 8)};
  if (paletteIndex < 0 || paletteIndex >= paletten) paletteIndex = 0;
  // Index of the palette's first colour record; palettes may overlap in the one shared array.
  const std::int64_t erste = z.U16(cpal + 12 + 2 * std::int64_t{paletteIndex});
  std::vector<ColorLayer> palette(eintraege);
  for (std::int64_t i = 0; i < eintraege; ++i) {
    const auto bgra = z.Teil(farben + 4 * (erste + i), 4);
    // Records are stored as blue, green, red, alpha, and 255 becomes 1.0. The leading 0 fills
    // GlyphId, which a palette entry does not use.
    palette[static_cast<std::size_t>(i)] = {0, bgra[2] / 255.0, bgra[1] / 255.0, bgra[0] / 255.0, bgra[3] / 255.0};
  }
  return palette;
}

std::vector<std::vector<Farbe>> ColorFont::Palettes(const TrueTypeFont& font) {
  std::vector<std::vector<Farbe>> paletten;
  std::int32_t cpal = 0, laenge = 0;
  if (!font.TryGetTable("CPAL", cpal, laenge)) return paletten;
  const auto bytes = font.Data().Bytes();
  Schonend([&] {
    const Lesezeiger z(bytes, JenseitsDerSchriftdaten);
    const std::uint16_t anzahl = z.U16(cpal + 4);
    const std::int64_t jePalette = z.U16(cpal + 2);
    // Tested before each palette is read: at 65535 colours per palette, 16 palettes make 1048560
    // and pass, a 17th does not.
    for (std::int32_t p = 0; p < anzahl && (p + 1) * jePalette <= HoechstensFarben; ++p) {
      std::vector<Farbe> farben;
      for (const ColorLayer& c : ReadPalette(bytes, cpal, p)) farben.push_back({c.R, c.G, c.B, c.A});
      paletten.push_back(std::move(farben));
    }
  });
  return paletten;
}

}  // namespace ostrel::fonts
