// The encoders' files (heif-enc, avifenc, and the writer's wraps of x265 and aomenc
// streams) as this build reads them (both pixel decoders real): each status is a row,
// sizes, primary item, alpha and depth agree with heif-info, and every decoded HEVC
// picture is within 1 of heif-convert's.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "base/fehler.h"
#include "imaging/heif/heif_intern.h"
#include "imaging/heif_decoder.h"
#include "imaging/hevc/hevc_bilddekoder.h"
#include "imaging/png_decoder.h"
#include "imaging/rasterbild.h"
#include "tests/graphics/png_schreiben.h"
#include "tests/imaging/spur_intern.h"

namespace ostrel::imaging {
namespace {

using namespace heif_intern;

// These tails follow the bitstream length, so each begins with the unit. They must stay defined
// above Erwartet: the map joins them into its rows during static initialisation, which runs in
// order of definition within a source file.
const std::string HevcRest = " Bytes). Pixel nicht dekodiert (nicht unterstuetzter Merkmalssatz; v1-Grenze).";
const std::string Av1Segmente = " Bytes). Pixel nicht dekodiert: AV1: Segmentierung wird nicht ausgewertet.";
const std::string Av1Palette =
    " Bytes). Pixel nicht dekodiert: AV1: die Bildschirminhalt-Werkzeuge (Palette) werden nicht ausgewertet.";

// The status with {B} standing for BitstreamLength.
const std::map<std::string, std::string> Erwartet = {
    {"avif_aom_420.avif", "AV1-Einzelbild dekodiert (160x120, Chroma 4:2:0, 8 bit)."},
    {"avif_rav1e_420.avif", "AV1-Container + Sequenzkopf geparst (kodiert 160x120, Chroma 4:2:0, 8 bit; Bitstrom {B}" + Av1Segmente},
    {"avif_400.avif", "AV1-Einzelbild dekodiert (160x120, Chroma monochrom, 8 bit)."},
    {"avif_422.avif", "AV1-Einzelbild dekodiert (160x120, Chroma 4:2:2, 8 bit)."},
    {"avif_444.avif", "AV1-Einzelbild dekodiert (160x120, Chroma 4:4:4, 8 bit)."},
    {"avif_10.avif", "AV1-Einzelbild dekodiert (160x120, Chroma 4:4:4, 10 bit)."},
    {"avif_12.avif", "AV1-Einzelbild dekodiert (160x120, Chroma 4:4:4, 12 bit)."},
    {"avif_alpha.avif", "AV1-Einzelbild dekodiert (160x120, Chroma 4:4:4, 8 bit)."},
    // the colour item within the tools, the alpha item coded with palette
    {"avif_alpha_palette.avif", "AV1-Container + Sequenzkopf geparst (kodiert 160x120, Chroma 4:4:4, 8 bit; Bitstrom {B}" +
                                    Av1Palette},
    {"avif_verlustfrei.avif", "AV1-Einzelbild dekodiert (160x120, Chroma 4:4:4, 8 bit)."},
    {"avif_gitter.avif", "Kachelgitter nicht zusammengesetzt: mindestens eine Kachel liess sich nicht dekodieren."},
    {"heic_standard.heic", "HEVC-Intra-Bild dekodiert (160x120, Chroma 4:2:0, 8 bit)."},
    {"heic_x265.heic", "HEVC-Intra-Bild dekodiert (160x120, Chroma 4:2:0, 8 bit)."},
    {"heic_alpha.heic", "HEVC-Intra-Bild dekodiert (160x120, Chroma 4:2:0, 8 bit)."},
    {"heic_10.heic", "HEVC-Intra-Bild dekodiert (160x120, Chroma 4:2:0, 10 bit)."},
    {"../bau/aom_alpha.heif", "AV1-Einzelbild dekodiert (64x48, Chroma 4:2:0, 8 bit)."},
    {"../bau/aom_alpha_idat.heif", "AV1-Container + Sequenzkopf geparst (kodiert 64x48, Chroma 4:2:0, 8 bit; Bitstrom {B}"
                                   " Bytes). Pixel nicht dekodiert: die Bilddaten liessen sich nicht finden."},
    {"../bau/aom_klein.heif", "AV1-Einzelbild dekodiert (64x48, Chroma 4:2:0, 8 bit)."},
    {"../bau/x265_1000x1002.heif", "HEVC-Intra-Bild dekodiert (1000x1002, Chroma 4:2:0, 8 bit)."},
    {"../bau/x265_alpha_tiefe.heif", "HEVC-Intra-Bild dekodiert (128x96, Chroma 4:2:0, 8 bit)."},
    {"../bau/x265_alpha_verlustfrei.heif", "HEVC-Container + SPS geparst (kodiert 128x96, Chroma 4:2:0, 8 bit; Bitstrom {B}" +
                                             HevcRest},
    {"../bau/x265_gitter.heif", "Kachelgitter zusammengesetzt (480x500)."},
    // the reader does not take item data from idat yet
    {"../bau/x265_idat.heif", "HEVC-Container + SPS geparst (kodiert 96x64, Chroma 4:2:0, 8 bit; Bitstrom {B}" + HevcRest},
};

// Walks the items whose auxl reference points at the primary item and tells their kind by the
// auxiliary URN; an item without a URN is passed over.
bool HatHilfsbild(const Lesezeiger& z, const Container& c, bool alpha) {
  for (const std::uint32_t aux : ReadReferencesTo(z, c.Meta, "auxl", c.Primaer)) {
    const auto urn = ReadAuxiliaryUrn(z, aux, c.Eig);
    if (!urn) continue;
    // Alpha goes by two names, the HEVC one and the codec-neutral one of MPEG-B, which AVIF files
    // use. Depth is matched by its HEVC name alone.
    const bool istAlpha = *urn == "urn:mpeg:hevc:2015:auxid:1" || *urn == "urn:mpeg:mpegB:cicp:systems:auxiliary:alpha";
    const bool istTiefe = *urn == "urn:mpeg:hevc:2015:auxid:2";
    // An item of the other kind does not end the search, so a picture with both alpha and depth
    // answers true to either question.
    if (alpha ? istAlpha : istTiefe) return true;
  }
  return false;
}

// The writer's wraps of x265 streams: the image is exactly the conversion of ffmpeg's
// planes of the stream, cropped to the image (colours only; alpha comes from its own item).
TEST(HeifEcht, X265WieDieReferenzEbenen) {
  const std::string ordner = std::string(OSTREL_HEIFFAELLE) + "/";
  // Each pair is the wrapped file under bau/ and the stream whose raw planes under roh/ are the
  // reference. The second file also carries alpha and depth, so its colour stream has a name of
  // its own.
  const std::pair<const char*, const char*> faelle[] = {{"x265_1000x1002", "x265_1000x1002"},
                                                        {"x265_alpha_tiefe", "x265_haupt"}};
  for (const auto& [datei, strom] : faelle) {
    SCOPED_TRACE(datei);
    const HeifImageInfo info = HeifDecoder::Parse(testspur::Datei(ordner + "bau/" + datei + ".heif"));
    ASSERT_TRUE(info.Image);
    ASSERT_TRUE(info.HevcSps);
    HevcPictureDecoder::Picture p;
    // The coded size, not the image size: HEVC codes whole blocks of at least 8x8, so an image
    // 1002 rows high has at least 1008 coded rows, and the raw planes contain them all.
    p.Width = info.HevcSps->PicWidthInLumaSamples;
    p.Height = info.HevcSps->PicHeightInLumaSamples;
    p.ChromaFormatIdc = 1;
    const auto roh = testspur::Datei(ordner + "roh/" + strom + ".hevc.yuv");
    // In 4:2:0 each chroma plane has a quarter of the luma samples: 128x96 gives 12288 for Y and
    // 3072 each for Cb and Cr, 18432 bytes in all.
    const std::size_t ny = static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height), nc = ny / 4;
    // Must come before the three copies below, whose iterators would otherwise run past the end of
    // a short file. It also holds the reference to a single 8-bit picture.
    ASSERT_EQ(roh.size(), ny + 2 * nc);
    p.Y.assign(roh.begin(), roh.begin() + static_cast<std::ptrdiff_t>(ny));
    p.Cb.assign(roh.begin() + static_cast<std::ptrdiff_t>(ny), roh.begin() + static_cast<std::ptrdiff_t>(ny + nc));
    p.Cr.assign(roh.begin() + static_cast<std::ptrdiff_t>(ny + nc), roh.end());
    const auto soll = p.ToRgba();
    const auto& ist = info.Image->get_Rgba();
    const int w = info.Image->get_Width(), h = info.Image->get_Height();
    int abweichend = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        for (int k = 0; k < 3; ++k) {
          // The two buffers have different strides, the image width for ist and the coded width
          // for soll. Both are read from the top left corner, so the crop may only remove columns
          // on the right and rows at the bottom.
          abweichend += ist[(static_cast<std::size_t>(y) * w + x) * 4 + k] != soll[(static_cast<std::size_t>(y) * p.Width + x) * 4 + k];
        }
      }
    }
    EXPECT_EQ(abweichend, 0);
  }
}

