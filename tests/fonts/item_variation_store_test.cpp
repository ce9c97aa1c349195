#include "fonts/item_variation_store.h"

#include <gtest/gtest.h>

#include "base/fehler.h"
#include "tests/fonts/hilfen.h"

namespace ostrel::fonts {
namespace {

using test::Bytes;

// Store at 0: two regions on one axis, r0 (0, 1, 1) and r1 (−1, 0.5, 1) — r1 spans 0 and
// so counts as full range; subtable 0: one item, byte delta 10 on r0; subtable 1: three
// items with one word delta on r0 and one byte delta on r1. A map follows at 61.
std::vector<std::uint8_t> Store() {
  Bytes s;
  s.U16(1).U32(16).U16(2).U32(32).U32(42);
  s.U16(1).U16(2).U16(0).U16(16384).U16(16384).U16(static_cast<std::uint16_t>(-16384)).U16(8192).U16(16384);
  s.U16(1).U16(0).U16(1).U16(0).U8(10).U8(0);
  s.U16(3).U16(1).U16(2).U16(0).U16(1);
  s.U16(100).U8(1).U16(200).U8(2).U16(300).U8(static_cast<std::uint8_t>(-3));
  s.U8(0).U8(0x03).U16(3).U8(0x00).U8(0x12).U8(0x11);  // 1-byte entries, 4 inner bits
  return s.b;
}

TEST(ItemVariationStore, InterpolatesDeltasThroughRegionsAndTheMap) {
  const auto bytes = Store();
  const auto ohne = ItemVariationStore::Parse(bytes, 0, 0);
  struct Fall {
    std::uint32_t index;
    std::vector<double> koordinaten;
    double delta;
  };
  for (const Fall& f : {
           Fall{0, {1.0}, 10}, Fall{0, {0.5}, 5}, Fall{0, {0.0}, 0}, Fall{0, {}, 0},
           Fall{65538, {0.5}, 300 * 0.5 - 3},  // outer 1, inner 2
           Fall{65536, {1.0}, 100 + 1},
           Fall{65539, {1.0}, 0},              // inner beyond itemCount
           Fall{3 << 16, {1.0}, 0},            // outer beyond the subtables
           Fall{0xFFFFFFFF, {1.0}, 0},
       })
    EXPECT_DOUBLE_EQ(ohne.Delta(f.index, f.koordinaten), f.delta) << f.index;
  const auto mit = ItemVariationStore::Parse(bytes, 0, 61);
  ASSERT_TRUE(mit.Map());
  EXPECT_EQ(mit.Map()->size(), 3u);
  EXPECT_DOUBLE_EQ(mit.Delta(1, std::vector<double>{1.0}), 300 - 3);  // entry 1: outer 1, inner 2
  EXPECT_DOUBLE_EQ(mit.Delta(7, std::vector<double>{1.0}), 202);  // beyond: the last entry
  EXPECT_EQ(ohne.Data()[1].RegionIndexes->size(), 2u);
}

TEST(ItemVariationStore, SupportScalarFollowsTheRegionRules) {
  using Achse = ItemVariationStore::Achse;
  struct Fall {
    Achse achse;
    double c, skalar;
  };
  for (const Fall& f : {
           Fall{{0, 1, 1}, 0, 0},       // at the start
           Fall{{0, 1, 1}, 1, 1},       // at the peak
           Fall{{0, 0.5, 1}, 0.25, 0.5},
           Fall{{0, 0.5, 1}, 0.75, 0.5},
           Fall{{-1, 0.5, 1}, 0.9, 1},  // start < 0 < end: full range
           Fall{{0.2, 0.1, 1}, 0.5, 1},  // start > peak
           Fall{{0, 0, 1}, 0.5, 1},      // peak 0
           Fall{{0.5, 1, 1}, 0.2, 0},
       }) {
    const Achse region[] = {f.achse};
    const double c[] = {f.c};
    EXPECT_DOUBLE_EQ(ItemVariationStore::SupportScalar(region, c), f.skalar) << f.c;
  }
  // Missing coordinates count as 0.
  const Achse zwei[] = {{0, 1, 1}, {0, 0, 1}};
  const double eine[] = {1.0};
  EXPECT_DOUBLE_EQ(ItemVariationStore::SupportScalar(zwei, eine), 1);
  const Achse zweiteSpitze[] = {{0, 1, 1}, {0, 1, 1}};
  EXPECT_DOUBLE_EQ(ItemVariationStore::SupportScalar(zweiteSpitze, eine), 0);
}

TEST(ItemVariationStore, LongWordsAndRefusals) {
  Bytes s;
  s.U16(3).U16(0x8001).U16(2).U16(0).U16(0);
  s.U32(static_cast<std::uint32_t>(-70000)).U16(static_cast<std::uint16_t>(-2));
  const Lesezeiger z(s.b, JenseitsDerSchriftdaten);
  EXPECT_THROW(ItemVariationStore::ReadItemVariationData(z, 0), BereichsFehler);  // three items, one row
  s.Setze16(0, 1);
  const auto d = ItemVariationStore::ReadItemVariationData(z, 0);
  EXPECT_EQ(*d.Deltas, (std::vector<std::int64_t>{-70000, -2}));

  auto bytes = Store();
  bytes[1] = 2;
  try {
    ItemVariationStore::Parse(bytes, 0, 0);
    ADD_FAILURE();
  } catch (const UngueltigeDaten& e) {
    EXPECT_EQ(e.Meldung(), "ItemVariationStore: unbekanntes Format 2.");
  }
  bytes = Store();
  bytes.resize(50);
  EXPECT_THROW(ItemVariationStore::Parse(bytes, 0, 0), BereichsFehler);
}

}  // namespace
}  // namespace ostrel::fonts
