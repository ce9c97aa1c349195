// The CPU stages of the presenter's program against what a GPU computes: coverage by
// pixel centres, filtering with 8-bit weights, premultiplied source-over stored rounded,
// and the BT.709 rule for NV12.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "ui/platform/metal/metal_intern.h"

namespace ostrel::plattform::metal {
namespace {

TexturDaten Bgra(std::int32_t b, std::int32_t h, std::uint32_t fuell = 0, std::uint64_t nutzung = NutzungLesen | NutzungZiel) {
  TexturDaten t;
  t.format = FormatBgra8, t.bpp = 4, t.breite = b, t.hoehe = h, t.nutzung = nutzung;
  t.bytes.resize(std::size_t(b) * std::size_t(h) * 4);
  for (std::size_t i = 0; i < t.bytes.size(); i += 4) std::memcpy(&t.bytes[i], &fuell, 4);
  return t;
}
std::uint32_t Wort(const TexturDaten& t, int x, int y) {
  std::uint32_t w;
  std::memcpy(&w, &t.bytes[(std::size_t(y) * std::size_t(t.breite) + std::size_t(x)) * 4], 4);
  return w;
}
void SetzeWort(TexturDaten& t, int x, int y, std::uint32_t w) {
  std::memcpy(&t.bytes[(std::size_t(y) * std::size_t(t.breite) + std::size_t(x)) * 4], &w, 4);
}

// A draw as the presenter makes it: Gemeinsam's uniform block of source and target
// rectangles in pixels.
Zeichnung Quad(const TexturDaten& ziel, std::shared_ptr<TexturDaten> textur, std::array<float, 4> q,
               std::array<float, 4> z, float deckkraft, bool nv12 = false, std::shared_ptr<TexturDaten> zweite = nullptr) {
  Zeichnung d;
  const float tb = float(textur->breite), th = float(textur->hoehe), zb = float(ziel.breite), zh = float(ziel.hoehe);
  d.ecke = {z[0] / zb * 2 - 1, 1 - z[1] / zh * 2, (z[0] + z[2]) / zb * 2 - 1, 1 - (z[1] + z[3]) / zh * 2,
            q[0] / tb, q[1] / th, (q[0] + q[2]) / tb, (q[1] + q[3]) / th,
            std::min(deckkraft, 1.0f), nv12 ? 1.0f : 0.0f, 0, 0, 0, 0, 0, 0};
  d.pixel = d.ecke;
  d.textur0 = textur;
  d.textur1 = zweite ? zweite : textur;
  d.feld = {0, 0, double(ziel.breite), double(ziel.hoehe), 0, 1};
  d.mischung = {FormatBgra8, true, 1, 5, 1, 5};
  d.primitiv = DreiecksStreifen, d.anzahl = 4;
  return d;
}

TEST(MetalStufen, OneToOneCopyEqualsTheFloatBlendOverEveryDestination) {
  // Random premultiplied sources over random destinations: the copy path and the float
  // path agree with the blend as the GPU's float unit computes it.
  std::mt19937 zufall(7);
  auto quelle = std::make_shared<TexturDaten>(Bgra(64, 16));
  TexturDaten ziel = Bgra(64, 16), erwartet = Bgra(64, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) {
      auto vormult = [&](std::uint32_t a) {
        std::uint32_t r = zufall() % (a + 1), g = zufall() % (a + 1), b = zufall() % (a + 1);
        return a << 24 | r << 16 | g << 8 | b;
      };
      // Opaque, transparent and partial sources and destinations, some zero.
      const std::uint32_t a = (x % 4 == 0) ? 255 : (x % 4 == 1) ? 0 : zufall() % 256;
      const std::uint32_t s = vormult(a), d = (y % 3 == 0) ? 0 : vormult(zufall() % 256);
      SetzeWort(*quelle, x, y, s);
      SetzeWort(ziel, x, y, d);
      float sk[4], dk[4];
      for (int k = 0; k < 4; ++k) sk[k] = float((s >> (8 * k)) & 0xFF) / 255.0f, dk[k] = float((d >> (8 * k)) & 0xFF) / 255.0f;
      std::uint32_t w = 0;
      for (int k = 0; k < 4; ++k) {
        const float v = sk[k] * 1.0f + dk[k] * (1.0f - sk[3]);
        w |= std::uint32_t(std::floor(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f)) << (8 * k);
      }
      SetzeWort(erwartet, x, y, w);
    }
  EXPECT_EQ(FuehreAus(ziel, Quad(ziel, quelle, {0, 0, 64, 16}, {0, 0, 64, 16}, 1)), "");
  int verschieden = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) verschieden += Wort(ziel, x, y) != Wort(erwartet, x, y);
  EXPECT_EQ(verschieden, 0);
}

// The row copy onto a target known to be cleared gives what the per-pixel path gives onto
// the same zero bytes not known to be clear.
TEST(MetalStufen, DrawingOntoAClearedTargetEqualsTheGeneralPath) {
  std::mt19937 zufall(3);
  auto quelle = std::make_shared<TexturDaten>(Bgra(40, 12));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 40; ++x) {
      const std::uint32_t a = zufall() % 256;
      SetzeWort(*quelle, x, y, a << 24 | (zufall() % (a + 1)) << 16 | (zufall() % (a + 1)) << 8 | (zufall() % (a + 1)));
    }
  TexturDaten geloescht = Bgra(48, 16), allgemein = Bgra(48, 16);
  Loesche(geloescht, {0, 0, 0, 0});
  EXPECT_TRUE(geloescht.null);
  EXPECT_FALSE(allgemein.null);
  for (auto* ziel : {&geloescht, &allgemein})
    ASSERT_EQ(FuehreAus(*ziel, Quad(*ziel, quelle, {0, 0, 40, 12}, {5, 3, 40, 12}, 1)), "");
  EXPECT_EQ(geloescht.bytes, allgemein.bytes);
  EXPECT_FALSE(geloescht.null);
}

