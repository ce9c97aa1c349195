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
  int ReferenzBits = 0;
};

std::vector<Probe> Proben() {
  std::vector<Probe> p;
  std::ifstream f(std::string(OSTREL_JXL_PROBEN) + "/liste.txt");
  std::string zeile;
  while (std::getline(f, zeile)) {
    const auto a = zeile.find('\t'), b = zeile.find('\t', a + 1), c = zeile.find('\t', b + 1);
    if (c == std::string::npos) continue;
    p.push_back({zeile.substr(0, a), zeile.substr(a + 1, b - a - 1), zeile.substr(b + 1, c - b - 1),
                 std::stoi(zeile.substr(c + 1))});
  }
  return p;
}

TEST(JpegXlProben, GleichenDjxlAufsBit) {
  const auto proben = Proben();
  ASSERT_GE(proben.size(), 50u);
  for (const Probe& p : proben) {
    SCOPED_TRACE(p.Name);
    const auto jxl = jxltest::LiesDatei(p.Jxl);
    jxltest::Netpbm soll = jxltest::LiesNetpbm(jxltest::LiesDatei(p.Referenz));
    JpegXlDecodedImage ist;
    try {
      ist = JpegXlDecoder::Decode(jxl, false);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    ASSERT_EQ(ist.Width, soll.Breite);
    ASSERT_EQ(ist.Height, soll.Hoehe);
    // Depths other than 8 and 16 come from djxl at 8 or 16 bits (see proben.py).
    if (ist.BitsPerSample != p.ReferenzBits) {
      ASSERT_EQ(soll.Hoechst, (1 << p.ReferenzBits) - 1);
      const std::int64_t mb = (1 << ist.BitsPerSample) - 1, mr = soll.Hoechst;
      for (auto& w : soll.Werte) w = static_cast<std::int32_t>((w * mb * 2 + mr) / (2 * mr));
      soll.Hoechst = static_cast<int>(mb);
    }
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
