// The tight sample loops against the plain ones they replace: every stream of every AV1
// corpus decoded both ways in one process must give the same samples and the same RGBA,
// and a stream one way refuses the other must refuse with the same reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imaging/av1/av1_pfad_intern.h"
#include "imaging/av1/av1_rekonstruktion.h"
#include "imaging/av1/av1_rekonstruktor.h"
#include "tests/imaging/spur_intern.h"

using namespace ostrel::imaging;

namespace {

struct Ergebnis {
  std::string grund;
  std::vector<std::vector<Av1Sample>> ebenen;
  std::vector<std::uint8_t> rgba;
  std::vector<std::uint16_t> rgba64;
  int tiefe = 0;
  bool byteEbenen = true;  // every plane holds a byte per sample
};

Ergebnis Dekodiere(const std::vector<std::uint8_t>& daten, Av1Pfad pfad) {
  SetzeAv1Pfad(pfad);
  Ergebnis e;
  const auto f = Av1Reconstruction::Decode(daten, e.grund);
  SetzeAv1Pfad(Av1Pfad::Schnell);
  if (!f) return e;
  for (const auto& p : f->Planes) {
    e.ebenen.push_back(p->Werte());
    e.byteEbenen = e.byteEbenen && p->AchtBit();
  }
  e.tiefe = f->BitDepth;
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
      // 8-bit streams decode into byte planes, deeper ones into 16-bit planes.
      if (!schnell.ebenen.empty()) {
        EXPECT_EQ(schnell.byteEbenen, schnell.tiefe == 8) << name;
      }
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

// The deblocking lanes beside the plain loop on planes built to make every filter fire:
// flat runs with steps of every height (narrow, 6-, 8- and 16-tap filters, lanes that
// differ within one segment), each transform size per 4x4 unit, every depth and
// subsampling, odd sizes that cut segments at the plane's edge. Both paths must leave the
// same samples.
TEST(Av1Pfade, EntblockungGleichAufBeidenPfaden) {
  struct Fall {
    int bits, ssx, ssy, breite, hoehe, pegel, schaerfe;
    bool mono;
  };
  const std::vector<Fall> faelle = {
      {8, 1, 1, 96, 64, 40, 0, false},  {8, 1, 1, 100, 68, 63, 0, false}, {8, 1, 0, 72, 40, 20, 3, false},
      {8, 0, 0, 64, 64, 63, 7, false},  {10, 1, 1, 84, 52, 50, 0, false}, {10, 0, 0, 64, 36, 30, 5, false},
      {12, 1, 1, 68, 44, 63, 1, false}, {12, 0, 0, 40, 40, 10, 0, false}, {8, 1, 1, 60, 36, 45, 0, true},
  };
  std::uint32_t zustand = 2463534242u;
  auto zufall = [&] {
    zustand ^= zustand << 13;
    zustand ^= zustand >> 17;
    zustand ^= zustand << 5;
    return zustand;
  };
  for (const Fall& f : faelle) {
    Av1SequenceHeader s;
    s.ReducedStillPictureHeader = true;
    s.BitDepth = f.bits;
    s.SubsamplingX = f.ssx;
    s.SubsamplingY = f.ssy;
    s.Monochrome = f.mono;
    Av1FrameHeader k;
    k.FrameWidth = k.UpscaledWidth = f.breite;
    k.FrameHeight = f.hoehe;
    k.MiCols = 2 * ((f.breite + 7) >> 3);
    k.MiRows = 2 * ((f.hoehe + 7) >> 3);
    k.MiColStarts = {0, k.MiCols};
    k.MiRowStarts = {0, k.MiRows};
    k.TileCols = k.TileRows = 1;
    k.BaseQIdx = 100;
    k.LoopFilterLevel = {f.pegel, f.pegel / 2 + 1, f.pegel, f.pegel / 3 + 1};
    k.LoopFilterSharpness = f.schaerfe;
    const int hoechst = (1 << f.bits) - 1;
    // The same planes and maps for each path: the generator restarts from the case's seed.
    const std::uint32_t anfang = zufall();
    auto fuelle = [&](Av1FrameReconstructor& r) {
      zustand = anfang;
      for (int p = 0; p < r.NumPlanes; ++p) {
        Av1FramePlane& e = *r.Planes[static_cast<std::size_t>(p)];
        // Runs of 3 to 34 samples, each a level with a sample off by one unit now and
        // then; the step between runs is 0 to 12 times the depth's unit, so masks pass
        // and fail and long flat runs take the 16-tap filter.
        const int einheit = 1 << (f.bits - 8);
        for (int y = 0; y < e.Height(); ++y) {
          int basis = static_cast<int>(zufall() % static_cast<std::uint32_t>(hoechst + 1));
          int rest = 0;
          for (int x = 0; x < e.Width(); ++x) {
            if (rest-- <= 0) {
              rest = 3 + static_cast<int>(zufall() % 32);
              basis += (static_cast<int>(zufall() % 25) - 12) * einheit;
            }
            const int rauschen = zufall() % 8 == 0 ? static_cast<int>(zufall() % 3) - 1 : 0;
            const int oben = y > 0 ? e.At(x, y - 1) : basis;
            const int wert = zufall() % 4 == 0 || zufall() % 3 == 0 ? oben : basis;
            e.Set(x, y, std::clamp(wert + rauschen * einheit, 0, hoechst));
          }
        }
        for (int row = 0; row < r.MiRows; ++row)
          for (int col = 0; col < r.MiCols; ++col)
            r.StoreLoopfilterTxSize(p, row, col, static_cast<Av1TransformSize>(zufall() % 19));
      }
    };
    std::vector<std::vector<Av1Sample>> vorher, ergebnis[2];
    for (int weg = 0; weg < 2; ++weg) {
      Av1FrameReconstructor r(s, k);
      fuelle(r);
      if (weg == 0)
        for (const auto& e : r.Planes) vorher.push_back(e->Werte());
      SetzeAv1Pfad(weg == 0 ? Av1Pfad::Schnell : Av1Pfad::Schlicht);
      r.ApplyDeblocking();
      SetzeAv1Pfad(Av1Pfad::Schnell);
      for (const auto& e : r.Planes) ergebnis[weg].push_back(e->Werte());
    }
    const std::string name = std::to_string(f.bits) + " Bit, " + std::to_string(f.breite) + "x" +
                             std::to_string(f.hoehe) + ", Pegel " + std::to_string(f.pegel);
    EXPECT_EQ(ergebnis[0], ergebnis[1]) << name;
    // The filters did something: a row that leaves the planes as they were shows nothing.
    EXPECT_NE(ergebnis[0], vorher) << name;
  }
}