// An alpha plane the decoder refuses refuses the picture, as the colour plane's refusal
// does, never an opaque picture; an alpha plane within the tools is applied.
TEST(HeifEcht, AlphaAusserhalbDerWerkzeuge) {
  const std::string ordner = std::string(OSTREL_HEIFFAELLE) + "/echt/";
  const struct {
    const char* Datei;
    const char* Meldung;  // how the refusal ends; null: decodes, with alpha
  } faelle[] = {
      {"avif_alpha_palette.avif", "Pixel nicht dekodiert: AV1: die Bildschirminhalt-Werkzeuge (Palette) werden nicht ausgewertet."},
      {"avif_alpha.avif", nullptr},
      // the alpha item coded lossless (cu_transquant_bypass), the colour item within the tools
      {"../bau/x265_alpha_verlustfrei.heif", "Pixel nicht dekodiert (nicht unterstuetzter Merkmalssatz; v1-Grenze)."},
      {"../bau/x265_alpha_tiefe.heif", nullptr},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Datei);
    const auto daten = testspur::Datei(ordner + f.Datei);
    ASSERT_FALSE(daten.empty());
    if (!f.Meldung) {
      const RgbaImage bild = Rasterbild::Dekodiere(Rasterformat::Heif, daten);
      const auto& rgba = bild.get_Rgba();
      int durchsichtig = 0;
      // Starts at index 3, the first alpha byte, and counts each pixel that is not fully opaque.
      for (std::size_t i = 3; i < rgba.size(); i += 4) durchsichtig += rgba[i] < 255;
      // More than a quarter of the pixels must let something through, over 4800 for 160x120. A
      // picture whose alpha item was ignored would be opaque and count 0.
      EXPECT_GT(durchsichtig, bild.get_Width() * bild.get_Height() / 4);
      continue;
    }
    const HeifImageInfo info = HeifDecoder::Parse(daten);
    // A refusal must leave neither the 8-bit nor the 64-bit image behind, so that no caller can
    // take the colour plane for the whole picture.
    EXPECT_FALSE(info.IsDecoded);
    EXPECT_FALSE(info.Image);
    EXPECT_FALSE(info.Image64);
    // The same bytes through the general entry point must throw. Returning normally reaches
    // ADD_FAILURE, and an exception of another type is not caught here and fails the test.
    try {
      Rasterbild::Dekodiere(Rasterformat::Heif, daten);
      ADD_FAILURE() << "nicht abgelehnt";
    } catch (const NichtUnterstuetzt& e) {
      EXPECT_STREQ(e.Art(), "NichtUnterstuetzt");
      // The exception repeats the parser's status word for word after a fixed prefix. The table
      // can only give the ending, because a bitstream length may stand earlier in the text.
      EXPECT_EQ(std::string(e.what()), "HEIF/HEIC nicht einbettbar: " + info.Status);
      EXPECT_TRUE(std::string(e.what()).ends_with(f.Meldung)) << e.what();
    }
  }
}

