// The command walk: argument checks, state stack, clips and masks, lazy layers, opacity
// masks, blend groups, pools and the reset on every exit; geometry and image drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "base/fehler.h"
#include "graphics/zeichenkontext.h"
#include "graphics/stift.h"
#include "raster/rasterisierer_intern.h"
#include "tests/graphics/sollbild.h"
#include "tests/graphics/testschrift.h"
#include "tests/raster/hilfe.h"

namespace ostrel::raster {
namespace {

using namespace test;

const BrushPtr Rot = Farbe(255, 255, 0, 0);

// Row-major lookup without a bounds check; the caller keeps x and y inside the surface.
std::uint32_t Wort(const PixelFlaeche& f, int x, int y) { return f.get_Pixel()[y * f.get_Breite() + x]; }

// The pointer overload is used because only there can a list or surface be null. A refused call
// must leave the surface untouched, so every argument has to be checked before the first pixel is
// written.
TEST(Rasterisierer, PrueftArgumenteVorDemZeichnen) {
  Rasterisierer r;
  PixelFlaeche f(4, 4);
  const auto l = Liste({Fuellung(Rot, Kasten(0, 0, 4, 4))});
  EXPECT_THROW(r.Zeichne(nullptr, &f, f.get_Gesamt(), 1), NullArgumentFehler);
  EXPECT_THROW(r.Zeichne(l.get(), nullptr, f.get_Gesamt(), 1), NullArgumentFehler);
  for (double s : {0.0, -1.0, double(NAN), double(INFINITY)}) {
    try {
      r.Zeichne(*l, f, f.get_Gesamt(), s);
      ADD_FAILURE() << s;
    } catch (const BereichsFehler& e) {
      EXPECT_STREQ(e.what(), "Die Skalierung muss endlich und grösser als 0 sein.");
    }
  }
  for (auto p : f.get_Pixel()) EXPECT_EQ(p, 0u);
}

// The clip's right edge is 12 on a surface 6 wide, so just columns 2 to 5 of row 3 may change. The
// fill itself reaches far beyond the surface on every side.
TEST(Rasterisierer, SchreibtNurImClipUndInDerFlaeche) {
  Rasterisierer r;
  PixelFlaeche f(6, 6);
  r.Zeichne(*Liste({Fuellung(Rot, Kasten(-10, -10, 20, 20))}), f, {2, 3, 10, 1}, 1);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Wort(f, x, y), (y == 3 && x >= 2) ? 0xFFFF0000u : 0u) << x << "," << y;
  // This clip lies wholly off the surface, so the intersection is empty and the call has nothing
  // to do.
  r.Zeichne(*Liste({Fuellung(Rot, Kasten(0, 0, 6, 6))}), f, {10, 10, 2, 2}, 1);
}

// Both fills go into the layer at full strength and the layer is blended once, so the overlap
// looks like the rest. Fading each fill on its own would give 0xFFFF4040 in the 2 × 2 corner:
// green goes 255, 128, 64.
TEST(Rasterisierer, DeckkraftgruppeEinmalVerschmolzen) {
  Rasterisierer r;
  PixelFlaeche f(4, 4);
  Fuelle(f, 0xFFFFFFFF);
  r.Zeichne(*Liste({Schiebe(DrawingCommandKind::PushOpacity, 0.5), Fuellung(Rot, Kasten(0, 0, 4, 4)),
                    Fuellung(Rot, Kasten(0, 0, 2, 2)), Pop()}),
            f, f.get_Gesamt(), 1);
  for (auto p : f.get_Pixel()) EXPECT_EQ(p, 0xFFFF8080u);
  // The layer must have come back to the pool when the group was popped.
  EXPECT_EQ(Rasterisierer::Innen::Von(r).get_Ebenenpool(), 1u);
}

// A layer is fetched only when something is really drawn into a group. The first group's fill
// misses the surface, and the second group sits under a clip that leaves nothing, so the pool
// stays empty: no layer was ever made.
TEST(Rasterisierer, LeereGruppenHolenKeineEbene) {
  Rasterisierer r;
  PixelFlaeche f(4, 4);
  r.Zeichne(*Liste({Schiebe(DrawingCommandKind::PushOpacity, 0.5), Fuellung(Rot, Kasten(50, 50, 60, 60)), Pop(),
                    Clip(Kasten(10, 10, 20, 20)), Schiebe(DrawingCommandKind::PushBlendMode, 1, BlendMode::Multiply),
                    Fuellung(Rot, Kasten(0, 0, 4, 4)), Pop(), Pop()}),
            f, f.get_Gesamt(), 1);
  EXPECT_EQ(Rasterisierer::Innen::Von(r).get_Ebenenpool(), 0u);
  for (auto p : f.get_Pixel()) EXPECT_EQ(p, 0u);
}

TEST(Rasterisierer, ClipMaskeVon128) {
  Rasterisierer r;
  PixelFlaeche f(4, 2);
  // Half of row 0 lies inside: coverage 0.5, mask byte ⌊0.5 × 255 + 0.5⌋ = 128.
  r.Zeichne(*Liste({Clip(Kasten(0, 0, 4, 0.5)), Fuellung(Rot, Kasten(0, 0, 4, 2)), Pop()}), f, f.get_Gesamt(), 1);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(Wort(f, x, 0), 0x80800000u);
    EXPECT_EQ(Wort(f, x, 1), 0u);
  }
  // The general fill under the same mask composites with weight 128/255 too.
  PixelFlaeche g(4, 2);
  // The fifth point (0, 1) lies on the left side and changes nothing in the shape, but it keeps
  // the outline from being taken as a plain rectangle.
  r.Zeichne(*Liste({Clip(Kasten(0, 0, 4, 0.5)), Fuellung(Rot, Polygon({{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 1}})),
                    Pop()}),
            g, g.get_Gesamt(), 1);
  EXPECT_EQ(Wort(g, 1, 0), 0x80800000u);
  // Two draws and still one mask: the second call took the first one's mask back out of the pool.
  EXPECT_EQ(Rasterisierer::Innen::Von(r).get_Maskenpool(), 1u);
}

// The clips cover columns 0 to 3 and 6 to 7 and share nothing, so the red fill must vanish. After
// one Pop the outer clip is in force again, which the blue row shows by stopping at column 4.
TEST(Rasterisierer, VerschachtelteClipsSchneidenSich) {
  Rasterisierer r;
  PixelFlaeche f(8, 8);
  r.Zeichne(*Liste({Clip(Kasten(0, 0, 4, 8)), Clip(Kasten(6, 0, 8, 8)), Fuellung(Rot, Kasten(0, 0, 8, 8)), Pop(),
                    Fuellung(Farbe(255, 0, 0, 255), Kasten(0, 0, 8, 1)), Pop()}),
            f, f.get_Gesamt(), 1);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(Wort(f, x, 0), x < 4 ? 0xFF0000FFu : 0u) << x;
    EXPECT_EQ(Wort(f, x, 4), 0u) << x;
  }
}

