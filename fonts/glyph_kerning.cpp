/*
 * Collects horizontal kerning from a font's GPOS and kern tables and answers what adjustment
 * applies between two glyphs. Build reads GPOS first and then kern, and the order matters because
 * kern pairs only fill gaps. Single pairs go into one map, while class-based subtables are kept
 * whole as matrices. Between asks the map first and then the matrices in the order they were read,
 * and gives 0 if none has a value.
 */
#include "fonts/glyph_kerning.h"

#include <bit>

#include "base/schonend.h"
#include "fonts/opentype_common.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts {

namespace {
constexpr std::uint16_t PairAdjustment = 2;
}

// A value record holds two bytes for each set format bit, in bit order, so the advance follows
// whichever of the two placement fields are present. Format 0x0004 gives 0, 0x0005 gives 2, 0x0007
// gives 4, and -1 means there is no advance.
int GlyphKerning::XAdvanceOffset(std::uint16_t valueFormat) {
  if (!(valueFormat & 0x0004)) return -1;
  return 2 * std::popcount(static_cast<unsigned>(valueFormat & 0x0003));
}

// The order counts: ReadPairPos uses a glyph's position in this list as the number of its pair
// set.
std::vector<std::int32_t> GlyphKerning::ReadCoverageList(const Lesezeiger& z, std::int64_t offset) {
  return opentype::Coverage(z, offset);
}

std::unordered_set<std::int32_t> GlyphKerning::ReadCoverageSet(const Lesezeiger& z, std::int64_t offset) {
  const auto liste = opentype::Coverage(z, offset);
  return {liste.begin(), liste.end()};
}

std::unordered_map<std::int32_t, std::int32_t> GlyphKerning::ReadClassDef(const Lesezeiger& z, std::int64_t offset) {
  return opentype::ClassDef(z, offset);
}

std::unique_ptr<GlyphKerning> GlyphKerning::Build(const TrueTypeFont& font) {
  auto kerning = std::make_unique<GlyphKerning>();
  const Lesezeiger z(font.Data().Bytes(), JenseitsDerDatei);
  std::int32_t offset = 0, laenge = 0;
  // One guard for both tables: damage in GPOS also skips kern.
  Schonend([&] {
    if (font.TryGetTable("GPOS", offset, laenge)) kerning->ReadGpos(z, offset);
    if (font.TryGetTable("kern", offset, laenge)) kerning->ReadLegacyKern(z, offset);
  });
  // A font without usable kerning gives null, so callers must test the result.
  if (!kerning->get_HasAny()) return nullptr;
  return kerning;
}

void GlyphKerning::ReadGpos(const Lesezeiger& z, std::int64_t gpos) {
  const std::int64_t featureList = gpos + z.U16(gpos + 6), lookupList = gpos + z.U16(gpos + 8);
  const auto indizes = opentype::LookupsDerFeatures(z, featureList, [](std::span<const std::uint8_t> tag) {
    return tag[0] == 'k' && tag[1] == 'e' && tag[2] == 'r' && tag[3] == 'n';
  });
  const std::uint16_t lookupCount = z.U16(lookupList);
  for (std::uint16_t index : indizes) {
    // Features can name a lookup that the list does not have; its offset would be read from
    // unrelated bytes.
    if (index >= lookupCount) continue;
    const std::int64_t lookup = lookupList + z.U16(lookupList + 2 + 2 * std::int64_t{index});
    if (z.U16(lookup) != PairAdjustment) continue;
    const std::uint16_t subTableCount = z.U16(lookup + 4);
    for (std::int64_t i = 0; i < subTableCount; ++i) ReadPairPos(z, lookup + z.U16(lookup + 6 + 2 * i));
  }
}