// A transparent clear is left out only before a draw that writes every byte: for each
// draw, the pass with the clear left out (where the draw allows it) over stale bytes
// gives exactly what the full clear and the same draw give.
TEST(MetalStufen, AClearIsLeftOutOnlyBeforeADrawThatWritesEveryByte) {
  std::mt19937 zufall(11);
  auto quelle = std::make_shared<TexturDaten>(Bgra(32, 8));
  auto groesser = std::make_shared<TexturDaten>(Bgra(40, 10));
  for (auto* t : {quelle.get(), groesser.get()})
    for (int y = 0; y < t->hoehe; ++y)
      for (int x = 0; x < t->breite; ++x) {
        const std::uint32_t a = (x % 3 == 0) ? 255 : zufall() % 256;
        SetzeWort(*t, x, y, a << 24 | (zufall() % (a + 1)) << 16 | (zufall() % (a + 1)) << 8 | (zufall() % (a + 1)));
      }
  struct Fall {
    const char* name;
    std::shared_ptr<TexturDaten> textur;
    std::array<float, 4> q, z;
    float deckkraft;
    bool mischen;
    bool ganz;  // UeberschreibtGanz
  };
  const Fall faelle[] = {
      {"ganze Kopie", quelle, {0, 0, 32, 8}, {0, 0, 32, 8}, 1, true, true},
      {"ganze Kopie ohne Mischung", quelle, {0, 0, 32, 8}, {0, 0, 32, 8}, 1, false, true},
      // 4/40 is no exact float: the texel centres miss the pixel centres, the general path.
      {"Ausschnitt einer groesseren Textur", groesser, {4, 1, 32, 8}, {0, 0, 32, 8}, 1, true, false},
      {"um ein Pixel verschoben", quelle, {0, 0, 32, 8}, {1, 0, 32, 8}, 1, true, false},
      {"halb bedeckt", quelle, {0, 0, 16, 8}, {0, 0, 16, 8}, 1, true, false},
      {"gestreckt", quelle, {0, 0, 16, 8}, {0, 0, 32, 8}, 1, true, false},
      {"halb deckend", quelle, {0, 0, 32, 8}, {0, 0, 32, 8}, 0.5f, true, false},
      {"ragt ueber jeden Rand", groesser, {0, 0, 40, 10}, {-4, -1, 40, 10}, 1, true, true},
      {"ragt ueber einen Rand, laesst einen frei", groesser, {0, 0, 40, 10}, {-4, 1, 40, 10}, 1, true, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    TexturDaten voll = Bgra(32, 8, 0x80402010u), ausgelassen = Bgra(32, 8, 0x80402010u);
    Zeichnung z = Quad(voll, f.textur, f.q, f.z, f.deckkraft);
    z.mischung.an = f.mischen;
    EXPECT_EQ(UeberschreibtGanz(ausgelassen, z), f.ganz);
    Loesche(voll, {0, 0, 0, 0});
    Loesche(ausgelassen, {0, 0, 0, 0}, UeberschreibtGanz(ausgelassen, z));
    ASSERT_EQ(FuehreAus(voll, z), "");
    ASSERT_EQ(FuehreAus(ausgelassen, z), "");
    EXPECT_EQ(ausgelassen.bytes, voll.bytes);
  }
  // The target drawn onto itself reads what the clear leaves: the clear stays.
  auto selbst = std::make_shared<TexturDaten>(Bgra(32, 8, 0x80402010u));
  EXPECT_FALSE(UeberschreibtGanz(*selbst, Quad(*selbst, selbst, {0, 0, 32, 8}, {0, 0, 32, 8}, 1)));
  // A colour is always filled in.
  TexturDaten farbig = Bgra(4, 2, 0x01020304u);
  Loesche(farbig, {1, 0, 0, 1}, true);
  EXPECT_EQ(Wort(farbig, 3, 1), 0xFFFF0000u);
}

// A window's frames as the presenter runs them: the surface's changed rectangles written
// into a texture, that texture copied whole into the off-screen image, the image copied
// whole into one of three drawables by turns. Each pass brings its target up to date with
// the rectangles written since its last copy; after every frame the drawable holds what a
// full clear and copy gives, also after more writes than the log keeps, a write into a
// drawable of its own, and a copy of another texture in between.
TEST(MetalStufen, CopiesBroughtUpToDateEqualFullCopies) {
  std::mt19937 zufall(5);
  constexpr int B = 24, H = 10;
  auto flaeche = std::make_shared<TexturDaten>(Bgra(B, H));
  auto anderes = std::make_shared<TexturDaten>(Bgra(B, H, 0xFF00FF00u));
  auto bild = std::make_shared<TexturDaten>(Bgra(B, H));
  std::shared_ptr<TexturDaten> drawables[3] = {std::make_shared<TexturDaten>(Bgra(B, H)),
                                               std::make_shared<TexturDaten>(Bgra(B, H)),
                                               std::make_shared<TexturDaten>(Bgra(B, H))};
  auto schreibe = [&](int x, int y, int b, int h) {
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + b; ++xx) SetzeWort(*flaeche, xx, yy, 0xFF000000u | (zufall() & 0xFFFFFFu));
    Vermerke(*flaeche, x, y, x + b, y + h);
  };
  auto ganz = [&](TexturDaten& ziel, std::shared_ptr<TexturDaten> quelle) {
    return FuehrePassAus(ziel, true, {0, 0, 0, 0}, {Quad(ziel, std::move(quelle), {0, 0, B, H}, {0, 0, B, H}, 1)});
  };
  struct Schritt {
    const char* name;
    int schreibungen;  // rectangles written into the surface before the frame
    bool fremdesBild = false;  // the image shows another texture for one frame first
    bool indrawable = false;  // the next drawable is written outside the presenter
  };
  const Schritt schritte[] = {
      {"erstes Bild", 1}, {"ein Rechteck", 1}, {"drei Rechtecke", 3}, {"nichts geaendert", 0},
      {"mehr als der Vermerk haelt", 40}, {"danach wieder eines", 1}, {"ein fremdes Bild dazwischen", 2, true},
      {"ein Drawable von aussen beschrieben", 1, false, true}, {"noch eines", 2}, {"und noch eines", 1},
  };
  int n = 0;
  for (const auto& s : schritte) {
    SCOPED_TRACE(s.name);
    for (int i = 0; i < s.schreibungen; ++i) {
      const int x = int(zufall() % B), y = int(zufall() % H);
      schreibe(x, y, 1 + int(zufall() % (B - x)), 1 + int(zufall() % (H - y)));
    }
    if (s.fremdesBild) {
      ASSERT_EQ(ganz(*bild, anderes), "");
    }
    auto& d = *drawables[n % 3];
    if (s.indrawable) {
      SetzeWort(d, 3, 3, 0x12345678u);
      Vermerke(d, 3, 3, 4, 4);
    }
    ASSERT_EQ(ganz(*bild, flaeche), "");
    ASSERT_EQ(ganz(d, bild), "");
    EXPECT_EQ(bild->bytes, flaeche->bytes);
    EXPECT_EQ(d.bytes, flaeche->bytes);
    ++n;
  }
}

