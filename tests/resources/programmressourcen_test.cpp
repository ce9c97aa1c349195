// The embedded files against their sources: every resource byte for byte, the icon through
// our ICNS decoder (every size, the ARGB and PNG elements of one size alike, a golden of
// the small sizes), and the installer executable carrying each one.

#include "resources/programmressourcen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "base/ressourcen.h"
#include "imaging/icns_decoder.h"
#include "tests/graphics/sollbild.h"

namespace ostrel::resources {
namespace {

std::vector<std::uint8_t> Datei(const std::string& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  EXPECT_TRUE(ein) << pfad;
  return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Bytes(std::span<const std::byte> b) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(b.data());
  return {p, p + b.size()};
}

struct Quelle {
  std::string_view Name;
  const char* Pfad;
};

// Every resource of the library beside the file the build took it from.
const std::vector<Quelle>& Quellen() {
  static const std::vector<Quelle> q = {
      {Programmressourcen::Name(Schrift::Heros), OSTREL_TEXGYRE_HEROS},
      {Programmressourcen::Name(Schrift::Termes), OSTREL_TEXGYRE_TERMES},
      {Programmressourcen::Name(Schrift::Cursor), OSTREL_TEXGYRE_CURSOR},
      {Programmressourcen::Name(Trennsprache::De), OSTREL_TRENNUNG_DE},
      {Programmressourcen::Name(Trennsprache::EnUs), OSTREL_TRENNUNG_EN_US},
      {Programmressourcen::Name(Trennsprache::Fr), OSTREL_TRENNUNG_FR},
      {Programmressourcen::ProgrammsymbolName, OSTREL_PROGRAMMSYMBOL},
  };
  return q;
}

TEST(Programmressourcen, JedeGleichtIhrerQuelldatei) {
  ASSERT_EQ(Quellen().size(), Programmressourcen::Namen().size());
  for (const Quelle& q : Quellen()) {
    SCOPED_TRACE(std::string(q.Name));
    const std::vector<std::uint8_t> soll = Datei(q.Pfad);
    ASSERT_GT(soll.size(), 1000u);
    EXPECT_TRUE(Bytes(Programmressourcen::Lies(q.Name)) == soll);
    EXPECT_TRUE(Bytes(*Ressourcen::Finde(q.Name)) == soll);
  }
  // The typed accessors reach the same entries.
  EXPECT_EQ(Programmressourcen::Lies(Schrift::Termes).data(), Programmressourcen::Lies(Quellen()[1].Name).data());
  EXPECT_EQ(Programmressourcen::Lies(Trennsprache::Fr).data(), Programmressourcen::Lies(Quellen()[5].Name).data());
  EXPECT_EQ(Programmressourcen::Programmsymbol().data(), Programmressourcen::Lies(Quellen()[6].Name).data());
}

TEST(Programmressourcen, DieQuellenSindWasSieHeissen) {
  // OpenType with CFF outlines ("OTTO"), hyphen's pattern files opening with their
  // character set, and an ICNS file.
  for (const Schrift s : {Schrift::Heros, Schrift::Termes, Schrift::Cursor})
    EXPECT_EQ(std::memcmp(Programmressourcen::Lies(s).data(), "OTTO", 4), 0);
  const std::map<Trennsprache, std::string> zeichensatz = {
      {Trennsprache::De, "ISO8859-1\n"}, {Trennsprache::EnUs, "UTF-8\n"}, {Trennsprache::Fr, "UTF-8\n"}};
  for (const auto& [sprache, satz] : zeichensatz) {
    const auto b = Bytes(Programmressourcen::Lies(sprache));
    EXPECT_EQ(std::string(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(satz.size())), satz);
  }
  EXPECT_EQ(std::memcmp(Programmressourcen::Programmsymbol().data(), "icns", 4), 0);
}

TEST(Programmressourcen, UnbekanntesWirdAbgewiesen) {
  try {
    Programmressourcen::Lies("Ostrel.Ressourcen.gibt-es-nicht");
    FAIL();
  } catch (const UngueltigeOperation& f) {
    EXPECT_STREQ(f.what(), "Die Ressource „Ostrel.Ressourcen.gibt-es-nicht“ fehlt im Programm.");
  }
  EXPECT_THROW(Programmressourcen::Name(static_cast<Schrift>(3)), BereichsFehler);
  EXPECT_THROW(Programmressourcen::Name(static_cast<Trennsprache>(-1)), BereichsFehler);
}

std::vector<std::uint32_t> Vormultipliziert(const imaging::RgbaImage& bild) {
  std::vector<std::uint32_t> pixel;
  const auto& rgba = bild.get_Rgba();
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const std::uint32_t a = rgba[i + 3];
    auto mal = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    pixel.push_back(a << 24 | mal(rgba[i]) << 16 | mal(rgba[i + 1]) << 8 | mal(rgba[i + 2]));
  }
  return pixel;
}

TEST(Programmsymbol, HatJedeGroesseDieMacOsVerlangt) {
  const auto daten = Programmressourcen::Programmsymbol();
  const auto bilder = imaging::IcnsDecoder::DecodeAll(
      imaging::Bytes(reinterpret_cast<const std::uint8_t*>(daten.data()), daten.size()));
  // The decoder's table order; 16 and 32 as ARGB, the rest PNG, each size at 1x and 2x.
  const std::vector<std::pair<std::string, std::int32_t>> soll = {
      {"ic04", 16},  {"ic05", 32},  {"ic07", 128}, {"ic08", 256}, {"ic09", 512},
      {"ic10", 1024}, {"ic11", 32}, {"ic12", 64},  {"ic13", 256}, {"ic14", 512}};
  ASSERT_EQ(bilder->size(), soll.size());
  std::map<std::string, const imaging::RgbaImage*> nach_typ;
  for (std::size_t i = 0; i < soll.size(); ++i) {
    const auto& b = (*bilder)[i];
    EXPECT_EQ(b.OsType, soll[i].first);
    EXPECT_EQ(b.Image->get_Width(), soll[i].second) << b.OsType;
    EXPECT_EQ(b.Image->get_Height(), soll[i].second) << b.OsType;
    nach_typ[b.OsType] = b.Image.get();
  }
  // Each size is drawn once from the vector source, so the run-length coded ARGB element
  // and the PNG element of one size, and the 1x and 2x entries of one pixel size, hold the
  // same pixels.
  for (const auto& [a, b] : {std::pair{"ic05", "ic11"}, {"ic08", "ic13"}, {"ic09", "ic14"}})
    EXPECT_TRUE(nach_typ[a]->get_Rgba() == nach_typ[b]->get_Rgba()) << a << " / " << b;
  // The corners outside the rounded body are clear, its middle is opaque.
  for (const auto& [typ, bild] : nach_typ) {
    const auto& rgba = bild->get_Rgba();
    const std::size_t s = static_cast<std::size_t>(bild->get_Width());
    EXPECT_EQ(rgba[3], 0) << typ;
    EXPECT_EQ(rgba[4 * (s * (s / 2) + s / 2) + 3], 255) << typ;
  }

  // The sizes up to 256 side by side, for a person to look at and as the golden.
  constexpr std::int32_t Rand = 8;
  const std::vector<const char*> reihe = {"ic04", "ic05", "ic12", "ic07", "ic08"};
  std::int32_t breite = Rand, hoehe = 256 + 2 * Rand;
  for (const char* t : reihe) breite += nach_typ[t]->get_Width() + Rand;
  std::vector<std::uint32_t> blatt(static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe), 0xFFFFFFFF);
  std::int32_t x = Rand;
  for (const char* t : reihe) {
    const imaging::RgbaImage& bild = *nach_typ[t];
    const auto pixel = Vormultipliziert(bild);
    const std::int32_t s = bild.get_Width(), y0 = Rand + 256 - s;
    for (std::int32_t y = 0; y < s; ++y)
      for (std::int32_t i = 0; i < s; ++i) {
        // Over white: the premultiplied pixel plus white times what it leaves.
        const std::uint32_t p = pixel[static_cast<std::size_t>(y * s + i)], rest = 255 - (p >> 24);
        std::uint32_t q = 0xFF000000;
        for (int k = 0; k < 24; k += 8) q |= (((p >> k) & 255) + rest) << k;
        blatt[static_cast<std::size_t>((y0 + y) * breite + x + i)] = q;
      }
    x += s + Rand;
  }
  EXPECT_TRUE(graphics::test::GleichSollbild("resources/programmsymbol", breite, hoehe, blatt));
}

TEST(Programmressourcen, DerInstallerTraegtJede) {
  // The installer's file, or the resources library it loads where libraries are shared;
  // mapped rather than read: a sanitizer build's installer runs to hundreds of megabytes.
  const int fd = ::open(OSTREL_RESSOURCENTRAEGER, O_RDONLY);
  ASSERT_GE(fd, 0) << OSTREL_RESSOURCENTRAEGER;
  struct stat info {};
  ASSERT_EQ(::fstat(fd, &info), 0);
  const auto groesse = static_cast<std::size_t>(info.st_size);
  void* abbild = ::mmap(nullptr, groesse, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  ASSERT_NE(abbild, MAP_FAILED);
  const auto* anfang = static_cast<const std::uint8_t*>(abbild);
  for (const Quelle& q : Quellen()) {
    const std::vector<std::uint8_t> soll = Datei(q.Pfad);
    const auto* gefunden =
        std::search(anfang, anfang + groesse, std::boyer_moore_horspool_searcher(soll.begin(), soll.end()));
    EXPECT_NE(gefunden, anfang + groesse) << q.Name << " fehlt in " << OSTREL_RESSOURCENTRAEGER;
  }
  ::munmap(abbild, groesse);
}

}  // namespace
}  // namespace ostrel::resources
