// Allocations counted through the counting operator new (bench/zuteilungen.cpp): a header that
// claims 65,536 x 65,536 samples is refused before anything is allocated, and a decode
// allocates per frame and per tile, never per block.
#include <gtest/gtest.h>

#include <string>

#include "base/fehler.h"
#include "bench/zuteilungen.h"
#include "imaging/av1/av1_rekonstruktor.h"
#include "tests/imaging/av1/av1_strom_intern.h"
#include "tests/imaging/spur_intern.h"

namespace ostrel::imaging {
namespace {

using namespace av1strom;

TEST(Av1Decode, RiesigeBildmasseOhneZuteilung) {
  Sequenz riesig;
  riesig.W = riesig.H = 65536;
  Rahmen r;
  r.KachelBits = 2;
  const Bytes strom = Verbinde({Bytes{0x12, 0x00}, Obu(1, riesig.Bau()), Obu(6, r.Bau())});
  EXPECT_LT(strom.size(), 40u);
  std::string grund;
  zuteilungsBytes = 0;
  const auto f = Av1FrameReconstructor::Run(strom, grund);
  const std::size_t bytes = zuteilungsBytes;
  EXPECT_FALSE(f);
  EXPECT_EQ(grund, "AV1: das Bild ist mit 65536x65536 Bildpunkten zu gross (hoechstens 64000000).");
  EXPECT_LT(bytes, std::size_t{1} << 20);
}

// 8000 x 8000 with a byte of data per tile: the first superblock runs past the data, and
// neither the frame's planes (384 MB of samples) nor its per-4x4 maps (4,000,000 entries
// each) are made beyond the rows reached (3.7 MB in all).
TEST(Av1Decode, KurzeKachelnOhneEbenen) {
  Sequenz gross;
  gross.W = gross.H = 8000;
  Rahmen r;
  r.BaseQ = 0;
  r.KachelBits = 2;
  r.KachelBytes = 40;
  const Bytes strom = Verbinde({Bytes{0x12, 0x00}, Obu(1, gross.Bau()), Obu(6, r.Bau())});
  EXPECT_EQ(strom.size(), 57u);
  std::string grund;
  zuteilungsBytes = 0;
  EXPECT_THROW(Av1FrameReconstructor::Run(strom, grund), BeschaedigteDaten);
  EXPECT_LT(zuteilungsBytes, std::size_t{8} << 20) << zuteilungsBytes;
}

// The same settings at 512 x 512 and 4000 x 3000 (every filter on): 58 times the blocks,
// at most twice the allocations (frame, tiles, filters, and the per-4x4 maps' eightfold
// growth steps). A first decode goes uncounted, so what the process makes once (tables,
// the pool) counts for neither frame, whichever tests ran before in the same process.
TEST(Av1Decode, ZuteilungenJeBildNichtJeBlock) {
  std::size_t anzahl[2] = {};
  const char* const namen[2] = {"z_klein", "z_gross"};
  {
    std::string grund;
    ASSERT_TRUE(Av1FrameReconstructor::Run(testspur::Datei(std::string(OSTREL_AV1REKON) + "/z_klein.obu"), grund)) << grund;
  }
  for (int i = 0; i < 2; ++i) {
    const auto daten = testspur::Datei(std::string(OSTREL_AV1REKON) + "/" + namen[i] + ".obu");
    ASSERT_FALSE(daten.empty()) << namen[i];
    std::string grund;
    zuteilungen = 0;
    const auto f = Av1FrameReconstructor::Run(daten, grund);
    anzahl[i] = static_cast<std::size_t>(zuteilungen.load());
    ASSERT_TRUE(f) << namen[i] << ": " << grund;
    EXPECT_EQ(f->Width, i == 0 ? 512 : 4000);
  }
  RecordProperty("klein", static_cast<int>(anzahl[0]));
  RecordProperty("gross", static_cast<int>(anzahl[1]));
  EXPECT_LE(anzahl[1], 2 * anzahl[0]) << anzahl[0] << " gegen " << anzahl[1];
}

}  // namespace
}  // namespace ostrel::imaging