// The matrix is a pure rotation, since 0.8² + 0.6² = 1, and the shift keeps all four corners on
// the surface: x runs from 3.2 to 14.4 and y from 2 to 13.2. The turned box therefore keeps its
// area of 64 pixels, and its slanted sides must give partly covered ones.
TEST(Rasterisierer, GedrehterClipGibtTeildeckung) {
  Rasterisierer r;
  PixelFlaeche f(16, 16);
  DrawingCommand d = Verschiebe(Matrix{0.8, 0.6, -0.6, 0.8, 8, 2});
  r.Zeichne(*Liste({d, Clip(Kasten(0, 0, 8, 8)), Fuellung(Rot, Kasten(-20, -20, 40, 40)), Pop(), Pop()}), f,
            f.get_Gesamt(), 1);
  int teil = 0, voll = 0;
  for (auto p : f.get_Pixel()) {
    if (p == 0xFFFF0000u) ++voll;
    else if (p != 0) ++teil;
  }
  EXPECT_GT(voll, 20);
  EXPECT_GT(teil, 10);
  Png("raster_gedrehter_clip", f);
}

// The two leading Pops meet an empty stack and must be ignored. At the end of the list a clip and
// an opacity group are still open. The edge at 2.5 lies between pixels, so the clip needs a mask,
// and the fill inside the group needs a layer.
TEST(Rasterisierer, PopOhnePushWirdUebergangenUndOffenesWirdGeraeumt) {
  Rasterisierer r;
  PixelFlaeche f(4, 4);
  r.Zeichne(*Liste({Pop(), Pop(), Fuellung(Rot, Kasten(0, 0, 1, 1)), Clip(Kasten(0, 0, 2.5, 2.5)),
                    Schiebe(DrawingCommandKind::PushOpacity, 0.5), Fuellung(Rot, Kasten(0, 0, 4, 4))}),
            f, f.get_Gesamt(), 1);
  EXPECT_EQ(Wort(f, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(Wort(f, 1, 1), 0u) << "open layers are discarded";
  // Buffers of states left open must return to their pools as well, or each unbalanced list would
  // cost a layer and a mask.
  EXPECT_EQ(Rasterisierer::Innen::Von(r).get_Ebenenpool(), 1u);
  EXPECT_EQ(Rasterisierer::Innen::Von(r).get_Maskenpool(), 1u);
  // The next call starts clean.
  r.Zeichne(*Liste({Fuellung(Rot, Kasten(0, 0, 4, 4))}), f, f.get_Gesamt(), 1);
  for (auto p : f.get_Pixel()) EXPECT_EQ(p, 0xFFFF0000u);
  // Giving the buffers back must empty both pools; until then they are kept for reuse.
  r.GibPufferFrei();
  EXPECT_EQ(Rasterisierer::Innen::Von(r).get_Ebenenpool(), 0u);
  EXPECT_EQ(Rasterisierer::Innen::Von(r).get_Maskenpool(), 0u);
}

// The box is a sliver inside pixel 0, so its width is its coverage. 0.002 × 255 = 0.51 rounds to 1
// and leaves a mark, whereas 0.001 falls below the threshold and the pixel keeps its word.
TEST(Rasterisierer, DeckungUnterDerSchwelleBleibtStehen) {
  struct Fall {
    double breite;
    bool gemalt;
  };
  for (const Fall fall : {Fall{0.001, false}, Fall{0.002, true}}) {
    Rasterisierer r;
    PixelFlaeche f(2, 1);
    r.Zeichne(*Liste({Fuellung(Rot, Kasten(0.5, 0, 0.5 + fall.breite, 1))}), f, f.get_Gesamt(), 1);
    EXPECT_EQ(Wort(f, 0, 0) != 0, fall.gemalt) << fall.breite;
  }
}

// All edges lie on whole pixels, so every pixel is either full or untouched. Inside the inner
// square two contours overlap: under even-odd that is a hole.
TEST(Rasterisierer, GeradeRingeUndRechteckeOhneAkkumulator) {
  Rasterisierer r;
  PixelFlaeche f(8, 8);
  const auto ring = PathBuilder()
                        .MoveTo(1, 1).LineTo(7, 1).LineTo(7, 7).LineTo(1, 7).Close()
                        .MoveTo(3, 3).LineTo(5, 3).LineTo(5, 5).LineTo(3, 5).Close()
                        .Build(FillRule::EvenOdd);
  r.Zeichne(*Liste({Fuellung(Rot, ring)}), f, f.get_Gesamt(), 1);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool aussen = x >= 1 && x < 7 && y >= 1 && y < 7;
      const bool innen = x >= 3 && x < 5 && y >= 3 && y < 5;
      EXPECT_EQ(Wort(f, x, y), aussen && !innen ? 0xFFFF0000u : 0u) << x << "," << y;
    }
  // The same figures under nonzero with one orientation fill the hole too.
  PixelFlaeche g(8, 8);
  const auto voll = PathBuilder()
                        .MoveTo(1, 1).LineTo(7, 1).LineTo(7, 7).LineTo(1, 7).Close()
                        .MoveTo(3, 3).LineTo(5, 3).LineTo(5, 5).LineTo(3, 5).Close()
                        .Build(FillRule::Nonzero);
  r.Zeichne(*Liste({Fuellung(Rot, voll)}), g, g.get_Gesamt(), 1);
  EXPECT_EQ(Wort(g, 4, 4), 0xFFFF0000u);
  // A translucent rectangle blends once per run, with the same words as per pixel.
  PixelFlaeche h(5, 1);
  Fuelle(h, 0xFF808080);
  // One deviating word splits the row into the runs 0 .. 2, 3 and 4. The result computed for a run
  // may not be carried into the next one, and pixel 4 has to come out like pixel 0 again.
  h.get_Pixel()[3] = 0xFF000000;
  r.Zeichne(*Liste({Fuellung(Farbe(128, 0, 0, 255), Kasten(0, 0, 5, 1))}), h, h.get_Gesamt(), 1);
  std::uint32_t a = 0xFF808080, b = 0xFF000000;
  const float al = 128 * Eins255;
  MischePixel(a, 0, 0, al, al);
  MischePixel(b, 0, 0, al, al);
  EXPECT_EQ(Wort(h, 0, 0), a);
  EXPECT_EQ(Wort(h, 2, 0), a);
  EXPECT_EQ(Wort(h, 3, 0), b);
  EXPECT_EQ(Wort(h, 4, 0), a);
}

// Column 0 is covered from 0.25 to 1: 0.75 × 255 = 191.25, which is 0xBF for alpha and
// premultiplied red alike. The second box misses the grid by just 0.0004 and must still give the
// full word.
TEST(Rasterisierer, TeilpixelRechteckHatTeildeckung) {
  Rasterisierer r;
  PixelFlaeche f(4, 1);
  r.Zeichne(*Liste({Fuellung(Rot, Kasten(0.25, 0, 3, 1)), Fuellung(Rot, Kasten(3.0004, 0, 4, 1))}), f,
            f.get_Gesamt(), 1);
  EXPECT_EQ(Wort(f, 0, 0), 0xBFBF0000u);
  EXPECT_EQ(Wort(f, 1, 0), 0xFFFF0000u);
  EXPECT_EQ(Wort(f, 3, 0), 0xFFFF0000u);
}

// The image is drawn at its own size on whole pixels, so both scaling modes must give the source
// words unchanged: opaque ones replace the target, zero ones leave it and the rest are composited.
// Pixel 5 is set to zero to have the middle case.
TEST(Rasterisierer, BilderKopiertOderAbgetastet) {
  std::vector<std::uint32_t> px(100);
  for (int i = 0; i < 100; ++i) px[i] = i % 3 == 0 ? 0x80402010u : 0xFF000000u | (i * 2) << 16 | (200 - i);
  px[5] = 0;
  const auto bild = BitmapSource::Create(10, 10, px, 96, 96);
  for (auto modus : {BitmapScalingMode::NearestNeighbor, BitmapScalingMode::Linear}) {
    Rasterisierer r;
    PixelFlaeche f(16, 16);
    Fuelle(f, 0xFFFFFFFF);
    r.Zeichne(*Liste({Bild(bild, {3, 4, 10, 10}, modus)}), f, f.get_Gesamt(), 1);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        std::uint32_t w = 0xFFFFFFFF;
        const std::uint32_t s = px[y * 10 + x];
        if (s >> 24 == 255)
          w = s;
        else if (s != 0)
          MischePixel(w, (s >> 16 & 255) * Eins255, (s >> 8 & 255) * Eins255, (s & 255) * Eins255, (s >> 24) * Eins255);
        EXPECT_EQ(Wort(f, x + 3, y + 4), w) << x << "," << y << " " << int(modus);
      }
    EXPECT_EQ(Wort(f, 2, 4), 0xFFFFFFFFu);
  }
}

