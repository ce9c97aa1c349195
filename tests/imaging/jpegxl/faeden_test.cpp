// Four threads decode the encoder-made fixtures at once; every result equals the one
// decoded alone. The decoder keeps nothing between calls, so nothing may race.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "imaging/jpegxl_decoder.h"
#include "tests/imaging/jpegxl/testhilfe.h"

namespace ostrel::imaging {
namespace {

TEST(JpegXlFaeden, VierFaedenZugleich) {
  std::vector<std::vector<std::uint8_t>> dateien;
  std::ifstream f(std::string(OSTREL_JXL_PROBEN) + "/liste.txt");
  for (std::string zeile; std::getline(f, zeile) && dateien.size() < 24;) {
    const auto a = zeile.find('\t'), b = zeile.find('\t', a + 1);
    if (b == std::string::npos || zeile.find("gross_1100") != std::string::npos) continue;
    dateien.push_back(jxltest::LiesDatei(zeile.substr(a + 1, b - a - 1)));
  }
  ASSERT_GE(dateien.size(), 20u);
  std::vector<std::vector<std::int32_t>> allein;
  for (const auto& d : dateien) allein.push_back(*JpegXlDecoder::Decode(d, false).Samples);
  std::vector<int> fehler(4, 0);
  std::vector<std::thread> faeden;
  for (int t = 0; t < 4; ++t)
    faeden.emplace_back([&, t] {
      for (std::size_t i = 0; i < dateien.size(); ++i) {
        const std::size_t j = (i + static_cast<std::size_t>(t) * 5) % dateien.size();
        if (*JpegXlDecoder::Decode(dateien[j], false).Samples != allein[j]) ++fehler[t];
      }
    });
  for (auto& f : faeden) f.join();
  EXPECT_EQ(fehler, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace ostrel::imaging