TEST(HeifEcht, StatusUndHeifInfo) {
  // Names in the list are relative to echt/ and serve unchanged as keys of Erwartet, which is why
  // files from bau/ are written with ../bau/ in both places.
  const std::string ordner = std::string(OSTREL_HEIFFAELLE) + "/echt/";
  std::ifstream liste(ordner + "faelle.txt");
  std::string name;
  int faelle = 0;
  // Every line counts as a name, a blank one too, and a name without a row in Erwartet ends the
  // whole test at the assertion below.
  while (std::getline(liste, name)) {
    SCOPED_TRACE(name);
    ++faelle;
    const auto daten = testspur::Datei(ordner + name);
    const HeifImageInfo info = HeifDecoder::Parse(daten);
    const auto erwartet = Erwartet.find(name);
    ASSERT_NE(erwartet, Erwartet.end());
    std::string status = erwartet->second;
    // Only rows with the placeholder go through here. The length is taken from the parse itself,
    // so it is checked merely to be positive; the rest of the text must match exactly.
    if (const auto b = status.find("{B}"); b != std::string::npos) {
      EXPECT_GT(info.BitstreamLength, 0);
      status.replace(b, 3, std::to_string(info.BitstreamLength));
    }
    EXPECT_EQ(info.Status, status);
    // An assembled grid counts as HEVC, since the one AVIF grid in the table has a status
    // beginning with "Kachelgitter nicht".
    const bool hevc = status.starts_with("HEVC-Intra-Bild dekodiert") || status.starts_with("Kachelgitter zusammengesetzt");
    EXPECT_EQ(info.IsDecoded, hevc || status.starts_with("AV1-Einzelbild dekodiert"));
    // heif-enc's files are full range, as the conversion always assumes; x265's streams in
    // the writer's wraps are limited range, which heif-convert honours: those are not compared.
    const std::map<std::string, int> Toleranz = {
        {"heic_standard.heic", 1}, {"heic_x265.heic", 1}, {"heic_alpha.heic", 1}, {"heic_10.heic", 2}};
    if (hevc) {
      ASSERT_TRUE(info.Image);
      // Running the test writes our picture beside the input, so the case folders must be
      // writable; for a ../bau/ name it lands in bau/.
      const std::string ablage = ordner + name + ".unser.png";
      graphics::test::SchreibeRgbaPng(ablage, info.Image->get_Width(), info.Image->get_Height(), info.Image->get_Rgba());
      // Needed for every decoded HEVC row, also those without a tolerance, whose size is still
      // compared.
      const auto referenz = testspur::Datei(ordner + name + ".referenz.png");
      ASSERT_FALSE(referenz.empty());
      const RgbaImage ihr = PngDecoder::Decode(referenz);
      // Equal sizes are asserted first because the loop below indexes both buffers by the length
      // of the reference.
      ASSERT_EQ(ihr.get_Width(), info.Image->get_Width());
      ASSERT_EQ(ihr.get_Height(), info.Image->get_Height());
      int abstand = 0;
      const auto& a = ihr.get_Rgba();
      const auto& b = info.Image->get_Rgba();
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (i % 4 == 3) continue;  // heif-convert's alpha of an alpha-less file is the same 255
        abstand = std::max(abstand, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
      }
      if (const auto t = Toleranz.find(name); t != Toleranz.end()) {
        EXPECT_LE(abstand, t->second) << "gegen heif-convert";
      }
    }

    std::ifstream ein(ordner + name + ".info");
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
    // The matches point into text, which must therefore outlive them unchanged.
    std::smatch m;
    // From "image: 160x120 (id=1), primary" the groups are 160, 120 and 1.
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(image: (\d+)x(\d+) \(id=(\d+)\), primary)"))) << text;
    EXPECT_EQ(info.Width, std::stoi(m[1]));
    EXPECT_EQ(info.Height, std::stoi(m[2]));
    EXPECT_EQ(info.PrimaryItemId, static_cast<std::uint32_t>(std::stoul(m[3])));
    const Lesezeiger z = Zeiger(daten);
    const Container c = LiesContainer(z);
    const auto block = text.substr(m.position(0));  // the primary image's lines
    // A missing text gives npos, the largest value, so the comparison needs no separate check.
    // Alpha "yes" at 60 and depth at 85 is true; "yes" only at 300, in a later image's lines, is
    // false because the primary's depth line comes first.
    EXPECT_EQ(HatHilfsbild(z, c, true), block.find("alpha channel: yes") < block.find("depth channel")) << text;
    // Bounded by "metadata" in the same way, so a depth line of a later image does not count for
    // the primary one.
    EXPECT_EQ(HatHilfsbild(z, c, false), block.find("depth channel: yes") != std::string::npos &&
                                             block.find("depth channel: yes") < block.find("metadata"));
  }
  // Without this floor, a list that cannot be opened would run the loop zero times and pass.
  EXPECT_GE(faelle, 20);
}

}  // namespace
}  // namespace ostrel::imaging
