// FreeType as the oracle of the code-point map and the advance widths of real fonts.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <gtest/gtest.h>

#include "fonts/truetype_font.h"
#include "tests/fonts/hilfen.h"

namespace ostrel::fonts {
namespace {

// Owns the FreeType library. FT_Done_FreeType also frees the faces still open, so an ASSERT that
// leaves the comparison early does not leak one.
struct Bibliothek {
  Bibliothek() { EXPECT_EQ(FT_Init_FreeType(&lib), 0); }
  ~Bibliothek() { FT_Done_FreeType(lib); }
  FT_Library lib = nullptr;
};

// Every code point maps as FreeType maps it, and every glyph has FreeType's unscaled advance.
void VergleicheMitFreeType(const std::vector<std::uint8_t>& bytes, const TrueTypeFont& font, int faceIndex,
                           const std::string& name) {
  Bibliothek b;
  FT_Face face = nullptr;
  // FreeType reads from this memory without copying it, so bytes must outlive the face.
  ASSERT_EQ(FT_New_Memory_Face(b.lib, bytes.data(), static_cast<FT_Long>(bytes.size()), faceIndex, &face), 0) << name;
  ASSERT_EQ(face->num_glyphs, font.NumGlyphs()) << name;
  std::size_t abweichend = 0, abgebildet = 0;
  // Covers all 1,114,112 code points, surrogates included. FreeType answers 0 for an unmapped one,
  // so GidForCodepoint has to give 0 there too.
  for (FT_ULong c = 0; c <= 0x10FFFF; ++c) {
    const FT_UInt erwartet = FT_Get_Char_Index(face, c);
    if (erwartet) ++abgebildet;
    // The counter rises on a mismatch alone, and the first five are printed; the check after the
    // loop reports the full number.
    if (static_cast<std::int64_t>(erwartet) != font.GidForCodepoint(static_cast<std::uint32_t>(c)) && ++abweichend <= 5)
      ADD_FAILURE() << name << " U+" << std::hex << c << ": FreeType " << std::dec << erwartet << ", wir "
                    << font.GidForCodepoint(static_cast<std::uint32_t>(c));
  }
  EXPECT_EQ(abweichend, 0u) << name;
  // Guards against two empty maps that would agree on everything.
  EXPECT_GT(abgebildet, 100u) << name;
  abweichend = 0;
  for (FT_UInt g = 0; g < static_cast<FT_UInt>(face->num_glyphs); ++g) {
    FT_Fixed vorschub = 0;
    // FT_LOAD_NO_SCALE returns the advance in font units, so no size has to be set on the face.
    ASSERT_EQ(FT_Get_Advance(face, g, FT_LOAD_NO_SCALE, &vorschub), 0) << name << " glyph " << g;
    if (vorschub != font.AdvanceWidth(static_cast<std::int32_t>(g)) && ++abweichend <= 5)
      ADD_FAILURE() << name << " glyph " << g << ": FreeType " << vorschub << ", wir "
                    << font.AdvanceWidth(static_cast<std::int32_t>(g));
  }
  EXPECT_EQ(abweichend, 0u) << name;
  FT_Done_Face(face);
}

TEST(FreeType, DejaVuSansMapsAndAdvancesAsFreeType) {
  const std::string pfad = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const auto bytes = test::LiesDatei(pfad);
  VergleicheMitFreeType(bytes, *TrueTypeFont::Parse(Schriftdaten::Kopiere(bytes)), 0, pfad);
}

TEST(FreeType, NotoColorEmojiMapsAndAdvancesAsFreeType) {
  const std::string pfad = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  const auto bytes = test::LiesDatei(pfad);
  VergleicheMitFreeType(bytes, *TrueTypeFont::Parse(Schriftdaten::Kopiere(bytes)), 0, pfad);
}

TEST(FreeType, EveryFaceOfTheCjkCollectionMapsAndAdvancesAsFreeType) {
  const std::string pfad = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  const auto bytes = test::LiesDatei(pfad);
  const auto daten = Schriftdaten::Kopiere(bytes);
  // The number of faces stands at byte 8 of a collection, after the four-byte tag and the
  // four-byte version.
  const std::uint32_t faces = TrueTypeFont::U32(bytes, 8);
  ASSERT_GE(faces, 2u);
  for (std::uint32_t i = 0; i < faces; ++i) {
    auto font = TrueTypeFont::ParseCollectionMember(daten, static_cast<std::int32_t>(i));
    EXPECT_TRUE(font->get_HasCffOutlines());
    // A failed ASSERT in the helper returns from the helper only, so the loop still goes on to the
    // next face.
    VergleicheMitFreeType(bytes, *font, static_cast<int>(i), pfad + " #" + std::to_string(i));
  }
}

}  // namespace
}  // namespace ostrel::fonts
