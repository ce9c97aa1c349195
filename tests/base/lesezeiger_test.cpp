// The one bounds-checked cursor over untrusted bytes: both byte orders, absolute and
// sequential reads, and the error its maker chose for a read outside the bytes.
#include "base/lesezeiger.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "base/fehler.h"

namespace ostrel {
namespace {

TEST(Lesezeiger, ReadsBothByteOrdersAndRefusesReadsPastTheEnd) {
  const std::array<std::uint8_t, 9> daten{1, 2, 3, 4, 5, 6, 7, 8, 9};
  Lesezeiger z(daten, "Test abgeschnitten.");
  EXPECT_EQ(z.LiesU16(), 0x0102);
  EXPECT_EQ(z.LiesU16LE(), 0x0403);
  EXPECT_EQ(z.U32(5), 0x06070809u);
  EXPECT_EQ(z.U32LE(0), 0x04030201u);
  EXPECT_EQ(z.U16LE(1), 0x0302);
  EXPECT_EQ(z.Position(), 4);
  EXPECT_EQ(z.LiesU32(), 0x05060708u);
  EXPECT_EQ(z.Rest(), 1);
  try {
    z.LiesU16LE();
    FAIL();
  } catch (const UngueltigeDaten& f) {
    EXPECT_EQ(f.Meldung(), "Test abgeschnitten.");
  }
  EXPECT_EQ(z.Position(), 8);  // a refused read moves nothing
  EXPECT_EQ(z.LiesU8(), 9);
  EXPECT_THROW(z.LiesU8(), UngueltigeDaten);
  EXPECT_FALSE(z.Enthaelt(~0ull, 2));
  EXPECT_FALSE(z.Enthaelt(2, ~0ull));
  EXPECT_TRUE(z.Enthaelt(9, 0));
  EXPECT_THROW(z.Teil(8, 2), UngueltigeDaten);
  EXPECT_THROW(z.Setze(10), UngueltigeDaten);
  EXPECT_EQ(Lesezeiger(daten, "").LiesU64LE(), 0x0807060504030201ull);
  EXPECT_EQ(Lesezeiger(daten, "").LiesU64(), 0x0102030405060708ull);
}

// Offsets computed from damaged fields may be negative or wrap; none of them reads.
TEST(Lesezeiger, RefusesNegativeAndOverflowingRanges) {
  const std::array<std::uint8_t, 4> daten{0xFF, 0xFE, 0x80, 0x01};
  const Lesezeiger z(daten, "x");
  constexpr std::int64_t Groesstes = std::numeric_limits<std::int64_t>::max();
  struct Fall {
    std::int64_t pos, n;
    bool drin;
  };
  for (const Fall& f : {Fall{0, 4, true}, Fall{4, 0, true}, Fall{3, 1, true}, Fall{3, 2, false},
                        Fall{-1, 1, false}, Fall{0, -1, false}, Fall{5, 0, false},
                        Fall{Groesstes, 1, false}, Fall{1, Groesstes, false}}) {
    EXPECT_EQ(z.Enthaelt(f.pos, f.n), f.drin) << f.pos << " " << f.n;
    if (!f.drin) {
      EXPECT_THROW(z.Teil(f.pos, f.n), UngueltigeDaten) << f.pos << " " << f.n;
    }
  }
  EXPECT_THROW(z.U8(-1), UngueltigeDaten);
  EXPECT_EQ(z.S8(0), -1);
  EXPECT_EQ(z.S16(0), -2);
  EXPECT_EQ(z.S32(0), static_cast<std::int32_t>(0xFFFE8001u));

  Lesezeiger s(daten, "x");
  EXPECT_TRUE(s.Hat(4));
  EXPECT_FALSE(s.Hat(5));
  EXPECT_FALSE(s.Hat(-1));
  EXPECT_THROW(s.Ueberspringe(-1), UngueltigeDaten);
  EXPECT_THROW(s.Setze(-1), UngueltigeDaten);
  s.Ueberspringe(2);
  EXPECT_EQ(s.LiesS16(), static_cast<std::int16_t>(0x8001));
  EXPECT_THROW(s.Ueberspringe(1), UngueltigeDaten);
  s.Setze(1);
  EXPECT_EQ(s.LiesTeil(3).size(), 3u);
  EXPECT_EQ(s.Rest(), 0);
}

TEST(Lesezeiger, RaisesTheKindAndMessageItsMakerChose) {
  const std::array<std::uint8_t, 2> daten{1, 2};
  try {
    Lesezeiger(daten, Leseverstoss::Bereich("offset", "Jenseits.")).U32(0);
    FAIL();
  } catch (const BereichsFehler& f) {
    EXPECT_EQ(f.Meldung(), "Jenseits.");
    EXPECT_EQ(f.Parameter(), "offset");
  }
  try {
    Lesezeiger(daten, Leseverstoss::Daten("Abgeschnitten.")).LiesU32();
    FAIL();
  } catch (const BereichsFehler&) {
    FAIL();
  } catch (const UngueltigeDaten& f) {
    EXPECT_EQ(f.Meldung(), "Abgeschnitten.");
  }
}

}  // namespace
}  // namespace ostrel
