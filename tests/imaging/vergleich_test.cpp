// Decoders against ImageMagick's RGBA dumps of files that real encoders wrote
// (tools/bildbau/rgbakorpus.py). Where a format's rules depart from ImageMagick, the
// file is listed with the reason and the byte-built table tests decide instead.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "imaging/bmp_decoder.h"
#include "imaging/ico_decoder.h"
#include "imaging/pnm_decoder.h"
#include "imaging/psd_decoder.h"
#include "imaging/tga_decoder.h"
#include "libpng_anker.h"

namespace ostrel::imaging {
namespace {

std::vector<std::uint8_t> Lies(const std::filesystem::path& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

using Dekoder = std::function<RgbaImage(Bytes)>;

// Files whose pixels differ from ImageMagick by the format's own rule, with the reason.
const std::map<std::string, std::string>& Abweichungen() {
  static const std::map<std::string, std::string> liste = {
      {"p1.pbm", "netpbm writes plain bitmap digits without blanks; a digit run is one number here (p1_getrennt.pbm "
                 "is the same raster with blanks)"},
      {"cmyk.psd", "CMYK becomes c x k / 255 rounded down, ImageMagick rounds to nearest: one off in places"}};
  return liste;
}

// BMP bit fields narrower than 8 bits: ImageMagick shifts a field's value v to the top
// of the byte; ours scale it to 0..255 with rounding ((2^n - 1) / 2 + v * 255) / (2^n - 1),
// so 31 of 5 bits is 255. The dump's v is recovered and scaled our way, so the files
// still compare every pixel. Bits per channel R, G, B, A (0: left as it is).
const std::map<std::string, std::array<int, 4>>& Feldbreiten() {
  static const std::map<std::string, std::array<int, 4>> liste = {
      {"im_555.bmp", {5, 5, 5, 0}}, {"im_565.bmp", {5, 6, 5, 0}}, {"im_4444.bmp", {4, 4, 4, 4}}};
  return liste;
}

void SkaliereWieBitfelder(std::vector<std::uint8_t>& ref, const std::array<int, 4>& bits) {
  for (std::size_t i = 0; i < ref.size(); ++i) {
    const int n = bits[i % 4];
    if (n == 0) continue;
    const int v = ref[i] >> (8 - n), max = (1 << n) - 1;
    ref[i] = static_cast<std::uint8_t>((max / 2 + v * 255) / max);
  }
}

// `nurDeckend`: colours are compared where both images are opaque, alpha everywhere.
// ImageMagick recomputes the colour of partly transparent pixels of a PSD's merged
// image (as if the stored colour were matted); the decoder shows the stored samples.
void Vergleiche(const std::string& format, const Dekoder& dekodiere, int mindestens, bool nurDeckend = false) {
  const std::filesystem::path ordner = std::filesystem::path(OSTREL_RGBAKORPUS) / format;
  int verglichen = 0;
  for (const auto& eintrag : std::filesystem::directory_iterator(ordner)) {
    const std::string name = eintrag.path().filename().string();
    const auto endung = eintrag.path().extension();
    if (endung == ".rgba" || endung == ".rgba16" || endung == ".masse") continue;
    SCOPED_TRACE(name);
    if (Abweichungen().count(name)) continue;
    const RgbaImage bild = dekodiere(Lies(eintrag.path()));
    std::ifstream masse(eintrag.path().string() + ".masse");
    int w = 0, h = 0;
    masse >> w >> h;
    EXPECT_EQ(bild.get_Width(), w);
    EXPECT_EQ(bild.get_Height(), h);
    auto ref = Lies(eintrag.path().string() + ".rgba");
    if (ref.empty()) {
      // 16-bit samples: the decoder shows their high bytes.
      const auto breit = Lies(eintrag.path().string() + ".rgba16");
      for (std::size_t i = 0; i < breit.size(); i += 2) ref.push_back(breit[i]);
    }
    if (const auto f = Feldbreiten().find(name); f != Feldbreiten().end()) SkaliereWieBitfelder(ref, f->second);
    ASSERT_EQ(bild.get_Rgba().size(), ref.size());
    std::size_t abweichend = 0, erste = 0;
    for (std::size_t i = 0; i < ref.size(); i += 4) {
      const std::uint8_t* a = &bild.get_Rgba()[i];
      const bool gleich = nurDeckend && (a[3] != 255 || ref[i + 3] != 255) ? a[3] == ref[i + 3]
                                                                           : std::memcmp(a, &ref[i], 4) == 0;
      if (!gleich && abweichend++ == 0) erste = i / 4;
    }
    EXPECT_EQ(abweichend, 0u) << "erster Bildpunkt " << erste << ": ours "
                              << int(bild.get_Rgba()[erste * 4]) << "," << int(bild.get_Rgba()[erste * 4 + 1]) << ","
                              << int(bild.get_Rgba()[erste * 4 + 2]) << "," << int(bild.get_Rgba()[erste * 4 + 3])
                              << " ImageMagick " << int(ref[erste * 4]) << "," << int(ref[erste * 4 + 1]) << ","
                              << int(ref[erste * 4 + 2]) << "," << int(ref[erste * 4 + 3]);
    if (verglichen == 0)
      test::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/tests/imaging/vergleich_" + name + ".png", bild.get_Width(),
                        bild.get_Height(), bild.get_Rgba());
    ++verglichen;
  }
  EXPECT_GE(verglichen, mindestens);
}

TEST(Vergleich, Bmp) { Vergleiche("bmp", [](Bytes b) { return BmpDecoder::Decode(b); }, 15); }

TEST(Vergleich, IcoAndCur) {
  const Dekoder groesstes = [](Bytes b) { return *IcoDecoder::Decode(b); };
  Vergleiche("ico", groesstes, 4);
  Vergleiche("cur", groesstes, 1);
}

}  // namespace
}  // namespace ostrel::imaging

