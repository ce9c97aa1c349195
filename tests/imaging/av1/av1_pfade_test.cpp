// The tight sample loops against the plain ones they replace: every stream of every AV1
// corpus decoded both ways in one process must give the same samples and the same RGBA,
// and a stream one way refuses the other must refuse with the same reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imaging/av1/av1_pfad_intern.h"
#include "imaging/av1/av1_rekonstruktion.h"
#include "tests/imaging/spur_intern.h"

using namespace ostrel::imaging;

namespace {

struct Ergebnis {
  std::string grund;
  std::vector<std::vector<Av1Sample>> ebenen;
  std::vector<std::uint8_t> rgba;
  std::vector<std::uint16_t> rgba64;
};

Ergebnis Dekodiere(const std::vector<std::uint8_t>& daten, Av1Pfad pfad) {
  SetzeAv1Pfad(pfad);
  Ergebnis e;
  const auto f = Av1Reconstruction::Decode(daten, e.grund);
  SetzeAv1Pfad(Av1Pfad::Schnell);
  if (!f) return e;
  for (const auto& p : f->Planes) e.ebenen.push_back(p->Samples());
  e.rgba = Av1Reconstruction::ToRgba(*f);
  if (f->BitDepth > 8) e.rgba64 = Av1Reconstruction::ToRgba64(*f);
  return e;
}

}  // namespace

TEST(Av1Pfade, JederKorpusstromGleichAufBeidenPfaden) {
  int stroeme = 0, bilder = 0;
  for (const char* ordner : {OSTREL_AV1PROBEN, OSTREL_AV1ENTROPIE, OSTREL_AV1REKON}) {
    ASSERT_TRUE(std::filesystem::is_directory(ordner)) << ordner;
    for (const auto& eintrag : std::filesystem::directory_iterator(ordner)) {
      if (eintrag.path().extension() != ".obu") continue;
      const auto daten = testspur::Datei(eintrag.path().string());
      const Ergebnis schnell = Dekodiere(daten, Av1Pfad::Schnell);
      const Ergebnis schlicht = Dekodiere(daten, Av1Pfad::Schlicht);
      const std::string name = eintrag.path().filename().string();
      EXPECT_EQ(schnell.grund, schlicht.grund) << name;
      ASSERT_EQ(schnell.ebenen.size(), schlicht.ebenen.size()) << name;
      for (std::size_t p = 0; p < schnell.ebenen.size(); ++p)
        EXPECT_TRUE(schnell.ebenen[p] == schlicht.ebenen[p]) << name << " Ebene " << p;
      EXPECT_TRUE(schnell.rgba == schlicht.rgba) << name;
      EXPECT_TRUE(schnell.rgba64 == schlicht.rgba64) << name;
      ++stroeme;
      if (!schnell.ebenen.empty()) ++bilder;
    }
  }
  EXPECT_GE(stroeme, 90);
  EXPECT_GE(bilder, 85);
}

namespace {

// The frame's planes copied into samples of type S, rows `rand` samples longer than the
// plane, as another decoder leaves them.
template <class S>
std::vector<std::uint8_t> AlsFremde(const Av1DecodedFrame& f, int rand) {
  std::vector<std::vector<S>> kopien;
  Av1FremdeEbenen<S> e;
  for (std::size_t i = 0; i < f.Planes.size() && i < 3; ++i) {
    const Av1FramePlane& p = *f.Planes[i];
    const std::ptrdiff_t schritt = p.Width() + rand;
    kopien.emplace_back(static_cast<std::size_t>(schritt * p.Height()), S{0});
    for (int y = 0; y < p.Height(); ++y)
      for (int x = 0; x < p.Width(); ++x)
        kopien.back()[static_cast<std::size_t>(y * schritt + x)] = static_cast<S>(p.At(x, y));
    e.Daten[i] = kopien.back().data();
    e.Schritt[i] = schritt;
  }
  return Av1Reconstruction::ToRgba(f, e);
}

}  // namespace

// The benchmark converts the reference decoder's planes by the same code: from 8- and
// 16-bit planes with their own row steps it must give ToRgba's bytes.
TEST(Av1Pfade, FremdeEbenenGebenDieselbenBytes) {
  int bilder = 0;
  for (const char* ordner : {OSTREL_AV1PROBEN, OSTREL_AV1REKON}) {
    for (const auto& eintrag : std::filesystem::directory_iterator(ordner)) {
      if (eintrag.path().extension() != ".obu") continue;
      std::string grund;
      const auto f = Av1Reconstruction::Decode(testspur::Datei(eintrag.path().string()), grund);
      if (!f) continue;
      const std::string name = eintrag.path().filename().string();
      const auto eigene = Av1Reconstruction::ToRgba(*f);
      EXPECT_TRUE(AlsFremde<std::uint16_t>(*f, 5) == eigene) << name;
      if (f->BitDepth <= 8) {
        EXPECT_TRUE(AlsFremde<std::uint8_t>(*f, 0) == eigene) << name;
      }
      ++bilder;
    }
  }
  EXPECT_GE(bilder, 40);
}
