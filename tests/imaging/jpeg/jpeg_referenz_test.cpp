// Files of our reference encoder (tools/jpegref): lossless round trips are exact,
// 12-bit DCT files come back within the quantisation error.

#include <gtest/gtest.h>

#include <cmath>

#include "base/fehler.h"
#include "imaging/jpeg/jpeg_decoder.h"
#include "imaging/jpeg/jpeg_idct_intern.h"
#include "imaging/jpeg/verlustfrei.h"
#include "testhilfe.h"

namespace ostrel::imaging {
namespace {

using jpegtest::LiesDatei;

// One record of referenz.txt. Art picks the test that uses it ("verlustfrei" or "dct"); the two
// tests at the end pick theirs by Name.
struct Eintrag {
  std::string Name, Jpeg, Roh, Art;
  int Breite, Hoehe, Komponenten, Bits, Pt, Adobe;
};

// Fields are split at white space and read in column order, so a name holds no blanks. A missing
// list gives no entries and a malformed record ends the reading; the counts and FAIL lines in the
// tests catch an empty list.
std::vector<Eintrag> Liste() {
  std::ifstream f(std::string(OSTREL_JPEG_FIXTURES) + "/referenz.txt");
  std::vector<Eintrag> l;
  Eintrag e;
  while (f >> e.Name >> e.Jpeg >> e.Roh >> e.Breite >> e.Hoehe >> e.Komponenten >> e.Bits >> e.Pt >> e.Adobe >> e.Art) {
    e.Jpeg = jpegtest::Fixtur(e.Jpeg);
    e.Roh = jpegtest::Fixtur(e.Roh);
    l.push_back(e);
  }
  return l;
}

// Raw samples are 16 bits each, high byte first: 0x0F 0xFF gives 4095. An odd last byte is
// dropped.
std::vector<std::uint16_t> Proben(const std::string& pfad) {
  const auto d = LiesDatei(pfad);
  std::vector<std::uint16_t> p(d.size() / 2);
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint16_t>(d[2 * i] << 8 | d[2 * i + 1]);
  return p;
}

TEST(JpegReferenz, VerlustfreiIstExakt) {
  int geprueft = 0;
  for (const auto& e : Liste()) {
    if (e.Art != "verlustfrei") continue;
    SCOPED_TRACE(e.Name);
    const auto daten = LiesDatei(e.Jpeg);
    const auto erwartet = Proben(e.Roh);
    // A decoder exception becomes a failure of this entry alone, so the remaining files are still
    // tried.
    try {
      const auto bild = LosslessJpegDecoder::Decode(daten);
      EXPECT_EQ(bild.Width, e.Breite);
      EXPECT_EQ(bild.Height, e.Hoehe);
      EXPECT_EQ(bild.Components, e.Komponenten);
      EXPECT_EQ(bild.Precision, e.Bits);
      EXPECT_EQ(*bild.Samples, erwartet);
      if (e.Komponenten == 1) {
        // Through the JPEG front door: shifted to 8 bits.
        const auto acht = JpegDecoder::Decode(daten);
        ASSERT_EQ(acht.get_ColorSpace(), JpegColorSpace::Grey);
        for (std::size_t i = 0; i < erwartet.size(); ++i) {
          // Above 8 bits the low bits are cut off, so 4095 at 12 bits gives 255; at 8 bits or
          // fewer the sample stays unscaled.
          const int v = erwartet[i] >> (e.Bits > 8 ? e.Bits - 8 : 0);
          ASSERT_EQ(acht.get_Pixels()[i], std::min(v, 255)) << i;
        }
      }
    } catch (const std::exception& x) {
      ADD_FAILURE() << x.what();
    }
    ++geprueft;
  }
  EXPECT_GT(geprueft, 25);
}

// Converts at full 12-bit scale, with chroma centred on 2048. Clamping matters for saturated
// colours: y and cr both 4095 give a red of about 6965, held at 4095.
std::array<int, 3> Rgb12(int y, int cb, int cr) {
  auto k = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 4095); };
  return {k(y + 1.402 * (cr - 2048)), k(y - 0.34414 * (cb - 2048) - 0.71414 * (cr - 2048)), k(y + 1.772 * (cb - 2048))};
}

