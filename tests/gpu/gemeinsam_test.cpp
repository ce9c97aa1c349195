/*
 * Tests the arithmetic of the GPU layer that needs no device: the sixteen floats for a draw, the
 * check of texture sizes and the clipping of uploads. Most tests run a table of named cases, where
 * the name or size in the failure output identifies the row. Refusals come in two kinds that must
 * stay apart: a result of false means there is nothing to draw or copy, an exception means the
 * arguments are wrong.
 */
#include "gpu/gemeinsam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/fehler.h"

namespace ostrel::gpu {
namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(GemeinsamWerte, FullTargetAndFullSourceMapToTheCornersOfBothSpaces) {
  float w[16];
  // The filler shows whether the unused slots at the end are really set to zero.
  std::fill(std::begin(w), std::end(w), 7.0f);
  ASSERT_TRUE(Gemeinsam::Werte(64, 32, 800, 600, false, w, {0, 0, 64, 32}, {0, 0, 800, 600}, 2));
  // Slots 0 to 3 are left, top, right and bottom of the target with y pointing up, 4 to 7 the
  // source corners from 0 to 1, 8 the opacity and 9 the NV12 flag. The opacity 2 passed in arrives
  // as 1.
  const float erwartet[16] = {-1, 1, 1, -1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(w[i], erwartet[i]) << i;
}

TEST(GemeinsamWerte, PartialRectanglesAndTheNv12Flag) {
  float w[16];
  ASSERT_TRUE(Gemeinsam::Werte(100, 50, 200, 100, true, w, {25, 10, 50, 20}, {50, 25, 100, 50}, 0.5f));
  // Target x runs from 50 to 150 of 200, so 50 / 200 * 2 - 1 = -0.5 and the right edge is 0.5.
  // Target y is turned over: 1 - 25 / 100 * 2 = 0.5 at the top. Source u is 25 / 100 = 0.25 to
  // 0.75, v is 10 / 50 = 0.2 to 0.6.
  const float erwartet[16] = {-0.5f, 0.5f, 0.5f, -0.5f, 0.25f, 0.2f, 0.75f, 0.6f, 0.5f, 1, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(w[i], erwartet[i]) << i;
}

// tb and th are the size of the texture, zb and zh that of the target.
struct Verweigert {
  const char* name;
  std::int32_t tb, th, zb, zh;
  GpuRechteck quelle, ziel;
  float deckkraft;
};

TEST(GemeinsamWerte, RefusesWithoutWriting) {
  const Verweigert faelle[] = {
      {"deckkraft 0", 10, 10, 10, 10, {0, 0, 10, 10}, {0, 0, 10, 10}, 0},
      {"deckkraft NaN", 10, 10, 10, 10, {0, 0, 10, 10}, {0, 0, 10, 10}, NaN},
      {"deckkraft negativ", 10, 10, 10, 10, {0, 0, 10, 10}, {0, 0, 10, 10}, -1},
      {"ziel breite 0", 10, 10, 10, 10, {0, 0, 10, 10}, {0, 0, 0, 10}, 1},
      {"quelle hoehe negativ", 10, 10, 10, 10, {0, 0, 10, -1}, {0, 0, 10, 10}, 1},
      {"ziel unendlich", 10, 10, 10, 10, {0, 0, 10, 10}, {Inf, 0, 10, 10}, 1},
      {"quelle NaN", 10, 10, 10, 10, {0, NaN, 10, 10}, {0, 0, 10, 10}, 1},
      {"texturbreite 0", 0, 10, 10, 10, {0, 0, 10, 10}, {0, 0, 10, 10}, 1},
      {"zielhoehe negativ", 10, 10, 10, -5, {0, 0, 10, 10}, {0, 0, 10, 10}, 1},
  };
  for (const auto& f : faelle) {
    float w[16];
    std::fill(std::begin(w), std::end(w), 7.0f);
    EXPECT_FALSE(Gemeinsam::Werte(f.tb, f.th, f.zb, f.zh, false, w, f.quelle, f.ziel, f.deckkraft)) << f.name;
    // A refusal must leave the caller's buffer as it was, so a caller may not count on zeros after
    // false.
    for (float v : w) EXPECT_EQ(v, 7.0f) << f.name;
  }
}

TEST(GemeinsamWerte, ShortDestinationIsARangeError) {
  // One float too few. The other arguments would be accepted, so the exception can come from the
  // length alone.
  float w[15];
  EXPECT_THROW(Gemeinsam::Werte(1, 1, 1, 1, false, w, {0, 0, 1, 1}, {0, 0, 1, 1}, 1), BereichsFehler);
}

TEST(GpuRechteckTest, EmptyUnlessPositiveAndFinite) {
  // A negative origin does not make a rectangle empty; size and finiteness decide.
  EXPECT_FALSE((GpuRechteck{-5, -5, 1, 1}).get_IstLeer());
  EXPECT_TRUE((GpuRechteck{0, 0, 0, 1}).get_IstLeer());
  EXPECT_TRUE((GpuRechteck{0, 0, 1, Inf}).get_IstLeer());
  EXPECT_TRUE((GpuRechteck{NaN, 0, 1, 1}).get_IstLeer());
}

struct Groessenfall {
  std::int32_t breite, hoehe;
  GpuFormat format;
  const char* parameter;  // null: passes
  const char* meldung;    // null: any
};

TEST(GemeinsamPruefeGroesse, ChecksInTheirOrder) {
  // With several faults in one row, the expected parameter fixes the order: 0 x 0 reports the
  // width, 20000 x 0 the height, an unknown format is reported before odd edges, and a size below
  // 1 before the format.
  const Groessenfall faelle[] = {
      {16384, 16384, GpuFormat::Bgra, nullptr, nullptr},
      {1, 1, GpuFormat::Bgra, nullptr, nullptr},
      {100, 100, GpuFormat::Nv12, nullptr, nullptr},
      {16385, 16384, GpuFormat::Bgra, "breite", nullptr},
      {16384, 16385, GpuFormat::Bgra, "hoehe", nullptr},
      {0, 0, GpuFormat::Bgra, "breite", nullptr},
      {5, -1, GpuFormat::Bgra, "hoehe", nullptr},
      {20000, 0, GpuFormat::Bgra, "hoehe", nullptr},  // below 1 is checked before the limit
      {101, 100, GpuFormat::Nv12, "breite", "NV12 braucht gerade Breite und Höhe."},
      {100, 101, GpuFormat::Nv12, "breite", "NV12 braucht gerade Breite und Höhe."},
      {101, 101, GpuFormat(3), "format", nullptr},
      {0, 1, GpuFormat(3), "breite", nullptr},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::to_string(f.breite) + " x " + std::to_string(f.hoehe));
    if (!f.parameter) {
      EXPECT_NO_THROW(Gemeinsam::PruefeGroesse(f.breite, f.hoehe, Gemeinsam::HoechsteKante, f.format));
      continue;
    }
    // Caught by hand because the parameter name and the text are checked too, not just the type.
    try {
      Gemeinsam::PruefeGroesse(f.breite, f.hoehe, Gemeinsam::HoechsteKante, f.format);
      ADD_FAILURE() << "kein Fehler";
    } catch (const BereichsFehler& e) {
      EXPECT_EQ(e.Parameter(), f.parameter);
      if (f.meldung) {
        EXPECT_EQ(e.Meldung(), f.meldung);
      }
    }
  }
}

// The fields from ergebnis on are expectations: ex, ey, eb and eh the rectangle after clipping,
// erster and zweiter the byte offsets into the data for the first plane and the NV12 chroma plane.
struct Bereichsfall {
  const char* name;
  std::int32_t w, h;
  GpuFormat format;
  std::int32_t x, y, breite, hoehe;
  std::int64_t laenge, zeilenlaenge;
  bool ergebnis;
  std::int32_t ex, ey, eb, eh;
  std::int64_t erster, zweiter;
};

TEST(GemeinsamSchreibbereich, ClipsToTheTextureAndFindsTheOffsets) {
  constexpr std::int64_t Gross = std::int64_t(1) << 40;
  // In the first row 10 lines and 10 pixels are cut off, so reading starts at 10 * 80 + 10 * 4 =
  // 840. With NV12 at (-4, -6) luma starts at 6 * 32 + 4 = 196; chroma lies behind 10 luma lines
  // and loses 3 of its own, so 13 * 32 + 4 = 420. The last line needs its pixels but not the full
  // stride, hence 40 * 2 + 40 bytes suffice for three lines.
  const Bereichsfall faelle[] = {
      {"links oben hinaus", 100, 100, GpuFormat::Bgra, -10, -10, 20, 20, 80 * 20, 80, true, 0, 0, 10, 10, 840, 0},
      {"ganz innen", 100, 100, GpuFormat::Bgra, 5, 6, 10, 10, 400, 40, true, 5, 6, 10, 10, 0, 0},
      {"rechts unten hinaus", 100, 100, GpuFormat::Bgra, 95, 98, 10, 10, 400, 40, true, 95, 98, 5, 2, 0, 0},
      {"ganz draussen", 100, 100, GpuFormat::Bgra, 100, 0, 10, 10, 400, 40, false, 100, 0, 10, 10, 0, 0},
      {"breite 0", 100, 100, GpuFormat::Bgra, 0, 0, 0, 10, 0, 0, false, 0, 0, 0, 10, 0, 0},
      {"knapp genug", 100, 100, GpuFormat::Bgra, 0, 0, 10, 3, 40 * 2 + 40, 40, true, 0, 0, 10, 3, 0, 0},
      {"nv12 innen", 100, 100, GpuFormat::Nv12, 10, 20, 20, 10, 20 * 15, 20, true, 10, 20, 20, 10, 0, 200},
      {"nv12 oben hinaus", 100, 100, GpuFormat::Nv12, -4, -6, 20, 10, 32 * 14 + 20, 32, true, 0, 0, 16, 4, 6 * 32 + 4, 32 * 13 + 4},
      // Stride × rows passes 2^31: 64-bit counts keep it exact.
      {"grosse Textur", 16384, 16384, GpuFormat::Bgra, 0, -8192, 16384, 16384, Gross, 131072, true, 0, 0, 16384, 8192,
       8192LL * 131072, 0},
  };
  for (const auto& f : faelle) {
    // The rectangle is passed by reference and clipped in place, so the table values are copied
    // first.
    std::int32_t x = f.x, y = f.y, b = f.breite, h = f.hoehe;
    // Starting from -1 proves that both offsets are written, even when the result is false: those
    // rows expect 0 and an unchanged rectangle.
    std::int64_t erster = -1, zweiter = -1;
    EXPECT_EQ(Gemeinsam::Schreibbereich(f.w, f.h, f.format, x, y, b, h, f.laenge, f.zeilenlaenge, erster, zweiter),
              f.ergebnis)
        << f.name;
    EXPECT_EQ(x, f.ex) << f.name;
    EXPECT_EQ(y, f.ey) << f.name;
    EXPECT_EQ(b, f.eb) << f.name;
    EXPECT_EQ(h, f.eh) << f.name;
    EXPECT_EQ(erster, f.erster) << f.name;
    EXPECT_EQ(zweiter, f.zweiter) << f.name;
  }
}

TEST(GemeinsamSchreibbereich, RefusesBadArgumentsEvenOutsideTheTexture) {
  struct Fall {
    const char* name;
    GpuFormat format;
    std::int32_t x, y, breite, hoehe;
    std::int64_t laenge, zeilenlaenge;
    const char* parameter;
    const char* meldung;
  };
  // Ten BGRA pixels need a stride of 40, and three such lines need 120 bytes, so 119 fails. NV12
  // of 10 x 4 has 4 + 2 lines and needs 60. The odd x of -3 leaves remainder -1 in C++, so a
  // comparison with 1 would miss it. The last row needs about 2^70 bytes; wrapped to 64 bits that
  // would turn negative and pass.
  const Fall faelle[] = {
      {"nv12 ungerade", GpuFormat::Nv12, 1, 0, 2, 2, 100, 10, "daten", Gemeinsam::MeldungNv12Bereich},
      {"nv12 negativ ungerade", GpuFormat::Nv12, -3, 0, 2, 2, 100, 10, "daten", Gemeinsam::MeldungNv12Bereich},
      {"zeile zu kurz", GpuFormat::Bgra, 0, 0, 10, 1, 100, 39, "zeilenlaenge", Gemeinsam::MeldungZeilenabstand},
      {"daten zu kurz", GpuFormat::Bgra, 0, 0, 10, 3, 119, 40, "daten", Gemeinsam::MeldungZuWenigDaten},
      {"nv12 daten zu kurz", GpuFormat::Nv12, 0, 0, 10, 4, 10 * 5 + 9, 10, "daten", Gemeinsam::MeldungZuWenigDaten},
      {"ausserhalb, zu kurz", GpuFormat::Bgra, 500, 500, 10, 3, 119, 40, "daten", Gemeinsam::MeldungZuWenigDaten},
      {"Bedarf ueber 2^63", GpuFormat::Bgra, 0, 0, 10, 1 << 30, std::int64_t(1) << 62,
       std::int64_t(1) << 40, "daten", Gemeinsam::MeldungZuWenigDaten},
  };
  for (const auto& f : faelle) {
    std::int32_t x = f.x, y = f.y, b = f.breite, h = f.hoehe;
    std::int64_t e1, e2;
    try {
      // The texture is 100 x 100, so the row at (500, 500) shows that the data length is checked
      // before the position could end the call with false.
      Gemeinsam::Schreibbereich(100, 100, f.format, x, y, b, h, f.laenge, f.zeilenlaenge, e1, e2);
      ADD_FAILURE() << f.name << ": kein Fehler";
    } catch (const ArgumentFehler& e) {
      EXPECT_EQ(e.Parameter(), f.parameter) << f.name;
      EXPECT_EQ(e.Meldung(), f.meldung) << f.name;
    }
  }
}

}  // namespace
}  // namespace ostrel::gpu
