// Four threads decode lossy files of different transform sizes at once, before anything
// else in the process has built a cosine matrix, so the matrix cache and the colour
// tables fill while they race; every result must equal the same file decoded alone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "imaging/jpegxl_decoder.h"
#include "tests/imaging/jpegxl/testhilfe.h"

namespace ostrel::imaging {
namespace {

TEST(JpegXlVerlustFaeden, VierFaedenZugleich) {
  // Large and small transforms, restoration filters, noise, patches, subsampled chroma.
  const std::vector<std::string> namen = {"foto_e9", "verlauf_d6", "schirm_patches", "foto_rauschen",
                                          "jpeg_420", "foto_epf3", "gross_d3_e8", "foto_d0.1"};
  std::vector<std::vector<std::uint8_t>> dateien;
  for (const std::string& n : namen)
    dateien.push_back(jxltest::LiesDatei(std::string(OSTREL_JXL_VERLUST) + "/" + n + ".jxl"));
  for (const auto& d : dateien) ASSERT_FALSE(d.empty());
  std::vector<std::vector<std::vector<std::int32_t>>> ergebnis(4);
  std::vector<std::thread> faeden;
  for (int t = 0; t < 4; ++t)
    faeden.emplace_back([&, t] {
      for (std::size_t i = 0; i < dateien.size(); ++i) {
        const std::size_t j = (i + static_cast<std::size_t>(t) * 2) % dateien.size();
        ergebnis[t].push_back(*JpegXlDecoder::Decode(dateien[j], false).Samples);
      }
    });
  for (auto& f : faeden) f.join();
  for (int t = 0; t < 4; ++t)
    for (std::size_t i = 0; i < dateien.size(); ++i) {
      const std::size_t j = (i + static_cast<std::size_t>(t) * 2) % dateien.size();
      EXPECT_EQ(ergebnis[t][i], *JpegXlDecoder::Decode(dateien[j], false).Samples) << namen[j] << " in Faden " << t;
    }
}

}  // namespace
}  // namespace ostrel::imaging
