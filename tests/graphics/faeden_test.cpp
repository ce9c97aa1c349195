// Closed lists and immutable geometries are read from any thread; their lazy caches
// (list bounds, tight bounds) are filled by whichever thread comes first. Four threads
// measure the same objects at once; ThreadSanitizer watches.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "graphics/pfadbauer.h"
#include "graphics/zeichenkontext.h"
#include "tests/graphics/testschrift.h"

namespace ostrel::graphics {
namespace {

TEST(Faeden, FourThreadsMeasureOneClosedListAndOneGeometry) {
  const BrushPtr rot = std::make_shared<const SolidColorBrush>(Color{255, 255, 0, 0});
  const PenPtr stift = std::make_shared<const Pen>(rot, 2);
  const TypefacePtr schrift = std::make_shared<const test::Testschrift>();
  const std::uint32_t ids[] = {test::Testschrift::Kasten, test::Testschrift::Ebenen};
  const Point lagen[] = {{0, 0}, {20, 0}};
  for (int runde = 0; runde < 20; ++runde) {
    DrawingContext dc;
    for (int i = 0; i < 50; ++i) {
      dc.PushTransform(Matrix::CreateTranslation(i, runde));
      dc.DrawRoundedRectangle(rot, stift, {0, 0, 10, 10}, 2, 2);
      dc.DrawGlyphRun(rot, std::make_shared<const GlyphRun>(schrift, ids, lagen, 12, 0, 12));
      dc.Pop();
    }
    const DrawingListPtr liste = dc.Close();
    const auto kurve = PathBuilder().MoveTo(0, 0).CubicTo(-50, 100, 150, 100 + runde, 100, 0).Build(FillRule::Nonzero);
    std::atomic<int> bereit{0};
    std::vector<Rect> listen(4), engen(4);
    std::vector<std::thread> faeden;
    for (int f = 0; f < 4; ++f)
      faeden.emplace_back([&, f] {
        bereit.fetch_add(1);
        while (bereit.load() < 4) {
        }
        listen[f] = liste->Grenzen();
        engen[f] = kurve->EngeGrenzen();
      });
    for (auto& f : faeden) f.join();
    for (int f = 1; f < 4; ++f) {
      EXPECT_EQ(listen[f], listen[0]);
      EXPECT_EQ(engen[f], engen[0]);
    }
    EXPECT_EQ(liste->Grenzen(), listen[0]);
    EXPECT_FALSE(listen[0].IsEmpty());
  }
}

}  // namespace
}  // namespace ostrel::graphics
