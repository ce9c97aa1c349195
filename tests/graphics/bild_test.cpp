/*
 * Checks what bitmaps accept, what they share and what they copy. Size and resolution are tested
 * first through the static checks and then through the constructor, which also shows which
 * complaint wins when several arguments are wrong. The animation test does the same for frame
 * lists, then verifies that a finished animation is independent of the caller's list yet reuses
 * the pixels of its first frame. Refusals are compared by kind, full message and parameter name,
 * so changing a message text breaks these tests.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "graphics/bild.h"
#include "tests/graphics/erwarte.h"

namespace ostrel::graphics {
namespace {

using test::ErwarteFehler;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The n pixels start at 0; the count is free so that a test can pass one that does not fit the
// size.
Pixelfeld Feld(std::size_t n) { return std::make_shared<std::vector<std::uint32_t>>(n); }

TEST(Bild, SizeCheckAcceptsTheLimitAndRefusesBeyondWithoutOverflow) {
  struct Fall {
    // 64 bits wide, so that sizes whose product leaves the 32-bit range reach the check unchanged.
    std::int64_t breite, hoehe, anzahl;
    const char* meldung;  // null: accepted
  };
  // The limit is a pixel count of 15360 × 8640 = 132710400, and one more column is too many. 65536
  // × 65536 is 2^32, which wraps to 0 in 32 bits and would then match the given count of 0. In the
  // row 10 × -1 the count -10 equals the product, so the sign has to be checked separately.
  const Fall faelle[] = {
      {15360, 8640, 15360LL * 8640, nullptr},
      {1, 1, 1, nullptr},
      {15361, 8640, 15361LL * 8640, "Unzulässiges Bild 15361 × 8640 mit 132719040 Pixeln."},
      {65536, 65536, 0, "Unzulässiges Bild 65536 × 65536 mit 0 Pixeln."},
      {0, 10, 0, "Unzulässiges Bild 0 × 10 mit 0 Pixeln."},
      {10, -1, -10, "Unzulässiges Bild 10 × -1 mit -10 Pixeln."},
      {10, 10, 99, "Unzulässiges Bild 10 × 10 mit 99 Pixeln."},
  };
  for (const Fall& f : faelle) {
    auto pruefe = [&] { BitmapSource::PruefeGroesse(f.breite, f.hoehe, f.anzahl); };
    // The refusal names breite in every row, even where the height or the count is at fault.
    if (f.meldung)
      ErwarteFehler<BereichsFehler>(pruefe, f.meldung, "breite");
    else
      EXPECT_NO_THROW(pruefe());
  }
}

TEST(Bild, ResolutionMustLieBetweenOneAndHundredThousand) {
  // Both limits are themselves allowed.
  for (double dpi : {1.0, 96.0, 100000.0}) EXPECT_NO_THROW(BitmapSource::PruefeDpi("dpiX", dpi));
  ErwarteFehler<BereichsFehler>([] { BitmapSource::PruefeDpi("dpiX", 0.5); }, "Unzulässige Auflösung 0.5 DPI.", "dpiX");
  ErwarteFehler<BereichsFehler>([] { BitmapSource::PruefeDpi("dpiY", 100000.5); },
                                "Unzulässige Auflösung 100000.5 DPI.", "dpiY");
  // NaN compares false with both limits, so a check that merely asks for dpi < 1 or dpi > 100000
  // would let it through.
  ErwarteFehler<BereichsFehler>([] { BitmapSource::PruefeDpi("dpiX", NaN); }, "Unzulässige Auflösung NaN DPI.",
                                "dpiX");
  // The constructor checks size first, then dpiX, then dpiY.
  ErwarteFehler<BereichsFehler>([] { BitmapSource(2, 2, Feld(4), 96, 0); }, "Unzulässige Auflösung 0 DPI.", "dpiY");
  // Pixel count and both resolutions are wrong here, and the size is what gets reported.
  ErwarteFehler<BereichsFehler>([] { BitmapSource(2, 2, Feld(3), 0, 0); }, "Unzulässiges Bild 2 × 2 mit 3 Pixeln.",
                                "breite");
}

TEST(Bild, TheConstructorSharesTheArrayAndCreateCopiesIt) {
  Pixelfeld feld = Feld(4);
  const BitmapSource geteilt(2, 2, feld, 96, 96);
  std::vector<std::uint32_t> quelle(4, 7);
  // The two resolutions differ so that swapped axes would show up.
  const BitmapPtr kopiert = BitmapSource::Create(2, 2, quelle, 72, 144);
  (*feld)[3] = 0xFF112233u;
  // Changes the source after the copy was made; the bitmap must still hold 7.
  quelle[0] = 9;
  EXPECT_EQ(geteilt.get_Pixels()[3], 0xFF112233u);
  EXPECT_EQ(kopiert->get_Pixels()[0], 7u);
  EXPECT_EQ(kopiert->get_DpiX(), 72);
  EXPECT_EQ(kopiert->get_DpiY(), 144);
  EXPECT_TRUE(kopiert->get_Frames().empty());
  // Create applies the same size check as the constructor.
  ErwarteFehler<BereichsFehler>([] { BitmapSource::Create(10, 10, std::vector<std::uint32_t>(99), 96, 96); },
                                "Unzulässiges Bild 10 × 10 mit 99 Pixeln.", "breite");
}

TEST(Bild, AnimationsCheckTheirFramesInOrder) {
  const BitmapPtr a = BitmapSource::Create(10, 10, std::vector<std::uint32_t>(100, 1), 96, 96);
  const BitmapPtr b = BitmapSource::Create(10, 10, std::vector<std::uint32_t>(100, 2), 96, 96);
  const BitmapPtr hoch = BitmapSource::Create(10, 11, std::vector<std::uint32_t>(110), 96, 96);
  const Zeitspanne ms100 = Zeitspanne::AusMillisekunden(100);
  // The loop count is wrong as well, so this also fixes the order: the missing list is reported
  // before the negative count, and in the next case the negative count before the empty list.
  ErwarteFehler<NullArgumentFehler>([] { BitmapSource::CreateAnimated(nullptr, -1); },
                                    "Der Wert darf nicht fehlen. (Parameter „frames“)", "frames");
  ErwarteFehler<BereichsFehler>([] { BitmapSource::CreateAnimated(MacheListe<BitmapFrame>(), -1); },
                                "Der Wert darf nicht negativ sein. (Parameter „loopCount“)", "loopCount");
  ErwarteFehler<ArgumentFehler>([] { BitmapSource::CreateAnimated(MacheListe<BitmapFrame>(), 0); },
                                "Eine Bildfolge braucht mindestens ein Bild.", "frames");
  // The second frame has neither image nor duration, and the missing image is reported first.
  ErwarteFehler<NullArgumentFehler>([&] { BitmapSource::CreateAnimated(MacheListe<BitmapFrame>({{a, ms100}, {}}), 0); },
                                    "Der Wert darf nicht fehlen. (Parameter „frames“)", "frames");
  ErwarteFehler<ArgumentFehler>(
      [&] { BitmapSource::CreateAnimated(MacheListe<BitmapFrame>({{a, ms100}, {hoch, ms100}}), 0); },
      "Alle Bilder einer Folge müssen gleich gross sein.", "frames");
  ErwarteFehler<BereichsFehler>(
      [&] { BitmapSource::CreateAnimated(MacheListe<BitmapFrame>({{a, ms100}, {b, Zeitspanne()}}), 0); },
      "Jedes Bild braucht eine Dauer über 0.", "frames");

  auto bilder = std::make_shared<std::vector<BitmapFrame>>(std::vector<BitmapFrame>{{a, ms100}, {b, ms100}});
  const BitmapPtr folge = BitmapSource::CreateAnimated(bilder, 0);
  bilder->clear();  // the animation holds its own copy
  ASSERT_EQ(folge->get_Frames().size(), 2u);
  // The frame refers to the same bitmap object as b; only the list around it was copied.
  EXPECT_EQ(folge->get_Frames()[1].Image, b);
  EXPECT_EQ(folge->get_LoopCount(), 0);
  EXPECT_EQ(folge->GeteiltePixel(), a->GeteiltePixel());  // shared, not copied
  EXPECT_EQ(folge->get_PixelWidth(), 10);
}

TEST(Bild, FramesCompareTheImageByIdentityAndPrintTheDuration) {
  const BitmapPtr a = BitmapSource::Create(1, 1, std::vector<std::uint32_t>(1), 96, 96);
  // Same size and same pixel as a, but another object, which is enough to make the frames unequal.
  const BitmapPtr gleich = BitmapSource::Create(1, 1, std::vector<std::uint32_t>(1), 96, 96);
  const Zeitspanne d = Zeitspanne::AusMillisekunden(1500);
  EXPECT_EQ((BitmapFrame{a, d}), (BitmapFrame{a, d}));
  EXPECT_NE((BitmapFrame{a, d}), (BitmapFrame{gleich, d}));
  // The image is printed as its type name, and the duration with seven decimals: 1500 ms is
  // 1.5000000 s.
  EXPECT_EQ((BitmapFrame{a, d}).ToString(), "BitmapFrame { Image = BitmapSource, Duration = 00:00:01.5000000 }");
  EXPECT_EQ(NameVon(BitmapScalingMode::NearestNeighbor), "NearestNeighbor");
  EXPECT_EQ(NameVon(Stretch::UniformToFill), "UniformToFill");
}

}  // namespace
}  // namespace ostrel::graphics
