#pragma once
// Shared helpers of the font-engine tests: fixture files and a small builder of sfnt
// fonts from hand-made tables (for the edge cases no tool writes).

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "fonts/sfnt_writer.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts::test {

// The message of the invalid-data error f raises, or "(kein Fehler)".
template <class F>
std::string Meldung(F&& f) {
  try {
    f();
  } catch (const UngueltigeDaten& e) {
    return e.Meldung();
  }
  return "(kein Fehler)";
}

inline std::string Fixture(const std::string& name) { return std::string(OSTREL_FONT_FIXTURES) + "/" + name; }

inline std::vector<std::uint8_t> LiesDatei(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  if (!f) throw std::runtime_error("fehlt: " + pfad);
  return {std::istreambuf_iterator<char>(f), {}};
}

inline void SchreibeDatei(const std::string& pfad, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(pfad, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::shared_ptr<const TrueTypeFont> LadeFixture(const std::string& name) {
  return TrueTypeFont::Parse(Schriftdaten::Uebernimm(LiesDatei(Fixture(name))));
}

// Big-endian bytes written in order.
class Bytes {
 public:
  Bytes& U8(std::uint32_t w) { b.push_back(static_cast<std::uint8_t>(w)); return *this; }
  Bytes& U16(std::uint32_t w) { return U8(w >> 8).U8(w); }
  Bytes& U32(std::uint32_t w) { return U16(w >> 16).U16(w); }
  Bytes& Tag(const char* t) { for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(t[i])); return *this; }
  Bytes& Null(std::size_t n) { b.insert(b.end(), n, 0); return *this; }
  Bytes& Setze16(std::size_t stelle, std::uint32_t w) {
    b[stelle] = static_cast<std::uint8_t>(w >> 8);
    b[stelle + 1] = static_cast<std::uint8_t>(w);
    return *this;
  }
  std::vector<std::uint8_t> b;
};

// head, hhea and maxp with the given values; the other tables as given.
struct Probefont {
  std::uint16_t unitsPerEm = 1000, numGlyphs = 4, numberOfHMetrics = 2;
  std::int16_t indexToLocFormat = 0;
  std::map<std::string, std::vector<std::uint8_t>> tabellen;

  std::vector<std::uint8_t> Head() const {
    Bytes h;
    h.U32(0x00010000).U32(0).U32(0).U32(0x5F0F3CF5).U16(0).U16(unitsPerEm).Null(16);
    h.U16(static_cast<std::uint16_t>(-10)).U16(static_cast<std::uint16_t>(-20)).U16(900).U16(800);
    h.U16(0).U16(8).U16(2).U16(static_cast<std::uint16_t>(indexToLocFormat)).U16(0);
    return h.b;
  }
  std::vector<std::uint8_t> Hhea() const {
    Bytes h;
    h.U32(0x00010000).U16(800).U16(static_cast<std::uint16_t>(-200)).Null(26).U16(numberOfHMetrics);
    return h.b;
  }
  std::vector<std::uint8_t> Maxp() const { return Bytes().U32(0x00005000).U16(numGlyphs).b; }

  std::vector<std::uint8_t> Sfnt() const {
    std::map<std::string, std::vector<std::uint8_t>> alle = tabellen;
    alle.try_emplace("head", Head());
    alle.try_emplace("hhea", Hhea());
    alle.try_emplace("maxp", Maxp());
    std::vector<SfntWriter::Table> liste;
    for (const auto& [tag, bytes] : alle) liste.push_back({tag, bytes});
    return SfntWriter::Write(0x00010000, liste);
  }
  std::shared_ptr<const TrueTypeFont> Font() const { return TrueTypeFont::Parse(Schriftdaten::Uebernimm(Sfnt())); }
};

}  // namespace ostrel::fonts::test

namespace ostrel::fonts::test {

// A GSUB table with one feature (tag) and one lookup of type 4 holding the ligatures
// (first glyph, further components, ligature glyph), grouped by first glyph in the order given.
struct Ligaturangabe {
  std::int32_t erst;
  std::vector<std::int32_t> weitere;
  std::int32_t glyph;
};

inline std::vector<std::uint8_t> GsubMit(const std::vector<Ligaturangabe>& ligaturen, const char* tag = "liga") {
  std::vector<std::int32_t> erste;
  for (const auto& l : ligaturen)
    if (std::find(erste.begin(), erste.end(), l.erst) == erste.end()) erste.push_back(l.erst);
  Bytes s;  // LigatureSubst, offsets relative to its start
  const std::size_t n = erste.size();
  s.U16(1).U16(static_cast<std::uint32_t>(6 + 2 * n)).U16(static_cast<std::uint32_t>(n)).Null(2 * n);
  s.U16(1).U16(static_cast<std::uint32_t>(n));
  for (std::int32_t e : erste) s.U16(static_cast<std::uint32_t>(e));
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t set = s.b.size();
    s.Setze16(6 + 2 * i, static_cast<std::uint32_t>(set));
    std::vector<const Ligaturangabe*> liste;
    for (const auto& l : ligaturen)
      if (l.erst == erste[i]) liste.push_back(&l);
    s.U16(static_cast<std::uint32_t>(liste.size())).Null(2 * liste.size());
    for (std::size_t k = 0; k < liste.size(); ++k) {
      s.Setze16(set + 2 + 2 * k, static_cast<std::uint32_t>(s.b.size() - set));
      s.U16(static_cast<std::uint32_t>(liste[k]->glyph)).U16(static_cast<std::uint32_t>(liste[k]->weitere.size() + 1));
      for (std::int32_t g : liste[k]->weitere) s.U16(static_cast<std::uint32_t>(g));
    }
  }
  Bytes g;
  g.U32(0x00010000).U16(0).U16(10).U16(24);
  g.U16(1).Tag(tag).U16(8);        // FeatureList at 10, feature at 18
  g.U16(0).U16(1).U16(0);          // Feature: lookup 0
  g.U16(1).U16(4);                 // LookupList at 24, lookup at 28
  g.U16(4).U16(0).U16(1).U16(8);   // Lookup: type 4, one subtable at 36
  g.b.insert(g.b.end(), s.b.begin(), s.b.end());
  return g.b;
}

}  // namespace ostrel::fonts::test