namespace ostrel::imaging {
namespace {

TEST(Vergleich, Tga) { Vergleiche("tga", [](Bytes b) { return TgaDecoder::Decode(b); }, 9); }

TEST(Vergleich, Pnm) { Vergleiche("pnm", [](Bytes b) { return PnmDecoder::Decode(b); }, 9); }

// Raw rasters take a path of their own (a table per maximum); they must give exactly the
// pixels of the same samples written as digits, also for samples above the maximum.
TEST(Vergleich, PnmRawEqualsPlain) {
  for (const int maximum : {1, 7, 100, 254, 255, 256, 1000, 65535}) {
    for (const bool farbig : {false, true}) {
      SCOPED_TRACE(std::to_string(maximum) + (farbig ? " P6" : " P5"));
      const int w = 37, h = 5, kanaele = farbig ? 3 : 1;
      const std::string kopf = std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(maximum) + "\n";
      std::string klar = (farbig ? "P3 " : "P2 ") + kopf, roh = (farbig ? "P6 " : "P5 ") + kopf;
      const int grenze = std::min(maximum < 256 ? 255 : 65535, maximum + maximum / 3 + 1);
      for (int i = 0; i < w * h * kanaele; ++i) {
        const int wert = (i * 7919) % (grenze + 1);
        klar += std::to_string(wert) + (i % 16 == 15 ? "\n" : " ");
        if (maximum >= 256) roh += static_cast<char>(wert >> 8);
        roh += static_cast<char>(wert & 0xFF);
      }
      auto bytes = [](const std::string& t) { return Bytes(reinterpret_cast<const std::uint8_t*>(t.data()), t.size()); };
      EXPECT_EQ(PnmDecoder::Decode(bytes(roh)).get_Rgba(), PnmDecoder::Decode(bytes(klar)).get_Rgba());
    }
  }
}

TEST(Vergleich, PsdAndPsb) { Vergleiche("psd", [](Bytes b) { return PsdDecoder::Decode(b); }, 15, true); }

}  // namespace
}  // namespace ostrel::imaging
