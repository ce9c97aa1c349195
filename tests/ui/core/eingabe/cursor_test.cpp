// Cursors: the standard ones exist once each; image cursors check their size and
// clamp their hot spot.

#include <gtest/gtest.h>

#include <vector>

#include "base/fehler.h"
#include "ui/core/cursor.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;

// Covers both ways to get a cursor. Standard cursors come from a shared table, so repeated lookups
// are compared by pointer. Image cursors are built anew by each call of AusBild, which pulls the
// hot spot into the image and throws for a null image or a side over 256. The helper fills every
// pixel alike, so only the size matters to a case.
graphics::BitmapPtr Bild(int b, int h) {
  std::vector<std::uint32_t> pixel(static_cast<std::size_t>(b) * h, 0xFF000000u);
  return graphics::BitmapSource::Create(b, h, pixel, 96, 96);
}

TEST(Cursors, VierzehnStandardCursorJeEinmal) {
  // The names follow the numeric order of CursorArt, because one index drives both; a new kind
  // needs its name at the same place.
  const char* namen[] = {"Arrow",  "IBeam",  "Hand",   "Wait",     "AppStarting", "Cross",    "Help",
                         "No",     "SizeAll", "SizeNS", "SizeWE",  "SizeNESW",    "SizeNWSE", "None"};
  for (int i = 0; i < AnzahlCursorArten; ++i) {
    const CursorPtr& c = Cursors::Standard(static_cast<CursorArt>(i));
    // ASSERT stops the test here, since the next lines dereference c.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->get_Art(), static_cast<CursorArt>(i));
    EXPECT_EQ(c->get_Bild(), nullptr);
    EXPECT_EQ(c->ToString(), namen[i]);
    EXPECT_EQ(c.get(), Cursors::Standard(static_cast<CursorArt>(i)).get());
  }
  EXPECT_EQ(Cursors::IBeam().get(), Cursors::Standard(CursorArt::IBeam).get());
  EXPECT_NE(Cursors::Arrow().get(), Cursors::Hand().get());
}

TEST(Cursors, AusBild) {
  // A hot spot ends at size minus one: on 16 × 16, x 20 becomes 15 and y -3 becomes 0.
  struct Fall {
    int b, h, x, y;
    int ausX, ausY;
    const char* text;
  } faelle[] = {{32, 32, 4, 4, 4, 4, "Bild 32 × 32 (4, 4)"},
                {16, 16, 20, -3, 15, 0, "Bild 16 × 16 (15, 0)"},
                {1, 1, 5, 5, 0, 0, "Bild 1 × 1 (0, 0)"},
                {256, 10, 255, 9, 255, 9, "Bild 256 × 10 (255, 9)"}};
  for (const auto& f : faelle) {
    auto c = Cursor::AusBild(Bild(f.b, f.h), f.x, f.y);
    EXPECT_EQ(c->get_Art(), CursorArt::Arrow);
    EXPECT_EQ(c->get_HotspotX(), f.ausX);
    EXPECT_EQ(c->get_HotspotY(), f.ausY);
    EXPECT_EQ(c->ToString(), f.text);
  }
  // Two cursors of one image are two cursors.
  auto bild = Bild(8, 8);
  EXPECT_NE(Cursor::AusBild(bild, 0, 0).get(), Cursor::AusBild(bild, 0, 0).get());
}

TEST(Cursors, AusBildLehntAb) {
  struct Fall {
    int b, h;
    const char* meldung;
  } faelle[] = {{300, 16, "Ein Cursor-Bild hat 1 bis 256 Pixel je Seite, nicht 300 × 16."},
                {16, 257, "Ein Cursor-Bild hat 1 bis 256 Pixel je Seite, nicht 16 × 257."}};
  for (const auto& f : faelle) {
    try {
      Cursor::AusBild(Bild(f.b, f.h), 0, 0);
      // Reached only when nothing was thrown, which would otherwise pass unnoticed.
      ADD_FAILURE() << f.meldung;
    } catch (const BereichsFehler& e) {
      EXPECT_STREQ(e.what(), f.meldung);
      EXPECT_EQ(e.Parameter(), "bild");
    }
  }
  try {
    Cursor::AusBild(nullptr, 0, 0);
    ADD_FAILURE();
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "bild");
  }
}

}  // namespace
