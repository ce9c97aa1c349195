// The encoders' files (heif-enc, avifenc, and the writer's wraps of x265 and aomenc
// streams) as this build reads them with the decoders' stand-ins: each status is a row,
// and sizes, primary item, alpha and depth agree with heif-info.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "imaging/heif/heif_intern.h"
#include "imaging/heif_decoder.h"
#include "tests/imaging/spur_intern.h"

namespace ostrel::imaging {
namespace {

using namespace heif_intern;

const std::string Av1Rest = " Bytes). Pixel nicht dekodiert: AV1: die Rekonstruktion ist noch nicht eingebaut.";
const std::string HevcRest = " Bytes). Pixel nicht dekodiert (nicht unterstuetzter Merkmalssatz; v1-Grenze).";

// The status with {B} standing for BitstreamLength.
const std::map<std::string, std::string> Erwartet = {
    {"avif_aom_420.avif", "AV1-Container + Sequenzkopf geparst (kodiert 160x120, Chroma 4:2:0, 8 bit; Bitstrom {B}" + Av1Rest},
    {"avif_rav1e_420.avif", "AV1-Container + Sequenzkopf geparst (kodiert 160x120, Chroma 4:2:0, 8 bit; Bitstrom {B}" + Av1Rest},
    {"avif_400.avif", "AV1-Container + Sequenzkopf geparst (kodiert 160x120, Chroma monochrom, 8 bit; Bitstrom {B}" + Av1Rest},
    {"avif_422.avif", "AV1-Container + Sequenzkopf geparst (kodiert 160x120, Chroma 4:2:2, 8 bit; Bitstrom {B}" + Av1Rest},
    {"avif_444.avif", "AV1-Container + Sequenzkopf geparst (kodiert 160x120, Chroma 4:4:4, 8 bit; Bitstrom {B}" + Av1Rest},
    {"avif_10.avif", "AV1-Container + Sequenzkopf geparst (kodiert 160x120, Chroma 4:4:4, 10 bit; Bitstrom {B}" + Av1Rest},
    {"avif_12.avif", "AV1-Container + Sequenzkopf geparst (kodiert 160x120, Chroma 4:4:4, 12 bit; Bitstrom {B}" + Av1Rest},
    {"avif_alpha.avif", "AV1-Container + Sequenzkopf geparst (kodiert 160x120, Chroma 4:4:4, 8 bit; Bitstrom {B}" + Av1Rest},
    {"avif_verlustfrei.avif", "AV1-Container + Sequenzkopf geparst (kodiert 160x120, Chroma 4:4:4, 8 bit; Bitstrom {B}" + Av1Rest},
    {"avif_gitter.avif", "Kachelgitter nicht zusammengesetzt: mindestens eine Kachel liess sich nicht dekodieren."},
    {"heic_standard.heic", "HEVC-Container + SPS geparst (kodiert 160x120, Chroma 4:2:0, 8 bit; Bitstrom {B}" + HevcRest},
    {"heic_x265.heic", "HEVC-Container + SPS geparst (kodiert 160x120, Chroma 4:2:0, 8 bit; Bitstrom {B}" + HevcRest},
    {"heic_alpha.heic", "HEVC-Container + SPS geparst (kodiert 160x120, Chroma 4:2:0, 8 bit; Bitstrom {B}" + HevcRest},
    {"heic_10.heic", "HEVC-Container + SPS geparst (kodiert 160x120, Chroma 4:2:0, 10 bit; Bitstrom {B}" + HevcRest},
    {"../bau/aom_alpha.heif", "AV1-Container + Sequenzkopf geparst (kodiert 64x48, Chroma 4:2:0, 8 bit; Bitstrom {B}" + Av1Rest},
    {"../bau/aom_klein.heif", "AV1-Container + Sequenzkopf geparst (kodiert 64x48, Chroma 4:2:0, 8 bit; Bitstrom {B}" + Av1Rest},
    {"../bau/x265_1000x1002.heif", "HEVC-Container + SPS geparst (kodiert 1008x1008, Chroma 4:2:0, 8 bit; Bitstrom {B}" + HevcRest},
    {"../bau/x265_alpha_tiefe.heif", "HEVC-Container + SPS geparst (kodiert 128x96, Chroma 4:2:0, 8 bit; Bitstrom {B}" + HevcRest},
    {"../bau/x265_gitter.heif", "Kachelgitter nicht zusammengesetzt: mindestens eine Kachel liess sich nicht dekodieren."},
    {"../bau/x265_idat.heif", "HEVC-Container + SPS geparst (kodiert 96x64, Chroma 4:2:0, 8 bit; Bitstrom {B}" + HevcRest},
};

bool HatHilfsbild(const Lesezeiger& z, const Container& c, bool alpha) {
  for (const std::uint32_t aux : ReadReferencesTo(z, c.Meta, "auxl", c.Primaer)) {
    const auto urn = ReadAuxiliaryUrn(z, aux, c.Eig);
    if (!urn) continue;
    const bool istAlpha = *urn == "urn:mpeg:hevc:2015:auxid:1" || *urn == "urn:mpeg:mpegB:cicp:systems:auxiliary:alpha";
    const bool istTiefe = *urn == "urn:mpeg:hevc:2015:auxid:2";
    if (alpha ? istAlpha : istTiefe) return true;
  }
  return false;
}

TEST(HeifEcht, StatusUndHeifInfo) {
  const std::string ordner = std::string(OSTREL_HEIFFAELLE) + "/echt/";
  std::ifstream liste(ordner + "faelle.txt");
  std::string name;
  int faelle = 0;
  while (std::getline(liste, name)) {
    SCOPED_TRACE(name);
    ++faelle;
    const auto daten = testspur::Datei(ordner + name);
    const HeifImageInfo info = HeifDecoder::Parse(daten);
    const auto erwartet = Erwartet.find(name);
    ASSERT_NE(erwartet, Erwartet.end());
    std::string status = erwartet->second;
    if (const auto b = status.find("{B}"); b != std::string::npos) {
      EXPECT_GT(info.BitstreamLength, 0);
      status.replace(b, 3, std::to_string(info.BitstreamLength));
    }
    EXPECT_EQ(info.Status, status);
    EXPECT_FALSE(info.IsDecoded);

    std::ifstream ein(ordner + name + ".info");
    const std::string text((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(image: (\d+)x(\d+) \(id=(\d+)\), primary)"))) << text;
    EXPECT_EQ(info.Width, std::stoi(m[1]));
    EXPECT_EQ(info.Height, std::stoi(m[2]));
    EXPECT_EQ(info.PrimaryItemId, static_cast<std::uint32_t>(std::stoul(m[3])));
    const Lesezeiger z = Zeiger(daten);
    const Container c = LiesContainer(z);
    const auto block = text.substr(m.position(0));  // the primary image's lines
    EXPECT_EQ(HatHilfsbild(z, c, true), block.find("alpha channel: yes") < block.find("depth channel")) << text;
    EXPECT_EQ(HatHilfsbild(z, c, false), block.find("depth channel: yes") != std::string::npos &&
                                             block.find("depth channel: yes") < block.find("metadata"));
  }
  EXPECT_GE(faelle, 18);
}

}  // namespace
}  // namespace ostrel::imaging
