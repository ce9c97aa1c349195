// Every cjpeg/jpegtran fixture decodes to exactly the pixels of djpeg -dct int.

#include <gtest/gtest.h>

#include "imaging/jpeg/jpeg_decoder.h"
#include "testhilfe.h"

namespace ostrel::imaging {
namespace {

using jpegtest::LiesDatei;
using jpegtest::LiesPnm;

TEST(JpegGegenDjpeg, AlleFixturesSindBitgenau) {
  std::ifstream liste(std::string(OSTREL_JPEG_FIXTURES) + "/liste.txt");
  ASSERT_TRUE(liste) << "fixtures fehlen";
  std::string name, jpeg, pnm;
  int geprueft = 0;
  while (liste >> name >> jpeg >> pnm) {
    SCOPED_TRACE(name);
    const auto daten = LiesDatei(jpeg);
    const auto erwartet = LiesPnm(pnm);
    try {
      const DecodedImage bild = JpegDecoder::Decode(daten);
      ASSERT_EQ(bild.get_Width(), erwartet.Breite);
      ASSERT_EQ(bild.get_Height(), erwartet.Hoehe);
      ASSERT_EQ(bild.get_Components(), erwartet.Kanaele);
      const auto& ist = bild.get_Pixels();
      ASSERT_EQ(ist.size(), erwartet.Proben.size());
      std::size_t abweichend = 0, erste = 0;
      for (std::size_t i = 0; i < ist.size(); ++i)
        if (ist[i] != erwartet.Proben[i] && abweichend++ == 0) erste = i;
      EXPECT_EQ(abweichend, 0u) << "erste Abweichung bei Sample " << erste << ": " << int(ist[erste]) << " statt "
                                << int(erwartet.Proben[erste]);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    ++geprueft;
  }
  EXPECT_GT(geprueft, 100);
}

}  // namespace
}  // namespace ostrel::imaging