TEST(MetalStufen, CoverageFilteringOpacityAndClipping) {
  struct Fall {
    const char* name;
    std::array<float, 4> quelle, ziel;
    float deckkraft;
    // Expected words at (x, y) of a 4 × 2 target cleared to 0.
    std::vector<std::tuple<int, int, std::uint32_t>> pixel;
  };
  // Source 2 × 1: red, blue (opaque).
  auto q = std::make_shared<TexturDaten>(Bgra(2, 1));
  SetzeWort(*q, 0, 0, 0xFFFF0000u);
  SetzeWort(*q, 1, 0, 0xFF0000FFu);
  const Fall faelle[] = {
      {"copy at an offset", {0, 0, 2, 1}, {1, 1, 2, 1}, 1, {{1, 1, 0xFFFF0000u}, {2, 1, 0xFF0000FFu}, {0, 1, 0}, {1, 0, 0}}},
      // Opacity 0.5 on opaque colour over transparent: half of every channel, rounded.
      {"half opacity", {0, 0, 2, 1}, {0, 0, 2, 1}, 0.5f, {{0, 0, 0x80800000u}, {1, 0, 0x80000080u}}},
      // Stretched to four pixels: the centres at 1/8, 3/8 … read clamped, 3/4-1/4 and 1/4-3/4 mixes.
      {"stretched", {0, 0, 2, 1}, {0, 0, 4, 1}, 1, {{0, 0, 0xFFFF0000u}, {1, 0, 0xFFBF0040u}, {2, 0, 0xFF4000BFu}, {3, 0, 0xFF0000FFu}}},
      // From 0.6 to 2.6: the centres 0.5 and 3.5 are outside; 1.5 reads u = 0.45, a weight
      // of 102/256 towards blue.
      {"centre rule", {0, 0, 2, 1}, {0.6f, 0, 2, 1}, 1, {{0, 0, 0}, {1, 0, 0xFF990066u}, {3, 0, 0}}},
      // Outside the target: clipped, no fault.
      {"clipped", {0, 0, 2, 1}, {3, 1, 2, 1}, 1, {{3, 1, 0xFFFF0000u}, {0, 0, 0}}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    TexturDaten ziel = Bgra(4, 2);
    ASSERT_EQ(FuehreAus(ziel, Quad(ziel, q, f.quelle, f.ziel, f.deckkraft)), "");
    for (auto [x, y, w] : f.pixel) EXPECT_EQ(Wort(ziel, x, y), w) << x << "," << y;
  }
}

TEST(MetalStufen, Nv12WhiteAndBlack) {
  for (auto [luma, wort] : {std::pair{235, 0xFFFFFFFFu}, std::pair{16, 0xFF000000u}}) {
    auto y = std::make_shared<TexturDaten>();
    y->format = FormatR8, y->bpp = 1, y->breite = 2, y->hoehe = 2, y->bytes.assign(4, std::uint8_t(luma));
    auto c = std::make_shared<TexturDaten>();
    c->format = FormatRg8, c->bpp = 2, c->breite = 1, c->hoehe = 1, c->bytes = {128, 128};
    TexturDaten ziel = Bgra(2, 2);
    ASSERT_EQ(FuehreAus(ziel, Quad(ziel, y, {0, 0, 2, 2}, {0, 0, 2, 2}, 1, true, c)), "");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Wort(ziel, i % 2, i / 2), wort) << luma;
  }
}

