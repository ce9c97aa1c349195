// A lossy file that embeds a version 2 lut16 profile, decoded into that profile, against
// lcms2 converting libjxl's linear-sRGB output the same way: values encoded with the
// built-in source profile's own curve (x^(256/563) on the clamped value), then from that
// profile into the embedded one with the relative colorimetric intent.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "imaging/color/icc_standard_profiles.h"
#include "imaging/jpegxl_decoder.h"
#include "tests/imaging/jpegxl/libjxl_anker.h"
#include "tests/imaging/jpegxl/testhilfe.h"
#include "tests/imaging/jpegxl/vergleichsbild.h"

namespace ostrel::imaging {
namespace {

struct Lcms {
  cmsHPROFILE Quelle = nullptr, Ziel = nullptr;
  cmsHTRANSFORM Wandler = nullptr;
  ~Lcms() {
    if (Wandler) cmsDeleteTransform(Wandler);
    if (Quelle) cmsCloseProfile(Quelle);
    if (Ziel) cmsCloseProfile(Ziel);
  }
};

TEST(JpegXlVerlustIcc, Lut16ProfilWieLcms) {
  const std::vector<std::uint8_t> daten =
      jxltest::LiesDatei(std::string(OSTREL_JXL_VERLUST) + "/icc_lut16.jxl");
  ASSERT_FALSE(daten.empty());
  const jxltest::LibjxlLinear sie = jxltest::LibjxlLinearSrgb(daten);
  ASSERT_GT(sie.Profil.size(), 128u);
  EXPECT_EQ(sie.Profil[8], 2);  // version 2
  const JpegXlDecodedImage wir = JpegXlDecoder::Decode(daten, false);
  ASSERT_EQ(wir.Width, static_cast<std::int32_t>(sie.Breite));
  ASSERT_EQ(wir.Height, static_cast<std::int32_t>(sie.Hoehe));
  ASSERT_EQ(wir.SamplesPerPixel(), 3);

  const std::vector<std::uint8_t> quelle = IccStandardProfiles::BuildMatrixTrcRgb();
  Lcms l;
  l.Quelle = cmsOpenProfileFromMem(quelle.data(), static_cast<cmsUInt32Number>(quelle.size()));
  l.Ziel = cmsOpenProfileFromMem(sie.Profil.data(), static_cast<cmsUInt32Number>(sie.Profil.size()));
  ASSERT_TRUE(l.Quelle && l.Ziel);
  ASSERT_TRUE(cmsIsCLUT(l.Ziel, INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_OUTPUT));
  l.Wandler = cmsCreateTransform(l.Quelle, TYPE_RGB_DBL, l.Ziel, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                 cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
  ASSERT_TRUE(l.Wandler);

  const std::size_t n = static_cast<std::size_t>(sie.Breite) * sie.Hoehe;
  std::vector<double> kodiert(3 * n), geraet(3 * n);
  for (std::size_t i = 0; i < 3 * n; ++i)
    kodiert[i] = std::pow(std::clamp(static_cast<double>(sie.Werte[i]), 0.0, 1.0), 256.0 / 563.0);
  cmsDoTransform(l.Wandler, kodiert.data(), geraet.data(), static_cast<cmsUInt32Number>(n));

  // lcms2's values at 8 bits, rounded as the decoder rounds without dither.
  std::vector<int> erwartet(3 * n);
  for (std::size_t i = 0; i < 3 * n; ++i)
    erwartet[i] = static_cast<int>(std::floor(std::clamp(geraet[i], 0.0, 1.0) * 255 + 0.5));
  int hoechst = 0;
  std::size_t anders = 0;
  for (std::size_t i = 0; i < 3 * n; ++i) {
    const int d = std::abs(static_cast<int>((*wir.Samples)[i]) - erwartet[i]);
    hoechst = std::max(hoechst, d);
    anders += d != 0;
  }
  std::printf("icc_lut16  max %d  anders %.4f%%\n", hoechst, 100.0 * static_cast<double>(anders) / (3 * n));
  EXPECT_LE(hoechst, 1);
  jxltest::SchreibeVergleich(
      std::string(OSTREL_BINARY_DIR) + "/tests/imaging/jpegxl/verlust_icc_lut16", "lcms", wir.Width, wir.Height, 3, 3,
      [&](std::size_t j) { return static_cast<int>((*wir.Samples)[j]); }, [&](std::size_t j) { return erwartet[j]; });
}

}  // namespace
}  // namespace ostrel::imaging