void GlyphKerning::ReadPairPos(const Lesezeiger& z, std::int64_t s) {
  const std::uint16_t posFormat = z.U16(s);
  const std::int64_t coverage = s + z.U16(s + 2);
  const std::uint16_t valueFormat1 = z.U16(s + 4), valueFormat2 = z.U16(s + 6);
  // The size of both value records together, needed to step over records even though only the
  // first glyph's advance is used.
  const std::int64_t paarGroesse =
      2 * (std::popcount(static_cast<unsigned>(valueFormat1)) + std::popcount(static_cast<unsigned>(valueFormat2)));
  const int xAdvance = XAdvanceOffset(valueFormat1);
  if (posFormat == 1) {
    const auto glyphen = ReadCoverageList(z, coverage);
    const std::int64_t pairSetCount = z.U16(s + 8);
    // Each pair set belongs to one covered glyph, so the smaller count keeps glyphen[i] within
    // range.
    const std::int64_t n = std::min<std::int64_t>(pairSetCount, static_cast<std::int64_t>(glyphen.size()));
    for (std::int64_t i = 0; i < n; ++i) {
      const std::int64_t pairSet = s + z.U16(s + 10 + 2 * i);
      const std::uint16_t anzahl = z.U16(pairSet);
      for (std::int64_t k = 0; k < anzahl; ++k) {
        // A record is the second glyph's two bytes plus the values. With paarGroesse 2, record 3
        // starts 2 + 4 * 3 = 14 bytes into the set.
        const std::int64_t satz = pairSet + 2 + (2 + paarGroesse) * k;
        const std::int32_t zweit = z.U16(satz);
        if (xAdvance < 0) continue;
        if (const std::int16_t wert = z.S16(satz + 2 + xAdvance))
          pairs_.insert_or_assign(Schluessel(glyphen[static_cast<std::size_t>(i)], zweit), wert);
      }
    }
  } else if (posFormat == 2) {
    ClassPairs paare;
    const std::int64_t classDef1 = s + z.U16(s + 8), classDef2 = s + z.U16(s + 10);
    paare.Class1Count = z.U16(s + 12);
    paare.Class2Count = z.U16(s + 14);
    const std::int64_t zellen = std::int64_t{paare.Class1Count} * paare.Class2Count;
    // With empty value records, the length check below would pass for any class counts, so nothing
    // is sized. Values then stays empty and Between passes over this table.
    if (paarGroesse > 0) {
      // The whole matrix must lie in the data before it is sized.
      z.Teil(s + 16, zellen * paarGroesse);
      // Rows are first classes: with Class2Count 3, cell 5 is class 1 against class 2. Without an
      // advance field the cells stay zero.
      paare.Values.resize(static_cast<std::size_t>(zellen));
      if (xAdvance >= 0)
        for (std::int64_t c = 0; c < zellen; ++c)
          paare.Values[static_cast<std::size_t>(c)] = z.S16(s + 16 + c * paarGroesse + xAdvance);
    }
    paare.Coverage = ReadCoverageSet(z, coverage);
    paare.Class1 = ReadClassDef(z, classDef1);
    paare.Class2 = ReadClassDef(z, classDef2);
    classPairs_.push_back(std::move(paare));
  }
}

void GlyphKerning::ReadLegacyKern(const Lesezeiger& z, std::int64_t kern) {
  const std::uint16_t nTables = z.U16(kern + 2);
  std::int64_t s = kern + 4;
  for (std::int64_t t = 0; t < nTables; ++t) {
    const std::uint16_t laenge = z.U16(s + 2), coverage = z.U16(s + 4);
    // Only horizontal subtables of format 0, the plain pair list, are read.
    if ((coverage & 1) && (coverage >> 8) == 0) {
      const std::uint16_t nPairs = z.U16(s + 6);
      for (std::int64_t i = 0; i < nPairs; ++i) {
        // Six bytes of subtable header and eight of search fields precede the pairs, each of which
        // takes six bytes.
        const std::int64_t paar = s + 14 + 6 * i;
        // GPOS pairs and earlier kern subtables take precedence.
        if (const std::int16_t wert = z.S16(paar + 4)) pairs_.try_emplace(Schluessel(z.U16(paar), z.U16(paar + 2)), wert);
      }
    }
    // A stored length of zero still moves on by the header size, so the same subtable is not read
    // again.
    s += laenge ? laenge : 6;
  }
}

std::int32_t GlyphKerning::Between(std::int32_t left, std::int32_t right) const {
  if (auto it = pairs_.find(Schluessel(left, right)); it != pairs_.end()) return it->second;
  for (const ClassPairs& p : classPairs_) {
    if (!p.Coverage.contains(left)) continue;
    const auto a = p.Class1.find(left), b = p.Class2.find(right);
    // A glyph that the class definition does not list belongs to class 0.
    const std::int32_t c1 = a == p.Class1.end() ? 0 : a->second, c2 = b == p.Class2.end() ? 0 : b->second;
    // Class numbers come from the font and may exceed the matrix, so they are checked before
    // indexing.
    if (c1 >= p.Class1Count || c2 >= p.Class2Count || p.Values.empty()) continue;
    // A zero cell does not end the search; a later table may still supply a value.
    if (const std::int32_t wert = p.Values[static_cast<std::size_t>(c1) * p.Class2Count + c2]) return wert;
  }
  return 0;
}

}  // namespace ostrel::fonts
