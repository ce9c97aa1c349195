// The vector paths against the plain ones: every JPEG XL file of both corpora (lossless
// and lossy, made by cjxl at build time) decoded both ways in one process must give the
// same values, or the same refusal. One side asks for 16-bit samples (the vector side
// without dither, the plain side with it), so both widths meet both paths at no extra
// decode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/jpegxl/jxl_simd_intern.h"
#include "imaging/jpegxl_decoder.h"
#include "tests/imaging/jpegxl/testhilfe.h"

namespace ostrel::imaging {
namespace {

std::vector<std::string> Dateien() {
  std::vector<std::string> d;
  for (const char* ordner : {OSTREL_JXL_PROBEN, OSTREL_JXL_VERLUST})
    for (const auto& e : std::filesystem::directory_iterator(ordner))
      if (e.path().extension() == ".jxl") d.push_back(e.path().string());
  std::sort(d.begin(), d.end());
  return d;
}

struct Ausgang {
  std::vector<std::int32_t> Werte;
  std::string Meldung;
  bool Schmal = false;  // came as Samples16
};

Ausgang Dekodiere(const std::vector<std::uint8_t>& daten, bool dither, bool skalar, JpegXlBreite breite) {
  JpegXlSimd::NurSkalar(skalar);
  Ausgang a;
  try {
    const JpegXlDecodedImage b = JpegXlDecoder::Decode(daten, dither, breite);
    if (b.Samples16) {
      a.Schmal = true;
      a.Werte.assign(b.Samples16->begin(), b.Samples16->end());
      if (b.Samples || b.BitsPerSample > 16) a.Meldung = "beide Listen oder zu tief fuer 16 Bit";
    } else if (b.Samples) {
      a.Werte = *b.Samples;
    }
  } catch (const std::exception& e) {
    a.Meldung = e.what();
  }
  JpegXlSimd::NurSkalar(false);
  return a;
}

TEST(JpegXlPfade, VektorWieSkalarAufJederDatei) {
  if (!JpegXlSimd::Avx2()) GTEST_SKIP() << "ohne AVX2 laeuft nur der einfache Weg";
  const auto dateien = Dateien();
  ASSERT_GE(dateien.size(), 150u);
  std::size_t schmal = 0;
  for (const std::string& pfad : dateien) {
    SCOPED_TRACE(pfad);
    const std::vector<std::uint8_t> daten = jxltest::LiesDatei(pfad);
    for (bool dither : {false, true}) {
      const Ausgang vektor = Dekodiere(daten, dither, false, dither ? JpegXlBreite::Breit : JpegXlBreite::Schmal);
      const Ausgang skalar = Dekodiere(daten, dither, true, dither ? JpegXlBreite::Schmal : JpegXlBreite::Breit);
      EXPECT_EQ(vektor.Meldung, skalar.Meldung);
      ASSERT_EQ(vektor.Werte.size(), skalar.Werte.size());
      EXPECT_TRUE(vektor.Werte == skalar.Werte) << "dither " << dither;
      schmal += (vektor.Schmal ? 1 : 0) + (skalar.Schmal ? 1 : 0);
      EXPECT_FALSE(vektor.Schmal && skalar.Schmal) << "nur eine Seite fragt nach 16 Bit";
    }
  }
  EXPECT_GE(schmal, 100u) << "die verlustbehafteten Dateien kommen in 16 Bit, wo gefragt";
}

}  // namespace
}  // namespace ostrel::imaging