// Long opaque runs are copied in one go: breaks at every place of an eight-pixel step,
// a clipped start inside a run, and a masked copy must give what pixel-wise
// compositing gives.
TEST(Rasterisierer, BilderMitLangenDeckendenLaeufen) {
  constexpr int B = 40, H = 9;
  std::vector<std::uint32_t> px(B * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < B; ++x) {
      std::uint32_t w = 0xFF000000u | std::uint32_t(x * 6) << 16 | std::uint32_t(y * 20) << 8 | 0x33;
      // The first break moves from column 7 in row 0 to column 15 in row 8, which meets every
      // remainder modulo 8. Odd rows break with a translucent word and even rows with an empty
      // one, since the two end a run in different ways.
      if (x == 7 + y || x == 23 + (y % 3)) w = y % 2 ? 0x40201008u : 0;  // a break in the run
      px[std::size_t(y * B + x)] = w;
    }
  const auto bild = BitmapSource::Create(B, H, px, 96, 96);
  struct Fall {
    PixelRechteck clip;
    bool maske;
  };
  // The second clip begins at x = 5 while the image begins at 4, so copying starts one pixel into
  // the source row; it also cuts away the rows from y = 7 on.
  for (const Fall& fall : {Fall{{0, 0, 48, 16}, false}, Fall{{5, 1, 30, 6}, false}, Fall{{0, 0, 48, 16}, true}}) {
    Rasterisierer r;
    PixelFlaeche f(48, 16);
    Fuelle(f, 0xFFFFFFFF);
    std::vector<graphics::DrawingCommand> befehle;
    // A clip off the pixel grid makes a mask.
    if (fall.maske) befehle.push_back(Clip(Kasten(2.5, 0, 42.5, 16)));
    // The image covers columns 4 to 43. Under the mask, column 42 is half covered and column 43
    // not at all, so the right end of each row has to leave the plain copy.
    befehle.push_back(Bild(bild, {4, 3, B, H}, BitmapScalingMode::NearestNeighbor));
    if (fall.maske) befehle.push_back(Pop());
    r.Zeichne(*Liste(befehle), f, fall.clip, 1);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 48; ++x) {
        std::uint32_t w = 0xFFFFFFFF;
        const bool drin = x >= fall.clip.X && x < fall.clip.get_Rechts() && y >= fall.clip.Y && y < fall.clip.get_Unten();
        const int bx = x - 4, by = y - 3;
        if (drin && bx >= 0 && bx < B && by >= 0 && by < H) {
          const std::uint32_t q = px[std::size_t(by * B + bx)];
          // The mask byte: half covered at both edges of the clip.
          const float u = !fall.maske ? 255.0f : x < 2 || x > 42 ? 0.0f : x == 2 || x == 42 ? 128.0f : 255.0f;
          auto kanal = [u](std::uint32_t c) { return static_cast<float>(c & 0xFF) * u * Eins255 * Eins255; };
          // Only an opaque word under a full mask byte may be copied. An opaque word at half
          // weight has to be composited like a translucent one.
          if (q >> 24 == 255 && u == 255.0f)
            w = q;
          else if (q != 0 && u > 0)
            MischePixel(w, kanal(q >> 16), kanal(q >> 8), kanal(q), kanal(q >> 24));
        }
        EXPECT_EQ(Wort(f, x, y), w) << x << "," << y << " clip " << fall.clip.X << " mask " << fall.maske;
      }
  }
}

