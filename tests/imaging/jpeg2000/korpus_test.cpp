// Files made by opj_compress and grk_compress compared with their own decoders' planes,
// the encoders' refusals, and png2icns icons against icns2png. On a mismatch ours, the
// reference and a difference picture are written as PNGs into the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/fehler.h"
#include "imaging/icns_decoder.h"
#include "imaging/jpeg2000_decoder.h"
#include "imaging/png_decoder.h"
#include "imaging/rasterbild.h"
#include "tests/graphics/png_schreiben.h"

namespace ostrel::imaging {
namespace {

namespace fs = std::filesystem;
// Serves as input folder and output folder at once: the list and the images are read from here,
// and the PNGs of the tests are written beside them.
const fs::path Korpus = OSTREL_J2K_KORPUS;

// A file that cannot be opened gives an empty vector and no error, so a wrong name shows up only
// later, when decoding fails or the PGX header has no line end.
std::vector<std::uint8_t> Lies(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// One tab-separated line of the list. Field 0 is the kind and field 1 the file name; the rest
// depends on the kind. For "ok", 4 is the component count, 7 the tolerance and 9 the references;
// for "nein", 2 and 3 are the error's kind and message; for "icns", 2 is the side length.
struct Fall {
  std::vector<std::string> felder;
};

// A missing list gives no cases, which the count assertion at the start of each test turns into a
// failure. Empty fields between tabs are kept, so the field numbers stay stable.
std::vector<Fall> Faelle(const std::string& art) {
  std::vector<Fall> aus;
  std::ifstream f(Korpus / "liste.txt");
  std::string zeile;
  while (std::getline(f, zeile)) {
    std::vector<std::string> felder;
    std::stringstream s(zeile);
    std::string feld;
    while (std::getline(s, feld, '\t')) felder.push_back(feld);
    if (!felder.empty() && felder[0] == art) aus.push_back({felder});
  }
  return aus;
}

// A plane as grey bytes, spread over its range, for looking at.
std::vector<std::uint8_t> Grau(const std::vector<std::int32_t>& e, std::int32_t tiefe, bool signiert) {
  std::vector<std::uint8_t> rgba;
  // Signed depth 8 gives lo = -128 and span = 255, so -128 becomes 0, 0 becomes 128 and 127
  // becomes 255.
  const double lo = signiert ? -(1 << (tiefe - 1)) : 0, span = double(1 << tiefe) - 1;
  for (const auto v : e) {
    // Decoded samples may lie outside the nominal range; clamping comes before the cast because
    // converting an out-of-range double to a byte is undefined.
    const auto g = static_cast<std::uint8_t>(std::clamp((v - lo) * 255.0 / span, 0.0, 255.0));
    rgba.insert(rgba.end(), {g, g, g, 255});
  }
  return rgba;
}

TEST(Jpeg2000Korpus, GleichDerReferenz) {
  const auto faelle = Faelle("ok");
  ASSERT_GT(faelle.size(), 40u);
  for (const auto& fall : faelle) {
    const auto& f = fall.felder;
    SCOPED_TRACE(f[1]);
    const std::int32_t c = std::stoi(f[4]);
    const std::int32_t toleranz = std::stoi(f[7]);
    const auto datei = Lies(Korpus / f[1]);
    Jpeg2000Image bild;
    try {
      bild = Jpeg2000ImageDecoder::Decode(datei);
    } catch (const Fehler& e) {
      // A refused file is recorded and the loop goes on, whereas a failing ASSERT below ends the
      // test for all remaining files.
      ADD_FAILURE() << e.Art() << ": " << e.what();
      continue;
    }
    // The size is the reference's (an encoder may place the image other than asked).
    const std::int32_t w = bild.Width, h = bild.Height;
    // Must stop here on a mismatch, since the loop below indexes the planes up to c.
    ASSERT_EQ(bild.Components, c);
    ASSERT_TRUE(bild.Precision);
    const fs::path stamm = Korpus / fs::path(f[1]).stem();
    std::size_t anders = 0, zuweit = 0;
    const std::size_t n = std::size_t(w) * h;
    for (std::int32_t k = 0; k < c; ++k) {
      const auto& ist = (*bild.Samples)[k];
      for (const char* referenz : {"opj", "grk"}) {
        if (f[9].find(referenz) == std::string::npos) continue;
        SCOPED_TRACE(referenz);
        // The reference plane as PGX: "PG ML <sign> <depth> <width> <height>", big-endian samples.
        const auto pgx = Lies(stamm.string() + "." + referenz + "_" + std::to_string(k) + ".pgx");
        const auto kopfende = std::find(pgx.begin(), pgx.end(), '\n');
        ASSERT_NE(kopfende, pgx.end());
        std::istringstream kopf(std::string(pgx.begin(), kopfende));
        std::string pg, ml, zeichen;
        std::int32_t stiefe = 0, sw = 0, sh = 0;
        kopf >> pg >> ml >> zeichen >> stiefe >> sw >> sh;
        ASSERT_EQ(sw, w);
        ASSERT_EQ(sh, h);
        EXPECT_EQ(bild.Precision->at(k), stiefe);
        const bool sig = zeichen == "-";
        // Bytes per stored sample: depth 8 takes 1, depth 12 takes 2, depth 17 takes 4.
        const std::size_t breit = stiefe <= 8 ? 1 : (stiefe <= 16 ? 2 : 4);
        const std::uint8_t* roh = &*kopfende + 1;
        // The exact length is checked before the raw pointer is used, which keeps the reads below
        // inside the file.
        ASSERT_EQ(std::size_t(pgx.end() - kopfende - 1), n * breit);
        std::vector<std::int32_t> ref(n);
        for (std::size_t i = 0; i < n; ++i) {
          const std::uint8_t* p = roh + i * breit;
          std::int64_t v = 0;
          for (std::size_t b = 0; b < breit; ++b) v = (v << 8) | p[b];
          // Sign extension at the stored width, not at the depth: the bytes FF FE read as 65534,
          // which is at least 32768, and become -2.
          if (sig && v >= (std::int64_t(1) << (breit * 8 - 1))) v -= std::int64_t(1) << (breit * 8);
          ref[i] = static_cast<std::int32_t>(v);
        }
        // Counts this plane against this reference only and decides whether pictures are written;
        // zuweit runs over the whole file.
        std::size_t hier = 0;
        for (std::size_t i = 0; i < n; ++i) {
          const std::int32_t d = std::abs(ist[i] - ref[i]);
          if (d != 0) ++anders;
          if (d > toleranz) ++zuweit, ++hier;
        }
        const std::string name = stamm.filename().string() + "_" + std::to_string(k) + "_" + referenz;
        // Written even when everything matches, but just for the first three components and the
        // opj reference.
        if (k < 3 && referenz[0] == 'o')
          graphics::test::SchreibeRgbaPng((Korpus / (name + ".png")).string(), w, h, Grau(ist, stiefe, sig));
        if (hier > 0) {
          graphics::test::SchreibeRgbaPng((Korpus / (name + ".soll.png")).string(), w, h, Grau(ref, stiefe, sig));
          std::vector<std::uint8_t> diff;
          for (std::size_t i = 0; i < n; ++i) {
            // Red marks samples beyond the tolerance; smaller deviations stay black.
            const std::uint8_t r = std::abs(ist[i] - ref[i]) > toleranz ? 255 : 0;
            diff.insert(diff.end(), {r, 0, 0, 255});
          }
          graphics::test::SchreibeRgbaPng((Korpus / (name + ".differenz.png")).string(), w, h, diff);
        }
      }
    }
    EXPECT_EQ(zuweit, 0u) << anders << " von " << n * c << " Abtastwerten (je Referenz) weichen ab, in "
                          << Korpus.string();
    // More than three characters in field 9 means both references were compared, so 100 samples in
    // 3 components count as 600.
    const double verglichen = double(n * c * (f[9].size() > 3 ? 2 : 1));
    if (toleranz > 0)
      std::printf("%s: %.3f %% der Abtastwerte weichen um 1 ab\n", f[1].c_str(), 100.0 * anders / verglichen);
  }
}

TEST(Jpeg2000Korpus, Ablehnungen) {
  const auto faelle = Faelle("nein");
  ASSERT_EQ(faelle.size(), 4u);
  for (const auto& fall : faelle) {
    const auto& f = fall.felder;
    SCOPED_TRACE(f[1]);
    const auto datei = Lies(Korpus / f[1]);
    try {
      Jpeg2000ImageDecoder::Decode(datei);
      ADD_FAILURE() << "nicht abgelehnt";
    } catch (const Fehler& e) {
      // Kind and wording must both match the list, so a changed message needs a changed list
      // entry.
      EXPECT_EQ(std::string(e.Art()), f[2]);
      EXPECT_EQ(std::string(e.what()), f[3]);
    }
  }
}

TEST(Jpeg2000Korpus, IcnsMitJpeg2000Elementen) {
  const auto faelle = Faelle("icns");
  ASSERT_EQ(faelle.size(), 2u);
  for (const auto& fall : faelle) {
    const auto& f = fall.felder;
    SCOPED_TRACE(f[1]);
    const std::int32_t groesse = std::stoi(f[2]);
    const auto datei = Lies(Korpus / f[1]);
    RgbaImage soll = PngDecoder::Decode(Lies(Korpus / (fs::path(f[1]).stem().string() + ".soll.png")));
    ASSERT_EQ(soll.get_Width(), groesse);
    // The icon's largest element is the JPEG 2000 one: the dispatcher takes it.
    const auto ist = Rasterbild::Dekodiere(Rasterformat::Icns, datei);
    ASSERT_EQ(ist.get_Width(), groesse);
    ASSERT_EQ(ist.get_Height(), groesse);
    // Written before the comparison, so the picture is there to look at when the pixels differ.
    graphics::test::SchreibeRgbaPng((Korpus / (fs::path(f[1]).stem().string() + ".ist.png")).string(), groesse,
                                    groesse, ist.get_Rgba());
    // No tolerance here: each RGBA byte must be equal. With the widths already matched, this also
    // covers the height of the expected picture.
    EXPECT_TRUE(ist.get_Rgba() == soll.get_Rgba());
  }
}

}  // namespace
}  // namespace ostrel::imaging
