// The vector paths against the plain ones: every JPEG XL file of both corpora (lossless
// and lossy, made by cjxl at build time) decoded both ways in one process must give the
// same bytes, or the same refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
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
};

Ausgang Dekodiere(const std::vector<std::uint8_t>& daten, bool dither, bool skalar) {
  JpegXlSimd::NurSkalar(skalar);
  Ausgang a;
  try {
    const JpegXlDecodedImage b = JpegXlDecoder::Decode(daten, dither);
    a.Werte = *b.Samples;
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
  for (const std::string& pfad : dateien) {
    SCOPED_TRACE(pfad);
    const std::vector<std::uint8_t> daten = jxltest::LiesDatei(pfad);
    for (bool dither : {false, true}) {
      const Ausgang vektor = Dekodiere(daten, dither, false), skalar = Dekodiere(daten, dither, true);
      EXPECT_EQ(vektor.Meldung, skalar.Meldung);
      ASSERT_EQ(vektor.Werte.size(), skalar.Werte.size());
      EXPECT_TRUE(vektor.Werte == skalar.Werte) << "dither " << dither;
    }
  }
}

// Samples asked for at 16 bits are those of the 32-bit result, or the 32-bit result
// itself where the picture does not go into 16 bits or comes from the integer path.
TEST(JpegXlPfade, SchmalWieBreitAufJederDatei) {
  const auto dateien = Dateien();
  ASSERT_GE(dateien.size(), 150u);
  std::size_t schmal = 0;
  for (const std::string& pfad : dateien) {
    SCOPED_TRACE(pfad);
    const std::vector<std::uint8_t> daten = jxltest::LiesDatei(pfad);
    for (bool dither : {false, true}) {
      std::string breitFehler, schmalFehler;
      std::optional<JpegXlDecodedImage> breit, eng;
      try {
        breit = JpegXlDecoder::Decode(daten, dither);
      } catch (const std::exception& e) {
        breitFehler = e.what();
      }
      try {
        eng = JpegXlDecoder::Decode(daten, dither, JpegXlBreite::Schmal);
      } catch (const std::exception& e) {
        schmalFehler = e.what();
      }
      ASSERT_EQ(breitFehler, schmalFehler);
      if (!breit) continue;
      ASSERT_TRUE(eng && breit->Samples && !breit->Samples16);
      EXPECT_NE(!eng->Samples, !eng->Samples16) << "genau eine Liste";
      if (eng->Samples) {
        EXPECT_TRUE(*eng->Samples == *breit->Samples) << "dither " << dither;
        continue;
      }
      ++schmal;
      EXPECT_LE(eng->BitsPerSample, 16);
      ASSERT_EQ(eng->Samples16->size(), breit->Samples->size());
      EXPECT_TRUE(std::equal(eng->Samples16->begin(), eng->Samples16->end(), breit->Samples->begin()))
          << "dither " << dither;
    }
  }
  EXPECT_GE(schmal, 100u) << "die verlustbehafteten Dateien kommen in 16 Bit";
}

}  // namespace
}  // namespace ostrel::imaging
