/*
 * Pins how the two image types check and own their pixel arrays, how animation frames compare, and
 * which numbers and names the raster formats carry. The 16-bit type is held to one order of
 * checks: width, height, pixel cap, then array length. Each failing construction is identified by
 * the parameter name or message read from the exception. The tests share no state, so their order
 * is free.
 */
#include "imaging/bild.h"

#include <gtest/gtest.h>

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/rasterformat.h"

namespace ostrel::imaging {
namespace {

TEST(Bild, RgbaImageKeepsItsArrayAndChecksTheLength) {
  std::vector<std::uint8_t> rgba(4, 7);
  const std::uint8_t* daten = rgba.data();
  RgbaImage bild(1, 1, std::move(rgba));
  EXPECT_EQ(bild.get_Rgba().data(), daten);  // handed over, not copied
  try {
    RgbaImage(4, 4, std::vector<std::uint8_t>(63));
    FAIL();
  } catch (const ArgumentFehler& f) {
    EXPECT_STREQ(f.Art(), "ArgumentFehler");
    EXPECT_EQ(f.Parameter(), "rgba");
    EXPECT_EQ(f.Meldung(), "Erwartet 64 RGBA-Bytes, erhalten 63.");
  }
  // The 8-bit type has no pixel cap of its own.
  EXPECT_NO_THROW(RgbaImage(8000, 8001, std::vector<std::uint8_t>(8000ull * 8001 * 4)));
}

TEST(Bild, ConstructorsCheckInTheirOrder) {
  struct Fall {
    std::int32_t w, h;
    std::size_t laenge;
    const char* parameter;
  };
  // The first and fourth rows break two rules at once, so the name shows which check wins: 8000 x
  // 8001 is 64,008,000 pixels with an empty array, yet width is blamed, not rgba. The cap's
  // BereichsFehler must derive from ArgumentFehler to be caught here.
  for (const Fall& f : {Fall{0, 0, 0, "width"}, Fall{-1, 5, 20, "width"}, Fall{5, 0, 0, "height"},
                        Fall{8000, 8001, 0, "width"}, Fall{2, 2, 15, "rgba"}}) {
    try {
      Rgba64Image(f.w, f.h, std::vector<std::uint16_t>(f.laenge));
      ADD_FAILURE() << f.w << "x" << f.h;
    } catch (const ArgumentFehler& e) {
      EXPECT_EQ(e.Parameter(), f.parameter) << f.w << "x" << f.h;
    }
  }
  try {
    Rgba64Image(8000, 8001, {});  // the cap comes before the array
    FAIL();
  } catch (const BereichsFehler& f) {
    EXPECT_EQ(f.Meldung(), "Zu viele Bildpunkte.");
    EXPECT_EQ(f.Istwert(), "8000x8001");
  }
  try {
    Rgba64Image(2, 2, std::vector<std::uint16_t>(15));
    FAIL();
  } catch (const ArgumentFehler& f) {
    EXPECT_EQ(f.Meldung(), "Erwartet 16 Werte, erhalten 15.");
  }
  EXPECT_NO_THROW(Rgba64Image(8000, 8000, std::vector<std::uint16_t>(8000ull * 8000 * 4)));
  // 3 x 0 x 4 is 0 bytes, which the empty array matches, so only the height can cause the refusal.
  EXPECT_THROW(RgbaImage(3, 0, {}), BereichsFehler);
}

// a and b hold equal bytes in separate objects, so a comparison by content would fail the second
// check.
TEST(Bild, AnimationFramesCompareImagesByIdentity) {
  auto a = std::make_shared<const RgbaImage>(1, 1, std::vector<std::uint8_t>(4, 1));
  auto b = std::make_shared<const RgbaImage>(1, 1, std::vector<std::uint8_t>(4, 1));
  EXPECT_EQ((AnimationFrame{a, 40}), (AnimationFrame{a, 40}));
  EXPECT_NE((AnimationFrame{a, 40}), (AnimationFrame{b, 40}));
  EXPECT_NE((AnimationFrame{a, 40}), (AnimationFrame{a, 41}));
  EXPECT_EQ((AnimationFrame{a, 40}).ToString(), "AnimationFrame { Image = RgbaImage, DelayMilliseconds = 40 }");
}

TEST(Bild, RasterformatValuesArePinned) {
  EXPECT_EQ(static_cast<int>(Rasterformat::Jpeg), 0);
  EXPECT_EQ(static_cast<int>(Rasterformat::Ico), 10);
  EXPECT_EQ(static_cast<int>(Rasterformat::Tga), 15);
  EXPECT_EQ(NameVon(Rasterformat::Jpeg2000), "Jpeg2000");
  EXPECT_EQ(NameVon(static_cast<Rasterformat>(99)), "99");
}

}  // namespace
}  // namespace ostrel::imaging
