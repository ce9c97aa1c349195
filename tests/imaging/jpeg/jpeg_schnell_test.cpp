// The faster Huffman path against the bit-serial one: over every fixture, the fuzz
// seeds and damaged variants of them (cut, bytes changed), both give the same pixels or
// the same error kind and message. Byte-built streams cover what the direct scan (blocks
// straight into the planes) must hand back to the stored path.

#include <gtest/gtest.h>

#include <filesystem>

#include "base/fehler.h"
#include "imaging/jpeg/jpeg_decoder.h"
#include "imaging/jpeg/jpeg_simd_intern.h"
#include "jpegbau.h"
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

// Every fixture, fuzz seed and file of the benchmark's picture corpus (when it was made).
std::vector<std::filesystem::path> AlleDateien() {
  std::vector<std::filesystem::path> dateien;
  for (const char* ordner : {OSTREL_JPEG_FIXTURES, OSTREL_SOURCE_DIR "/fuzz/korpus/jpeg", OSTREL_JPEG_BILDKORPUS})
    if (std::filesystem::is_directory(ordner))
      for (const auto& e : std::filesystem::directory_iterator(ordner))
        if (e.path().extension() == ".jpg") dateien.push_back(e.path());
  return dateien;
}

// The vector paths back on when a test that turned them off ends.
struct NachherVektor {
  ~NachherVektor() { JpegSimd::NurSkalar(false); }
};

// The hand-vectorised paths (IDCT in 16-bit lanes, colour rows, upsampling) against the
// plain forms: every fixture, fuzz seed and file of the benchmark's picture corpus (when
// it was made) and damaged copies decode to the same bytes or the same error both ways.
TEST(JpegSchnell, VektorGleichSkalar) {
  const std::vector<std::filesystem::path> dateien = AlleDateien();
  ASSERT_GT(dateien.size(), 150u);
  const NachherVektor zurueck;
  int fehler = 0;
  for (const auto& pfad : dateien) {
    const auto d = jpegtest::LiesDatei(pfad.string());
    std::vector<std::vector<std::uint8_t>> varianten = {d};
    auto v = d;
    v[v.size() * 2 / 3] ^= 0x24;
    varianten.push_back(v);
    for (const auto& w : varianten) {
      JpegSimd::NurSkalar(false);
      const auto vektor = Ergebnis(&JpegDecoder::Decode, w);
      JpegSimd::NurSkalar(true);
      const auto skalar = Ergebnis(&JpegDecoder::Decode, w);
      if (vektor != skalar && fehler++ < 5) ADD_FAILURE() << pfad << ": " << vektor << " | " << skalar;
    }
  }
  EXPECT_EQ(fehler, 0);
}

// The bitmap's pixels made row by row (YCbCr straight into words) against the image of
// samples packed afterwards: the same words or the same error for every fixture, fuzz seed
// and corpus file, on the vector and the scalar paths.
TEST(JpegSchnell, BgraGleichDenProben) {
  const std::vector<std::filesystem::path> dateien = AlleDateien();
  ASSERT_GT(dateien.size(), 150u);
  const NachherVektor zurueck;
  auto woerter = [](auto&& dekodiere) -> std::string {
    try {
      const std::vector<std::uint32_t> p = dekodiere();
      std::uint64_t h = 1469598103934665603ull;
      for (auto x : p) h = (h ^ x) * 1099511628211ull;
      return std::to_string(p.size()) + " " + std::to_string(h);
    } catch (const Fehler& e) {
      return std::string(e.Art()) + ": " + e.what();
    }
  };
  int fehler = 0;
  for (const auto& pfad : dateien) {
    const auto d = jpegtest::LiesDatei(pfad.string());
    for (bool skalar : {false, true}) {
      JpegSimd::NurSkalar(skalar);
      const auto zeilen = woerter([&] { return JpegDecoder::DecodeBgra(d).Pixels; });
      const auto proben = woerter([&] {
        const DecodedImage b = JpegDecoder::Decode(d);
        std::vector<std::uint32_t> p(static_cast<std::size_t>(b.get_Width()) * static_cast<std::size_t>(b.get_Height()));
        JpegDecoder::AlsBgra(b.get_Pixels().data(), b.get_Components(), p.size(), p.data());
        return p;
      });
      if (zeilen != proben && fehler++ < 5) ADD_FAILURE() << pfad << (skalar ? " skalar: " : ": ") << zeilen << " | " << proben;
    }
  }
  EXPECT_EQ(fehler, 0);
}

using jpegtest::Bits;
using jpegtest::JpegBau;

// DC: "0" category 0, "10" category 8; AC: "0" EOB.
JpegBau& Kopf(JpegBau& b, int x, int y, const std::vector<jpegtest::Komp>& k) {
  return b.Soi().Dqt(0, 8).Dqt(1, 8).Dht(0x00, {1, 1}, {0, 8}).Dht(0x10, {1}, {0x00}).Sof(0xC0, 8, x, y, k);
}