// A translucent word met again is not composited again only when it lands on the same
// word: the same few words of a layer's text over targets that change from pixel to
// pixel, from row to row and between two draws by one rasteriser must each give what
// compositing each pixel gives.
TEST(Rasterisierer, WiederkehrendeDurchscheinendeWorteUeberWechselndemGrund) {
  constexpr int B = 32, H = 6;
  // The first two words differ in the lowest bit alone, so a comparison of whole words is needed.
  // The last has colour but no alpha: it is not zero, and compositing it still adds its colour to
  // the target.
  const std::uint32_t worte[] = {0x80402010u, 0x80402011u, 0x40201008u, 0x01000000u, 0x00102030u};
  std::vector<std::uint32_t> px(B * H);
  // Each word stands three times in a row and the pattern repeats after 15 pixels. As 32 is no
  // multiple of 15, the words stand over other columns from one row to the next.
  for (int i = 0; i < B * H; ++i) px[std::size_t(i)] = worte[(i / 3) % 5];
  const auto bild = BitmapSource::Create(B, H, px, 96, 96);
  using Grund = std::uint32_t (*)(int x, int y);
  struct Fall {
    const char* was;
    Grund grund;
  };
  const Fall faelle[] = {
      {"one word", [](int, int) { return 0xFFFFFFFFu; }},
      {"every pixel another", [](int x, int y) { return 0xFF000000u | std::uint32_t(x * 8 + y) << 8 | 0x40; }},
      {"every row another", [](int, int y) { return y % 2 ? 0xFFFFFFFFu : 0xFF202020u; }},
      {"translucent and empty", [](int x, int) { return x % 2 ? 0x80808080u : 0u; }},
  };
  Rasterisierer r;  // one rasteriser for every case: what it kept must not leak over
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.was);
    PixelFlaeche f(B + 4, H + 2);
    for (int y = 0; y < H + 2; ++y)
      for (int x = 0; x < B + 4; ++x) f.get_Pixel()[std::size_t(y * (B + 4) + x)] = fall.grund(x, y);
    r.Zeichne(*Liste({Bild(bild, {2, 1, B, H}, BitmapScalingMode::NearestNeighbor)}), f, f.get_Gesamt(), 1);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < B; ++x) {
        // The expected word is built from the target as it was before the draw, and with the
        // scalar form, so the reference shares no remembered result with the rasteriser.
        const std::uint32_t q = px[std::size_t(y * B + x)];
        std::uint32_t w = fall.grund(x + 2, y + 1);
        auto kanal = [](std::uint32_t c) { return static_cast<float>(c & 0xFF) * 255.0f * Eins255 * Eins255; };
        MischePixelSkalar(w, kanal(q >> 16), kanal(q >> 8), kanal(q), kanal(q >> 24));
        ASSERT_EQ(Wort(f, x + 2, y + 1), w) << x << "," << y;
      }
  }
}

// Rows the caller knows opaque are copied without a look at their pixels: the result
// is what the scan gives, and only unmasked copies of the very bitmap whose flags have
// its row count take the rows so, until the flags are forgotten.
TEST(Rasterisierer, BekanntDeckendeZeilenGehenUnbesehenDurch) {
  constexpr int B = 24, H = 8;
  std::vector<std::uint32_t> px(B * H);
  for (int i = 0; i < B * H; ++i) px[std::size_t(i)] = 0xFF000000u | std::uint32_t(i * 7) << 8 | 0x21;
  px[std::size_t(3 * B + 10)] = 0x40201008u;  // row 3 is translucent at one pixel
  const auto bild = BitmapSource::Create(B, H, px, 96, 96);
  // Same size and same pixels but another object: the flags must be tied to the bitmap itself, not
  // to what it contains.
  const auto andere = BitmapSource::Create(B, H, px, 96, 96);
  std::vector<std::uint8_t> zeilen(H, 1);
  zeilen[3] = 0;
  const std::vector<std::uint8_t> kurz(H - 1, 1);
  struct Fall {
    const char* was;
    const BitmapSource* fuer;
    const std::vector<std::uint8_t>* flaggen;
    bool maske;
    PixelRechteck clip;
    std::int64_t glatt;
  };
  // The last value is the number of pixels copied unseen. Of eight rows seven are opaque, so 7 ×
  // 24 = 168. The clip's surface rows 4 to 7 are the image rows 2 to 5, as the image starts at y =
  // 2; without row 3 that leaves three rows of 20 columns.
  const Fall faelle[] = {
      {"every opaque row", bild.get(), &zeilen, false, {0, 0, 32, 16}, 7 * B},
      {"clipped to rows 2 to 5 and 20 columns", bild.get(), &zeilen, false, {6, 4, 20, 4}, 3 * 20},
      {"under a mask", bild.get(), &zeilen, true, {0, 0, 32, 16}, 0},
      {"flags of another bitmap", andere.get(), &zeilen, false, {0, 0, 32, 16}, 0},
      {"flags for another row count", bild.get(), &kurz, false, {0, 0, 32, 16}, 0},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.was);
    std::vector<graphics::DrawingCommand> befehle;
    // The image lies wholly where this mask is 255, so the pixels come out the same, but the mere
    // presence of a mask must rule the shortcut out.
    if (fall.maske) befehle.push_back(Clip(Kasten(2.5, 0, 30.5, 16)));
    befehle.push_back(Bild(bild, {4, 2, B, H}, BitmapScalingMode::NearestNeighbor));
    if (fall.maske) befehle.push_back(Pop());
    const auto liste = Liste(befehle);
    Rasterisierer gesehen, unbesehen;
    PixelFlaeche a(32, 16), b(32, 16);
    Fuelle(a, 0xFF808080u);
    Fuelle(b, 0xFF808080u);
    gesehen.Zeichne(*liste, a, fall.clip, 1);
    // The flags have to be handed over before the draw they are meant for. The other rasteriser
    // never hears of them and serves as the reference.
    unbesehen.KenneDeckend(*fall.fuer, *fall.flaggen);
    unbesehen.Zeichne(*liste, b, fall.clip, 1);
    EXPECT_EQ(unbesehen.get_Glattkopiert(), fall.glatt);
    for (int i = 0; i < 32 * 16; ++i) ASSERT_EQ(a.get_Pixel()[std::size_t(i)], b.get_Pixel()[std::size_t(i)]) << i;
    // After forgetting, the same draw must count nothing. The count therefore belongs to the
    // latest Zeichne call and does not add up over several.
    unbesehen.VergissDeckend();
    unbesehen.Zeichne(*liste, b, fall.clip, 1);
    EXPECT_EQ(unbesehen.get_Glattkopiert(), 0);
  }
}