TEST(MetalStufen, RefusedDrawsSayWhy) {
  auto q = std::make_shared<TexturDaten>(Bgra(2, 2));
  TexturDaten ziel = Bgra(2, 2);
  Zeichnung z = Quad(ziel, q, {0, 0, 2, 2}, {0, 0, 2, 2}, 1);
  z.anzahl = 3;
  EXPECT_EQ(FuehreAus(ziel, z), "Das Programm zeichnet einen Dreiecksstreifen aus vier Ecken.");
  TexturDaten nurLesen = Bgra(2, 2, 0, NutzungLesen);
  EXPECT_EQ(FuehreAus(nurLesen, Quad(nurLesen, q, {0, 0, 2, 2}, {0, 0, 2, 2}, 1)), "Die Textur ist kein Renderziel.");
}

TEST(MetalStufen, ClearWritesTheColourInTheTargetsByteOrder) {
  TexturDaten ziel = Bgra(3, 1, 0x12345678u);
  Loesche(ziel, {1.0, 0.5, 0.0, 1.0});
  EXPECT_EQ(Wort(ziel, 2, 0), 0xFFFF8000u);
}

TEST(MetalStufen, FingerprintIgnoresCommentsAndSpacing) {
  EXPECT_EQ(Fingerabdruck("a  b\n\tc // note\n"), Fingerabdruck("a b c"));
  EXPECT_NE(Fingerabdruck("a b c"), Fingerabdruck("a bc"));
  EXPECT_NE(Fingerabdruck("ecke"), Fingerabdruck("pixel"));
}

}  // namespace
}  // namespace ostrel::plattform::metal