// `bloecke` blocks, each with DC difference `dc` (0 or 128..255) and no AC terms.
std::vector<std::uint8_t> Bloecke(int bloecke, int dc) {
  Bits b;
  for (int i = 0; i < bloecke; ++i) {
    if (dc == 0) {
      b.Schreibe(0, 1);
    } else {
      b.Schreibe(2, 2);
      b.Schreibe(static_cast<std::uint32_t>(dc), 8);
    }
    b.Schreibe(0, 1);
  }
  return b.Fertig();
}

struct DirektFall {
  const char* Name;
  std::vector<std::uint8_t> Daten;
  std::string Erwartet;  // the first pixel, or the error
};

std::string ErsterWert(const std::vector<std::uint8_t>& d) {
  try {
    const auto b = JpegDecoder::Decode(d);
    std::string s;
    for (int k = 0; k < b.get_Components(); ++k) s += (k ? "," : "") + std::to_string(b.get_Pixels()[k]);
    return s;
  } catch (const Fehler& e) {
    return e.what();
  }
}

TEST(JpegSchnell, DirekterScanGibtAbWasErNichtBeweisenKann) {
  auto grau = [](std::vector<std::uint8_t> nach) {
    JpegBau b;
    Kopf(b, 8, 8, {{1, 0x11, 0}}).Sos({{1, 0x00}}, 0, 63, 0).Roh(Bloecke(1, 140)).Roh(nach).Eoi();
    return b.d;
  };
  auto segment = [](auto bau) {
    JpegBau b;
    bau(b);
    return b.d;
  };
  // 4:2:0: luma and Cb with DC difference +140 (1120 dequantised: full scale), Cr 0; the
  // chroma table changes after the scan.
  JpegBau farbe;
  Kopf(farbe, 16, 16, {{1, 0x22, 0}, {2, 0x11, 1}, {3, 0x11, 1}})
      .Sos({{1, 0x00}, {2, 0x00}, {3, 0x00}}, 0, 63, 0);
  Bits mcu;
  const std::uint32_t plus140 = (2u << 9) | (140u << 1);  // "10", 140, EOB
  for (int i = 0; i < 4; ++i) mcu.Schreibe(i == 0 ? plus140 : 0, i == 0 ? 11 : 2);
  mcu.Schreibe(plus140, 11);
  mcu.Schreibe(0, 2);
  farbe.Roh(mcu.Fertig());
  auto farbeMit = [&](int chromaDc) {
    JpegBau b;
    b.Roh(farbe.d).Dqt(1, chromaDc).Eoi();
    return b.d;
  };
  const std::vector<DirektFall> faelle = {
      {"ohne Nachlauf", grau({}), "255"},
      {"DQT gleich", grau(segment([](JpegBau& b) { b.Dqt(0, 8); })), "255"},
      {"DQT anders", grau(segment([](JpegBau& b) { b.Dqt(0, 4); })), "198"},
      {"DQT einer anderen Tabelle", grau(segment([](JpegBau& b) { b.Dqt(2, 1); })), "255"},
      {"DHT danach", grau(segment([](JpegBau& b) { b.Dht(0x00, {1}, {0}); })), "255"},
      // The second scan sets the DC term to 0 and keeps the first scan's AC terms.
      {"zweiter Scan", grau(segment([](JpegBau& b) { b.Sos({{1, 0x00}}, 0, 63, 0).Roh(Bloecke(1, 0)); })), "128"},
      {"zweiter Scan nach neuer Tabelle",
       grau(segment([](JpegBau& b) { b.Dht(0x00, {0, 1}, {0}).Sos({{1, 0x00}}, 0, 63, 0).Roh({0x1F}); })), "128"},
      {"zweiter Scan kaputt", grau(segment([](JpegBau& b) { b.Sos({{7, 0x00}}, 0, 63, 0); })),
       "SOS nennt die unbekannte Komponente 7."},
      {"zweiter Scan abgeschnitten", grau(segment([](JpegBau& b) { b.Sos({{1, 0x00}}, 0, 63, 0); })),
       "Unerwarteter Marker FFD9 in den JPEG-Entropiedaten."},
      {"Farbe, Chroma-DQT gleich", farbeMit(8), "255,211,255"},
      {"Farbe, Chroma-DQT anders", farbeMit(1), "255,249,255"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Name);
    EXPECT_EQ(ErsterWert(f.Daten), f.Erwartet);
    EXPECT_EQ(Ergebnis(&JpegDecoder::Decode, f.Daten), Ergebnis(&JpegDecoder::DecodeBitweise, f.Daten));
  }
}

// One component whose padded grid is wider and taller than its blocks (2x2 sampling,
// 20x20): the padded blocks are reconstructed from zero coefficients as on the stored path.
TEST(JpegSchnell, DirekterScanFuelltDieAufgefuelltenBloecke) {
  JpegBau b;
  Kopf(b, 20, 20, {{1, 0x22, 0}}).Sos({{1, 0x00}}, 0, 63, 0).Roh(Bloecke(9, 130)).Eoi();
  EXPECT_EQ(Ergebnis(&JpegDecoder::Decode, b.d), Ergebnis(&JpegDecoder::DecodeBitweise, b.d));
  EXPECT_EQ(ErsterWert(b.d), "255");
}

}  // namespace
}  // namespace ostrel::imaging
