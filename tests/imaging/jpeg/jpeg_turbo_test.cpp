// CMYK and YCCK files against TurboJPEG (TJPF_CMYK returns the stored values; Adobe
// files store inverted inks, so ours compare as 255 - reference).

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include "imaging/jpeg/jpeg_decoder.h"
#include "testhilfe.h"

namespace ostrel::imaging {
namespace {

using jpegtest::LiesDatei;

// Walks the fixture list, decodes each entry marked "turbo" with both JpegDecoder and TurboJPEG,
// and compares the two results byte by byte. A failed ASSERT ends the whole test, while differing
// samples are only counted, so the PNG is still written and later entries still run.
TEST(JpegGegenTurbo, CmykUndYcck) {
  std::ifstream f(std::string(OSTREL_JPEG_FIXTURES) + "/referenz.txt");
  std::string name, jpeg, roh, art;
  int breite, hoehe, komp, bits, pt, adobe, geprueft = 0;
  while (f >> name >> jpeg >> roh >> breite >> hoehe >> komp >> bits >> pt >> adobe >> art) {
    if (art != "turbo") continue;
    SCOPED_TRACE(name);
    auto daten = LiesDatei(jpegtest::Fixtur(jpeg));
    const DecodedImage bild = JpegDecoder::Decode(daten);
    ASSERT_EQ(bild.get_ColorSpace(), JpegColorSpace::Cmyk);
    tjhandle h = tjInitDecompress();
    int w = 0, hh = 0, sub = 0, farbe = 0;
    // The header supplies the size used for the reference buffer, so it must be read before
    // decompressing.
    ASSERT_EQ(tjDecompressHeader3(h, daten.data(), static_cast<unsigned long>(daten.size()), &w, &hh, &sub, &farbe), 0);
    std::vector<std::uint8_t> ref(static_cast<std::size_t>(w) * hh * 4);
    ASSERT_EQ(tjDecompress2(h, daten.data(), static_cast<unsigned long>(daten.size()), ref.data(), w, 0, hh, TJPF_CMYK,
                            TJFLAG_ACCURATEDCT),
              0)
        << tjGetErrorStr2(h);
    tjDestroy(h);
    ASSERT_EQ(bild.get_Width(), w);
    ASSERT_EQ(bild.get_Height(), hh);
    std::size_t abweichend = 0;
    // A stored 255 must appear here as 0, and a stored 55 as 200.
    for (std::size_t i = 0; i < ref.size(); ++i)
      if (bild.get_Pixels()[i] != 255 - ref[i]) ++abweichend;
    EXPECT_EQ(abweichend, 0u);
    jpegtest::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/jpeg_" + name + ".png", w, hh, 4, bild.get_Pixels());
    ++geprueft;
  }
  // Catches a missing or shortened list, which would otherwise pass without comparing anything.
  EXPECT_EQ(geprueft, 3);
}

}  // namespace
}  // namespace ostrel::imaging
