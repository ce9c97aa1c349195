// The frame loop on byte-built codestreams: the integer path, frames that never show,
// and the size refusals that come before any sample is allocated.
#include <gtest/gtest.h>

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
