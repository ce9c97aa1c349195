// The lazily built kerning table read first from several threads at once.

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "fonts/glyph_kerning.h"
#include "fonts/truetype_font.h"
#include "tests/fonts/hilfen.h"

namespace ostrel::fonts {
namespace {

TEST(KerningFaeden, FourFirstReadersSeeOneCompleteTable) {
  for (int runde = 0; runde < 20; ++runde) {
    // A fresh font in each round, because the table is built once per font and a second round on
    // the same one would no longer race.
    auto font = test::LadeFixture("kern_gpos_und_kern.ttf");
    constexpr int Faeden = 4;
    std::latch start(Faeden);
    std::vector<const GlyphKerning*> gesehen(Faeden);
    std::vector<std::int32_t> werte(Faeden);
    std::vector<std::thread> faeden;
    for (int i = 0; i < Faeden; ++i)
      faeden.emplace_back([&, i] {
        // The latch lets the threads go together, so that their first Kerning() calls can overlap.
        // Each thread writes its own elements, and the results are read after the joins.
        start.arrive_and_wait();
        gesehen[i] = font->Kerning();
        werte[i] = gesehen[i]->Between(1, 3) + gesehen[i]->Between(1, 4);
      });
    for (auto& f : faeden) f.join();
    for (int i = 0; i < Faeden; ++i) {
      EXPECT_EQ(gesehen[i], gesehen[0]);
      EXPECT_EQ(werte[i], -80);
    }
  }
}

}  // namespace
}  // namespace ostrel::fonts
