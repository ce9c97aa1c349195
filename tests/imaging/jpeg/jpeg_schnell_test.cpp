// The faster Huffman path against the bit-serial one: over every fixture, the fuzz
// seeds and damaged variants of them (cut, bytes changed), both give the same pixels or
// the same error kind and message.

#include <gtest/gtest.h>

#include <filesystem>

#include "base/fehler.h"
#include "imaging/jpeg/jpeg_decoder.h"
#include "testhilfe.h"

namespace ostrel::imaging {
namespace {

std::string Ergebnis(DecodedImage (*f)(Bytes), const std::vector<std::uint8_t>& d) {
  try {
    const auto b = f(d);
    const auto& p = b.get_Pixels();
    std::uint64_t h = 1469598103934665603ull;
    for (auto x : p) h = (h ^ x) * 1099511628211ull;
    return std::to_string(b.get_Width()) + "x" + std::to_string(b.get_Height()) + " " + std::to_string(h);
  } catch (const Fehler& e) {
    return std::string(e.Art()) + ": " + e.what();
  }
}

TEST(JpegSchnell, GleichDemBitweisenWeg) {
  std::vector<std::filesystem::path> dateien;
  for (const char* ordner : {OSTREL_JPEG_FIXTURES, OSTREL_SOURCE_DIR "/fuzz/korpus/jpeg"})
    for (const auto& e : std::filesystem::directory_iterator(ordner))
      if (e.path().extension() == ".jpg") dateien.push_back(e.path());
  ASSERT_GT(dateien.size(), 150u);
  std::uint32_t zufall = 1;
  int fehler = 0;
  for (const auto& pfad : dateien) {
    const auto d = jpegtest::LiesDatei(pfad.string());
    std::vector<std::vector<std::uint8_t>> varianten = {d};
    for (std::size_t schnitt : {d.size() / 2, d.size() - 3, d.size() * 3 / 4}) varianten.emplace_back(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(schnitt));
    for (int i = 0; i < 6; ++i) {
      auto v = d;
      zufall = zufall * 1103515245 + 12345;
      const std::size_t stelle = v.size() / 2 + (zufall >> 8) % (v.size() / 2);
      v[stelle] = static_cast<std::uint8_t>(i == 0 ? 0xFF : zufall >> 24);
      varianten.push_back(v);
    }
    for (const auto& v : varianten) {
      const auto schnell = Ergebnis(&JpegDecoder::Decode, v);
      const auto bitweise = Ergebnis(&JpegDecoder::DecodeBitweise, v);
      if (schnell != bitweise && fehler++ < 5) ADD_FAILURE() << pfad << ": " << schnell << " | " << bitweise;
    }
  }
  EXPECT_EQ(fehler, 0);
}

}  // namespace
}  // namespace ostrel::imaging
