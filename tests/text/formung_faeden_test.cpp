// Four threads shape with one font and share one shaping cache, as the layout of one
// font object on several threads does: engines per thread, the cache under its lock.

#include <gtest/gtest.h>

#include <thread>

#include "tests/text/formung_hilfen.h"
#include "text/formungsspeicher_intern.h"
#include "text/text_shaper.h"

namespace ostrel::text {
namespace {

TEST(FormungFaeden, FourThreadsShareOneCacheAndShapeOneFont) {
  auto font = test::LadeSchrift("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
  if (!font) font = test::LadeSchrift(std::string(OSTREL_FORMUNG_FIXTURES) + "/formung_gpos.ttf");
  ASSERT_TRUE(font);
  const std::vector<std::vector<int>> texte = {test::Codepunkte("office affine"), test::Codepunkte("q̃ x̂ ŋ̈"),
                                               test::Codepunkte("Wave AV To"), test::Codepunkte("fi fl ffi")};
  std::vector<std::vector<ShapedGlyph>> erwartet;
  for (const auto& t : texte) erwartet.push_back(TextShaper::ShapeVisual(t, font, 0, true));

  Formungsspeicher speicher;
  std::vector<int> fehler(4, 0);
  std::vector<std::thread> faeden;
  for (int f = 0; f < 4; ++f) {
    faeden.emplace_back([&, f] {
      for (int runde = 0; runde < 200; ++runde) {
        const std::size_t k = static_cast<std::size_t>((runde + f) % static_cast<int>(texte.size()));
        Formungsspeicher::GlyphenPtr g;
        if (!speicher.Versuche(texte[k], 0, g)) {
          g = std::make_shared<const std::vector<ShapedGlyph>>(TextShaper::ShapeVisual(texte[k], font, 0, true));
          speicher.Merke(texte[k], 0, g);
        }
        if (*g != erwartet[k]) ++fehler[static_cast<std::size_t>(f)];
      }
    });
  }
  for (auto& t : faeden) t.join();
  EXPECT_EQ(fehler, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(speicher.Anzahl(), 4);
}

// The Indic shapers take the thread's engines and keep their per-run state in the shaper:
// four threads shaping Devanagari and Bengali in one font each get the one-thread result.
TEST(FormungFaeden, FourThreadsShapeIndicSyllablesInOneFont) {
  for (const char* datei : {"NotoSansDevanagari-Regular.ttf", "NotoSansBengali-Regular.ttf"}) {
    auto font = test::LadeSchrift(std::string("/usr/share/fonts/truetype/noto/") + datei);
    if (!font) font = test::LadeSchrift(std::string(OSTREL_FORMUNG_FIXTURES) + "/formung_indisch.ttf");
    ASSERT_TRUE(font);
    const std::vector<std::vector<int>> texte = {test::Codepunkte("र्कि नमस्ते हिन्दी"), test::Codepunkte("কো র্কি বাংলা"),
                                                 test::Codepunkte("क्‍ष ক্য")};
    std::vector<std::vector<ShapedGlyph>> erwartet;
    for (const auto& t : texte) erwartet.push_back(TextShaper::ShapeVisual(t, font, 0, true));
    std::vector<int> fehler(4, 0);
    std::vector<std::thread> faeden;
    for (int f = 0; f < 4; ++f)
      faeden.emplace_back([&, f] {
        for (int runde = 0; runde < 100; ++runde) {
          const std::size_t k = static_cast<std::size_t>((runde + f) % static_cast<int>(texte.size()));
          if (TextShaper::ShapeVisual(texte[k], font, 0, true) != erwartet[k]) ++fehler[static_cast<std::size_t>(f)];
        }
      });
    for (auto& t : faeden) t.join();
    EXPECT_EQ(fehler, (std::vector<int>{0, 0, 0, 0})) << datei;
  }
}

}  // namespace
}  // namespace ostrel::text
