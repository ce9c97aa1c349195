// Encoder-made lossless files against djxl's decoding of the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "base/fehler.h"
#include <string>

#include "imaging/jpegxl/jxl_kopf_intern.h"
#include "imaging/jpegxl_decoder.h"
#include "tests/imaging/jpegxl/libjxl_anker.h"
#include "tests/imaging/webp/testhilfe.h"
#include "tests/imaging/jpegxl/testhilfe.h"

namespace ostrel::imaging {
namespace {

// One line of liste.txt. ReferenzBits is the depth of the reference file, which can differ from
// that of the JPEG XL image.
struct Probe {
  std::string Name, Jxl, Referenz;
  int ReferenzBits = 0;
  std::string Kopf;  // jxlinfo's "W H bits colour alpha"
};

std::vector<Probe> Proben() {
  std::vector<Probe> p;
  std::ifstream f(std::string(OSTREL_JXL_PROBEN) + "/liste.txt");
  std::string zeile;
  while (std::getline(f, zeile)) {
    // Four tabs separate five fields; what follows the fourth is kept whole as Kopf, spaces
    // included. An empty line has no tab and is skipped.
    const auto a = zeile.find('\t'), b = zeile.find('\t', a + 1), c = zeile.find('\t', b + 1);
    const auto d = zeile.find('\t', c + 1);
    if (d == std::string::npos) continue;
    p.push_back({zeile.substr(0, a), zeile.substr(a + 1, b - a - 1), zeile.substr(b + 1, c - b - 1),
                 std::stoi(zeile.substr(c + 1, d - c - 1)), zeile.substr(d + 1)});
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
    // A refused file is recorded and the loop goes on to the next, whereas a failed ASSERT below
    // ends the whole test.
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
      // The reference is scaled to the image's own depth, rounding to nearest. From 16 to 10 bits,
      // 32799 * 1023 / 65535 is 511.99 and becomes 512, where truncation would give 511. The
      // 64-bit mb keeps the product from overflowing at greater depths.
      const std::int64_t mb = (1 << ist.BitsPerSample) - 1, mr = soll.Hoechst;
      for (auto& w : soll.Werte) w = static_cast<std::int32_t>((w * mb * 2 + mr) / (2 * mr));
      soll.Hoechst = static_cast<int>(mb);
    }
    ASSERT_EQ((1 << ist.BitsPerSample) - 1, soll.Hoechst);
    // djxl writes colour and alpha; further extra channels are not in its output.
    const int kanaele = ist.ColourChannels + (ist.AlphaChannel >= 0 ? 1 : 0);
    ASSERT_EQ(kanaele, soll.Kanaele);
    // The two sides step differently: spp strides over all the decoder's channels, kanaele over
    // those in the reference.
    const int spp = ist.SamplesPerPixel();
    std::size_t abweichungen = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(ist.Width) * ist.Height; ++i) {
      for (int c = 0; c < kanaele; ++c) {
        // AlphaChannel counts among the extra channels, not among all. For RGB whose alpha is the
        // second extra channel it is 1, and alpha is read at index 3 + 1 = 4.
        const int quelle = c < ist.ColourChannels ? c : ist.ColourChannels + ist.AlphaChannel;
        // The counter moves only on a mismatch; the first three are printed, the rest only
        // counted, so a wholly wrong image does not flood the log.
        if ((*ist.Samples)[i * spp + quelle] != soll.Werte[i * kanaele + c] && abweichungen++ < 3)
          ADD_FAILURE() << "Bildpunkt " << i << " Kanal " << c << ": " << (*ist.Samples)[i * spp + quelle]
                        << " statt " << soll.Werte[i * kanaele + c];
      }
    }
    EXPECT_EQ(abweichungen, 0u);
  }
}

TEST(JpegXlProben, KoepfeWieJxlinfo) {
  for (const Probe& p : Proben()) {
    SCOPED_TRACE(p.Name);
    const auto jxl = jxltest::LiesDatei(p.Jxl);
    // Only the headers are read here, so a failure points at header parsing rather than at the
    // sample decoding.
    const auto cs = JpegXlContainer::ExtractCodestream(jxl);
    const JpegXlImageInfo info = JpegXlImageHeader::ReadHeaders(cs).first;
    const std::string ist = std::to_string(info.Width) + " " + std::to_string(info.Height) + " " +
                            std::to_string(info.BitsPerSample) + " " + std::to_string(info.ColourChannels) + " " +
                            (info.HasAlpha() ? "1" : "0");
    EXPECT_EQ(ist, p.Kopf);
    // The list holds lossless files, whose samples stay in their own colour space.
    EXPECT_FALSE(info.XybEncoded);
  }
}

// One line of weitere.txt. What Bezug names depends on Art: for "icc" the expected profile, for
// "jxlp" the bare codestream; the other tests do not read it.
struct Weitere {
  std::string Art, Name, Jxl, Bezug;
};

std::vector<Weitere> WeitereProben(const std::string& art) {
  std::vector<Weitere> w;
  std::ifstream f(std::string(OSTREL_JXL_PROBEN) + "/weitere.txt");
  std::string zeile;
  while (std::getline(f, zeile)) {
    std::vector<std::string> t;
    std::size_t a = 0;
    // Each round cuts the field before the next tab; the tail after the last tab is added below,
    // so three tabs give four fields. Lines with another count or another Art are passed over.
    for (std::size_t b; (b = zeile.find('\t', a)) != std::string::npos; a = b + 1) t.push_back(zeile.substr(a, b - a));
    t.push_back(zeile.substr(a));
    if (t.size() == 4 && t[0] == art) w.push_back({t[0], t[1], t[2], t[3]});
  }
  return w;
}

