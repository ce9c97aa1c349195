// Cursors: the standard kinds, image cursors with their size and hot spot in points, the
// cache and its trim, the scale change.

#include "ui/hosts/macos/mac_zeiger.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/bild.h"

namespace ostrel::ui::macos {
namespace {

// Finds the name by comparing the handle with the object each NSCursor class method returns, which
// works because AppKit hands out the same shared object on every call. A cursor built from an
// image matches none of them and gives an empty string.
std::string Name(Handle zeiger) {
  for (const char* n : {"arrowCursor", "IBeamCursor", "pointingHandCursor", "crosshairCursor",
                        "operationNotAllowedCursor", "openHandCursor", "resizeUpDownCursor", "resizeLeftRightCursor"})
    if (zeiger == ObjC::Id(ObjC::Klasse("NSCursor"), ObjC::Sel(n))) return n;
  return "";
}

// Fills the whole bitmap with one colour; x and y are the hot spot in pixels of that bitmap.
// Passing different colours yields cursors with different pictures but equal size.
CursorPtr Bildzeiger(std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y, std::uint32_t farbe = 0xFF102030) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), farbe);
  return Cursor::AusBild(graphics::BitmapSource::Create(w, h, px, 96, 96), x, y);
}

TEST(MacCursor, StandardKindsMapToSystemCursors) {
  struct Fall {
    CursorArt art;
    const char* name;
  } faelle[] = {
      {CursorArt::IBeam, "IBeamCursor"},
      {CursorArt::Hand, "pointingHandCursor"},
      {CursorArt::Cross, "crosshairCursor"},
      {CursorArt::No, "operationNotAllowedCursor"},
      {CursorArt::SizeAll, "openHandCursor"},
      {CursorArt::SizeNS, "resizeUpDownCursor"},
      {CursorArt::SizeWE, "resizeLeftRightCursor"},
      {CursorArt::Arrow, "arrowCursor"},
      {CursorArt::Wait, "arrowCursor"},
      {CursorArt::AppStarting, "arrowCursor"},
      {CursorArt::Help, "arrowCursor"},
      {CursorArt::SizeNESW, "arrowCursor"},
      {CursorArt::SizeNWSE, "arrowCursor"},
  };
  // One MacZeiger serves all thirteen cases, so the count checked at the end would show a system
  // cursor cached by any of them.
  MacZeiger z;
  for (const auto& f : faelle) {
    EXPECT_STREQ(MacCursor::Selektor(f.art), f.name);
    EXPECT_EQ(Name(z.Setze(Cursors::Standard(f.art), 2)), f.name);
  }
  // None has no system counterpart, hence the null selector; a cursor for it has to be built, as
  // the next test shows.
  EXPECT_EQ(MacCursor::Selektor(CursorArt::None), nullptr);
  EXPECT_EQ(z.get_ImCache(), 0u);  // system cursors are neither retained nor cached
}

TEST(MacZeiger, NoneIsAnInvisibleOnePixelCursorBuiltOnce) {
  MacZeiger z;
  Handle a = z.Setze(Cursors::None(), 1);
  EXPECT_EQ(Name(a), "");
  EXPECT_EQ(MacCursor::MasseVon(*Cursors::None(), 1), (MacCursor::Masse{1, 1, 0, 0}));
  MacPunkt hot = ObjC::Punkt(a, ObjC::Sel("hotSpot"));
  EXPECT_EQ(hot, (MacPunkt{0, 0}));
  // The same handle and a count of one show that the second call was answered from the cache.
  EXPECT_EQ(z.Setze(Cursors::None(), 1), a);
  EXPECT_EQ(z.get_ImCache(), 1u);
}

// Sizes and hot spots are pixels divided by the clamped scale: 64 pixels at scale 2 are 32 points
// and the hot spot 10, 20 becomes 5, 10. At 100 the divisor is 16, so 64 gives 4; at 0.1 it is
// 0.25, so 8 gives 32.
TEST(MacZeiger, ImageCursorsMeasureInPointsAtTheClampedScale) {
  struct Fall {
    std::int32_t w, h, x, y;
    double skalierung;
    MacCursor::Masse masse;
  } faelle[] = {
      {64, 64, 10, 20, 2, {32, 32, 5, 10}},
      {32, 16, 31, 15, 1, {32, 16, 31, 15}},
      {64, 64, 16, 32, 100, {4, 4, 1, 2}},    // 100 counts as 16
      {8, 8, 2, 2, 0.1, {32, 32, 8, 8}},      // below 0.25 counts as 0.25
  };
  for (const auto& f : faelle) {
    auto c = Bildzeiger(f.w, f.h, f.x, f.y);
    EXPECT_EQ(MacCursor::MasseVon(*c, f.skalierung), f.masse);
    MacZeiger z;
    Handle ns = z.Setze(c, f.skalierung);
    ASSERT_NE(ns, 0);
    EXPECT_EQ(ObjC::Punkt(ns, ObjC::Sel("hotSpot")), (MacPunkt{f.masse.X, f.masse.Y}));
    // NSImage's size is a CGSize: two doubles like a point.
    Handle bild = ObjC::Id(ns, ObjC::Sel("image"));
    EXPECT_EQ(ObjC::Punkt(bild, ObjC::Sel("size")), (MacPunkt{f.masse.Breite, f.masse.Hoehe}));
  }
}

TEST(MacZeiger, TheCacheIsTrimmedInOneStepAndEmptiedOnAScaleChange) {
  MacZeiger z;
  std::vector<CursorPtr> zeiger;
  // The colour differs per index, giving 33 distinct cursors, one more than the 32 that fit before
  // a trim.
  for (int i = 0; i < 33; ++i) zeiger.push_back(Bildzeiger(4, 4, 1, 1, 0xFF000000u + static_cast<std::uint32_t>(i)));
  for (int i = 0; i < 32; ++i) z.Setze(zeiger[static_cast<std::size_t>(i)], 1);
  EXPECT_EQ(z.get_ImCache(), 32u);
  // Makes number 31 the current cursor once more and keeps its handle, to prove below that the
  // trim spared it instead of rebuilding it.
  Handle letzter = z.Setze(zeiger[31], 1);
  Handle neu = z.Setze(zeiger[32], 1);
  EXPECT_EQ(z.get_ImCache(), 2u);  // the current one plus the one just built
  EXPECT_EQ(z.Setze(zeiger[31], 1), letzter);
  EXPECT_EQ(z.Setze(zeiger[32], 1), neu);

  // Another backing scale: image cursors are rebuilt, system cursors are unaffected.
  Handle pfeil = z.Setze(Cursors::Arrow(), 1);
  z.Setze(zeiger[32], 2);
  EXPECT_EQ(z.get_ImCache(), 1u);
  // The hot spot at pixel 1 lies at half a point under scale 2.
  EXPECT_EQ(ObjC::Punkt(z.Setze(zeiger[32], 2), ObjC::Sel("hotSpot")), (MacPunkt{0.5, 0.5}));
  EXPECT_EQ(z.Setze(Cursors::Arrow(), 2), pfeil);
  z.Dispose();
  EXPECT_EQ(z.get_ImCache(), 0u);
}

}  // namespace
}  // namespace ostrel::ui::macos
