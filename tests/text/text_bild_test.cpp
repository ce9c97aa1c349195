// A paragraph of Latin, Arabic, Hebrew, Devanagari, CJK and emoji, each script from its
// Debian face by a chooser that takes the first face able to draw the character,
// formatted wrapped three ways (left, justified, right-aligned), rasterised and compared
// with its golden picture.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "graphics/pinsel.h"
#include "graphics/zeichenkontext.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/text/layout_hilfen.h"
#include "text/text_formatierer.h"
#include "text/text_zeichner.h"

namespace ostrel::text {
namespace {

TEST(TextBild, MixedScriptParagraphWrappedJustifiedAndRightAligned) {
  std::vector<SchriftPtr> faces;
  for (const auto& [pfad, index] : std::vector<std::pair<std::string, int>>{
           {test::DejaVuSans, 0}, {test::NotoArabisch, 0}, {test::NotoHebraeisch, 0}, {test::NotoDevanagari, 0},
           {test::NotoCjk, 0}, {test::NotoEmoji, 0}}) {
    auto s = test::Systemschrift(pfad, index);
    ASSERT_TRUE(s) << pfad << " fehlt (tools/setup)";
    faces.push_back(s);
  }
  // DejaVu Sans covers Arabic and Hebrew too: past Latin, Greek and Cyrillic the
  // script's own face comes first.
  const TextFormatierer f([&](int c, const SchriftPtr& eigene) -> SchriftPtr {
    if (c < 0x0590 && eigene->KannZeichnen(c)) return nullptr;
    for (std::size_t k = 1; k < faces.size(); ++k)
      if (faces[k]->KannZeichnen(c)) return faces[k];
    return nullptr;
  });
  const std::u16string text =
      u"Grüsse aus Zürich, \u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 und "
      u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD, \u0928\u092E\u0938\u094D\u0924\u0947 "
      u"\u0926\u0941\u0928\u093F\u092F\u093E, \u4F60\u597D\u4E16\u754C\u3002\u65E5\u672C\u8A9E\u306E\u6587\u7AE0 "
      u"\U0001F600\U0001F469\u200D\U0001F467\U0001F3F3\uFE0F\u200D\U0001F308 und das Ende des Absatzes.";

  constexpr double Breite = 380, Rand = 10, Groesse = 20;
  const TextAusrichtung arten[] = {TextAusrichtung::Links, TextAusrichtung::Blocksatz, TextAusrichtung::Rechts};
  std::vector<TextLayout> layouts;
  double hoehe = Rand;
  for (auto a : arten) {
    layouts.push_back(f.Formatiere(text, faces[0], a, Groesse, Breite));
    hoehe += layouts.back().Hoehe + Rand;
  }

  // Every script reached its face; the emoji came from the colour face.
  std::set<const Schrift*> benutzt;
  for (const auto& z : layouts[0].Zeilen)
    for (const auto& lauf : z.Laeufe) benutzt.insert(lauf.Schrift.get());
  for (const auto& s : faces) EXPECT_TRUE(benutzt.contains(s.get())) << s->get_Familie();
  // Three emoji glyphs, each with its colour bitmap: the face, and the colour font's one
  // ligature (the glyph hb-shape gives too) for the woman and girl joined by ZWJ and for
  // the rainbow flag, whose U+FE0F the font lists as the white flag's default sequence.
  std::vector<std::int32_t> emoji;
  for (const auto& z : layouts[0].Zeilen)
    for (const auto& lauf : z.Laeufe)
      if (lauf.Schrift == faces[5]) emoji.insert(emoji.end(), lauf.Glyphen.begin(), lauf.Glyphen.end());
  ASSERT_EQ(emoji.size(), 3u);
  graphics::Farbbild bild;
  for (const auto g : emoji) EXPECT_TRUE(faces[5]->TryGetFarbbild(static_cast<std::uint32_t>(g), Groesse, bild)) << g;
  for (const auto& l : layouts) {
    EXPECT_GT(l.Zeilen.size(), 3u);
    EXPECT_LE(l.Breite, Breite + 1e-6);
  }
  for (std::size_t k = 0; k + 1 < layouts[1].Zeilen.size(); ++k)
    EXPECT_NEAR(layouts[1].Zeilen[k].Breite, Breite, 1e-6) << "justified line " << k;

  graphics::DrawingContext dc;
  const auto weiss = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 255, 255, 255});
  const auto schwarz = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 20, 20, 20});
  const auto rahmen = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 225, 235, 250});
  const int breite = static_cast<int>(Breite + 2 * Rand), hoch = static_cast<int>(hoehe + 1);
  dc.DrawRectangle(weiss, nullptr, {0, 0, double(breite), double(hoch)});
  double y = Rand;
  for (const auto& l : layouts) {
    dc.DrawRectangle(rahmen, nullptr, {Rand, y, Breite, l.Hoehe});
    TextZeichner::DrawTextLayout(&dc, schwarz, &l, Rand, y);
    y += l.Hoehe + Rand;
  }
  const auto liste = dc.Close();
  raster::PixelFlaeche flaeche(breite, hoch);
  raster::Rasterisierer r;
  r.Zeichne(*liste, flaeche, {0, 0, breite, hoch}, 1.0);
  // The joined woman and girl of this font is a grey tile with two dark figures.
  EXPECT_TRUE(graphics::test::GleichSollbild("text/absatz", breite, hoch, flaeche.get_Pixel()));
}

}  // namespace
}  // namespace ostrel::text
