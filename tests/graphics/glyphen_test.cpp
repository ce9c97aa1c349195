/*
 * Checks the two kinds of glyph run and the defaults of typefaces. Public runs copy their input,
 * validate it in a fixed order and can never be refilled; internal runs start empty with a
 * capacity and are refilled through Setze, growing when needed. The typeface tests hand in output
 * parameters that already hold something, so that a lookup without a result has to be seen
 * clearing them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "graphics/glyphen.h"
#include "tests/graphics/erwarte.h"
#include "tests/graphics/testschrift.h"

namespace ostrel::graphics {
namespace {

using test::ErwarteFehler;
using test::FremdeSchrift;
using test::Testschrift;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(Glyphen, PublicRunsCheckTypefaceThenEmSizeThenPositions) {
  const TypefacePtr schrift = std::make_shared<const FremdeSchrift>();
  const std::uint32_t drei[] = {1, 2, 3};
  const Point zwei[] = {{0, 0}, {5, 0}};
  // All three arguments are wrong: no typeface, a NaN size, and three glyphs for two positions.
  // The cases below repair one at a time, so each message shows which check comes next.
  ErwarteFehler<NullArgumentFehler>([&] { GlyphRun(nullptr, drei, zwei, NaN, 0, 0); },
                                    "Der Wert darf nicht fehlen. (Parameter „typeface“)", "typeface");
  for (double em : {NaN, 0.0, -1.0, std::numeric_limits<double>::infinity()})
    ErwarteFehler<BereichsFehler>([&] { GlyphRun(schrift, drei, zwei, em, 0, 0); },
                                  "Die Em-Grösse muss endlich und grösser als 0 sein.", "emSize");
  ErwarteFehler<ArgumentFehler>([&] { GlyphRun(schrift, drei, zwei, 12, 0, 0); },
                                "Je Glyphe ist genau eine Position nötig.", "positions");
  // No glyphs with no positions is a valid run, and one made this way is not internal.
  const GlyphRun leer(schrift, {}, {}, 12, 1, 2);
  EXPECT_EQ(leer.get_Count(), 0);
  EXPECT_FALSE(leer.get_Intern());
}

TEST(Glyphen, PublicRunsCopyTheirInputAndRefuseRefills) {
  const TypefacePtr schrift = std::make_shared<const FremdeSchrift>();
  std::vector<std::uint32_t> ids = {7, 8};
  std::vector<Point> lagen = {{0, 0}, {6, 0}};
  GlyphRun lauf(schrift, ids, lagen, 16, 10, 20);
  ids[0] = 99;
  EXPECT_EQ(lauf.get_GlyphIds()[0], 7u);
  EXPECT_EQ(lauf.get_Count(), 2);
  EXPECT_EQ(lauf.get_OriginY(), 20);
  // Typeface, size and positions are wrong too, but the ban on refilling is reported before any of
  // them.
  ErwarteFehler<UngueltigeOperation>([&] { lauf.Setze(nullptr, {}, lagen, NaN, 0, 0); },
                                     "Ein öffentlich erzeugter GlyphRun ist unveränderlich.");
  EXPECT_EQ(lauf.get_Count(), 2);
}

TEST(Glyphen, InternalRunsGrowToTwiceTheirLengthOrTheNeed) {
  ErwarteFehler<BereichsFehler>([] { GlyphRun(-1); }, "Der Wert darf nicht negativ sein. (Parameter „kapazitaet“)",
                                "kapazitaet");
  GlyphRun lauf(4);
  EXPECT_TRUE(lauf.get_Intern());
  // Until the first Setze an internal run carries the typeface without outlines and size 1, so
  // neither is ever missing or invalid.
  EXPECT_EQ(lauf.get_Typeface(), GlyphRun::OhneUmrisse());
  EXPECT_EQ(lauf.get_EmSize(), 1);
  EXPECT_EQ(lauf.get_Count(), 0);
  const TypefacePtr schrift = std::make_shared<const Testschrift>();
  struct Fall {
    std::size_t n;
    std::int32_t kapazitaet;
  };
  // The rows share one run and depend on their order. 3 fits into 4. 9 exceeds even the doubled 8,
  // so the capacity becomes exactly 9. 12 exceeds 9 and gets the double, 18. 18 fits exactly, and
  // 2 keeps the 18, since a run does not shrink.
  for (const Fall& f : {Fall{3, 4}, Fall{9, 9}, Fall{12, 18}, Fall{18, 18}, Fall{2, 18}}) {
    const std::vector<std::uint32_t> ids(f.n, 1);
    const std::vector<Point> lagen(f.n, Point{1, 2});
    lauf.Setze(schrift, ids, lagen, 20, 3, 4);
    EXPECT_EQ(lauf.get_Count(), static_cast<std::int32_t>(f.n));
    EXPECT_EQ(lauf.get_Kapazitaet(), f.kapazitaet) << f.n;
  }
  EXPECT_EQ(lauf.get_Typeface(), schrift);
  EXPECT_EQ(lauf.get_EmSize(), 20);
  // A refused refill leaves the run as it was.
  ErwarteFehler<ArgumentFehler>([&] { lauf.Setze(schrift, std::vector<std::uint32_t>(3), {}, 20, 0, 0); },
                                "Je Glyphe ist genau eine Position nötig.", "positions");
  // Still the 2 glyphs of the last row above: the lengths are compared before anything is
  // overwritten.
  EXPECT_EQ(lauf.get_Count(), 2);
}

TEST(Glyphen, OhneUmrisseHasNoOutlinesAndTheDefaultFarbbildIsEmpty) {
  // Starts with a real outline, so the null afterwards shows that the failed lookup reset it.
  GeometryPtr umriss = PathGeometry::Rectangle({0, 0, 1, 1});
  EXPECT_FALSE(GlyphRun::OhneUmrisse()->TryGetGlyphOutline(1, umriss));
  EXPECT_EQ(umriss, nullptr);
  // Filled for the same reason; the default lookup must bring back an empty Farbbild.
  Farbbild bild{BitmapSource::Create(1, 1, std::vector<std::uint32_t>(1), 96, 96), Rect{1, 2, 3, 4}};
  EXPECT_FALSE(FremdeSchrift().TryGetFarbbild(1, 12, bild));
  EXPECT_EQ(bild, Farbbild{});
  // A missing bitmap prints as nothing between the equals sign and the comma.
  EXPECT_EQ(bild.ToString(), "Farbbild { Bild = , Lage = Rect { X = 0, Y = 0, Width = 0, Height = 0, Left = 0, "
                             "Top = 0, Right = 0, Bottom = 0, IsEmpty = True } }");
}

TEST(Glyphen, ColourLayersRefuseANullListAndClearTheListFirst) {
  const Testschrift schrift;
  ErwarteFehler<NullArgumentFehler>([&] { schrift.TryGetFarbebenen(Testschrift::Ebenen, nullptr); },
                                    "Der Wert darf nicht fehlen. (Parameter „ebenen“)", "ebenen");
  // Three stale layers that must vanish even though Kasten has no layers and the call returns
  // false.
  std::vector<Farbebene> ebenen = {{}, {}, {}};
  EXPECT_FALSE(schrift.TryGetFarbebenen(Testschrift::Kasten, &ebenen));
  EXPECT_TRUE(ebenen.empty());
  ASSERT_TRUE(schrift.TryGetFarbebenen(Testschrift::Ebenen, &ebenen));
  ASSERT_EQ(ebenen.size(), 2u);
  EXPECT_EQ(ebenen[0].Pinsel, schrift.get_Ebenenpinsel());
  // A layer may come without a brush, so callers have to expect null here.
  EXPECT_EQ(ebenen[1].Pinsel, nullptr);
  // Compares the first 45 characters, up to the comma after the empty brush, and leaves the rest
  // of the text open.
  EXPECT_EQ(ebenen[1].ToString().substr(0, 45), "Farbebene { Umriss = PathGeometry, Pinsel = ,");
  EXPECT_EQ(ebenen[0], ebenen[0]);
  EXPECT_NE(ebenen[0], ebenen[1]);
}

}  // namespace
}  // namespace ostrel::graphics
