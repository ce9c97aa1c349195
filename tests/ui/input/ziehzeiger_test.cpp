/*
 * Compares three 32 by 32 cursor pictures with hand-drawn text and checks the properties of the
 * images that carry them. The expected pictures share one arrow and differ in the 13 rows below
 * it, while the actual ones are turned from pixels into the same kind of text, so a mismatch shows
 * up as readable rows. The second test needs no drawings: it checks size, resolution, hotspot and
 * permitted colours, then writes an enlarged strip of the three pictures to a PNG for viewing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/graphics/png_schreiben.h"
#include "ui/input/ziehzeiger_intern.h"

namespace ostrel::ui {
namespace {

// Each picture written out from the rules: the arrow in rows 0 to 18, the box of rows
// 19 to 31 and columns 12 to 24 (its border dashed for move: white where row + column is
// divisible by 3), the plus of copy and the up-right arrow of link. "#" opaque black,
// "." opaque white, blank transparent; trailing blanks left off.
std::vector<std::string> MitPfeil(std::vector<std::string> kasten) {
  // The arrow is exactly 19 rows, so the 13 rows appended below it land on rows 19 to 31 and the
  // result has the 32 rows that Bild returns.
  std::vector<std::string> bild = {
      "#",
      "##",
      "#.#",
      "#..#",
      "#...#",
      "#....#",
      "#.....#",
      "#......#",
      "#.......#",
      "#........#",
      "#.........#",
      "#......#####",
      "#...#..#",
      "#..##..#",
      "#.#  #..#",
      "##   #..#",
      "#     #..#",
      "      #..#",
      "       ##",
  };
  bild.insert(bild.end(), kasten.begin(), kasten.end());
  return bild;
}
// The dashes can be checked by sums: row 19, column 14 gives 33 and is white, while columns 12 and
// 13 give 31 and 32 and are black.
const std::vector<std::string> Verschieben = MitPfeil({
    "            ##.##.##.##.#",
    "            #...........#",
    "            .............",
    "            #...........#",
    "            #...........#",
    "            .............",
    "            #...........#",
    "            #...........#",
    "            .............",
    "            #...........#",
    "            #...........#",
    "            .............",
    "            ##.##.##.##.#",
});
// The plus is centred on row 25, column 18, with arms of three pixels: rows 22 to 28 and columns
// 15 to 21.
const std::vector<std::string> Kopieren = MitPfeil({
    "            #############",
    "            #...........#",
    "            #...........#",
    "            #.....#.....#",
    "            #.....#.....#",
    "            #.....#.....#",
    "            #..#######..#",
    "            #.....#.....#",
    "            #.....#.....#",
    "            #.....#.....#",
    "            #...........#",
    "            #...........#",
    "            #############",
});
// The shaft runs along row + column = 43, from row 28, column 15 up to the tip at row 22, column
// 21.
const std::vector<std::string> Verknuepfen = MitPfeil({
    "            #############",
    "            #...........#",
    "            #...........#",
    "            #.....####..#",
    "            #.......##..#",
    "            #......#.#..#",
    "            #.....#..#..#",
    "            #....#......#",
    "            #...#.......#",
    "            #..#........#",
    "            #...........#",
    "            #...........#",
    "            #############",
});

std::vector<std::string> Bild(Ziehzeigerart art) {
  std::vector<std::string> z(32);
  const auto b = Ziehzeiger::Erzeuge(art).Bild;
  const auto px = b->get_Pixels();
  for (int r = 0; r < 32; ++r) {
    for (int c = 0; c < 32; ++c) {
      const std::uint32_t p = px[r * 32 + c];
      // A colour outside the three permitted becomes "?", which no expected picture contains, so
      // the comparison fails at that very pixel.
      z[r] += p == Ziehzeiger::Schwarz ? '#' : p == Ziehzeiger::Weiss ? '.' : p == 0 ? ' ' : '?';
    }
    while (!z[r].empty() && z[r].back() == ' ') z[r].pop_back();
  }
  return z;
}

TEST(Ziehzeiger, PicturesFollowTheArrowBoxAndMarks) {
  EXPECT_EQ(Bild(Ziehzeigerart::Verschieben), Verschieben);
  EXPECT_EQ(Bild(Ziehzeigerart::Kopieren), Kopieren);
  EXPECT_EQ(Bild(Ziehzeigerart::Verknuepfen), Verknuepfen);
}

TEST(Ziehzeiger, ImageFormAndPng) {
  std::vector<std::uint32_t> drei(96 * 32, 0xFF808080);  // grey behind, so white shows
  for (int art = 0; art < 3; ++art) {
    const auto z = Ziehzeiger::Erzeuge(static_cast<Ziehzeigerart>(art));
    ASSERT_TRUE(z.Bild);
    EXPECT_EQ(z.Bild->get_PixelWidth(), 32);
    EXPECT_EQ(z.Bild->get_PixelHeight(), 32);
    EXPECT_EQ(z.Bild->get_DpiX(), 96);
    EXPECT_EQ(z.Bild->get_DpiY(), 96);
    EXPECT_EQ(z.Hotspot, (graphics::Point{0, 0}));
    const auto px = z.Bild->get_Pixels();
    for (int i = 0; i < 32 * 32; ++i) {
      EXPECT_TRUE(px[i] == 0 || px[i] == Ziehzeiger::Schwarz || px[i] == Ziehzeiger::Weiss);
      // Transparent pixels keep the grey. Picture 1, pixel 33 is row 1, column 1 and goes to 96 +
      // 32 + 1 = 129.
      if (px[i] != 0) drei[(i / 32) * 96 + art * 32 + i % 32] = px[i];
    }
  }
  // Three times larger, so the pixels can be seen.
  std::vector<std::uint32_t> gross(288 * 96);
  // Integer division repeats each source pixel in a 3 by 3 block: y = 4, x = 100 reads row 1,
  // column 33, which is index 129.
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 288; ++x) gross[y * 288 + x] = drei[(y / 3) * 96 + x / 3];
  EXPECT_TRUE(graphics::test::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/ziehzeiger.png", 288, 96, gross));
}

}  // namespace
}  // namespace ostrel::ui