TEST(JpegReferenz, ZwoelfBitInnerhalbDesQuantisierungsfehlers) {
  int geprueft = 0;
  for (const auto& e : Liste()) {
    if (e.Art != "dct") continue;
    SCOPED_TRACE(e.Name);
    const auto p = Proben(e.Roh);
    const auto bild = JpegDecoder::Decode(LiesDatei(e.Jpeg));
    ASSERT_EQ(bild.get_Components(), e.Komponenten);
    const int n = e.Komponenten;
    // Three components count as YCbCr unless Adobe is 0, so -1 is converted too; four components
    // need exactly 2.
    const bool ycc = (n == 3 && e.Adobe != 0) || (n == 4 && e.Adobe == 2);
    int schlimmste = 0;
    for (int i = 0; i < e.Breite * e.Hoehe; ++i) {
      int w[4];
      for (int k = 0; k < n; ++k) w[k] = p[static_cast<std::size_t>(i) * n + k];
      if (ycc) {
        const auto rgb = Rgb12(w[0], w[1], w[2]);
        std::copy(rgb.begin(), rgb.end(), w);
      } else if (n == 4 && e.Adobe != -1) {
        for (int k = 0; k < 3; ++k) w[k] = 4095 - w[k];
      }
      // The fourth component takes no part in the colour conversion, so it is inverted here for
      // both Adobe cases: 4095 becomes 0. With -1 all four stay as stored.
      if (n == 4 && e.Adobe != -1) w[3] = 4095 - w[3];
      for (int k = 0; k < n; ++k)
        schlimmste = std::max(schlimmste, std::abs(bild.get_Pixels()[static_cast<std::size_t>(i) * n + k] - (w[k] >> 4)));
    }
    // The flat file must match exactly; the others may differ by two 8-bit steps.
    EXPECT_LE(schlimmste, e.Name == "zwoelf_flach" ? 0 : 2);
    ++geprueft;
  }
  // An exact count: a new "dct" entry in the list needs this number raised.
  EXPECT_EQ(geprueft, 7);
}

TEST(JpegReferenz, ZwoelfBitFlacheBloecke) {
  for (const auto& e : Liste()) {
    if (e.Name != "zwoelf_flach") continue;
    const auto bild = JpegDecoder::Decode(LiesDatei(e.Jpeg));
    // Truncation shows here: 4079 / 16 is 254.9, which rounding would turn into 255.
    EXPECT_EQ(bild.get_Pixels()[0], 254);  // 4079
    EXPECT_EQ(bild.get_Pixels()[15], 255);  // 4095
    return;
  }
  FAIL() << "zwoelf_flach fehlt";
}

TEST(JpegReferenz, ArithmetischerDcPraediktorLaeuftBei16BitUm) {
  for (const auto& e : Liste()) {
    if (e.Name != "arith_dc_ueberlauf") continue;
    const auto px = JpegDecoder::Decode(LiesDatei(e.Jpeg)).get_Pixels();
    // 12-bit blocks of DC 20000, then 40000 wrapped to -25536 twice, through the range table.
    auto flach = [](std::int32_t dc) {
      // Sets the first coefficient and zeroes the other 63, so the block is flat and one output
      // sample stands for all.
      std::int32_t k[64] = {dc};
      std::int32_t aus[64];
      JpegIdct::TransformRoh(k, aus, 12);
      return aus[0] >> 4;
    };
    EXPECT_EQ(px[0], flach(20000));
    EXPECT_EQ(px[8], flach(-25536));
    // Keeps the case meaningful: if both values gave the same byte, the checks on px[8] and px[16]
    // could not tell a wrapped predictor from an unwrapped one.
    EXPECT_NE(flach(-25536), flach(40000));
    EXPECT_EQ(px[16], flach(-25536));
    return;
  }
  FAIL() << "arith_dc_ueberlauf fehlt";
}

}  // namespace
}  // namespace ostrel::imaging
