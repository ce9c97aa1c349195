// Every cjpeg/jpegtran fixture decodes to exactly the pixels of djpeg -dct int.

#include <gtest/gtest.h>

#include "imaging/jpeg/jpeg_decoder.h"
#include "testhilfe.h"

namespace ostrel::imaging {
namespace {

using jpegtest::LiesDatei;
using jpegtest::LiesPnm;

// Each list line names a case, its JPEG and the expected PNM. The return value counts the compared
// cases, and the callers check it so that a missing or shortened list cannot pass unnoticed.
int PruefeListe(const std::string& datei) {
  std::ifstream liste(std::string(OSTREL_JPEG_FIXTURES) + "/" + datei);
  EXPECT_TRUE(liste) << "fixtures fehlen";
  std::string name, jpeg, pnm;
  int geprueft = 0;
  while (liste >> name >> jpeg >> pnm) {
    SCOPED_TRACE(name);
    const auto daten = LiesDatei(jpegtest::Fixtur(jpeg));
    const auto erwartet = LiesPnm(jpegtest::Fixtur(pnm));
    try {
      const DecodedImage bild = JpegDecoder::Decode(daten);
      EXPECT_EQ(bild.get_Width(), erwartet.Breite);
      EXPECT_EQ(bild.get_Height(), erwartet.Hoehe);
      EXPECT_EQ(bild.get_Components(), erwartet.Kanaele);
      const auto& ist = bild.get_Pixels();
      if (ist.size() != erwartet.Proben.size()) {
        ADD_FAILURE() << "Groesse";
        // Leaves before the loop below could index past the shorter buffer. It also skips the
        // counter, whereas a case whose decoding throws is still counted.
        continue;
      }
      std::size_t abweichend = 0, erste = 0;
      // The counter rises only on a mismatch, and its old value is 0 just once: mismatches at 5
      // and 9 give a count of 2 and a first position of 5.
      for (std::size_t i = 0; i < ist.size(); ++i)
        if (ist[i] != erwartet.Proben[i] && abweichend++ == 0) erste = i;
      // These few cases are written as PNG before the check, so the picture exists even when the
      // comparison fails.
      for (const char* ansehen : {"basis_67x45", "s3x1_67x45", "arith_skript_67x45", "grau_progressiv_67x45", "ref8_ycc"})
        if (name == ansehen)
          jpegtest::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/jpeg_" + name + ".png", bild.get_Width(),
                                bild.get_Height(), bild.get_Components(), ist);
      EXPECT_EQ(abweichend, 0u) << "erste Abweichung bei Sample " << erste << ": " << int(ist[erste]) << " statt "
                                << int(erwartet.Proben[erste]);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    ++geprueft;
  }
  return geprueft;
}

TEST(JpegGegenDjpeg, AlleFixturesSindBitgenau) { EXPECT_GT(PruefeListe("liste.txt"), 100); }

// The reference encoder's 8-bit files decode alike in djpeg and here.
TEST(JpegGegenDjpeg, ReferenzkodiererAchtBit) { EXPECT_EQ(PruefeListe("referenz_djpeg.txt"), 3); }

}  // namespace
}  // namespace ostrel::imaging
