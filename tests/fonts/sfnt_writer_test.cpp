/*
 * Tests the writer on a small table set whose directory can be checked field by field, and then on
 * real collection faces judged by an external tool. The first part reads the output back through a
 * Lesezeiger at fixed positions: a 12-byte header followed by 16-byte records of tag, checksum,
 * offset and length.
 */
#include "fonts/sfnt_writer.h"
#include "fonts/leseverstoss.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "fonts/truetype_font.h"
#include "tests/fonts/hilfen.h"

namespace ostrel::fonts {
namespace {

TEST(SfntWriter, SortsOrdinallyPadsAndSetsTheChecksums) {
  const std::vector<std::uint8_t> name = {1, 2, 3}, cmap = {4, 5, 6, 7, 8}, os2 = {9};
  const auto head = test::Probefont().Head();
  // Passed unsorted on purpose. Ordinal order compares bytes, so the capital O of OS/2 (0x4F)
  // comes before the c of cmap (0x63).
  const SfntWriter::Table tabellen[] = {{"name", name}, {"cmap", cmap}, {"OS/2", os2}, {"head", head}};
  const auto aus = SfntWriter::Write(0x00010000, tabellen);
  const Lesezeiger z(aus, JenseitsDerDatei);
  std::vector<std::string> reihenfolge;
  for (int i = 0; i < 4; ++i) {
    const auto tag = z.Teil(12 + 16 * i, 4);
    reihenfolge.emplace_back(tag.begin(), tag.end());
  }
  EXPECT_EQ(reihenfolge, (std::vector<std::string>{"OS/2", "cmap", "head", "name"}));
  // OpenType defines checkSumAdjustment so that the whole file sums to this constant.
  EXPECT_EQ(SfntWriter::Checksum(aus, 0, aus.size()), 0xB1B0AFBAu);
  // head's record holds the checksum with checkSumAdjustment taken as 0.
  const std::int64_t headSatz = 12 + 16 * 2;
  auto headKopie = head;
  std::fill_n(headKopie.begin() + 8, 4, 0);
  EXPECT_EQ(z.U32(headSatz + 4), SfntWriter::Checksum(headKopie, 0, headKopie.size()));
  // The 3-byte name table keeps length 3 and is followed by one zero byte.
  const std::int64_t nameSatz = 12 + 16 * 3;
  EXPECT_EQ(z.U32(nameSatz + 12), 3u);
  EXPECT_EQ(z.U8(z.U32(nameSatz + 8) + 3), 0);
  EXPECT_EQ(aus.size() % 4, 0u);
  // A trailing partial word is summed as if filled up with zero bytes.
  EXPECT_EQ(SfntWriter::Checksum(name, 0, 3), 0x01020300u);
}

TEST(SfntWriter, SearchFields) {
  // For 7 tables the largest power of two is 4: 4 · 16 = 64, log2 of 4 = 2, and 7 · 16 − 64 = 48.
  EXPECT_EQ(SfntWriter::SearchParams(7), (SfntWriter::Suchfelder{64, 2, 48}));
  EXPECT_EQ(SfntWriter::SearchParams(16), (SfntWriter::Suchfelder{256, 4, 0}));
  EXPECT_EQ(SfntWriter::SearchParams(1), (SfntWriter::Suchfelder{16, 0, 0}));
}

// The OpenType Sanitizer accepts every font the writer makes from a collection face.
void PruefeMitOts(const TrueTypeFont& face, const std::string& name) {
  const auto allein = face.AsStandalone();
  ASSERT_EQ(allein->DirectoryOffset(), 0);
  const std::string pfad = std::string(OSTREL_FONT_FIXTURES) + "/../ots_" + name + ".ttf";
  // A view into the font's own data, so allein has to stay alive until the file is written.
  const auto bytes = allein->Data().Bytes();
  test::SchreibeDatei(pfad, {bytes.begin(), bytes.end()});
  const std::string befehl = "ots-sanitize '" + pfad + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(befehl.c_str()), 0) << name;
  std::filesystem::remove(pfad);
}

TEST(SfntWriter, OtsAcceptsStandaloneFacesOfTheCollections) {
  for (const std::string& pfad : {test::Fixture("sammlung.ttc"), std::string("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")}) {
    const auto daten = Schriftdaten::Uebernimm(test::LiesDatei(pfad));
    // The collection header stores its face count at byte 8, after tag and version.
    const std::uint32_t faces = TrueTypeFont::U32(daten.Bytes(), 8);
    for (std::uint32_t i = 0; i < faces; ++i)
      PruefeMitOts(*TrueTypeFont::ParseCollectionMember(daten, static_cast<std::int32_t>(i)),
                   std::filesystem::path(pfad).stem().string() + "_" + std::to_string(i));
  }
}

}  // namespace
}  // namespace ostrel::fonts
