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
  for (const Fall f : {Fall{32768, 32768, "JPEG XL: das Bild ist unbrauchbar gross."},
                       Fall{8000, 8001, "JPEG XL: das Bild ist unbrauchbar gross."}}) {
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

}  // namespace
}  // namespace ostrel::imaging