// The mask content is opaque white on the left and black of alpha 128 on the right. Read as alpha,
// the right half weighs 128/255 and gives 0x80800000; read as luminance, black weighs nothing.
// White is full weight in both readings.
TEST(Rasterisierer, OpacityMaskeAusLuminanzUndAlpha) {
  DrawingContext dc;
  dc.DrawRectangle(Farbe(255, 255, 255, 255), nullptr, {0, 0, 2, 4});
  dc.DrawRectangle(Farbe(128, 0, 0, 0), nullptr, {2, 0, 2, 4});
  const auto inhalt = dc.Close();
  for (bool luminanz : {false, true}) {
    Rasterisierer r;
    PixelFlaeche f(4, 4);
    const auto maske = std::make_shared<const OpacityMask>(inhalt, luminanz);
    r.Zeichne(*Liste({Schiebe(DrawingCommandKind::PushOpacityMask, 1, BlendMode::Normal, maske),
                      Fuellung(Rot, Kasten(0, 0, 4, 4)), Pop()}),
              f, f.get_Gesamt(), 1);
    EXPECT_EQ(Wort(f, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Wort(f, 3, 0), luminanz ? 0u : 0x80800000u);
  }
}

// The group is blended as a whole when it is popped: grey 128/255 times white gives 0x80 in every
// channel, and alpha stays full.
TEST(Rasterisierer, MischgruppeMultiply) {
  Rasterisierer r;
  PixelFlaeche f(2, 1);
  Fuelle(f, 0xFFFFFFFF);
  r.Zeichne(*Liste({Schiebe(DrawingCommandKind::PushBlendMode, 1, BlendMode::Multiply),
                    Fuellung(Farbe(255, 128, 128, 128), Kasten(0, 0, 2, 1)), Pop()}),
            f, f.get_Gesamt(), 1);
  EXPECT_EQ(Wort(f, 0, 0), 0xFF808080u);
}

// The two reference markers only bracket commands in a list. The walk must pass over them without
// drawing.
TEST(Rasterisierer, KulissenDerBefehleAendernNichts) {
  Rasterisierer r;
  PixelFlaeche f(2, 2);
  DrawingCommand a, e;
  a.Kind = DrawingCommandKind::VerweisAnfang;
  e.Kind = DrawingCommandKind::VerweisEnde;
  r.Zeichne(*Liste({a, e}), f, f.get_Gesamt(), 1);
  for (auto p : f.get_Pixel()) EXPECT_EQ(p, 0u);
}

// Clip masks inside clip masks, under transforms, at and beyond the drawn region, around
// layers and soft masks, read by every kind of drawing. A mask is only ever read inside
// the current clip's bounds; the same commands drawn after a rasteriser's pooled masks
// were left full of 255 must give the same pixels, so nothing outside those bounds may
// leak through. The sheet is the golden of these cases as first drawn.
TEST(Rasterisierer, VerschachtelteClipmaskenAufDemBogen) {
  constexpr int B = 40, H = 32;
  const auto rund = [](double x, double y, double w, double h, double r) -> GeometryPtr {
    return PathGeometry::RoundedRectangle({x, y, w, h}, r, r);
  };
  const auto ellipse = [](double cx, double cy, double rx, double ry) -> GeometryPtr {
    return PathGeometry::Ellipse(cx, cy, rx, ry);
  };
  const GradientStop stops[] = {{0, {255, 30, 90, 200}}, {0.5, {200, 250, 200, 40}}, {1, {255, 200, 20, 60}}};
  const BrushPtr verlauf = std::make_shared<const LinearGradientBrush>(stops, Point{0, 0}, Point{B, H});
  const BrushPtr blau = Farbe(255, 20, 60, 230), halb = Farbe(140, 0, 160, 40), gruen = Farbe(255, 0, 170, 60);
  const auto stift = std::make_shared<const Pen>(blau, 3.0);
  // Every fifth pixel is translucent, so copying and compositing alternate within a row under the
  // mask.
  std::vector<std::uint32_t> px(64);
  for (int i = 0; i < 64; ++i) px[i] = i % 5 == 0 ? 0x90603010u : 0xFF000000u | (i * 4) << 16 | (255 - i * 3) << 8 | 40;
  const auto bild = BitmapSource::Create(8, 8, px, 96, 96);
  const auto schrift = std::make_shared<const graphics::test::Testschrift>();
  const auto text = [&](double em, double x, double y) {
    const std::uint32_t ids[] = {graphics::test::Testschrift::Kasten, graphics::test::Testschrift::Kasten};
    const Point lagen[] = {{0, 0}, {em * 0.75, 0}};
    DrawingCommand c;
    c.Kind = DrawingCommandKind::DrawGlyphRun;
    c.GlyphRun = std::make_shared<const GlyphRun>(schrift, ids, lagen, em, x, y);
    c.Brush = gruen;
    return c;
  };
  // Read as alpha, this content lets the left half through fully and weakens the right half to
  // 90/255, about a third.
  DrawingContext weich;
  weich.DrawRectangle(Farbe(255, 255, 255, 255), nullptr, {0, 0, B / 2.0, H});
  weich.DrawRectangle(Farbe(90, 0, 0, 0), nullptr, {B / 2.0, 0, B / 2.0, H});
  const auto weichInhalt = weich.Close();
  struct Fall {
    const char* name;
    std::vector<DrawingCommand> befehle;
    // Cases that name no region are drawn over the whole tile; the last one starts at (5, 3), so
    // mask and surface coordinates differ.
    PixelRechteck region{0, 0, B, H};
  };
  const Fall faelle[] = {
      {"runde Ecken in runden Ecken",
       {Clip(rund(2, 2, 30, 26, 7)), Clip(rund(12, 6, 26, 24, 9)), Fuellung(verlauf, Kasten(0, 0, B, H)), Pop(),
        Fuellung(halb, Kasten(0, 20, B, H)), Pop()}},
      {"Ellipse im verschobenen Clip",
       {Clip(rund(1, 1, 38, 30, 10)), Verschiebe(Matrix{0.8, 0.6, -0.6, 0.8, 22, -4}), Clip(ellipse(8, 14, 14, 7)),
        Fuellung(blau, Kasten(-40, -40, 80, 80)), Pop(), Pop(), Fuellung(halb, Kasten(0, 0, 14, H)), Pop()}},
      {"am Rand und ausserhalb",
       {Clip(ellipse(38, 4, 14, 12)), Fuellung(verlauf, Kasten(0, 0, B, H)), Clip(ellipse(70, 60, 8, 8)),
        Fuellung(blau, Kasten(0, 0, B, H)), Pop(), Fuellung(halb, Kasten(20, 0, B, 10)), Pop(),
        Clip(ellipse(-30, -30, 6, 6)), Fuellung(blau, Kasten(0, 0, B, H)), Pop()}},
      {"Clip, Ebene, Clip",
       {Clip(ellipse(20, 16, 18, 14)), Schiebe(DrawingCommandKind::PushOpacity, 0.6),
        Fuellung(verlauf, Kasten(0, 0, B, H)), Clip(rund(14, 4, 24, 22, 6)), Fuellung(blau, Kasten(0, 0, B, H)),
        Pop(), Fuellung(gruen, Kasten(0, 24, B, H)), Pop(), Pop()}},
      {"Bilder unter der Maske",
       {Clip(ellipse(20, 16, 17, 13)), Bild(bild, {2, 2, 8, 8}, BitmapScalingMode::NearestNeighbor),
        Bild(bild, {12, 4, 24, 24}, BitmapScalingMode::Linear), Pop()}},
      {"Text unter der Maske",
       {Clip(rund(3, 3, 30, 24, 8)), text(12, 2, 16), Clip(ellipse(26, 20, 12, 8)), text(30, 4, 31), Pop(), Pop()}},
      {"weiche Maske im Clip",
       {Clip(ellipse(20, 16, 19, 15)), Schiebe(DrawingCommandKind::PushOpacityMask, 1, BlendMode::Normal,
                                              std::make_shared<const OpacityMask>(weichInhalt, false)),
        Fuellung(verlauf, Kasten(0, 0, B, H)), Clip(rund(4, 8, 20, 16, 5)), Fuellung(blau, Kasten(0, 0, B, H)),
        Pop(), Pop(), Pop()}},
      {"Strich und Kasten unter der Maske",
       {Clip(rund(2, 2, 36, 28, 12)), Fuellung(halb, Kasten(0, 0, 24, 20)), Fuellung(gruen, Kasten(18, 12, 40, 32)),
        Fuellung(nullptr, ellipse(20, 16, 14, 10), stift), Pop()}},
      {"versetzte Region",
       {Clip(rund(1, 1, 36, 28, 9)), Clip(ellipse(24, 18, 16, 12)), Fuellung(verlauf, Kasten(0, 0, B, H)), Pop(),
        Fuellung(halb, Kasten(0, 0, 12, H)), Pop()},
       {5, 3, 30, 26}},
  };
  // Nested full-region masks of 255, left in the pool by the drawing before.
  const auto voll = Polygon({{-1, -1}, {B + 1, -1}, {B + 1, H + 1}, {-1, H + 1.5}});
  // The outline covers the whole tile, but its bottom edge is slanted, from H + 1 to H + 1.5. That
  // keeps it from being handled as a plain rectangle, so each of the three nested clips needs a
  // real mask, and each mask ends up full of 255.
  const auto verschmutze = [&](Rasterisierer& r) {
    PixelFlaeche f(B, H);
    r.Zeichne(*Liste({Clip(voll), Clip(voll), Clip(voll), Fuellung(blau, Kasten(0, 0, B, H)), Pop(), Pop(), Pop()}),
              f, f.get_Gesamt(), 1);
  };
  constexpr int Spalten = 3;
  // Rounds the number of sheet rows up: nine cases in three columns give (9 + 2) / 3 = 3.
  const int zeilen = static_cast<int>((std::size(faelle) + Spalten - 1) / Spalten);
  PixelFlaeche bogen(Spalten * (B + 2), zeilen * (H + 2));
  Fuelle(bogen, 0xFF808080u);
  // This rasteriser lives through all cases, so its pools also carry what earlier cases left
  // behind; the one inside the loop starts with nothing each time.
  Rasterisierer benutzt;
  for (std::size_t i = 0; i < std::size(faelle); ++i) {
    const Fall& fall = faelle[i];
    PixelFlaeche frisch(B, H), schmutzig(B, H);
    Fuelle(frisch, 0xFFFFFFFFu);
    Fuelle(schmutzig, 0xFFFFFFFFu);
    Rasterisierer r;
    r.Zeichne(*Liste(fall.befehle), frisch, fall.region, 1);
    // This has to run directly before the draw under test, because that draw takes its masks from
    // the pool this one fills.
    verschmutze(benutzt);
    benutzt.Zeichne(*Liste(fall.befehle), schmutzig, fall.region, 1);
    EXPECT_TRUE(std::ranges::equal(frisch.get_Pixel(), schmutzig.get_Pixel())) << fall.name;
    // Each tile has a frame of one pixel left in the sheet's grey. Tile 4, for example, is in
    // column 1 and row 1 and starts at (43, 35).
    const int ox = static_cast<int>(i % Spalten) * (B + 2) + 1, oy = static_cast<int>(i / Spalten) * (H + 2) + 1;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < B; ++x)
        bogen.get_Pixel()[(oy + y) * bogen.get_Breite() + ox + x] = frisch.get_Pixel()[y * B + x];
  }
  // The comparison above only shows that both rasterisers agree; the stored picture catches a
  // change that affects both alike.
  EXPECT_TRUE(graphics::test::GleichSollbild("raster/clipschachtelung", bogen.get_Breite(), bogen.get_Hoehe(),
                                             bogen.get_Pixel()));
}

