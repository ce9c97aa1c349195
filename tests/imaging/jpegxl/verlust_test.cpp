// Encoder-made lossy files (VarDCT, lossy modular, JPEG transcodes, other colour
// spaces) against libjxl's decoding of the same bytes. libjxl sums in other orders and
// approximates some functions, so at 8 bits a sample may differ by 1, rarely by 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/fehler.h"
#include "imaging/jpegxl_decoder.h"
#include "tests/imaging/jpegxl/libjxl_anker.h"
#include "tests/imaging/jpegxl/testhilfe.h"
#include "tests/imaging/jpegxl/vergleichsbild.h"

namespace ostrel::imaging {
namespace {

struct Fall {
  std::string Name, Jxl;
};

std::vector<Fall> Faelle() {
  std::vector<Fall> f;
  std::ifstream datei(std::string(OSTREL_JXL_VERLUST) + "/liste.txt");
  std::string zeile;
  while (std::getline(datei, zeile)) {
    const auto a = zeile.find('\t');
    if (a != std::string::npos) f.push_back({zeile.substr(0, a), zeile.substr(a + 1)});
  }
  return f;
}

struct Abweichung {
  int Hoechst = 0;
  double Mittel = 0, Anteil = 0;  // share of samples that differ at all
  std::size_t UeberEins = 0;
};

Abweichung Vergleiche(const JpegXlDecodedImage& wir, const jxltest::LibjxlBild& sie) {
  Abweichung a;
  const std::size_t n = sie.Werte.size();
  std::size_t anders = 0;
  double summe = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int d = std::abs((*wir.Samples)[i] - sie.Werte[i]);
    a.Hoechst = std::max(a.Hoechst, d);
    anders += d != 0;
    a.UeberEins += d > 1;
    summe += d;
  }
  a.Mittel = n ? summe / n : 0;
  a.Anteil = n ? static_cast<double>(anders) / n : 0;
  return a;
}

// Where we depart from libjxl on purpose or have not matched it yet, the bound of that
// file: HLG is the plain OETF here (libjxl applies more), DCI's steep curve near black
// meets libjxl's approximate power in a few samples.
struct Schranke {
  const char* Name;
  int Hoechst;
  double UeberEinsAnteil, Mittel;
};
constexpr Schranke kAusnahmen[] = {
    {"raum_hlg", 7, 1.0, 3.0}, {"raum_dci", 3, 0.001, 0.01}};

TEST(JpegXlVerlust, WieLibjxlBisAufRundung) {
  const auto faelle = Faelle();
  ASSERT_GE(faelle.size(), 40u);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.Name);
    const std::vector<std::uint8_t> daten = jxltest::LiesDatei(f.Jxl);
    const jxltest::LibjxlBild sie = jxltest::LibjxlErsterRahmen(daten);
    JpegXlDecodedImage wir;
    try {
      wir = JpegXlDecoder::Decode(daten, false);
    } catch (const std::exception& e) {
      ADD_FAILURE() << f.Name << ": " << e.what();
      continue;
    }
    ASSERT_EQ(wir.Width, static_cast<std::int32_t>(sie.Breite));
    ASSERT_EQ(wir.Height, static_cast<std::int32_t>(sie.Hoehe));
    ASSERT_EQ(wir.SamplesPerPixel(), static_cast<std::int32_t>(sie.Kanaele));
    ASSERT_EQ(wir.BitsPerSample, 8);
    const Abweichung a = Vergleiche(wir, sie);
    std::printf("%-22s max %d  mittel %.4f  anders %.4f%%  ueber 1: %zu\n", f.Name.c_str(), a.Hoechst, a.Mittel,
                100 * a.Anteil, a.UeberEins);
    Schranke s = {"", 2, 0.001, 0.05};
    for (const Schranke& x : kAusnahmen)
      if (f.Name == x.Name) s = x;
    EXPECT_LE(a.Hoechst, s.Hoechst);
    EXPECT_LE(static_cast<double>(a.UeberEins), s.UeberEinsAnteil * static_cast<double>(sie.Werte.size()));
    EXPECT_LE(a.Mittel, s.Mittel);
  }
}

TEST(JpegXlVerlust, ProfilOhneRueckwegWirdVerweigert) {
  const std::vector<std::uint8_t> daten = jxltest::LiesDatei(std::string(OSTREL_JXL_VERLUST) + "/icc_matrix.jxl");
  ASSERT_FALSE(daten.empty());
  try {
    JpegXlDecoder::Decode(daten, false);
    ADD_FAILURE() << "dekodiert";
  } catch (const NichtUnterstuetzt& e) {
    EXPECT_STREQ(e.what(), "JPEG XL: in das eingebettete ICC-Profil laesst sich nicht umrechnen.");
  }
}

// Ours, libjxl's and the difference times 16 (on mid grey) as PNGs in the build folder.
TEST(JpegXlVerlust, SchreibtPngsZumAnsehen) {
  const std::vector<std::string> namen = {"foto_d1",  "foto_d15", "schirm_patches", "foto_rauschen",
                                          "jpeg_420", "foto_d20", "alpha_d1",       "raum_pq",
                                          "gross_rauschen_d20"};
  int geschrieben = 0;
  for (const Fall& f : Faelle()) {
    if (std::find(namen.begin(), namen.end(), f.Name) == namen.end()) continue;
    const std::vector<std::uint8_t> daten = jxltest::LiesDatei(f.Jxl);
    const jxltest::LibjxlBild sie = jxltest::LibjxlErsterRahmen(daten);
    const JpegXlDecodedImage wir = JpegXlDecoder::Decode(daten, false);
    jxltest::SchreibeVergleich(
        std::string(OSTREL_BINARY_DIR) + "/tests/imaging/jpegxl/verlust_" + f.Name, "libjxl", wir.Width, wir.Height,
        wir.SamplesPerPixel(), wir.ColourChannels, [&](std::size_t j) { return static_cast<int>((*wir.Samples)[j]); },
        [&](std::size_t j) { return static_cast<int>(sie.Werte[j]); });
    ++geschrieben;
  }
  EXPECT_EQ(geschrieben, static_cast<int>(namen.size()));
}

}  // namespace
}  // namespace ostrel::imaging
