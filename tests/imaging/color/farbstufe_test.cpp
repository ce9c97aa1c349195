// The colour stage against each format's formula written out per pixel, in every form
// it writes, plain and in vector lanes, over rows whose lengths leave every tail.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "imaging/color/farbstufe.h"

namespace ostrel::imaging {
namespace {

using Rgb = std::array<int, 3>;

int Klemme(int v, int hoechst = 255) { return std::clamp(v, 0, hoechst); }

// JFIF's tables of 16 fractional bits for 8-bit samples.
Rgb Jfif(int y, int cb, int cr) {
  // Red and blue each round with their own half (32768), while green carries a single half inside
  // cbG, because its two products are summed before the one shift. For cr = 255, r is 127 and crR
  // is 11701655 >> 16 = 178, so y = 100 gives 278, clamped to 255.
  const int b = cb - 128, r = cr - 128;
  const int crR = (91881 * r + 32768) >> 16, cbB = (116130 * b + 32768) >> 16;
  const int crG = -46802 * r, cbG = 32768 - 22554 * b;
  return {Klemme(y + crR), Klemme(y + ((cbG + crG) >> 16)), Klemme(y + cbB)};
}

int M(int v, int k) { return (v * k) >> 8; }
// The sums carry six fractional bits, so 16384 is 256 << 6, the first value past 255. Negative
// sums are caught before the shift.
int Clip(int v) { return v < 0 ? 0 : v >= 16384 ? 255 : v >> 6; }
// Each product is cut to an integer by M before the sum, so merging the products would change
// results. With u = v = 128, red for y = 235 is 17512 + 13074 - 14234 = 16352, which Clip turns
// into 255; for y = 16 it is 32, which becomes 0.
Rgb Vp8(int y, int u, int v) {
  return {Clip(M(y, 19077) + M(v, 26149) - 14234), Clip(M(y, 19077) - M(u, 6419) - M(v, 13320) + 8708),
          Clip(M(y, 19077) + M(u, 33050) - 17685)};
}

// Rounds to nearest when dropping the extra bits; the cap is needed because the top sample rounds
// past the range: at 10 bits (1023 + 2) >> 2 is 256. Depth 8 must return early, since its shift by
// tiefe - 9 would be negative.
int Auf8(int v, int tiefe) { return tiefe == 8 ? v : std::min((v + (1 << (tiefe - 9))) >> (tiefe - 8), 255); }
Rgb Hevc(int y, int cb, int cr) {
  const int u = cb - 128, v = cr - 128;
  // Unlike Jfif there is no rounding half, so the shift rounds towards minus infinity: cr = 127
  // gives -91881 >> 16 = -2 here, while Jfif gives -1. Green shifts the sum of both products and
  // then subtracts it, which is not the same as adding a shifted negative sum.
  return {Klemme(y + ((91881 * v) >> 16)), Klemme(y - ((22554 * u + 46802 * v) >> 16)), Klemme(y + ((116130 * u) >> 16))};
}

constexpr Farbbeschreibung JfifFarbe{Farbformel::Jfif, Farbmatrix::Bt601, Farbbereich::Voll,
                                     Chromalage::JederBildpunkt, 8};
constexpr Farbbeschreibung Vp8Farbe{Farbformel::Vp8, Farbmatrix::Bt601, Farbbereich::Begrenzt,
                                    Chromalage::HalbeBreite, 8};

// A deterministic spread of samples, with the extremes at the start of every row.
std::vector<std::uint8_t> Proben(std::size_t n, std::uint32_t saat) {
  std::vector<std::uint8_t> p(n);
  std::uint32_t z = saat * 2654435761u + 1;
  for (std::size_t i = 0; i < n; ++i) {
    // The unsigned arithmetic wraps modulo 2^32, so a seed gives the same row on every platform.
    // The sample comes from the top byte because the low bits of such a generator repeat after
    // short periods.
    z = z * 1664525u + 1013904223u;
    p[i] = i < 4 ? std::uint8_t(i & 1 ? 255 : 0) : std::uint8_t(z >> 24);
  }
  return p;
}

// Compares Zeile with a scalar formula per pixel, once with vektor false and once with it true, so
// both paths must agree with the formula exactly and thereby with each other. A new format joins
// by adding a Fall with its formula, chroma width and output forms.
TEST(Farbstufe, RowsGiveTheFormatsFormulaInEveryFormPlainAndInLanes) {
  struct Fall {
    const char* name;
    Farbbeschreibung farbe;
    Rgb (*formel)(int, int, int);
    bool halb;
    std::vector<Pixelform> formen;
  };
  const std::vector<Fall> faelle = {
      {"JFIF", JfifFarbe, Jfif, false, {Pixelform::Rgb, Pixelform::Rgba, Pixelform::Bgra}},
      {"VP8", Vp8Farbe, Vp8, true, {Pixelform::Rgba, Pixelform::Bgra}},
  };
  for (const Fall& f : faelle) {
    // The lengths sit at and around multiples of 16, so a row may be all tail, have no tail, or
    // end in a single leftover pixel.
    for (std::size_t n : {std::size_t{1}, std::size_t{15}, std::size_t{16}, std::size_t{17}, std::size_t{31},
                          std::size_t{33}, std::size_t{64}, std::size_t{255}, std::size_t{4099}}) {
      // Rounded up so that the last pixel of an odd row has chroma: n = 17 needs 9 samples, and
      // pixel 16 reads index 8.
      const std::size_t c = f.halb ? (n + 1) / 2 : n;
      const auto y = Proben(n, 1 + static_cast<std::uint32_t>(n)), cb = Proben(c, 2), cr = Proben(c, 3);
      for (const Pixelform form : f.formen) {
        const std::size_t breite = form == Pixelform::Rgb ? 3 : 4;
        for (const bool vektor : {false, true}) {
          // Eight extra bytes with a known pattern follow the row; the loop after the pixel checks
          // finds a lane store that runs past n pixels.
          std::vector<std::uint8_t> aus(n * breite + 8, 0xAB);
          Farbstufe::Zeile(f.farbe, y.data(), cb.data(), cr.data(), n, form, aus.data(), vektor);
          for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = f.halb ? i >> 1 : i;
            const Rgb soll = f.formel(y[i], cb[k], cr[k]);
            const std::uint8_t* p = aus.data() + i * breite;
            const Rgb ist = form == Pixelform::Bgra ? Rgb{p[2], p[1], p[0]} : Rgb{p[0], p[1], p[2]};
            ASSERT_EQ(ist, soll) << f.name << " n=" << n << " form=" << int(form) << " vektor=" << vektor << " i=" << i;
            if (breite == 4) {
              ASSERT_EQ(p[3], 255) << f.name;
            }
          }
          for (std::size_t i = n * breite; i < aus.size(); ++i) ASSERT_EQ(aus[i], 0xAB) << f.name << " schreibt ueber n";
        }
      }
    }
  }
}

TEST(Farbstufe, HevcPicturesOfEveryDepthAndChromaFormPlainAndInLanes) {
  struct Form {
    int breite, hoehe, cw, ch;
  };
  // 4:2:0, 4:2:2, 4:4:4 and grey; odd sizes whose last chroma column and row serve alone.
  const std::vector<Form> formen = {{37, 5, 18, 2}, {37, 5, 18, 5}, {35, 3, 35, 3}, {33, 2, 0, 0}, {16, 2, 8, 1}};
  for (const int tiefe : {8, 10, 12, 16}) {
    for (const Form& f : formen) {
      // Masks each sample to the depth, so no value exceeds it, and forces the first to the
      // maximum so that the cap in Auf8 is exercised. The grey form has empty chroma planes, hence
      // the check before writing e[0].
      auto ebene = [&](std::size_t n, std::uint32_t saat) {
        std::vector<std::uint16_t> e(n);
        std::uint32_t z = saat;
        for (auto& s : e) {
          z = z * 1664525u + 1013904223u;
          s = static_cast<std::uint16_t>((z >> 8) & ((1u << tiefe) - 1));
        }
        if (!e.empty()) e[0] = static_cast<std::uint16_t>((1u << tiefe) - 1);
        return e;
      };
      const auto y = ebene(std::size_t(f.breite) * f.hoehe, 7), cb = ebene(std::size_t(f.cw) * f.ch, 8),
                 cr = ebene(std::size_t(f.cw) * f.ch, 9);
      // Ebenen16 is given bare pointers, so y, cb and cr must outlive both Bild calls below.
      Ebenen16 e;
      e.Y = y.data();
      e.Cb = cb.data();
      e.Cr = cr.data();
      e.Breite = f.breite;
      e.Hoehe = f.hoehe;
      e.ChromaBreite = f.cw;
      e.ChromaHoehe = f.ch;
      // 4:2:0 and 4:2:2 both pass HalbeBreite here; only ChromaHoehe tells them apart. Grey lands
      // on HalbeBreite too and is marked by a chroma width of 0.
      const Farbbeschreibung farbe{Farbformel::Hevc, Farbmatrix::Bt601, Farbbereich::Voll,
                                   f.cw == f.breite ? Chromalage::JederBildpunkt : Chromalage::HalbeBreite, tiefe};
      for (const bool vektor : {false, true}) {
        std::vector<std::uint8_t> aus(std::size_t(f.breite) * f.hoehe * 4);
        Farbstufe::Bild(farbe, e, aus.data(), vektor);
        for (int py = 0; py < f.hoehe; ++py)
          for (int px = 0; px < f.breite; ++px) {
            const std::size_t i = std::size_t(py) * f.breite + px;
            // Samples are brought to 8 bits before the matrix, not after it; converting at full
            // depth and rounding last would give other values.
            const int l = Auf8(y[i], tiefe);
            Rgb soll{Klemme(l), Klemme(l), Klemme(l)};
            if (f.cw > 0) {
              // The chroma planes here are rounded down, so the last column and row need the
              // clamp: at width 37 pixel 36 halves to 18, but 18 columns end at index 17, which
              // then serves pixels 34 to 36.
              const int cx = std::min(f.cw == f.breite ? px : px >> 1, f.cw - 1);
              const int cy = std::min(f.ch == f.hoehe ? py : py >> 1, f.ch - 1);
              const std::size_t c = std::size_t(cy) * f.cw + cx;
              soll = Hevc(l, Auf8(cb[c], tiefe), Auf8(cr[c], tiefe));
            }
            const std::uint8_t* p = aus.data() + i * 4;
            ASSERT_EQ((Rgb{p[0], p[1], p[2]}), soll) << tiefe << " " << f.breite << "x" << f.hoehe << " cw=" << f.cw
                                                      << " vektor=" << vektor << " at " << px << "," << py;
            ASSERT_EQ(p[3], 255);
          }
      }
    }
  }
}

// AV1's tables per sample value give what its formula gives in place, for every matrix,
// range, siting and depth, samples beyond the depth included; and the range's ends land
// where the range says.
TEST(Farbstufe, Av1PicturesEqualTheFormulaInPlace) {
  const int w = 19, h = 5;
  for (const Farbmatrix matrix : {Farbmatrix::Bt601, Farbmatrix::Identitaet, Farbmatrix::Bt709, Farbmatrix::Smpte240,
                                  Farbmatrix::Bt2020})
    for (const Farbbereich bereich : {Farbbereich::Voll, Farbbereich::Begrenzt})
      for (const Chromalage lage : {Chromalage::JederBildpunkt, Chromalage::HalbeBreite, Chromalage::HalbeBreiteUndHoehe})
        for (const int tiefe : {8, 10, 12})
          for (const bool grau : {false, true}) {
            const Farbbeschreibung f{Farbformel::Av1, matrix, bereich, lage, tiefe, grau};
            ASSERT_TRUE(Farbstufe::Kennt(f));
            const int sx = lage == Chromalage::JederBildpunkt ? 0 : 1, sy = lage == Chromalage::HalbeBreiteUndHoehe ? 1 : 0;
            // Sizes round up, so a 19 x 5 picture has 10 x 3 chroma samples when both directions
            // are halved. Plain shifts of px and py therefore stay inside the plane, with no clamp
            // as in the HEVC test.
            const int cw = ((w - 1) >> sx) + 1, ch = ((h - 1) >> sy) + 1;
            std::vector<std::uint16_t> y(std::size_t(w) * h), cb(std::size_t(cw) * ch), cr(cb.size());
            std::uint32_t z = 5;
            for (auto* e : {&y, &cb, &cr})
              for (auto& v : *e) {
                z = z * 1664525u + 1013904223u;
                // At 8 bits the values run from 0 to 263, so a table sized for 256 entries alone
                // would be read past its end unless the stage handles the excess.
                v = static_cast<std::uint16_t>((z >> 12) % ((1u << tiefe) + 8));  // a few beyond the depth
              }
            Farbebenen<std::uint16_t> e;
            e.Daten[0] = y.data();
            e.Daten[1] = cb.data();
            e.Daten[2] = cr.data();
            e.Schritt[0] = w;
            e.Schritt[1] = e.Schritt[2] = cw;
            std::vector<std::uint8_t> acht(std::size_t(w) * h * 4);
            std::vector<std::uint16_t> sechzehn(acht.size());
            // The type of the output pointer selects the 8-bit or the 16-bit result from the same
            // planes.
            Farbstufe::Bild(f, e, w, h, acht.data());
            Farbstufe::Bild(f, e, w, h, sechzehn.data());
            for (int py = 0; py < h; ++py)
              for (int px = 0; px < w; ++px) {
                const std::size_t i = std::size_t(py) * w + px, c = std::size_t(py >> sy) * cw + (px >> sx);
                std::uint8_t a[4];
                std::uint16_t b[4];
                // Pixel is the reference here, so this loop proves only that Bild agrees with it;
                // the fixed values after the loops tie Pixel itself to known colours. Grey passes
                // 0 for chroma although the planes hold data, so a Bild that let them tint the
                // picture would fail.
                Farbstufe::Pixel(f, y[i], grau ? 0 : cb[c], grau ? 0 : cr[c], a);
                Farbstufe::Pixel(f, y[i], grau ? 0 : cb[c], grau ? 0 : cr[c], b);
                for (int k = 0; k < 4; ++k) {
                  ASSERT_EQ(acht[i * 4 + k], a[k]) << int(matrix) << " " << int(bereich) << " " << tiefe << " " << px;
                  ASSERT_EQ(sechzehn[i * 4 + k], b[k]) << int(matrix) << " " << int(bereich) << " " << tiefe;
                }
              }
          }
  const Farbbeschreibung voll{Farbformel::Av1, Farbmatrix::Bt601, Farbbereich::Voll, Chromalage::JederBildpunkt, 8};
  const Farbbeschreibung begrenzt{Farbformel::Av1, Farbmatrix::Bt709, Farbbereich::Begrenzt,
                                  Chromalage::JederBildpunkt, 8};
  std::uint8_t p[4];
  // Chroma 128 is neutral at 8 bits, so grey must come out unchanged in full range, while limited
  // range stretches 16 to 0 and 235 to 255.
  Farbstufe::Pixel(voll, 128, 128, 128, p);
  EXPECT_EQ((Rgb{p[0], p[1], p[2]}), (Rgb{128, 128, 128}));
  Farbstufe::Pixel(begrenzt, 16, 128, 128, p);
  EXPECT_EQ((Rgb{p[0], p[1], p[2]}), (Rgb{0, 0, 0}));
  Farbstufe::Pixel(begrenzt, 235, 128, 128, p);
  EXPECT_EQ((Rgb{p[0], p[1], p[2]}), (Rgb{255, 255, 255}));
  EXPECT_EQ(p[3], 255);
}

// HEVC's 16-bit output: doubles, scaled to 16 bits last, halves away from zero.
TEST(Farbstufe, HevcPicturesToSixteenBits) {
  // Cb sits at the 10-bit midpoint 512, so blue is luma alone and green loses only its Cr share.
  // The single chroma pair serves all four pixels.
  const std::vector<std::uint16_t> y = {0, 512, 1023, 1023}, cb = {512}, cr = {1023};
  Ebenen16 e;
  e.Y = y.data();
  e.Cb = cb.data();
  e.Cr = cr.data();
  e.Breite = 2;
  e.Hoehe = 2;
  e.ChromaBreite = 1;
  e.ChromaHoehe = 1;
  const Farbbeschreibung f{Farbformel::Hevc, Farbmatrix::Bt601, Farbbereich::Voll, Chromalage::HalbeBreiteUndHoehe, 10};
  std::vector<std::uint16_t> aus(16);
  Farbstufe::Bild(f, e, aus.data());
  for (std::size_t i = 0; i < 4; ++i) {
    const double v = 1023 - 512;
    // The clamp comes after scaling and catches both ends: for y = 0 red is 716.422, scaled to
    // 45895, while green is negative and becomes 0; for y = 1023 red overshoots and becomes 65535.
    auto k = [](double x) { return static_cast<std::uint16_t>(std::clamp(std::round(x * 65535.0 / 1023), 0.0, 65535.0)); };
    EXPECT_EQ(aus[i * 4], k(y[i] + 1.402 * v)) << i;
    EXPECT_EQ(aus[i * 4 + 1], k(y[i] - 0.714136 * v)) << i;
    EXPECT_EQ(aus[i * 4 + 2], k(y[i])) << i;
    EXPECT_EQ(aus[i * 4 + 3], 65535);
  }
}

// A description the stage does not compute writes nothing, rather than some other
// format's pixels.
TEST(Farbstufe, RefusesDescriptionsItDoesNotCompute) {
  // Each description differs from a supported one in a single field (range, siting or depth), so
  // Kennt has to look at all three and not just at the formula.
  Farbbeschreibung jfifBegrenzt = JfifFarbe;
  jfifBegrenzt.Bereich = Farbbereich::Begrenzt;
  Farbbeschreibung vp8Voll = Vp8Farbe;
  vp8Voll.Lage = Chromalage::JederBildpunkt;
  Farbbeschreibung jfif10 = JfifFarbe;
  jfif10.Tiefe = 10;
  for (const Farbbeschreibung& f : {jfifBegrenzt, vp8Voll, jfif10}) {
    EXPECT_FALSE(Farbstufe::Kennt(f));
    // Chroma is as long as luma, which covers the siting of one sample per pixel in vp8Voll as
    // well.
    const std::vector<std::uint8_t> y(20, 100), c(20, 90);
    std::vector<std::uint8_t> aus(80, 0xAB);
    Farbstufe::Zeile(f, y.data(), c.data(), c.data(), 20, Pixelform::Rgba, aus.data(), true);
    EXPECT_EQ(aus, std::vector<std::uint8_t>(80, 0xAB));
  }
  EXPECT_TRUE(Farbstufe::Kennt(JfifFarbe));
  EXPECT_TRUE(Farbstufe::Kennt(Vp8Farbe));
  // VP8's plain form has no RGB of three bytes.
  const std::vector<std::uint8_t> y(4, 100), c(2, 90);
  std::vector<std::uint8_t> aus(12, 0xAB);
  // Kennt takes no output form, so it accepts Vp8Farbe even though this call must leave the buffer
  // untouched; a caller cannot rely on Kennt alone to know that a row will be written.
  Farbstufe::Zeile(Vp8Farbe, y.data(), c.data(), c.data(), 4, Pixelform::Rgb, aus.data(), false);
  EXPECT_EQ(aus, std::vector<std::uint8_t>(12, 0xAB));
}

}  // namespace
}  // namespace ostrel::imaging