// Masks are written from the accumulator's runs and solid rectangles blended under them
// by runs of empty and full bytes, coverage rows of one colour four pixels at a time
// where all four are empty or full; random scenes of every kind of drawing under one,
// two and nested rounded or turned clips, in layers and not, in regions at and off the
// origin, must come out byte for byte as pixel by pixel. The first scenes go to a PNG.
TEST(Rasterisierer, ClipLaeufeGleichEinzelnenPixeln) {
  constexpr int B = 72, H = 56;
  // The seed fixes the engine's numbers, but the distributions are left to the standard library,
  // so another library may draw other scenes. The scenes also depend on the order of the calls:
  // one more draw of a number changes everything after it.
  std::mt19937 zufall(51);
  const auto zahl = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(zufall); };
  const auto ganz = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(zufall); };
  const auto farbe = [&](bool deckend) {
    const auto a = static_cast<std::uint8_t>(deckend ? 255 : ganz(20, 254));
    return Farbe(a, static_cast<std::uint8_t>(ganz(0, a)), static_cast<std::uint8_t>(ganz(0, a)),
                 static_cast<std::uint8_t>(ganz(0, a)));
  };
  const GradientStop stops[] = {{0, {255, 30, 90, 200}}, {0.6, {120, 250, 200, 40}}, {1, {255, 200, 20, 60}}};
  const BrushPtr verlauf = std::make_shared<const LinearGradientBrush>(stops, Point{0, 0}, Point{B, H});
  std::vector<std::uint32_t> px(100);
  for (int i = 0; i < 100; ++i) px[i] = i % 7 == 0 ? 0x80402010u : 0xFF000000u | (i * 2) << 16 | (255 - i) << 8 | 90;
  const auto bild = BitmapSource::Create(10, 10, px, 96, 96);
  const auto schrift = std::make_shared<const graphics::test::Testschrift>();
  const auto clip = [&]() -> DrawingCommand {
    const double x = zahl(-8, B - 10), y = zahl(-8, H - 10), w = zahl(6, B), h = zahl(6, H);
    // Two of the four values end in the default, so rounded clips come up most. Case 1 has whole
    // edges and can stay a plain rectangle as long as no turn is in force.
    switch (ganz(0, 3)) {
      case 0: return Clip(PathGeometry::Ellipse(x + w / 2, y + h / 2, w / 2, h / 2));
      case 1: return Clip(Kasten(std::floor(x), std::floor(y), std::floor(x + w), std::floor(y + h)));
      default: return Clip(PathGeometry::RoundedRectangle({x, y, w, h}, zahl(0, 14), zahl(0, 14)));
    }
  };
  const auto zeichnung = [&]() -> DrawingCommand {
    const double x = zahl(-10, B), y = zahl(-10, H), w = zahl(1, B), h = zahl(1, H);
    switch (ganz(0, 7)) {
      case 0:
      case 1: {
        // Whole pixels, the controls' backgrounds: opaque more often than not.
        const int l = ganz(-6, B), o = ganz(-6, H);
        return Fuellung(farbe(ganz(0, 2) != 0), Kasten(l, o, l + ganz(1, B * 2 / 3), o + ganz(1, H * 2 / 3)));
      }
      case 2: return Fuellung(ganz(0, 1) ? verlauf : farbe(false), Kasten(x, y, x + w, y + h));
      case 3: return Fuellung(farbe(true), PathGeometry::RoundedRectangle({x, y, w, h}, 5, 5));
      case 4:
        return Fuellung(nullptr, PathGeometry::Ellipse(x, y, w / 2, h / 2),
                        std::make_shared<const Pen>(farbe(ganz(0, 1) != 0), zahl(0.5, 4)));
      case 5: {
        const std::uint32_t ids[] = {graphics::test::Testschrift::Kasten, graphics::test::Testschrift::Kasten};
        const double em = zahl(8, 24);
        const Point lagen[] = {{0, 0}, {em * 0.8, 0}};
        DrawingCommand c;
        c.Kind = DrawingCommandKind::DrawGlyphRun;
        c.GlyphRun = std::make_shared<const GlyphRun>(schrift, ids, lagen, em, x, y);
        c.Brush = farbe(ganz(0, 1) != 0);
        return c;
      }
      // Size and position are whole here, so without a turn the pixels are copied one to one; the
      // default case below scales the same bitmap to any size.
      case 6: return Bild(bild, {std::floor(x), std::floor(y), 10, 10}, BitmapScalingMode::NearestNeighbor);
      default: return Bild(bild, {x, y, w, h}, BitmapScalingMode::Linear);
    }
  };
  // Up to three levels of clips, turns and layers, a few drawings on each.
  const auto szene = [&]() {
    std::vector<DrawingCommand> befehle{Fuellung(farbe(true), Kasten(0, 0, B, H))};
    // The lambda calls itself, so it needs a name with a declared type, hence std::function. It
    // must capture by reference, since its own name is not yet initialised when the capture is
    // made.
    std::function<void(int)> ebene = [&](int tiefe) {
      for (int n = ganz(1, 4); n > 0; --n) {
        // Of the six kinds, 0 to 2 are clips, 3 a turn, 4 an opacity layer and 5 a drawing. At
        // depth 3 only drawings remain, which ends the recursion.
        const int art = tiefe < 3 ? ganz(0, 5) : 5;
        if (art == 5) {
          befehle.push_back(zeichnung());
          continue;
        }
        if (art == 3) {
          const double winkel = zahl(-1, 1);
          befehle.push_back(Verschiebe(Matrix{std::cos(winkel), std::sin(winkel), -std::sin(winkel), std::cos(winkel),
                                              zahl(-10, 30), zahl(-10, 20)}));
        } else if (art == 4) {
          befehle.push_back(Schiebe(DrawingCommandKind::PushOpacity, zahl(0.2, 0.9)));
        } else {
          befehle.push_back(clip());
        }
        ebene(tiefe + 1);
        // The Pop follows the nested commands of its own push, so every scene is balanced whatever
        // the random numbers say.
        befehle.push_back(Pop());
      }
    };
    ebene(0);
    return befehle;
  };
  constexpr int Szenen = 300, Gezeigt = 12, Spalten = 4;
  PixelFlaeche bogen(Spalten * (B + 2), Gezeigt / Spalten * (H + 2));
  Fuelle(bogen, 0xFF808080u);
  Rasterisierer laeufe, einzeln;
  // Switches this rasteriser to the pixel-by-pixel form. It has to happen before the first draw,
  // because it is the reference for all scenes.
  Rasterisierer::Innen::Von(einzeln).einzeln_ = true;
  for (int i = 0; i < Szenen; ++i) {
    const auto liste = Liste(szene());
    // Every third scene gets a region off the origin. It may reach past the surface, up to 20 + 72
    // = 92 of 72 columns, and is then cut. Braces evaluate their values from left to right, so the
    // random numbers are taken in a fixed order.
    const PixelRechteck region =
        i % 3 == 0 ? PixelRechteck{ganz(0, 20), ganz(0, 16), ganz(20, B), ganz(20, H)} : PixelRechteck{0, 0, B, H};
    PixelFlaeche a(B, H), b(B, H);
    Fuelle(a, 0xFF204060u);
    Fuelle(b, 0xFF204060u);
    // Both rasterisers live through all 300 scenes, so pooled or kept data from one scene can show
    // up as a difference in a later one.
    laeufe.Zeichne(*liste, a, region, 1);
    einzeln.Zeichne(*liste, b, region, 1);
    ASSERT_TRUE(std::ranges::equal(a.get_Pixel(), b.get_Pixel())) << "Szene " << i;
    // Every scene is compared, but only the first twelve go to the sheet, three rows of four.
    if (i >= Gezeigt) continue;
    const int ox = i % Spalten * (B + 2) + 1, oy = i / Spalten * (H + 2) + 1;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < B; ++x) bogen.get_Pixel()[(oy + y) * bogen.get_Breite() + ox + x] = Wort(a, x, y);
  }
  Png("clip_laeufe", bogen);
}

}  // namespace
}  // namespace ostrel::raster

