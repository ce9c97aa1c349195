// The frame loop on byte-built codestreams: the integer path, frames that never show,
// and the size refusals that come before any sample is allocated.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "base/fehler.h"
#include "imaging/jpegxl_decoder.h"
#include "tests/imaging/jpegxl/codestrom.h"

namespace ostrel::imaging {
namespace {

using jxltest::BitSchreiber;

using jxltest::Meldung;

TEST(JpegXlRahmenschleife, EinRahmenUeberDenGanzzahlweg) {
  BitSchreiber w;
  jxltest::Bildkopf(w, 3, 2);
  jxltest::Rahmen(w, 0, true);
  const JpegXlDecodedImage b = JpegXlDecoder::Decode(w.Bytes(), false);
  EXPECT_EQ(b.Width, 3);
  EXPECT_EQ(b.Height, 2);
  EXPECT_EQ(b.ColourChannels, 3);
  EXPECT_EQ(b.AlphaChannel, -1);
  EXPECT_EQ(*b.Samples, std::vector<std::int32_t>(18, 0));
}

TEST(JpegXlRahmenschleife, ZusatzkanaeleHinterDenFarben) {
  struct Fall { std::vector<std::uint32_t> arten; std::int32_t alpha; };
  for (const Fall& f : {Fall{{1}, -1}, Fall{{1, 0, 0}, 1}, Fall{{16, 4}, -1}}) {
    BitSchreiber w;
    jxltest::Bildkopf(w, 2, 3, f.arten);
    jxltest::Rahmen(w, 0, true, 0, static_cast<std::uint32_t>(f.arten.size()));
    const JpegXlDecodedImage b = JpegXlDecoder::Decode(w.Bytes(), false);
    EXPECT_EQ(b.ExtraChannels, static_cast<std::int32_t>(f.arten.size()));
    EXPECT_EQ(b.AlphaChannel, f.alpha);
    EXPECT_EQ(b.Samples->size(), 6u * (3 + f.arten.size()));
  }
}

TEST(JpegXlRahmenschleife, EbenenUeberDenGleitwertweg) {
  BitSchreiber w;
  jxltest::Bildkopf(w, 3, 2);
  jxltest::Rahmen(w, 2, false);  // reference only
  jxltest::Rahmen(w, 0, false);  // a layer of duration 0
  jxltest::Rahmen(w, 0, true);
  EXPECT_EQ(*JpegXlDecoder::Decode(w.Bytes(), true).Samples, std::vector<std::int32_t>(18, 0));
}

// A 64 x 64 canvas under one modular frame 600 x 64 at x0, in three groups of 256
// columns (sections: global, LF group, AC global, the groups), every sample 0 from a
// global one-leaf tree. `leer` lists the groups whose sections hold no byte.
std::vector<std::uint8_t> BreiterRahmen(std::int32_t x0, const std::vector<int>& leer) {
  BitSchreiber w;
  jxltest::Bildkopf(w, 64, 64);
  w.Schreibe(0, 1);  // not all default
  w.Schreibe(0, 2);  // regular
  w.Schreibe(1, 1);  // modular
  w.Schreibe(0, 2);  // no flags
  w.Schreibe(0, 1);  // no YCbCr
  w.Schreibe(0, 2);  // upsampling 1
  w.Schreibe(1, 2);  // group size 256
  w.Schreibe(0, 2);  // one pass
  w.Schreibe(1, 1);  // crop
  const std::uint32_t x = x0 < 0 ? static_cast<std::uint32_t>(-2 * x0 - 1) : static_cast<std::uint32_t>(2 * x0);
  if (x < 256) {
    w.Schreibe(0, 2);
    w.Schreibe(x, 8);
  } else {
    w.Schreibe(1, 2);
    w.Schreibe(x - 256, 11);
  }
  w.Schreibe(0, 2);
  w.Schreibe(0, 8);  // y0 = 0
  w.Schreibe(1, 2);
  w.Schreibe(600 - 256, 11);
  w.Schreibe(0, 2);
  w.Schreibe(64, 8);
  w.Schreibe(0, 2);  // replace
  w.Schreibe(1, 1);  // last
  w.Schreibe(0, 2);  // no name
  w.Schreibe(0, 1);  // loop filter not default
  w.Schreibe(0, 1);  // no Gaborish
  w.Schreibe(0, 2);  // no EPF
  w.Schreibe(0, 2);
  w.Schreibe(0, 2);
  BitSchreiber global;
  global.Schreibe(1, 1);  // default LF factors
  global.Schreibe(1, 1);  // a global tree
  for (auto [wert, bits] : {std::pair{0u, 1}, {1u, 1}, {0u, 2}, {1u, 1}, {15u, 4}, {0u, 1},  // tree code
                            {0u, 1}, {1u, 1}, {15u, 4}, {0u, 1},                            // sample code
                            {1u, 1}, {1u, 1}, {0u, 2}})  // global tree, default weighted predictor, no transforms
    global.Schreibe(wert, bits);
  global.Fuelle();
  BitSchreiber gruppe;
  gruppe.Schreibe(1, 1);
  gruppe.Schreibe(1, 1);
  gruppe.Schreibe(0, 2);
  gruppe.Fuelle();
  std::vector<std::vector<std::uint8_t>> abschnitte = {global.Bytes(), {}, {}};
  for (int g = 0; g < 3; ++g)
    abschnitte.push_back(std::find(leer.begin(), leer.end(), g) != leer.end() ? std::vector<std::uint8_t>{}
                                                                              : gruppe.Bytes());
  w.Schreibe(0, 1);  // no permutation
  w.Fuelle();
  for (const auto& a : abschnitte) {
    w.Schreibe(0, 2);
    w.Schreibe(static_cast<std::uint32_t>(a.size()), 10);
  }
  w.Fuelle();
  for (const auto& a : abschnitte)
    for (std::uint8_t b : a) w.Schreibe(b, 8);
  return w.Bytes();
}

// Groups that lie, with what the filters read around them, wholly outside the canvas
// are not read: an empty section there costs nothing, one that can show is damage.
TEST(JpegXlRahmenschleife, GruppenAusserhalbDerLeinwand) {
  struct Fall { std::int32_t x0; std::vector<int> leer; bool gut; };
  for (const Fall& f : {Fall{0, {}, true}, Fall{0, {1, 2}, true}, Fall{0, {0}, false}, Fall{-536, {0}, true},
                        Fall{-536, {1}, false}, Fall{-536, {2}, false}}) {
    SCOPED_TRACE(testing::Message() << "x0 " << f.x0 << ", " << f.leer.size() << " leer");
    const std::vector<std::uint8_t> d = BreiterRahmen(f.x0, f.leer);
    if (f.gut) {
      const JpegXlDecodedImage b = JpegXlDecoder::Decode(d, false);
      EXPECT_EQ(*b.Samples, std::vector<std::int32_t>(64 * 64 * 3, 0));
    } else {
      EXPECT_THROW(JpegXlDecoder::Decode(d, false), BeschaedigteDaten);
    }
  }
}

TEST(JpegXlRahmenschleife, VierTausendUnsichtbareRahmen) {
  BitSchreiber w;
  jxltest::Bildkopf(w, 1, 1);
  for (int i = 0; i < 4096; ++i) jxltest::Rahmen(w, 2, false);
  jxltest::Rahmen(w, 0, true);  // never read
  EXPECT_EQ(Meldung([&] { JpegXlDecoder::Decode(w.Bytes(), false); }), "JPEG XL: kein angezeigter Rahmen.");
}

TEST(JpegXlRahmenschleife, Verweigerungen) {
  struct Fall { std::uint32_t breite, hoehe; const char* meldung; };
  for (const Fall f : {Fall{32768, 32768, "JPEG XL: das Bild ist mit 32768x32768 Bildpunkten zu gross (hoechstens 64000000)."},
                       Fall{8000, 8001, "JPEG XL: das Bild ist mit 8000x8001 Bildpunkten zu gross (hoechstens 64000000)."}}) {
    BitSchreiber w;
    jxltest::Bildkopf(w, f.breite, f.hoehe);
    jxltest::Rahmen(w, 0, true);
    EXPECT_EQ(Meldung([&] { JpegXlDecoder::Decode(w.Bytes(), false); }), f.meldung);
  }
  // 25 bits per sample: the refusal names 25.
  BitSchreiber t;
  t.Schreibe(0xFF, 8);
  t.Schreibe(0x0A, 8);
  jxltest::Groesse(t, 1, 1);
  t.Schreibe(0, 1);
  t.Schreibe(0, 1);
  t.Schreibe(0, 1);
  t.Schreibe(3, 2);
  t.Schreibe(24, 6);  // 25 bits
  t.Schreibe(0, 1);
  t.Schreibe(0, 2);
  t.Schreibe(0, 1);
  t.Schreibe(1, 1);
  t.Schreibe(0, 2);
  t.Schreibe(1, 1);
  t.Fuelle();
  EXPECT_EQ(Meldung([&] { JpegXlDecoder::Decode(t.Bytes(), false); }),
            "JPEG XL: 25 Bit je Abtastwert werden nicht dekodiert.");
}

// A header of 1 x 1 whose metadata `art` makes a preview (1) or an extra channel with a
// dimension shift (2).
std::vector<std::uint8_t> KopfMit(int art) {
  BitSchreiber t;
  t.Schreibe(0xFF, 8);
  t.Schreibe(0x0A, 8);
  jxltest::Groesse(t, 1, 1);
  t.Schreibe(0, 1);
  t.Schreibe(art == 1, 1);  // extra fields
  if (art == 1) {
    t.Schreibe(0, 3);  // orientation 1
    t.Schreibe(0, 1);  // no intrinsic size
    t.Schreibe(1, 1);  // preview
    t.Schreibe(1, 1);  // div8
    t.Schreibe(0, 2);  // 16
    t.Schreibe(1, 3);  // ratio 1
    t.Schreibe(0, 1);  // no animation
  }
  t.Schreibe(0, 1);
  t.Schreibe(0, 2);  // 8 bits
  t.Schreibe(0, 1);
  if (art == 2) {
    t.Schreibe(1, 2);  // one extra channel
    t.Schreibe(0, 1);
    t.Schreibe(0, 2);  // alpha
    t.Schreibe(0, 1);
    t.Schreibe(0, 2);  // 8 bits
    t.Schreibe(1, 2);  // shift 3
    t.Schreibe(0, 2);  // no name
    t.Schreibe(0, 1);
  } else {
    t.Schreibe(0, 2);
  }
  t.Schreibe(0, 1);
  t.Schreibe(1, 1);
  if (art == 1) t.Schreibe(1, 1);  // tone mapping
  t.Schreibe(0, 2);
  t.Schreibe(1, 1);
  t.Fuelle();
  return t.Bytes();
}

TEST(JpegXlRahmenschleife, VorschauUndVerkleinerteZusatzkanaele) {
  EXPECT_EQ(Meldung([] { JpegXlDecoder::Decode(KopfMit(1), false); }), "JPEG XL: eine Vorschau wird nicht dekodiert.");
  EXPECT_EQ(Meldung([] { JpegXlDecoder::Decode(KopfMit(2), false); }),
            "JPEG XL: verkleinerte Zusatzkanaele werden nicht dekodiert.");
}

TEST(JpegXlRahmenschleife, KurvenWerdenVerweigert) {
  BitSchreiber w;
  jxltest::Bildkopf(w, 2, 2);
  jxltest::Rahmen(w, 0, true, 0x10);
  EXPECT_EQ(Meldung([&] { JpegXlDecoder::Decode(w.Bytes(), false); }),
            "JPEG XL: Kurven (splines) werden nicht dekodiert.");
}

}  // namespace
}  // namespace ostrel::imaging
