// AVIF through the HEIF reader: the alpha of the decoded picture is the alpha item's
// plane as dav1d decodes that item alone (8 bits as it is; above 8 bits by the
// conversion's scale, in the 8- and the 16-bit image).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/heif_decoder.h"
#include "tests/imaging/av1/av1_y4m_intern.h"
#include "tests/imaging/libpng_anker.h"
#include "tests/imaging/spur_intern.h"

namespace ostrel::imaging {
namespace {

int Skaliert(int wert, int bits, int hoechst) {
  return static_cast<int>(std::round(wert * (static_cast<double>(hoechst) / ((1 << bits) - 1))));
}

TEST(AvifAlpha, WieDieReferenzebene) {
  std::ifstream liste(std::string(OSTREL_AV1AVIF) + "/alpha.txt");
  int faelle = 0, tief = 0;
  for (std::string name; std::getline(liste, name);) {
    if (name.empty()) continue;
    SCOPED_TRACE(name);
    ++faelle;
    const std::string basis = std::string(OSTREL_AV1AVIF) + "/" + name;
    const HeifImageInfo info = HeifDecoder::Parse(testspur::Datei(basis + ".avif"));
    ASSERT_TRUE(info.Image) << info.Status;
    const testspur::Y4m alpha = testspur::LiesY4m(basis + ".alpha.y4m");
    ASSERT_EQ(alpha.Planes, 1);
    ASSERT_EQ(info.Image->get_Width(), alpha.W);
    ASSERT_EQ(info.Image->get_Height(), alpha.H);
    const auto& rgba = info.Image->get_Rgba();
    int abweichungen = 0, durchsichtig = 0;
    for (int i = 0; i < alpha.W * alpha.H; ++i) {
      const int a = alpha.P[0][static_cast<std::size_t>(i)];
      const int erwartet = alpha.Bits == 8 ? a : Skaliert(a, alpha.Bits, 255);
      abweichungen += rgba[static_cast<std::size_t>(i) * 4 + 3] != erwartet;
      durchsichtig += erwartet < 255;
    }
    EXPECT_EQ(abweichungen, 0);
    EXPECT_GT(durchsichtig, alpha.W * alpha.H / 4);  // the fixture's alpha is not flat
    test::SchreibePng(basis + ".unser.png", info.Image->get_Width(), info.Image->get_Height(), rgba);
    if (alpha.Bits == 8) continue;
    ++tief;
    ASSERT_TRUE(info.Image64);
    const auto& rgba64 = info.Image64->get_Rgba();
    abweichungen = 0;
    for (int i = 0; i < alpha.W * alpha.H; ++i)
      abweichungen += rgba64[static_cast<std::size_t>(i) * 4 + 3] !=
                      Skaliert(alpha.P[0][static_cast<std::size_t>(i)], alpha.Bits, 65535);
    EXPECT_EQ(abweichungen, 0);
  }
  EXPECT_GE(faelle, 4);
  EXPECT_GE(tief, 1);
}

}  // namespace
}  // namespace ostrel::imaging