namespace ostrel::raster {
namespace {

// A rasteriser keeps the flattened shapes of its recent draws: a second draw of the
// same list, a geometry rewritten in place and another scale must each give the bytes
// of a fresh rasteriser.
TEST(Rasterisierer, AbgeflachteFormenGeltenNurFuerGleicheFormUndLage) {
  // The list and this variable hold the same geometry object, so rewriting it later changes what
  // the list draws without a new list or a new pointer.
  auto form = graphics::PathGeometry::RoundedRectangle({1.5, 1.25, 20, 14}, 5, 4);
  const auto liste = Liste({Fuellung(Rot, form)});
  // The reference: a new rasteriser for each call has nothing to remember.
  const auto frisch = [&](double s) {
    Rasterisierer neu;
    PixelFlaeche f(48, 40);
    neu.Zeichne(*liste, f, f.get_Gesamt(), s);
    return std::vector<std::uint32_t>(f.get_Pixel().begin(), f.get_Pixel().end());
  };
  Rasterisierer r;
  const auto behalten = [&](double s) {
    PixelFlaeche f(48, 40);
    r.Zeichne(*liste, f, f.get_Gesamt(), s);
    return std::vector<std::uint32_t>(f.get_Pixel().begin(), f.get_Pixel().end());
  };
  const auto erstes = behalten(1);
  EXPECT_EQ(erstes, frisch(1));
  EXPECT_EQ(behalten(1), erstes);
  // The address stays the same while the shape changes, so a kept outline may not be recognised by
  // its address alone.
  form->AlsRundesRechteck({3.5, 2, 30, 20}, 7, 6);
  const auto umgeschrieben = behalten(1);
  // Makes sure that the rewrite really shows; otherwise the next comparison could pass with two
  // equally stale pictures.
  EXPECT_NE(umgeschrieben, erstes);
  EXPECT_EQ(umgeschrieben, frisch(1));
  // A larger scale moves the points and needs its own division of the curves, so the outline kept
  // for scale 1 does not fit.
  EXPECT_EQ(behalten(1.5), frisch(1.5));
}

}  // namespace
}  // namespace ostrel::raster

