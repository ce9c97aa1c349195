// Differential test against liblcms2: forward and backward transforms of the profiles of
// icc-profiles-free and of the corpus lcms_korpus.c writes at build time, on a grid plus
// 0, 1 and out-of-range inputs. lcms2 interpolates three-input grids tetrahedrally where
// ours is trilinear, and it computes in single precision: tables affine within each
// cell agree within 1e-4, smooth tables within 2e-3, matrix/TRC within 2e-5. The largest
// difference of each profile is printed.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imaging/color/icc_profile.h"
#include "imaging/color/icc_standard_profiles.h"
#include "imaging/color/icc_transform.h"

namespace ostrel::imaging {
namespace {

std::vector<std::uint8_t> Lies(const std::string& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

// lcms2's double formats: CMYK in percent, Lab and XYZ as colours (`Lab`, `Xyz`:
// device values in the table encoding of the profile's version), the others in 0..1.
struct Format {
  cmsUInt32Number typ;
  double skala;
  enum { Zahl, Lab, Xyz } art = Zahl;
  bool alt = false;
};

Format FormatVon(const IccProfile& p) {
  const bool alt = p.get_MajorVersion() < 4;
  switch (p.get_ColorSpace()) {
    case IccColorSpace::Gray: return {TYPE_GRAY_DBL, 1};
    case IccColorSpace::Rgb: return {TYPE_RGB_DBL, 1};
    case IccColorSpace::Cmyk: return {TYPE_CMYK_DBL, 100};
    case IccColorSpace::Lab: return {TYPE_Lab_DBL, 1, Format::Lab, alt};
    case IccColorSpace::Xyz: return {TYPE_XYZ_DBL, 1, Format::Xyz, alt};
    default: return {0, 1};
  }
}

// Device values (0..1 table encoding) as lcms2's colour doubles, and back.
void ZuLcms(const Format& f, const double* d, double* aus, std::size_t n) {
  const double l = f.alt ? 100.390625 : 100.0, ab = f.alt ? 65535.0 / 256 : 255.0;
  if (f.art == Format::Lab) {
    aus[0] = d[0] * l;
    aus[1] = d[1] * ab - 128;
    aus[2] = d[2] * ab - 128;
  } else {
    for (std::size_t i = 0; i < n; ++i) aus[i] = f.art == Format::Xyz ? d[i] * 65535 / 32768 : d[i] * f.skala;
  }
}
void VonLcms(const Format& f, const double* w, double* d, std::size_t n) {
  const double l = f.alt ? 100.390625 : 100.0, ab = f.alt ? 65535.0 / 256 : 255.0;
  if (f.art == Format::Lab) {
    d[0] = w[0] / l;
    d[1] = (w[1] + 128) / ab;
    d[2] = (w[2] + 128) / ab;
  } else {
    for (std::size_t i = 0; i < n; ++i) d[i] = f.art == Format::Xyz ? w[i] * 32768 / 65535 : w[i] / f.skala;
  }
}

// Device samples: a grid of `n` steps per channel (fewer for four channels), 0 and 1 on
// it, and out-of-range values where the format can carry them.
std::vector<std::vector<double>> Proben(int kanaele, bool aussen) {
  const int n = kanaele == 4 ? 9 : kanaele == 1 ? 257 : 17;
  std::vector<double> werte;
  for (int i = 0; i < n; ++i) werte.push_back(std::round(i / double(n - 1) * 65535) / 65535);
  if (aussen) {
    werte.push_back(-0.25);
    werte.push_back(1.25);
  }
  std::vector<std::vector<double>> proben;
  std::vector<std::size_t> idx(static_cast<std::size_t>(kanaele), 0);
  while (true) {
    std::vector<double> p;
    for (std::size_t i : idx) p.push_back(werte[i]);
    proben.push_back(p);
    std::size_t k = 0;
    while (k < idx.size() && ++idx[k] == werte.size()) idx[k++] = 0;
    if (k == idx.size()) break;
  }
  return proben;
}

struct Ergebnis {
  bool vorwaerts = false, rueckwaerts = false;
  double vor = 0, rueck = 0;
};

Ergebnis Vergleiche(const std::vector<std::uint8_t>& bytes, IccRenderingIntent intent) {
  Ergebnis e;
  const auto ours = IccProfile::Parse(bytes);
  cmsHPROFILE h = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
  cmsHPROFILE xyz = cmsCreateXYZProfile();
  const Format f = FormatVon(ours);
  const int kanaele = IccColorSpaceExtensions::ChannelCount(ours.get_ColorSpace());
  const auto flags = cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE;
  const auto lcmsIntent = static_cast<cmsUInt32Number>(intent);

  if (const auto t = IccColorTransform::Create(ours, intent)) {
    e.vorwaerts = true;
    cmsHTRANSFORM x = cmsCreateTransform(h, f.typ, xyz, TYPE_XYZ_DBL, lcmsIntent, flags);
    EXPECT_NE(x, nullptr);
    for (const auto& p : Proben(kanaele, f.art == Format::Zahl)) {
      // lcms2 extrapolates curves beyond 0..1 where ours clamps first: it gets the
      // clamped value, ours the raw one.
      double geklemmt[4], ein[4];
      for (std::size_t i = 0; i < p.size(); ++i) geklemmt[i] = std::clamp(p[i], 0.0, 1.0);
      ZuLcms(f, geklemmt, ein, p.size());
      cmsCIEXYZ soll;
      cmsDoTransform(x, ein, &soll, 1);
      const IccXyz ist = t->ToConnectionSpace(p);
      e.vor = std::max({e.vor, std::fabs(ist.X - soll.X), std::fabs(ist.Y - soll.Y), std::fabs(ist.Z - soll.Z)});
    }
    cmsDeleteTransform(x);
  }
  if (const auto r = IccBackwardTransform::Create(ours, intent); r && f.typ != 0) {
    e.rueckwaerts = true;
    cmsHTRANSFORM x = cmsCreateTransform(xyz, TYPE_XYZ_DBL, h, f.typ, lcmsIntent, flags);
    EXPECT_NE(x, nullptr);
    std::vector<double> ist(static_cast<std::size_t>(r->get_Lut().get_OutputChannels()));
    for (const auto& p : Proben(3, false)) {
      const double ein[3] = {p[0] * 1.1, p[1] * 1.1, p[2] * 1.1};
      double lcms[4], soll[4];
      cmsDoTransform(x, ein, lcms, 1);
      VonLcms(f, lcms, soll, ist.size());
      r->FromConnectionSpace(ein[0], ein[1], ein[2], ist);
      for (std::size_t j = 0; j < ist.size(); ++j) e.rueck = std::max(e.rueck, std::fabs(ist[j] - soll[j]));
    }
    cmsDeleteTransform(x);
  }
  cmsCloseProfile(xyz);
  cmsCloseProfile(h);
  return e;
}

struct Fall {
  std::string pfad;
  IccRenderingIntent intent;
  double grenze;
  bool vorwaerts, rueckwaerts;
};

void Pruefe(const Fall& fall) {
  SCOPED_TRACE(fall.pfad);
  const auto bytes = Lies(fall.pfad);
  ASSERT_FALSE(bytes.empty());
  const Ergebnis e = Vergleiche(bytes, fall.intent);
  std::printf("%-60s vorwaerts %.3g rueckwaerts %.3g\n", fall.pfad.c_str(), e.vor, e.rueck);
  EXPECT_EQ(e.vorwaerts, fall.vorwaerts);
  EXPECT_EQ(e.rueckwaerts, fall.rueckwaerts);
  EXPECT_LE(e.vor, fall.grenze);
  EXPECT_LE(e.rueck, fall.grenze);
}

const std::string kSystem = "/usr/share/color/icc/";

TEST(IccLcms, FreieProfile) {
  const auto rel = IccRenderingIntent::RelativeColorimetric;
  const Fall faelle[] = {
      // lcms2 evaluates its pipelines in single precision: matrix/TRC agrees to 2e-5.
      {kSystem + "sRGB.icc", rel, 2e-5, true, false},
      {kSystem + "compatibleWithAdobeRGB1998.icc", rel, 2e-5, true, false},
      {kSystem + "LStar-RGB.icc", rel, 2e-5, true, false},
      {kSystem + "CineonLog_M.icc", rel, 2e-5, true, false},
      {kSystem + "LCMSLABI.ICM", IccRenderingIntent::Perceptual, 2e-3, true, true},
      {kSystem + "LCMSXYZI.ICM", IccRenderingIntent::Perceptual, 2e-3, true, true},
      {kSystem + "ITULab.icc", IccRenderingIntent::Perceptual, 2e-3, true, true},
      {kSystem + "Gray.icc", rel, 0, false, false},
  };
  for (const auto& f : faelle) Pruefe(f);
}

TEST(IccLcms, Korpus) {
  std::ifstream liste(std::string(OSTREL_ICC_KORPUS) + "/liste.txt");
  std::string name;
  int zahl = 0;
  while (std::getline(liste, name)) {
    const bool rueck = name.find("_b2a_") != std::string::npos;
    // Affine cells agree up to lcms2's single-precision pipeline (about 6e-5 seen).
    const double grenze = name.find("glatt") != std::string::npos ? 2e-3 : 1e-4;
    Pruefe({std::string(OSTREL_ICC_KORPUS) + "/" + name + ".icc", IccRenderingIntent::RelativeColorimetric, grenze,
            !rueck, rueck});
    ++zahl;
  }
  EXPECT_GT(zahl, 0);
}

// The built-in profile through lcms2's own tag reader: the same columns and gamma.
TEST(IccLcms, StandardprofilImTagLeser) {
  const auto bytes = IccStandardProfiles::BuildMatrixTrcRgb();
  cmsHPROFILE h = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
  ASSERT_NE(h, nullptr);
  const auto ours = IccProfile::Parse(bytes);
  const auto t = IccColorTransform::FromMatrixTrc(ours);
  ASSERT_TRUE(t.has_value());
  const cmsTagSignature spalten[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
  for (int s = 0; s < 3; ++s) {
    const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(h, spalten[s]));
    ASSERT_NE(xyz, nullptr);
    EXPECT_EQ(xyz->X, t->get_Matrix()[static_cast<std::size_t>(s)]);
    EXPECT_EQ(xyz->Y, t->get_Matrix()[static_cast<std::size_t>(3 + s)]);
    EXPECT_EQ(xyz->Z, t->get_Matrix()[static_cast<std::size_t>(6 + s)]);
  }
  const auto* trc = static_cast<const cmsToneCurve*>(cmsReadTag(h, cmsSigRedTRCTag));
  ASSERT_NE(trc, nullptr);
  EXPECT_NEAR(cmsEstimateGamma(trc, 0.001), 2.19921875, 1e-3);
  EXPECT_EQ(t->get_Curves()[0].get_Gamma(), 2.19921875);
  cmsCloseProfile(h);
}

}  // namespace
}  // namespace ostrel::imaging
