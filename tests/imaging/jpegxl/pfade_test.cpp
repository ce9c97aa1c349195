// The vector paths against the plain ones: every JPEG XL file of both corpora (lossless
// and lossy, made by cjxl at build time) decoded both ways in one process must give the
// same values, or the same refusal. One side asks for 16-bit samples (the vector side
// without dither, the plain side with it), so both widths meet both paths at no extra
// decode. And the 8-bit RGBA the decoder makes as it goes must be what the front door
// makes of the 16-bit samples, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/fremdbild_intern.h"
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

// The RGBA of a decode asked for `breite`, or its refusal.
std::pair<std::vector<std::uint8_t>, std::string> AlsRgba(const std::vector<std::uint8_t>& daten, bool dither,
                                                          JpegXlBreite breite, bool& fertig) {
  try {
    JpegXlDecodedImage b = JpegXlDecoder::Decode(daten, dither, breite);
    fertig = b.Rgba8 != nullptr;
    if (fertig && (b.Samples || b.Samples16)) return {{}, "Rgba8 neben Abtastwerten"};
    return {Fremdbild::AusJpegXl(std::move(b)).get_Rgba(), ""};
  } catch (const std::exception& e) {
    return {{}, e.what()};
  }
}

TEST(JpegXlPfade, RgbaBeimDekodierenWieAusSechzehnBit) {
  const auto dateien = Dateien();
  std::size_t fertig = 0;
  for (std::size_t i = 0; i < dateien.size(); ++i) {
    SCOPED_TRACE(dateien[i]);
    const std::vector<std::uint8_t> daten = jxltest::LiesDatei(dateien[i]);
    // Every other file with dither, which only 8-bit pictures take.
    const bool dither = i % 2 == 1;
    bool direkt = false, schmal = false;
    const auto [rgba, meldung] = AlsRgba(daten, dither, JpegXlBreite::Rgba8, direkt);
    const auto [soll, sollMeldung] = AlsRgba(daten, dither, JpegXlBreite::Schmal, schmal);
    EXPECT_EQ(meldung, sollMeldung);
    EXPECT_FALSE(schmal);
    EXPECT_TRUE(rgba == soll);
    fertig += direkt ? 1 : 0;
  }
  EXPECT_GE(fertig, 140u) << "Bilder bis 16 Bit kommen als RGBA, wo gefragt";
}

}  // namespace
}  // namespace ostrel::imaging
