// Byte-built codestreams (tools/j2kbau/j2kbau.py) with what each must give: the
// container, the markers, tile-parts, quantization, the decoder's checks and hand-coded
// packets, each message of the reader and the decoder once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/fehler.h"
#include "imaging/jpeg2000_decoder.h"

namespace ostrel::imaging {
namespace {

namespace fs = std::filesystem;

TEST(Jpeg2000Bytes, JederFallGibtWasSeineZeileSagt) {
  const fs::path ordner = OSTREL_J2K_BYTES;
  std::ifstream liste(ordner / "faelle.txt");
  std::string zeile;
  int zahl = 0;
  while (std::getline(liste, zeile)) {
    std::vector<std::string> f;
    std::stringstream s(zeile);
    std::string feld;
    while (std::getline(s, feld, '\t')) f.push_back(feld);
    ASSERT_GE(f.size(), 3u) << zeile;
    SCOPED_TRACE(f[0]);
    ++zahl;
    std::ifstream d(ordner / f[0], std::ios::binary);
    const std::vector<std::uint8_t> daten{std::istreambuf_iterator<char>(d), std::istreambuf_iterator<char>()};
    try {
      const Jpeg2000Image bild = Jpeg2000ImageDecoder::Decode(daten);
      ASSERT_EQ(f[1], "ok") << "dekodiert, erwartet: " << f[2];
      EXPECT_EQ(bild.Width, std::stoi(f[2]));
      EXPECT_EQ(bild.Height, std::stoi(f[3]));
      EXPECT_EQ(bild.Components, std::stoi(f[4]));
      ASSERT_EQ(bild.Samples->size(), std::size_t(bild.Components));
      EXPECT_EQ((*bild.Samples)[0][0], std::stoll(f[5]));
    } catch (const Fehler& e) {
      EXPECT_EQ(f[1], e.Art()) << e.what();
      EXPECT_EQ(f[2], e.what());
    }
  }
  EXPECT_GT(zahl, 60);
}

}  // namespace
}  // namespace ostrel::imaging