namespace ostrel::raster {
namespace {

// A rasteriser keeps the coverage of shapes it filled whole and replays it for the same
// shape at the same place relative to its pixel bounds (moved by whole pixels, or drawn
// again in part). Rounded rectangles and their rings over sizes, radii, fractional
// positions and scales, at places across float exponents, drawn whole and through
// strips and rectangles, opaque and translucent: every byte as the pixel-by-pixel form,
// which keeps nothing.
TEST(Rasterisierer, BehalteneDeckungGleichtFrischer) {
  struct Fall {
    double Breite, Hoehe, Radius;
  };
  // The second and third shapes have a radius of exactly half their height, so no straight piece
  // is left at their sides; the other two keep straight sides between the corners.
  const Fall faelle[] = {{80, 60, 4}, {21, 9, 4.5}, {40, 24, 12}, {7, 30, 2}};
  const double skalen[] = {1, 1.5, 2};
  const double brueche[] = {0, 0.25, 0.5, 0.7};
  // The same shape stands at seven places. At scale 1 the first two are 5 pixels apart, so their
  // coverage can be replayed; at scale 1.5 they are 7.5 apart and lie differently on the grid, so
  // it may not be. The places at 60 and 130 stay a whole 105 apart.
  const Point orte[] = {{1, 2}, {6, 2}, {60, 2}, {130, 2}, {1, 70}, {60, 70}, {130, 70}};
  constexpr int B = 220, H = 110;
  const auto liste = [&](const Fall& f, double bruch, const BrushPtr& innen, const BrushPtr& rand) {
    std::vector<DrawingCommand> befehle;
    for (const Point& o : orte) {
      const Rect r{o.X + bruch, o.Y + bruch, f.Breite, f.Hoehe};
      befehle.push_back(Fuellung(innen, graphics::PathGeometry::RoundedRectangle(r, f.Radius, f.Radius)));
      // The ring is one geometry of two rounded outlines, the inner one moved in by 1 with a
      // radius smaller by 1. Even-odd leaves the inside empty, so the border does not paint over
      // the fill drawn just before. Both outlines are set before Fertig is called.
      auto ring = graphics::PathGeometry::EigenerPuffer(true, 2, FillRule::EvenOdd);
      const double q = f.Radius, p = f.Radius - 1;
      ring->SetzeRund(0, r.X, r.Y, r.X + r.Width, r.Y + r.Height, q, q, q, q, q, q, q, q);
      ring->SetzeRund(1, r.X + 1, r.Y + 1, r.X + r.Width - 1, r.Y + r.Height - 1, p, p, p, p, p, p, p, p);
      ring->Fertig();
      befehle.push_back(Fuellung(rand, ring));
    }
    return Liste(std::move(befehle));
  };
  // One rasteriser is kept across all shapes, scales and positions, so coverage kept for one
  // combination could be wrongly taken for another.
  Rasterisierer behalten, einzeln;
  Rasterisierer::Innen::Von(einzeln).einzeln_ = true;
  bool gezeigt = false;
  for (const Fall& f : faelle)
    for (const double s : skalen)
      for (const double bruch : brueche) {
        const auto w = static_cast<std::int32_t>(B * s), h = static_cast<std::int32_t>(H * s);
        // Scales a list coordinate and cuts it to a whole pixel, so that the clips still hit the
        // shapes: at scale 1.5 the strip starts at 105 + 3 = 108.
        const auto d = [&](double v) { return static_cast<std::int32_t>(v * s); };
        // The one-pixel column comes first, so at the start a shape is met in part before it was
        // ever filled whole. The full surface follows, and then a two-pixel strip and a small
        // rectangle that begins inside a shape and needs only a piece of what is kept.
        const PixelRechteck clips[] = {{d(60) + 1, 0, 1, h}, {0, 0, w, h}, {0, d(70) + 3, w, 2}, {d(130) + 5, d(2) + 4, 17, 9}};
        // The same shapes once opaque and once translucent: coverage does not depend on the brush,
        // but writing it out does, since an opaque pixel can be replaced while a translucent one
        // has to be blended.
        const std::shared_ptr<const DrawingList> listen[] = {liste(f, bruch, Farbe(255, 230, 230, 230), Farbe(255, 120, 120, 120)),
                                                             liste(f, bruch, Farbe(160, 200, 225, 250), Farbe(90, 20, 40, 160))};
        for (const auto& l : listen)
          for (const PixelRechteck& clip : clips) {
            PixelFlaeche a(w, h), b(w, h);
            Fuelle(a, 0xFF336699u);
            Fuelle(b, 0xFF336699u);
            behalten.Zeichne(*l, a, clip, s);
            einzeln.Zeichne(*l, b, clip, s);
            ASSERT_TRUE(std::ranges::equal(a.get_Pixel(), b.get_Pixel()))
                << f.Breite << "x" << f.Hoehe << " r " << f.Radius << " Skala " << s << " Bruch " << bruch << " Clip "
                << clip.ToString();
            // One picture is enough to look at: the full clip at scale 1.5 and fraction 0.25, for
            // the first shape that gets there.
            if (!gezeigt && s == 1.5 && bruch == 0.25 && clip == clips[1]) {
              Png("behaltene_deckung", a);
              gezeigt = true;
            }
          }
      }
}

}  // namespace
}  // namespace ostrel::raster
