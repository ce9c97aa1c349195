// DNG raw images: the writer's files against dcraw and LibRaw and the values they were
// written from, TIFF entries against tiffdump and exiftool, the failures, and developing
// by hand-computed cases and properties.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <zlib.h>

#include "base/fehler.h"
#include "bench/zuteilungen.h"
#include "imaging/bayer_demosaic_intern.h"
#include "imaging/dng_reader.h"
#include "imaging/rasterbild.h"
#include "imaging/tiff_verzeichnis.h"


namespace ostrel::imaging {
namespace {

const std::filesystem::path Ordner = OSTREL_DNGFAELLE;

std::vector<std::uint8_t> Lies(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

std::vector<std::uint16_t> LiesU16(const std::filesystem::path& p) {
  const std::vector<std::uint8_t> b = Lies(p);
  std::vector<std::uint16_t> w(b.size() / 2);
  for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<std::uint16_t>(b[2 * i] | b[2 * i + 1] << 8);
  return w;
}

std::vector<std::string> Namen() {
  std::set<std::string> namen;
  std::ifstream f(Ordner / "eintraege.txt");
  std::string name;
  for (std::string zeile; std::getline(f, zeile);) {
    std::istringstream(zeile) >> name;
    namen.insert(name);
  }
  return {namen.begin(), namen.end()};
}

TEST(DngDateien, SamplesEqualTheWrittenValuesDcrawAndLibRaw) {
  int dcraw = 0, libraw = 0, verlustfreiMitOrakel = 0;
  const std::vector<std::string> namen = Namen();
  ASSERT_GE(namen.size(), 14u);
  for (const std::string& name : namen) {
    const std::vector<std::uint8_t> datei = Lies(Ordner / (name + ".dng"));
    const DngRawPtr raw = DngReader::ReadRaw(datei);
    EXPECT_EQ(*raw->Samples, LiesU16(Ordner / (name + ".u16"))) << name;
    EXPECT_EQ(raw->CameraModel, std::optional<std::string>("Ostrel Testkamera")) << name;
    for (const char* werkzeug : {".dcraw.u16", ".libraw.u16"}) {
      const auto pfad = Ordner / (name + werkzeug);
      if (!std::filesystem::exists(pfad)) continue;
      EXPECT_EQ(*raw->Samples, LiesU16(pfad)) << name << werkzeug;
      (std::string(werkzeug) == ".dcraw.u16" ? dcraw : libraw)++;
      if (name.find("verlustfrei") != std::string::npos) ++verlustfreiMitOrakel;
    }
    // Developing gives an opaque image of the sensor's size.
    const RgbaImage bild = DngReader::Develop(raw);
    EXPECT_EQ(bild.get_Width(), raw->Width);
    EXPECT_EQ(bild.get_Rgba()[3], 255);
  }
  // The oracles read classic files with packed strips and lossless tiles (not BigTIFF
  // and not packed tiles); they must have been compared on those.
  EXPECT_GE(dcraw, 9);
  EXPECT_GE(libraw, 9);
  EXPECT_EQ(verlustfreiMitOrakel, 4);
}

TEST(DngDateien, EntriesAgreeWithTheWriterTiffdumpAndExiftool) {
  // The writer's own list: every entry of every directory with its value position.
  std::ifstream f(Ordner / "eintraege.txt");
  std::string name;
  int index = 0;
  std::int64_t ifd = 0, tag = 0, typ = 0, anzahl = 0, pos = 0, inl = 0;
  int verglichen = 0;
  std::map<std::string, std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>>> geschrieben, ifd0;
  while (f >> name >> index >> ifd >> tag >> typ >> anzahl >> pos >> inl) {
    const std::vector<std::uint8_t> datei = Lies(Ordner / (name + ".dng"));
    bool be = false, big = false;
    std::int64_t erstes = 0;
    ASSERT_TRUE(TiffDirectory::TryReadHeader(datei, be, erstes, big));
    const TiffIfd verzeichnis = TiffDirectory::Read(datei, ifd, be, big);
    const TiffTagEntry e = verzeichnis.at(static_cast<std::int32_t>(tag));
    EXPECT_EQ(e, (TiffTagEntry{static_cast<std::int32_t>(typ), anzahl, pos, inl != 0})) << name << " " << tag;
    geschrieben[name].insert({tag, anzahl, pos});
    if (index == 0) ifd0[name].insert({tag, typ, anzahl});
    ++verglichen;
  }
  EXPECT_GT(verglichen, 300);

  // tiffdump lists IFD0: tag, type and count of each entry.
  const std::regex tiffdumpZeile(R"(^(?:\S.* \((\d+)\)|(\d+) \(0x[0-9a-f]+\)) [A-Z0-9]+ \((\d+)\) (\d+)<)");
  // exiftool -v3 lists every directory: the tag, its count and the position of its
  // values on the line after.
  const std::regex exifTag(R"(- Tag 0x([0-9a-f]{4}) \(\d+ bytes, \w+\[(\d+)\]\))");
  const std::regex exifPos(R"(^[| ]*([0-9a-f]+): )");
  int exifDateien = 0;
  for (const auto& [datei, erwartet] : ifd0) {
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> gelesen;
    std::ifstream t(Ordner / (datei + ".tiffdump"));
    for (std::string zeile; std::getline(t, zeile);) {
      std::smatch m;
      if (!std::regex_search(zeile, m, tiffdumpZeile)) continue;
      gelesen.insert({std::stoll(m[1].matched ? m[1].str() : m[2].str()), std::stoll(m[3]), std::stoll(m[4])});
    }
    EXPECT_EQ(gelesen, erwartet) << datei << " tiffdump";

    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> exif;
    std::ifstream x(Ordner / (datei + ".exiftool"));
    std::string vorige;
    for (std::string zeile; std::getline(x, zeile); vorige = zeile) {
      std::smatch mt, mp;
      if (std::regex_search(vorige, mt, exifTag) && std::regex_search(zeile, mp, exifPos))
        exif.insert({std::stoll(mt[1], nullptr, 16), std::stoll(mt[2]), std::stoll(mp[1], nullptr, 16)});
    }
    // exiftool leaves out nothing the writer wrote, at the same positions. Its version
    // here reads no BigTIFF ("Bad IFD0 directory"); those files have tiffdump alone.
    if (datei.rfind("big_", 0) == 0 && exif.empty()) continue;
    ++exifDateien;
    for (const auto& eintrag : geschrieben[datei])
      EXPECT_TRUE(exif.count(eintrag)) << datei << " exiftool " << std::get<0>(eintrag);
  }
  EXPECT_GE(exifDateien, 12);
}

TEST(DngDateien, Failures) {
  std::ifstream f(Ordner / "fehler.txt");
  int faelle = 0;
  for (std::string zeile; std::getline(f, zeile); ++faelle) {
    const auto a = zeile.find('|'), b = zeile.find('|', a + 1);
    const std::string name = zeile.substr(0, a), art = zeile.substr(a + 1, b - a - 1), meldung = zeile.substr(b + 1);
    const std::vector<std::uint8_t> datei = Lies(Ordner / (name + ".dng"));
    groessteZuteilung = 0;
    try {
      Rasterbild::Dekodiere(Rasterformat::Dng, datei);
      ADD_FAILURE() << name << ": kein Fehler";
    } catch (const Fehler& e) {
      EXPECT_EQ(e.Art(), art) << name;
      EXPECT_EQ(e.Meldung(), meldung) << name;
    }
    if (name == "gross_8000x8000") {
      EXPECT_EQ(datei.size(), 300u);
      // Nothing near the 128 MB of samples the header claims was asked for.
      EXPECT_LT(groessteZuteilung.load(), std::size_t{1} << 16);
    }
  }
  EXPECT_GE(faelle, 10);
}

TEST(DngDateien, ByteBuiltValues) {
  std::ifstream f(Ordner / "werte.txt");
  int faelle = 0;
  for (std::string name; std::getline(f, name); ++faelle) {
    const DngRawPtr raw = DngReader::ReadRaw(Lies(Ordner / (name + ".dng")));
    EXPECT_EQ(*raw->Samples, LiesU16(Ordner / (name + ".u16"))) << name;
    if (name == "zwei_gleich") {
      EXPECT_EQ(*raw->Pattern, (std::vector<std::int32_t>{0, 1, 1, 2}));
    }
  }
  EXPECT_EQ(faelle, 6);
}

TEST(DngDateien, ColourTags) {
  const DngRawPtr raw = DngReader::ReadRaw(Lies(Ordner / "farbe.dng"));
  EXPECT_EQ(raw->BlackLevel, 256);
  EXPECT_EQ(raw->WhiteLevel, 4000);
  EXPECT_EQ(*raw->AsShotNeutral, (std::vector<double>{0.5, 1, 2.0 / 3}));
  ASSERT_TRUE(raw->ColorMatrix);
  EXPECT_EQ((*raw->ColorMatrix)[1], -0.2);
  EXPECT_EQ(DngReader::Weissabgleich(raw), (std::array<double, 3>{2, 1, 1.5}));
}

// A raw image of the given sites for the hand-computed cases.
DngRawPtr Roh(std::int32_t w, std::int32_t h, std::vector<std::uint16_t> s, double schwarz = 0, double weiss = 1000,
              Liste<double> neutral = nullptr, Liste<double> matrix = nullptr) {
  auto r = std::make_shared<DngRawImage>();
  r->Width = w;
  r->Height = h;
  r->Samples = MacheListe(std::move(s));
  r->Pattern = MacheListe<std::int32_t>({0, 1, 1, 2});
  r->BlackLevel = schwarz;
  r->WhiteLevel = weiss;
  r->AsShotNeutral = std::move(neutral);
  r->ColorMatrix = std::move(matrix);
  return r;
}

TEST(DngEntwickeln, HandComputedCases) {
  // A linear 0.5 is the byte 188 (0.735356... x 255 = 187.52...).
  const RgbaImage halb = DngReader::Develop(Roh(1, 1, {500}));
  EXPECT_EQ(halb.get_Rgba(), (std::vector<std::uint8_t>{188, 188, 188, 255}));
  // A 1x1 image takes each missing channel from the site itself.
  EXPECT_EQ(BayerDemosaic::Bilinear(std::vector<double>{0.25}, 1, 1, std::vector<std::int32_t>{0, 1, 1, 2}),
            (std::vector<double>{0.25, 0.25, 0.25}));
  // White below black: white becomes black + 1, so any sample above black is full.
  EXPECT_EQ(DngReader::Develop(Roh(1, 1, {201}, 200, 201)).get_Rgba()[0], 255);
  EXPECT_EQ(DngReader::Develop(Roh(1, 1, {200}, 200, 201)).get_Rgba()[0], 0);
  // A 0 in the neutral gives gains 1.
  EXPECT_EQ(DngReader::Weissabgleich(Roh(1, 1, {0}, 0, 1, MacheListe<double>({0, 1, 1}))),
            (std::array<double, 3>{1, 1, 1}));
  EXPECT_EQ(DngReader::Weissabgleich(Roh(1, 1, {0}, 0, 1, MacheListe<double>({0.5, 1, 0.25}))),
            (std::array<double, 3>{2, 1, 4}));
  // A singular matrix and a row summing to 0 give the identity.
  const std::array<double, 9> einheit{1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(DngReader::KameraNachSrgb(Roh(1, 1, {0}, 0, 1, nullptr, MacheListe<double>({1, 2, 3, 2, 4, 6, 0, 0, 1}))),
            einheit);
  EXPECT_EQ(DngReader::KameraNachSrgb(Roh(1, 1, {0}, 0, 1, nullptr, MacheListe<double>(std::vector<double>(9, 0)))),
            einheit);
  EXPECT_EQ(DngReader::KameraNachSrgb(Roh(1, 1, {0})), einheit);
  // The matrix of sRGB's own XYZ matrix inverted maps back to the identity.
  const std::array<double, 9> m = DngReader::KameraNachSrgb(
      Roh(1, 1, {0}, 0, 1, nullptr,
          MacheListe<double>({3.2404542, -1.5371385, -0.4985314, -0.969266, 1.8760108, 0.041556, 0.0556434,
                              -0.2040259, 1.0572252})));
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], einheit[i], 1e-3) << i;
  EXPECT_THROW(DngReader::Develop(nullptr), NullArgumentFehler);
  EXPECT_THROW(DngReader::Weissabgleich(nullptr), NullArgumentFehler);
  EXPECT_THROW(DngReader::KameraNachSrgb(nullptr), NullArgumentFehler);
}

TEST(DngEntwickeln, DemosaicArgumentChecks) {
  const std::vector<double> ebene(4, 0);
  const std::vector<std::int32_t> muster{0, 1, 1, 2};
  try {
    BayerDemosaic::Bilinear(ebene, 3, 2, muster);
    FAIL();
  } catch (const ArgumentFehler& e) {
    EXPECT_EQ(e.Meldung(), "Die Masse passen nicht zur Sensorebene.");
    EXPECT_EQ(e.Parameter(), "plane");
  }
  try {
    BayerDemosaic::Bilinear(ebene, 2, 2, std::vector<std::int32_t>{0, 1, 2});
    FAIL();
  } catch (const ArgumentFehler& e) {
    EXPECT_EQ(e.Meldung(), "Das Filtergitter muss vier Eintraege haben (2x2).");
    EXPECT_EQ(e.Parameter(), "pattern");
  }
  EXPECT_THROW(BayerDemosaic::Bilinear({}, 2, 2, muster), NullArgumentFehler);
  // Each missing channel is the mean of the window's sites of that colour.
  const std::vector<double> rgb = BayerDemosaic::Bilinear(std::vector<double>{1, 2, 3, 4}, 2, 2, muster);
  EXPECT_EQ(rgb, (std::vector<double>{1, 2.5, 4, 1, 2, 4, 1, 3, 4, 1, 2.5, 4}));
}

TEST(DngEntwickeln, GreyGivesEqualChannelsAndDevelopingEqualsTheTwoSteps) {
  // Sites of one grey under neutral white balance and no matrix: R = G = B everywhere.
  std::vector<std::uint16_t> grau(6 * 5, 321);
  const RgbaImage g = DngReader::Develop(Roh(6, 5, grau));
  for (std::size_t i = 0; i < g.get_Rgba().size(); i += 4) {
    EXPECT_EQ(g.get_Rgba()[i], g.get_Rgba()[i + 1]);
    EXPECT_EQ(g.get_Rgba()[i], g.get_Rgba()[i + 2]);
  }
  // Site by site developing gives what levels, Bilinear, the matrix and the curve give
  // one after the other, for small images and for ones that take the level table.
  const Liste<double> neutral = MacheListe<double>({0.6, 1, 0.7});
  const Liste<double> matrix = MacheListe<double>({0.8, -0.2, -0.1, -0.3, 1.1, 0.2, 0, 0.1, 0.6});
  for (const auto& [w, h] : {std::pair{7, 5}, std::pair{700, 300}}) {
    std::vector<std::uint16_t> s(std::size_t(w) * h);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::uint16_t>((i * 2654435761u) >> 20);
    const DngRawPtr raw = Roh(w, h, s, 64, 4000, neutral, matrix);
    const std::array<double, 3> gain = DngReader::Weissabgleich(raw);
    std::vector<double> ebene(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      const int c = (*raw->Pattern)[2 * ((i / w) & 1) + (i % w & 1)];
      const double v = std::clamp((s[i] - 64.0) / std::max(4000.0 - 64.0, 1.0), 0.0, 1.0);
      ebene[i] = std::min(v * gain[c], 1.0);
    }
    const std::vector<double> rgb = BayerDemosaic::Bilinear(ebene, w, h, *raw->Pattern);
    const std::array<double, 9> m = DngReader::KameraNachSrgb(raw);
    const RgbaImage bild = DngReader::Develop(raw);
    int abweichend = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
      for (int c = 0; c < 3; ++c) {
        const double x = m[c * 3] * rgb[i * 3] + m[c * 3 + 1] * rgb[i * 3 + 1] + m[c * 3 + 2] * rgb[i * 3 + 2];
        abweichend += bild.get_Rgba()[i * 4 + c] != DngReader::SrgbByte(x);
      }
    EXPECT_EQ(abweichend, 0) << w << "x" << h;
  }
}

// An 8-bit RGBA PNG of the image, for looking at what developing gives.
void SchreibePng(const RgbaImage& bild, const std::filesystem::path& pfad) {
  std::vector<std::uint8_t> roh;
  const std::size_t zeile = std::size_t(bild.get_Width()) * 4;
  for (std::int32_t y = 0; y < bild.get_Height(); ++y) {
    roh.push_back(0);
    roh.insert(roh.end(), bild.get_Rgba().begin() + y * zeile, bild.get_Rgba().begin() + (y + 1) * zeile);
  }
  uLongf n = compressBound(static_cast<uLong>(roh.size()));
  std::vector<std::uint8_t> z(n);
  compress(z.data(), &n, roh.data(), static_cast<uLong>(roh.size()));
  z.resize(n);
  std::ofstream f(pfad, std::ios::binary);
  const auto block = [&](const char* typ, const std::vector<std::uint8_t>& d) {
    std::vector<std::uint8_t> b;
    b.reserve(12 + d.size());
    for (int i = 3; i >= 0; --i) b.push_back(std::uint8_t(d.size() >> (8 * i)));
    b.insert(b.end(), typ, typ + 4);
    b.insert(b.end(), d.begin(), d.end());
    const uLong crc = crc32(0, b.data() + 4, static_cast<uInt>(b.size() - 4));
    for (int i = 3; i >= 0; --i) b.push_back(std::uint8_t(crc >> (8 * i)));
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  };
  f.write("\x89PNG\r\n\x1a\n", 8);
  const auto w = static_cast<std::uint32_t>(bild.get_Width()), h = static_cast<std::uint32_t>(bild.get_Height());
  block("IHDR", {std::uint8_t(w >> 24), std::uint8_t(w >> 16), std::uint8_t(w >> 8), std::uint8_t(w),
                 std::uint8_t(h >> 24), std::uint8_t(h >> 16), std::uint8_t(h >> 8), std::uint8_t(h), 8, 6, 0, 0, 0});
  block("IDAT", z);
  block("IEND", {});
}

TEST(DngEntwickeln, AMosaickedGradientDevelopsBackIntoIt) {
  // Colour bars over a brightness ramp, sampled through an RGGB pattern, with a warm
  // neutral that the white balance must take out again.
  constexpr int w = 240, h = 120;
  const double farben[6][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 1, 1}};
  const double neutral[3] = {0.8, 1, 0.5};
  std::vector<std::uint16_t> s(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int c = (y & 1) ? ((x & 1) ? 2 : 1) : ((x & 1) ? 1 : 0);
      const double v = farben[x / 40][c] * (0.05 + 0.9 * y / (h - 1)) * neutral[c];
      s[y * w + x] = static_cast<std::uint16_t>(64 + v * (4095 - 64));
    }
  const RgbaImage bild = DngReader::Develop(Roh(w, h, s, 64, 4095, MacheListe<double>({0.8, 1, 0.5})));
  SchreibePng(bild, std::filesystem::path(OSTREL_DNGFAELLE) / "entwickelt.png");
  // Inside a bar, away from its edges, the missing channels are the bar's own.
  const auto px = [&](int x, int y, int c) { return bild.get_Rgba()[(y * w + x) * 4 + c]; };
  EXPECT_EQ(px(20, 100, 1), 0);     // red bar: no green
  EXPECT_EQ(px(100, 100, 0), 0);    // green bar: no red
  EXPECT_GT(px(220, 100, 0), 230);  // white bar, bright end: near white
  EXPECT_EQ(px(220, 100, 0), px(220, 100, 2));
}

TEST(DngEntwickeln, TheByteTableEqualsTheCurve) {
  // Around every step and at spread values, the table gives the curve's byte.
  for (int i = 0; i <= 200000; ++i) {
    const double v = i / 200000.0;
    ASSERT_EQ(DngReader::SrgbByteSchnell(v), DngReader::SrgbByte(v)) << v;
  }
  for (int k = 1; k < 256; ++k) {
    double lo = 0, hi = 1;
    for (int n = 0; n < 80; ++n) {
      const double mitte = (lo + hi) / 2;
      (DngReader::SrgbByte(mitte) >= k ? hi : lo) = mitte;
    }
    for (double v : {std::nextafter(hi, 0.0), hi, std::nextafter(hi, 2.0)})
      ASSERT_EQ(DngReader::SrgbByteSchnell(v), DngReader::SrgbByte(v)) << k;
  }
  EXPECT_EQ(DngReader::SrgbByteSchnell(std::nan("")), 0);
  EXPECT_EQ(DngReader::SrgbByteSchnell(-1), 0);
  EXPECT_EQ(DngReader::SrgbByteSchnell(7), 255);
  EXPECT_EQ(DngReader::SrgbByte(0.5), 188);
}

}  // namespace
}  // namespace ostrel::imaging
