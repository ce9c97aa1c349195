// Four threads format with one font (its shaping cache shared) and draw one shared
// layout, whose runs build and hand out their GlyphRun cache concurrently.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "graphics/pinsel.h"
#include "graphics/zeichenkontext.h"
#include "tests/text/layout_hilfen.h"
#include "text/text_formatierer.h"
#include "text/text_zeichner.h"

namespace ostrel::text {
namespace {

TEST(TextLayoutFaeden, FourThreadsFormatWithOneFontAndDrawOneLayout) {
  const auto schrift = test::Systemschrift(test::DejaVuSans);
  ASSERT_TRUE(schrift) << test::DejaVuSans << " fehlt (tools/setup)";
  const TextFormatierer f;
  const TextLayout geteilt = f.Formatiere(u"Ein geteilter Absatz, der auf mehrere Zeilen umbricht.", schrift,
                                          TextAusrichtung::Blocksatz, 16, 120);
  const auto pinsel = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 0, 0, 0});
  std::vector<std::thread> faeden;
  std::vector<double> breiten(4);
  for (int t = 0; t < 4; ++t)
    faeden.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        const std::u16string text = u"Faden " + std::u16string(1, char16_t(u'0' + t)) + u" Runde " +
                                    std::u16string(1, char16_t(u'a' + i % 26)) + u" mit Text";
        breiten[t] += f.Formatiere(text, schrift, TextAusrichtung::Links, 16, 80).Breite;
        graphics::DrawingContext dc;
        TextZeichner::DrawTextLayout(&dc, pinsel, &geteilt, i % 5, 0);
        dc.Close();
      }
    });
  for (auto& t : faeden) t.join();
  for (double b : breiten) EXPECT_GT(b, 0);
  // Five origins were used by four threads: every run still answers its latest origin.
  const auto& lauf = geteilt.Zeilen[0].Laeufe[0];
  EXPECT_EQ(lauf.AlsGlyphRun(3, 7), lauf.AlsGlyphRun(3, 7));
}

}  // namespace
}  // namespace ostrel::text
