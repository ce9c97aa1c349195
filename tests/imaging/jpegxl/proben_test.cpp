// Encoder-made lossless files against djxl's decoding of the same bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "imaging/jpegxl_decoder.h"
#include "tests/imaging/jpegxl/testhilfe.h"

namespace ostrel::imaging {
namespace {

struct Probe {
  std::string Name, Jxl, Referenz;
};

std::vector<Probe> Proben() {
  std::vector<Probe> p;
  std::ifstream f(std::string(OSTREL_JXL_PROBEN) + "/liste.txt");
  std::string zeile;
  while (std::getline(f, zeile)) {
    const auto a = zeile.find('\t'), b = zeile.find('\t', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    p.push_back({zeile.substr(0, a), zeile.substr(a + 1, b - a - 1), zeile.substr(b + 1)});
  }
  return p;
}

TEST(JpegXlProben, GleichenDjxlAufsBit) {
  const auto proben = Proben();
  ASSERT_GE(proben.size(), 50u);
  for (const Probe& p : proben) {
    SCOPED_TRACE(p.Name);
    const auto jxl = jxltest::LiesDatei(p.Jxl);
    const jxltest::Netpbm soll = jxltest::LiesNetpbm(jxltest::LiesDatei(p.Referenz));
    JpegXlDecodedImage ist;
    try {
      ist = JpegXlDecoder::Decode(jxl, false);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    ASSERT_EQ(ist.Width, soll.Breite);
    ASSERT_EQ(ist.Height, soll.Hoehe);
    ASSERT_EQ((1 << ist.BitsPerSample) - 1, soll.Hoechst);
    // djxl writes colour and alpha; further extra channels are not in its output.
    const int kanaele = ist.ColourChannels + (ist.AlphaChannel >= 0 ? 1 : 0);
    ASSERT_EQ(kanaele, soll.Kanaele);
    const int spp = ist.SamplesPerPixel();
    std::size_t abweichungen = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(ist.Width) * ist.Height; ++i) {
      for (int c = 0; c < kanaele; ++c) {
        const int quelle = c < ist.ColourChannels ? c : ist.ColourChannels + ist.AlphaChannel;
        if ((*ist.Samples)[i * spp + quelle] != soll.Werte[i * kanaele + c] && abweichungen++ < 3)
          ADD_FAILURE() << "Bildpunkt " << i << " Kanal " << c << ": " << (*ist.Samples)[i * spp + quelle]
                        << " statt " << soll.Werte[i * kanaele + c];
      }
    }
    EXPECT_EQ(abweichungen, 0u);
  }
}

}  // namespace
}  // namespace ostrel::imaging
