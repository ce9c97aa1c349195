/*
 * Builds font tables byte by byte and wraps them in a Probefont, so that outline readers can be
 * fed glyphs spelled out in a test. Glyph bytes from EinfacheGlyphe or Zusammengesetzt go to
 * GlyfFont, which derives loca from their sizes; charstrings chained with Cs go through CffTabelle
 * to CffFont. The builders validate nothing and write malformed input as given.
 */
#pragma once
// Hand-made glyf and CFF tables for the edge cases of the outline readers that no tool writes.

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/fonts/hilfen.h"

namespace ostrel::fonts::test {

struct GlyfPunkt {
  std::int32_t x, y;
  bool an = true;
};

// A simple glyph in long form (int16 deltas, one flag per point).
inline std::vector<std::uint8_t> EinfacheGlyphe(const std::vector<std::vector<GlyfPunkt>>& konturen) {
  Bytes b;
  b.U16(static_cast<std::uint32_t>(konturen.size())).Null(8);
  std::uint32_t ende = 0;
  // End points count on across contours: contours of 4 and 3 points give 3 and 6.
  for (const auto& k : konturen) b.U16((ende += static_cast<std::uint32_t>(k.size())) - 1);
  b.U16(0);
  for (const auto& k : konturen)
    for (const auto& p : k) b.U8(p.an ? 1 : 0);
  for (int achse = 0; achse < 2; ++achse) {
    // Reset per axis only, as deltas carry on from one contour to the next: x values 100, 50 are
    // stored as 100, -50 (0xFFCE).
    std::int32_t vorher = 0;
    for (const auto& k : konturen)
      for (const auto& p : k) {
        const std::int32_t w = achse ? p.y : p.x;
        b.U16(static_cast<std::uint16_t>(w - vorher));
        vorher = w;
      }
  }
  return b.b;
}

// A composite of (glyph, dx, dy) components with byte or word offsets.
inline std::vector<std::uint8_t> Zusammengesetzt(const std::vector<std::tuple<int, int, int>>& teile) {
  Bytes b;
  b.U16(0xFFFF).Null(8);
  for (std::size_t i = 0; i < teile.size(); ++i) {
    const auto [g, dx, dy] = teile[i];
    // 0x0001 makes both arguments words, 0x0002 makes them x/y offsets, and 0x0020 announces
    // another component, so the last one goes without it.
    const std::uint32_t flags = 0x0001 | 0x0002 | (i + 1 < teile.size() ? 0x0020 : 0);
    b.U16(flags).U16(static_cast<std::uint32_t>(g)).U16(static_cast<std::uint16_t>(dx)).U16(static_cast<std::uint16_t>(dy));
  }
  return b.b;
}

// A font of the given glyf glyphs (long loca).
inline std::shared_ptr<const TrueTypeFont> GlyfFont(const std::vector<std::vector<std::uint8_t>>& glyphen) {
  Probefont p;
  p.numGlyphs = static_cast<std::uint16_t>(glyphen.size());
  p.indexToLocFormat = 1;
  Bytes glyf, loca;
  for (const auto& g : glyphen) {
    loca.U32(static_cast<std::uint32_t>(glyf.b.size()));
    glyf.b.insert(glyf.b.end(), g.begin(), g.end());
    // The padding counts towards the glyph before it: a first glyph of 15 bytes spans 0 to 16. An
    // empty glyph gives two equal loca entries.
    if (glyf.b.size() % 2) glyf.U8(0);
  }
  loca.U32(static_cast<std::uint32_t>(glyf.b.size()));
  p.tabellen["glyf"] = glyf.b;
  p.tabellen["loca"] = loca.b;
  return p.Font();
}

// Type 2 charstring bytes: numbers in the 3-byte form, operators as given.
struct Cs {
  std::vector<std::uint8_t> b;
  // Only the low 16 bits are kept, so v must lie in -32768..32767; 300 becomes 28, 1, 44.
  Cs& N(std::int32_t v) {
    b.push_back(28);
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Cs& Klein(std::int32_t v) {  // -107..107, one byte
    b.push_back(static_cast<std::uint8_t>(v + 139));
    return *this;
  }
  Cs& Op(std::uint8_t op) {
    b.push_back(op);
    return *this;
  }
  Cs& Fixed(std::int32_t wert16_16) {
    b.push_back(255);
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(wert16_16 >> s));
    return *this;
  }
};

// Appends a CFF INDEX. Offsets are 1-based with one more than there are entries, so entries of 3
// and 2 bytes give 1, 4, 6; an empty INDEX is its two count bytes alone.
inline void Index(Bytes& aus, const std::vector<std::vector<std::uint8_t>>& eintraege) {
  aus.U16(static_cast<std::uint32_t>(eintraege.size()));
  if (eintraege.empty()) return;
  aus.U8(4);
  std::uint32_t o = 1;
  aus.U32(o);
  for (const auto& e : eintraege) aus.U32(o += static_cast<std::uint32_t>(e.size()));
  for (const auto& e : eintraege) aus.b.insert(aus.b.end(), e.begin(), e.end());
}

// Takes five bytes whatever the value, which lets CffTabelle measure a DICT before its offsets are
// known.
inline std::vector<std::uint8_t> Int32(std::int32_t v) {
  return {29, static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

// A name-keyed CFF table: charstrings, local and global subroutines, an optional charset offset.
inline std::vector<std::uint8_t> CffTabelle(const std::vector<std::vector<std::uint8_t>>& glyphen,
                                            const std::vector<std::vector<std::uint8_t>>& lokale = {},
                                            const std::vector<std::vector<std::uint8_t>>& globale = {},
                                            std::int32_t charset = 0, std::uint8_t hdrSize = 4) {
  auto teil = [](const std::vector<std::vector<std::uint8_t>>& e) {
    Bytes b;
    Index(b, e);
    return b.b;
  };
  const auto namen = teil({{'P'}});
  const auto strings = teil({});
  const auto gsubrs = teil(globale);
  const auto charStrings = teil(glyphen);
  // Private DICT: Subrs (relative to the Private DICT) right after it.
  auto privat = Int32(0);
  privat.push_back(19);
  const auto lsubrs = teil(lokale);
  auto topDict = [&](std::int32_t cs, std::int32_t priv) {
    std::vector<std::uint8_t> t;
    for (auto v : Int32(charset)) t.push_back(v);
    t.push_back(15);
    for (auto v : Int32(cs)) t.push_back(v);
    t.push_back(17);
    for (auto v : Int32(static_cast<std::int32_t>(privat.size()))) t.push_back(v);
    for (auto v : Int32(priv)) t.push_back(v);
    t.push_back(18);
    return t;
  };
  // The offsets depend on the size of the Top DICT that holds them, so it is measured with zeros
  // first: 23 bytes, 34 as an INDEX. Without global subroutines the charstrings start at 4 + 12 +
  // 34 + 2 + 2 = 54.
  const std::size_t topGroesse = teil({topDict(0, 0)}).size();
  const std::int32_t csOffset = static_cast<std::int32_t>(4 + namen.size() + topGroesse + strings.size() + gsubrs.size());
  const std::int32_t privOffset = csOffset + static_cast<std::int32_t>(charStrings.size());
  // Subrs becomes 6, the size of the Private DICT itself. The placeholder was equally long, so the
  // sizes already used stay right.
  privat = Int32(static_cast<std::int32_t>(privat.size()));
  privat.push_back(19);
  Bytes b;
  b.U8(1).U8(0).U8(hdrSize).U8(4);
  const auto top = teil({topDict(csOffset, privOffset)});
  for (const std::vector<std::uint8_t>* t : std::initializer_list<const std::vector<std::uint8_t>*>{
           &namen, &top, &strings, &gsubrs, &charStrings, &privat, &lsubrs})
    b.b.insert(b.b.end(), t->begin(), t->end());
  return b.b;
}

// numGlyphs is set apart from the number of charstrings in cff, so a test can make the two
// disagree.
inline std::shared_ptr<const TrueTypeFont> CffFont(const std::vector<std::uint8_t>& cff, std::uint16_t numGlyphs) {
  Probefont p;
  p.numGlyphs = numGlyphs;
  p.tabellen["CFF "] = cff;
  return p.Font();
}

}  // namespace ostrel::fonts::test
