// Source-over and the blend modes, with exact pixel words.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>

#include "raster/mischen_intern.h"
#include "raster/mischmodi_intern.h"

namespace ostrel::raster {
namespace {

using graphics::BlendMode;

TEST(MischePixel, Faelle) {
  struct Fall {
    const char* name;
    std::uint32_t ziel;
    float r, g, b, a;
    std::uint32_t erwartet;
  };
  const Fall faelle[] = {
      {"halbes Rot über Weiss", 0xFFFFFFFF, 0.5f, 0, 0, 0.5f, 0xFFFF8080},
      {"deckend ersetzt", 0xFF123456, 0, 1, 0, 1, 0xFF00FF00},
      {"nichts lässt stehen", 0x80402010, 0, 0, 0, 0, 0x80402010},
      {"über durchsichtig", 0, 0.25f, 0.25f, 0.25f, 0.5f, 0x80404040},
  };
  for (const auto& f : faelle) {
    std::uint32_t w = f.ziel;
    MischePixel(w, f.r, f.g, f.b, f.a);
    EXPECT_EQ(w, f.erwartet) << f.name;
  }
  // Conversion to a byte clamps to 0 .. 255 and rounds halves up; NaN must become 0.
  EXPECT_EQ(Kanal(-3.0f), 0u);
  EXPECT_EQ(Kanal(254.5f), 255u);
  EXPECT_EQ(Kanal(1.49f), 1u);
  EXPECT_EQ(Kanal(NAN), 0u);
}

// The vector form against the channel-by-channel one, over weights a fill produces and
// the odd ones it can be handed (NaN, beyond 0..1, negative).
TEST(MischePixel, VektorGleichSkalar) {
  // The fixed seed makes a failing iteration repeatable.
  std::mt19937 z(7);
  const float besondere[] = {0.0f, 1.0f, -0.0f, -1.0f, 2.0f, NAN, INFINITY, -INFINITY, 1.0f / 512.0f, 0.99999994f};
  // An index divisible by 7 yields one of the odd values. As each iteration asks for i to i + 3,
  // four iterations in seven contain one, and when it falls on the alpha it spreads to all three
  // colours.
  auto wert = [&](std::uint32_t i) {
    if (i % 7 == 0) return besondere[z() % std::size(besondere)];
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(z);
  };
  for (std::uint32_t i = 0; i < 200'000; ++i) {
    const std::uint32_t ziel = i % 5 == 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(z());
    const float a = wert(i), r = wert(i + 1) * a, g = wert(i + 2) * a, b = wert(i + 3) * a;
    std::uint32_t v = ziel, s = ziel;
    MischePixel(v, r, g, b, a);
    MischePixelSkalar(s, r, g, b, a);
    ASSERT_EQ(v, s) << std::hex << ziel << " " << r << " " << g << " " << b << " " << a;
  }
}

// Colours and alpha are blended from premultiplied input. Over an empty target there is nothing to
// multiply with, so the source stays as it is. Difference cancels because 0x33, 0x66 and 0x99 are
// exactly 0.2, 0.4 and 0.6 of 255. Hue takes the target's saturation, which is 0 for grey, and its
// luminance, so red leaves no trace.
TEST(Mischmodi, Faelle) {
  struct Fall {
    const char* name;
    BlendMode modus;
    std::uint32_t ziel;
    float r, g, b, a;
    std::uint32_t erwartet;
  };
  const float grau = 128.0f / 255.0f;
  const Fall faelle[] = {
      {"Multiply grau über weiss", BlendMode::Multiply, 0xFFFFFFFF, grau, grau, grau, 1, 0xFF808080},
      {"Multiply über durchsichtig wie Normal", BlendMode::Multiply, 0, grau, grau, grau, 1, 0xFF808080},
      {"Screen schwarz lässt Farbe", BlendMode::Screen, 0xFF336699, 0, 0, 0, 1, 0xFF336699},
      {"Difference gleicher Farben", BlendMode::Difference, 0xFF336699, 0.2f, 0.4f, 0.6f, 1, 0xFF000000},
      {"Alpha 0 ändert nichts", BlendMode::Hue, 0xFF336699, 0.5f, 0.5f, 0.5f, 0, 0xFF336699},
      {"Hue über grau bleibt grau", BlendMode::Hue, 0xFF808080, 1, 0, 0, 1, 0xFF808080},
      {"Luminosity weiss über grau", BlendMode::Luminosity, 0xFF808080, 1, 1, 1, 1, 0xFFFFFFFF},
      {"Darken", BlendMode::Darken, 0xFF00FF80, 1, 0, 1, 1, 0xFF000080},
      {"Lighten", BlendMode::Lighten, 0xFF00FF80, 1, 0, 0, 1, 0xFFFFFF80},
  };
  for (const auto& f : faelle) {
    std::uint32_t w = f.ziel;
    Mischmodi::Mische(w, f.modus, f.r, f.g, f.b, f.a);
    EXPECT_EQ(w, f.erwartet) << f.name;
  }
}

// The target comes first and the source second. Dodge divides by 1 − source and burn by the
// source, so these are the inputs where the divisor is 0: the target decides between 0 and 1.
TEST(Mischmodi, HilfsfunktionenOhneDivisionDurchNull) {
  EXPECT_EQ(Mischmodi::Kanal(BlendMode::ColorDodge, 0, 1), 0.0f);
  EXPECT_EQ(Mischmodi::Kanal(BlendMode::ColorDodge, 0.5f, 1), 1.0f);
  EXPECT_EQ(Mischmodi::Kanal(BlendMode::ColorBurn, 1, 0), 1.0f);
  EXPECT_EQ(Mischmodi::Kanal(BlendMode::ColorBurn, 0.5f, 0), 0.0f);
  // The smallest channel goes to 0 and the largest to the wanted saturation; a middle one is
  // scaled by the range, here 0.6. With three equal channels the range is 0 and the result must be
  // black, not NaN.
  const auto c = Mischmodi::SetSat({0.2f, 0.8f, 0.8f}, 0.5f);
  EXPECT_EQ(c.R, 0.0f);
  EXPECT_EQ(c.G, 0.5f);
  EXPECT_EQ(c.B, 0.5f);
  const auto g = Mischmodi::SetSat({0.3f, 0.3f, 0.3f}, 0.5f);
  EXPECT_EQ(g.R + g.G + g.B, 0.0f);
  EXPECT_EQ(Mischmodi::Byte(1.5f), 255u);
  EXPECT_EQ(Mischmodi::Byte(-1.0f), 0u);
}

}  // namespace
}  // namespace ostrel::raster
