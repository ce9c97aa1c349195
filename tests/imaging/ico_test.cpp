/*
 * Runs the ICO and ANI decoders on fixture files and compares sizes, hot spots, frame order and
 * text output. One icon is patched in memory so that the same bytes are decoded first as an icon
 * and then as a cursor. The animation cases cover the play sequence, the size fallback and the
 * format check.
 */
#include "imaging/ico_decoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ostrel::imaging {
namespace {

const std::filesystem::path Faelle = OSTREL_BILDFAELLE;

std::vector<std::uint8_t> Lies(const std::filesystem::path& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

TEST(Ico, CursorsTakeTheEntrysHotSpotIconsZero) {
  auto datei = Lies(Faelle / "ico/alpha32.ico");
  // The directory entry follows a 6-byte header, so its offset 4 is file byte 10. Both values are
  // 16 bits, low byte first.
  datei[10] = 5;  // entry offset 4: planes for icons, hot spot x for cursors
  datei[11] = 0;
  datei[12] = 7;
  datei[13] = 0;
  const auto icon = IcoDecoder::DecodeAll(datei);
  EXPECT_EQ(icon->front().HotspotX, 0);
  EXPECT_EQ(icon->front().HotspotY, 0);
  // Byte 2 is the low byte of the resource type; 2 marks a cursor.
  datei[2] = 2;
  const auto zeiger = IcoDecoder::DecodeAll(datei);
  EXPECT_EQ(zeiger->front().HotspotX, 5);
  EXPECT_EQ(zeiger->front().HotspotY, 7);
  EXPECT_EQ(zeiger->front().ToString(), "IconImage { Image = RgbaImage, HotspotX = 5, HotspotY = 7 }");
}

TEST(Ico, AllEntriesInDirectoryOrder) {
  const auto alle = IcoDecoder::DecodeAll(Lies(Faelle / "ico/groesstes.ico"));
  ASSERT_EQ(alle->size(), 2u);
  EXPECT_EQ((*alle)[0].Image->get_Width(), 16);
  EXPECT_EQ((*alle)[1].Image->get_Width(), 32);
  // The larger entry wins although it comes second.
  EXPECT_EQ(IcoDecoder::Decode(Lies(Faelle / "ico/groesstes.ico"))->get_Width(), 32);
}

TEST(Ani, SequenceKeepsValidIndicesAndSizeFallsBackToTheFirstFrame) {
  const AniCursor seq = AniDecoder::Decode(Lies(Faelle / "ani/seq.ani"));
  EXPECT_EQ(*seq.Sequence, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(seq.Width, 1);  // the header says 0
  EXPECT_EQ(seq.Height, 1);
  EXPECT_EQ((*seq.Frames)[0].HotspotX, 1);
  EXPECT_EQ((*seq.Frames)[0].HotspotY, 32);
  const AniCursor rate = AniDecoder::Decode(Lies(Faelle / "ani/rate.ani"));
  EXPECT_EQ(*rate.Sequence, (std::vector<std::int32_t>{0, 1, 2}));
  // rfind starting at position 0 tests for a prefix only.
  EXPECT_EQ(rate.ToString().rfind("AniCursor { Width = 1, Height = 1, Frames = [AniFrame { Image = RgbaImage, "
                                  "HotspotX = 1, HotspotY = 32, DisplayJiffies = 3 }",
                                  0),
            0u);
  EXPECT_TRUE(AniDecoder::IstAni(Lies(Faelle / "ani/rate.ani")));
  EXPECT_FALSE(AniDecoder::IstAni(Lies(Faelle / "ico/alpha32.ico")));
}

}  // namespace
}  // namespace ostrel::imaging
