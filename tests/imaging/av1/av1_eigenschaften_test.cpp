// leb128 as the OBU walk reads it: every value written in the shortest form, or padded
// with continuation bytes up to eight, reads back. A tile of random bytes decoded
// through the whole block and coefficient syntax leaves every CDF a CDF. Every scan is
// a permutation of the coefficient positions.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <numeric>

#include "base/fehler.h"
#include "imaging/av1/av1_kopf.h"
#include "imaging/av1/av1_rekonstruktor.h"

namespace ostrel::imaging {
namespace {

RC_GTEST_PROP(Av1Leb128, SchreibenUndLesen, (std::uint64_t roh, std::uint8_t fuell)) {
  const std::uint64_t wert = roh >> 8;  // 56 bits: what eight groups of seven hold
  std::vector<std::uint8_t> bytes;
  std::uint64_t rest = wert;
  do {
    bytes.push_back(static_cast<std::uint8_t>(rest & 0x7F));
    rest >>= 7;
  } while (rest != 0);
  while (bytes.size() < 8 && fuell-- % 3 != 0) bytes.push_back(0);
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) bytes[i] |= 0x80;
  bytes.push_back(0xAB);  // what follows stays unread
  std::int64_t pos = 0;
  std::uint64_t gelesen = 0;
  RC_ASSERT(Av1Obu::TryReadLeb128(bytes, pos, gelesen));
  RC_ASSERT(gelesen == wert);
  RC_ASSERT(pos == static_cast<std::int64_t>(bytes.size()) - 1);
}

RC_GTEST_PROP(Av1SymbolDecoder, CdfsBleibenNachZufallsKachelnVerteilungen,
              (std::vector<std::uint8_t> kachel, std::uint8_t art)) {
  Av1SequenceHeader s;
  s.ReducedStillPictureHeader = true;
  s.Monochrome = (art & 1) != 0;
  s.SubsamplingX = s.SubsamplingY = (art & 2) ? 0 : 1;
  s.Use128x128Superblock = (art & 4) != 0;
  s.EnableFilterIntra = s.EnableCdef = true;
  Av1FrameHeader h;
  h.FrameWidth = h.UpscaledWidth = 40 + (art >> 4);
  h.FrameHeight = 24 + (art >> 5);
  h.MiCols = 2 * ((h.FrameWidth + 7) >> 3);
  h.MiRows = 2 * ((h.FrameHeight + 7) >> 3);
  h.MiColStarts = {0, h.MiCols};
  h.MiRowStarts = {0, h.MiRows};
  h.TileCols = h.TileRows = 1;
  h.BaseQIdx = (art & 8) ? 0 : 90;
  h.CodedLossless = h.BaseQIdx == 0;
  h.TxMode = h.CodedLossless ? 0 : 2;
  h.CdefBits = 2;
  h.FrameRestorationType = {Av1RestorationType::Switchable, Av1RestorationType::Wiener, Av1RestorationType::SgrProj};
  h.LoopRestorationSize = {64, 32, 32};
  Av1FrameReconstructor r(s, h);
  Av1SymbolDecoder d(kachel, false);
  // Random bytes mostly run out before the tile does: that is damage, and the CDFs
  // adapted up to there must still be distributions.
  try {
    r.DecodeTile(d, Av1TileData{});
  } catch (const BeschaedigteDaten&) {
  }
  std::vector<Av1CdfSet*> alle = r.Cdfs->All();
  for (Av1CdfSet* k : r.CoefficientCdfs->All()) alle.push_back(k);
  for (Av1CdfSet* k : alle)
    for (std::size_t i = 0; i < k->Count(); ++i) {
      const auto cdf = (*k)[i];
      RC_ASSERT(cdf[cdf.size() - 2] == 32768);
      RC_ASSERT(cdf.back() <= 32);
      RC_ASSERT(std::is_sorted(cdf.begin(), cdf.end() - 1));
    }
}

RC_GTEST_PROP(Av1ScanOrder, JedeReihenfolgeIstEinePermutation, (std::uint8_t groesse, std::uint8_t typ)) {
  const auto t = static_cast<Av1TransformSize>(groesse % 19);
  const auto scan = Av1ScanOrder::For(t, static_cast<Av1TransformType>(typ % 16));
  const int n = std::min(Av1TransformSizeInfo::Width(t), 32) * std::min(Av1TransformSizeInfo::Height(t), 32);
  std::vector<std::int32_t> sortiert = scan, soll(static_cast<std::size_t>(n));
  std::sort(sortiert.begin(), sortiert.end());
  std::iota(soll.begin(), soll.end(), 0);
  RC_ASSERT(sortiert == soll);
}

}  // namespace
}  // namespace ostrel::imaging
