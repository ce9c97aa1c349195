#include "imaging/praefixcode_intern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ostrel::imaging::praefix {
namespace {

// A layout that keeps everything the builder hands over, so the test sees what each
// decoder's own layout gets.
struct Eintrag {
  bool Belegt = false;
  bool Verweis = false;
  int Laenge = 0;
  int Tiefe = 0;
  int Symbol = 0;
  int Bits = 0;
  std::uint32_t Praefix = 0;
  std::uint32_t Start = 0;
};

struct Treffer {
  int Symbol;
  int Laenge;
};

// What a reader finds for the next stream bits (first bit in bit 0): the symbol and the
// bits it takes, or nothing for a free word.
std::optional<Treffer> Schlage(const std::vector<Eintrag>& t, int wurzelBits, std::uint32_t bits) {
  Eintrag e = t[bits & ((1u << wurzelBits) - 1)];
  if (e.Verweis) {
    EXPECT_EQ(e.Praefix, bits & ((1u << wurzelBits) - 1));
    e = t[e.Start + ((bits >> wurzelBits) & ((1u << e.Bits) - 1))];
    if (e.Belegt) {
      EXPECT_EQ(e.Tiefe, wurzelBits);
    }
  } else if (e.Belegt) {
    EXPECT_EQ(e.Tiefe, 0);
  }
  if (!e.Belegt) return std::nullopt;
  return Treffer{e.Symbol, e.Laenge};
}

std::vector<Eintrag> Baue(const std::vector<std::uint8_t>& laengen, const Zaehlung& z, int wurzelBits) {
  std::vector<Eintrag> t;
  BaueTabelle(
      z, KanonischeFolge(laengen, z), wurzelBits, t,
      [](int l, int tiefe, std::uint16_t s) { return Eintrag{true, false, l, tiefe, s, 0, 0, 0}; },
      [](std::uint32_t p, int bits, std::uint32_t start) { return Eintrag{false, true, 0, 0, 0, bits, p, start}; });
  return t;
}

// The canonical words from the lengths as the formats define them (codes of one length
// consecutive, in symbol order, each length's first word after the shorter ones),
// most significant bit first.
std::vector<std::uint32_t> Woerter(const std::vector<std::uint8_t>& laengen) {
  int anzahl[16] = {};
  for (auto l : laengen) ++anzahl[l];
  anzahl[0] = 0;
  std::uint32_t naechster[16] = {}, code = 0;
  for (int l = 1; l < 16; ++l) naechster[l] = code = (code + static_cast<std::uint32_t>(anzahl[l - 1])) << 1;
  std::vector<std::uint32_t> w(laengen.size());
  for (std::size_t s = 0; s < laengen.size(); ++s)
    if (laengen[s]) w[s] = naechster[laengen[s]]++;
  return w;
}

std::uint32_t AlsStrom(std::uint32_t wort, int laenge) {
  std::uint32_t r = 0;
  for (int i = 0; i < laenge; ++i) r |= ((wort >> (laenge - 1 - i)) & 1u) << i;
  return r;
}

struct Fall {
  std::string Name;
  std::vector<std::uint8_t> Laengen;
  Fuellung Art;
  bool ZuLang = false;
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.Name; }

std::vector<std::uint8_t> Mit(std::initializer_list<std::uint8_t> l) { return l; }

std::vector<std::uint8_t> Treppe() {  // 1, 2, ..., 15, 15: complete, words of every length
  std::vector<std::uint8_t> l;
  for (int i = 1; i <= 15; ++i) l.push_back(static_cast<std::uint8_t>(i));
  l.push_back(15);
  return l;
}

std::vector<std::uint8_t> AchtUndNeun() {  // 255 words of 8 bits, two of 9 behind the last prefix
  std::vector<std::uint8_t> l(255, 8);
  l.push_back(9);
  l.push_back(9);
  return l;
}

std::vector<std::uint8_t> VieleLange() {  // 128 words of 8 bits, 128 of 9, 256 of 10
  std::vector<std::uint8_t> l(128, 8);
  l.insert(l.end(), 128, 10);
  l.insert(l.end(), 128, 9);
  l.insert(l.end(), 128, 10);
  return l;
}

const Fall Faelle[] = {
    {"Vollstaendig", Mit({1, 2, 3, 3}), Fuellung::Vollstaendig},
    {"VollstaendigMitLuecken", Mit({0, 3, 0, 1, 3, 0, 2}), Fuellung::Vollstaendig},
    {"Unvollstaendig", Mit({1, 2}), Fuellung::Unvollstaendig},
    {"UnvollstaendigImZweitenTeil", Mit({1, 9, 10}), Fuellung::Unvollstaendig},
    {"Uebervoll", Mit({1, 1, 2}), Fuellung::Uebervoll},
    {"UebervollErstBeiLangenWoertern", Mit({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 15}), Fuellung::Uebervoll},
    {"EinSymbol", Mit({0, 0, 5, 0}), Fuellung::Vollstaendig},
    {"EinSymbolDerLaenge15", Mit({0, 15}), Fuellung::Vollstaendig},
    {"LaengenBis15", Treppe(), Fuellung::Vollstaendig},
    {"NeunBitHinterDemLetztenPraefix", AchtUndNeun(), Fuellung::Vollstaendig},
    {"VieleZweiteTabellen", VieleLange(), Fuellung::Vollstaendig},
    {"AllesNull", std::vector<std::uint8_t>(19, 0), Fuellung::Leer},
    {"Leer", {}, Fuellung::Leer},
    {"Laenge16", Mit({1, 16, 1}), Fuellung::Leer, true},
};

class PraefixCode : public testing::TestWithParam<Fall> {};

TEST_P(PraefixCode, ZaehlungUndTabelle) {
  const Fall& f = GetParam();
  const Zaehlung z = Zaehle(f.Laengen);
  EXPECT_EQ(z.ZuLang, f.ZuLang);
  if (f.ZuLang) return;
  EXPECT_EQ(z.Art, f.Art);
  const int kodiert = static_cast<int>(std::count_if(f.Laengen.begin(), f.Laengen.end(), [](auto l) { return l > 0; }));
  EXPECT_EQ(z.Kodiert, kodiert);
  if (z.Art == Fuellung::Leer || z.Art == Fuellung::Uebervoll) return;

  const std::vector<std::uint32_t> woerter = Woerter(f.Laengen);
  const int laengste = *std::max_element(f.Laengen.begin(), f.Laengen.end());
  EXPECT_EQ(z.Laengste, laengste);
  // WebP sizes the root to the longest word up to 8 bits, JPEG XL always takes 8.
  for (const int wurzel : {std::min(laengste, HoechsteWurzelBits), HoechsteWurzelBits}) {
    SCOPED_TRACE("Wurzelbits " + std::to_string(wurzel));
    const std::vector<Eintrag> t = Baue(f.Laengen, z, wurzel);
    if (kodiert == 1) {
      ASSERT_EQ(t.size(), std::size_t{1} << wurzel);
      for (const Eintrag& e : t) EXPECT_TRUE(e.Belegt && e.Laenge == 0 && e.Symbol == z.Letztes);
      continue;
    }
    // Every symbol is found behind its word whatever bits follow it.
    for (std::size_t s = 0; s < f.Laengen.size(); ++s) {
      const int l = f.Laengen[s];
      if (!l) continue;
      const std::uint32_t strom = AlsStrom(woerter[s], l);
      for (std::uint32_t danach : {0u, 1u, 0x5555u, 0x7FFFu})
        if (auto tr = Schlage(t, wurzel, (strom | danach << l) & 0x7FFF)) {
          EXPECT_EQ(tr->Symbol, static_cast<int>(s)) << "Symbol " << s;
          EXPECT_EQ(tr->Laenge, l) << "Symbol " << s;
        } else {
          ADD_FAILURE() << "Symbol " << s << " nicht gefunden";
        }
    }
    // Every 15-bit pattern meets a word of that pattern's start, or a free one exactly
    // as often as the Kraft sum leaves room.
    std::int64_t frei = 0;
    for (std::uint32_t bits = 0; bits < (1u << 15); ++bits) {
      const auto tr = Schlage(t, wurzel, bits);
      if (!tr) {
        ++frei;
        continue;
      }
      ASSERT_EQ(bits & ((1u << tr->Laenge) - 1), AlsStrom(woerter[static_cast<std::size_t>(tr->Symbol)], tr->Laenge));
    }
    std::int64_t belegt = 0;
    for (auto l : f.Laengen)
      if (l) belegt += std::int64_t{1} << (15 - l);
    EXPECT_EQ(frei, (1 << 15) - belegt);
    EXPECT_EQ(frei > 0, f.Art == Fuellung::Unvollstaendig);
    // The second tables are as wide as the longest word behind their prefix, no wider.
    std::size_t groesse = std::size_t{1} << wurzel;
    for (std::size_t i = 0; i < (std::size_t{1} << wurzel); ++i)
      if (t[i].Verweis) {
        int breiteste = 0;
        for (std::size_t s = 0; s < f.Laengen.size(); ++s)
          if (f.Laengen[s] > wurzel && (AlsStrom(woerter[s], f.Laengen[s]) & ((1u << wurzel) - 1)) == i)
            breiteste = std::max(breiteste, f.Laengen[s] - wurzel);
        EXPECT_EQ(t[i].Bits, breiteste);
        EXPECT_EQ(t[i].Start, groesse);
        groesse += std::size_t{1} << t[i].Bits;
      }
    EXPECT_EQ(t.size(), groesse);
  }
}

INSTANTIATE_TEST_SUITE_P(Faelle, PraefixCode, testing::ValuesIn(Faelle), [](const auto& i) { return i.param.Name; });

}  // namespace
}  // namespace ostrel::imaging::praefix
