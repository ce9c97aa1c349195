// The built-in sRGB profile: its bytes, written here again from the layout tables, and
// how our reader and transform see it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/color/icc_profile.h"
#include "imaging/color/icc_standard_profiles.h"
#include "imaging/color/icc_transform.h"

namespace ostrel::imaging {
namespace {

// Stores w most significant byte first, the order ICC files use: the shifts are 24, 16, 8 and 0,
// so 576 (0x240) becomes 00 00 02 40. The four bytes must already exist in b.
void Wort(std::vector<std::uint8_t>& b, std::size_t pos, std::uint32_t w) {
  for (int i = 0; i < 4; ++i) b[pos + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
}
void Text(std::vector<std::uint8_t>& b, std::size_t pos, const std::string& t) {
  for (char c : t) b[pos++] = static_cast<std::uint8_t>(c);
}
// Values are signed 16.16 fixed point, so 65536 is 1.0 and 63190 about 0.9642. Bytes 4 to 7 are
// reserved and keep the buffer's zero fill.
void Xyz(std::vector<std::uint8_t>& b, std::size_t pos, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  Text(b, pos, "XYZ ");
  Wort(b, pos + 8, x);
  Wort(b, pos + 12, y);
  Wort(b, pos + 16, z);
}
void Desc(std::vector<std::uint8_t>& b, std::size_t pos, const std::string& ascii) {
  Text(b, pos, "desc");
  // The count includes a terminating zero, which the zero fill supplies: 22 characters give 23.
  // The empty Unicode and script parts behind the text take 78 bytes more, hence the tag length 12
  // + 23 + 78 = 113.
  Wort(b, pos + 8, static_cast<std::uint32_t>(ascii.size() + 1));
  Text(b, pos + 12, ascii);
}

std::vector<std::uint8_t> Erwartet() {
  std::vector<std::uint8_t> b(576, 0);
  Wort(b, 0, 576);
  b[8] = 2;
  b[9] = 64;
  Text(b, 12, "mntrRGB XYZ ");
  Text(b, 36, "acsp");
  Wort(b, 68, 63190);
  Wort(b, 72, 65536);
  Wort(b, 76, 54061);
  Wort(b, 128, 9);
  // Tag data starts where the table ends, at 132 + 9 * 12 = 240. Later offsets are rounded up to a
  // multiple of 4 (240 + 113 = 353 gives 356), and the three curves share one block at 436.
  const struct {
    const char* sig;
    std::uint32_t versatz, laenge;
  } tabelle[] = {{"desc", 240, 113}, {"wtpt", 356, 20}, {"rXYZ", 376, 20}, {"gXYZ", 396, 20}, {"bXYZ", 416, 20},
                 {"rTRC", 436, 14},  {"gTRC", 436, 14}, {"bTRC", 436, 14}, {"cprt", 452, 122}};
  for (std::size_t i = 0; i < 9; ++i) {
    Text(b, 132 + 12 * i, tabelle[i].sig);
    Wort(b, 136 + 12 * i, tabelle[i].versatz);
    Wort(b, 140 + 12 * i, tabelle[i].laenge);
  }
  Desc(b, 240, "sRGB (Ostrel built-in)");
  Xyz(b, 356, 63190, 65536, 54061);
  Xyz(b, 376, 28578, 14581, 912);
  Xyz(b, 396, 25241, 46981, 6362);
  Xyz(b, 416, 9376, 3973, 46799);
  Text(b, 436, "curv");
  Wort(b, 444, 1);
  // With a count of 1 the curve is a gamma in 8.8 fixed point: 0x0233 is 563 / 256, about 2.199.
  b[448] = 0x02;
  b[449] = 0x33;
  Desc(b, 452, "Public Domain ? frei verwendbar");
  return b;
}

TEST(IccStandardprofil, Bytes) {
  const auto bytes = IccStandardProfiles::BuildMatrixTrcRgb();
  EXPECT_EQ(bytes, Erwartet());
  EXPECT_NE(IccStandardProfiles::BuildMatrixTrcRgb().data(), bytes.data());
}

TEST(IccStandardprofil, Lesen) {
  const auto p = IccProfile::Parse(IccStandardProfiles::BuildMatrixTrcRgb());
  EXPECT_EQ(p.get_DeviceClass(), IccDeviceClass::Display);
  EXPECT_EQ(p.get_ColorSpace(), IccColorSpace::Rgb);
  EXPECT_EQ(p.get_ConnectionSpace(), IccColorSpace::Xyz);
  EXPECT_EQ(p.get_MajorVersion(), 2);
  EXPECT_EQ(p.get_MinorVersion(), 4);
  EXPECT_EQ(p.get_RenderingIntent(), IccRenderingIntent::Perceptual);
  ASSERT_EQ(p.get_Tags().size(), 9u);
  EXPECT_TRUE(p.get_HasMatrixTrc());
  for (std::size_t i = 5; i < 8; ++i) EXPECT_EQ(p.get_Tags()[i].Offset, 436);
  EXPECT_EQ(p.get_Tags()[8], (IccTag{"cprt", 452, 122, "desc"}));
  EXPECT_EQ(p.TextOf("desc"), "sRGB (Ostrel built-in)");
  EXPECT_EQ(p.TextOf("cprt"), "Public Domain ? frei verwendbar");
  EXPECT_EQ(p.ToString(), "sRGB (Ostrel built-in) \u2014 Display, Rgb (3 Kanaele) nach Xyz, v2.4");

  const auto t = IccColorTransform::Create(p, IccRenderingIntent::RelativeColorimetric);
  ASSERT_TRUE(t.has_value());
  // A gamma curve keeps 1 at 1, so white is the sum of the columns: X is (28578 + 25241 + 9376) /
  // 65536 = 0.96428.
  const auto weiss = t->ToConnectionSpace(std::vector<double>{1.0, 1.0, 1.0});
  EXPECT_NEAR(weiss.X, 0.9642, 1e-4);
  EXPECT_NEAR(weiss.Y, 1.0, 1e-4);
  EXPECT_NEAR(weiss.Z, 0.8249, 3e-4);  // the columns sum to 0.825088
}

}  // namespace
}  // namespace ostrel::imaging