TEST(JpegXlProben, EingebetteteProfileByteGenau) {
  const auto proben = WeitereProben("icc");
  // An exact count, so that a missing list or a lost entry fails instead of leaving the loop with
  // nothing to check.
  ASSERT_EQ(proben.size(), 4u);
  for (const auto& p : proben) {
    SCOPED_TRACE(p.Name);
    const auto cs = JpegXlContainer::ExtractCodestream(jxltest::LiesDatei(p.Jxl));
    const JpegXlImageInfo info = JpegXlImageHeader::ReadHeaders(cs).first;
    ASSERT_TRUE(info.WantsIccProfile);
    ASSERT_TRUE(info.IccProfileBytes);
    EXPECT_EQ(*info.IccProfileBytes, jxltest::LiesDatei(p.Bezug));
    // Reading the profile is not enough: the samples after it must decode too, which needs the
    // reader to stand at the right bit once the profile ends.
    EXPECT_NO_THROW(JpegXlDecoder::Decode(jxltest::LiesDatei(p.Jxl), false));
  }
}

TEST(JpegXlProben, JxlpTeileInBeliebigerFolge) {
  const auto proben = WeitereProben("jxlp");
  ASSERT_EQ(proben.size(), 2u);
  for (const auto& p : proben) {
    SCOPED_TRACE(p.Name);
    const auto behaelter = jxltest::LiesDatei(p.Jxl);
    const auto nackt = jxltest::LiesDatei(p.Bezug);
    // The joined parts are compared first, so a wrong order shows up here as a container error
    // before any samples are compared.
    EXPECT_EQ(JpegXlContainer::ExtractCodestream(behaelter), nackt);
    EXPECT_EQ(*JpegXlDecoder::Decode(behaelter, false).Samples, *JpegXlDecoder::Decode(nackt, false).Samples);
  }
}

TEST(JpegXlProben, AnimationenErsterRahmenWieLibjxl) {
  const auto proben = WeitereProben("anim");
  ASSERT_EQ(proben.size(), 2u);
  for (const auto& p : proben) {
    SCOPED_TRACE(p.Name);
    const auto jxl = jxltest::LiesDatei(p.Jxl);
    const JpegXlDecodedImage ist = JpegXlDecoder::Decode(jxl, false);
    const jxltest::LibjxlBild soll = jxltest::LibjxlErsterRahmen(jxl);
    ASSERT_EQ(ist.Width, static_cast<int>(soll.Breite));
    ASSERT_EQ(ist.Height, static_cast<int>(soll.Hoehe));
    // libjxl is asked for 8-bit samples, so the values can be compared directly only at this
    // depth.
    ASSERT_EQ(ist.BitsPerSample, 8);
    const int k = static_cast<int>(soll.Kanaele), spp = ist.SamplesPerPixel();
    ASSERT_EQ(k, ist.ColourChannels + (ist.AlphaChannel >= 0 ? 1 : 0));
    std::size_t abweichungen = 0;
    for (std::size_t i = 0; i < soll.Breite * soll.Hoehe; ++i)
      for (int c = 0; c < k; ++c) {
        const int q = c < ist.ColourChannels ? c : ist.ColourChannels + ist.AlphaChannel;
        if ((*ist.Samples)[i * spp + q] != soll.Werte[i * k + c]) ++abweichungen;
      }
    EXPECT_EQ(abweichungen, 0u);
  }
}

TEST(JpegXlProben, GleitkommaWirdVerweigert) {
  const auto proben = WeitereProben("gleitkomma");
  ASSERT_EQ(proben.size(), 1u);
  try {
    JpegXlDecoder::Decode(jxltest::LiesDatei(proben[0].Jxl), false);
    ADD_FAILURE() << "kein Fehler";
  } catch (const NichtUnterstuetzt& e) {
    EXPECT_STREQ(e.what(), "JPEG XL: Gleitkomma-Abtastwerte werden nicht dekodiert.");
  }
}

// What a few decodes look like, as 8-bit PNGs in the build folder (alpha left out).
TEST(JpegXlProben, SchreibtPngsZumAnsehen) {
  const std::vector<std::string> namen = {"rgb_e9", "grau_alpha", "squeeze_R1", "palette_flach",
                                          "gross_1100x1100", "rgb_10bit"};
  int geschrieben = 0;
  for (const Probe& p : Proben()) {
    if (std::find(namen.begin(), namen.end(), p.Name) == namen.end()) continue;
    const JpegXlDecodedImage b = JpegXlDecoder::Decode(jxltest::LiesDatei(p.Jxl), false);
    std::vector<std::uint8_t> acht;
    // Deeper samples keep their top 8 bits: for 10 bits the shift is 2, and 1023 becomes 255.
    // Shallower ones are not scaled up. Grey images repeat their one colour channel in red, green
    // and blue through the min below.
    const int spp = b.SamplesPerPixel(), schiebe = std::max(0, b.BitsPerSample - 8);
    for (std::size_t i = 0; i < static_cast<std::size_t>(b.Width) * b.Height; ++i)
      for (int c = 0; c < 4; ++c)
        acht.push_back(c == 3 ? 255
                              : static_cast<std::uint8_t>((*b.Samples)[i * spp + std::min(c, b.ColourChannels - 1)] >>
                                                          schiebe));
    testhilfe::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/tests/imaging/jpegxl/" + p.Name + ".png", b.Width,
                           b.Height, acht);
    ++geschrieben;
  }
  // A name in namen that the list no longer has makes the count fall short.
  EXPECT_EQ(geschrieben, static_cast<int>(namen.size()));
}

}  // namespace
}  // namespace ostrel::imaging
