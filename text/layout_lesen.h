#pragma once
// Coverage and class look-ups read in place at every match, shared by the GSUB and GPOS
// engines. Format 1 coverage is searched linearly, so an unsorted table answers as its
// bytes say.

#include <cstdint>
#include <vector>

#include "text/opentype_tabelle.h"

#include "fonts/lesezeiger.h"

namespace ostrel::text::layout {

// The coverage index of `glyph`, -1 when not covered or of an unknown format.
inline std::int32_t CoverageIndex(const fonts::Lesezeiger& z, std::int64_t o, std::int32_t glyph) {
  const std::uint16_t format = z.U16(o);
  const std::uint16_t n = z.U16(o + 2);
  if (format == 1) {
    const auto teil = z.Teil(o + 4, 2 * std::int64_t{n});
    for (std::int64_t i = 0; i < n; ++i)
      if ((teil[2 * i] << 8 | teil[2 * i + 1]) == glyph) return static_cast<std::int32_t>(i);
    return -1;
  }
  if (format == 2) {
    const auto teil = z.Teil(o + 4, 6 * std::int64_t{n});
    for (std::int64_t i = 0; i < n; ++i) {
      const auto* r = teil.data() + 6 * i;
      const int start = r[0] << 8 | r[1], ende = r[2] << 8 | r[3], index = r[4] << 8 | r[5];
      if (start <= glyph && glyph <= ende) return index + glyph - start;
    }
  }
  return -1;
}

// The class of `glyph` in a class definition; 0 when absent or of an unknown format.
inline std::int32_t ClassOf(const fonts::Lesezeiger& z, std::int64_t o, std::int32_t glyph) {
  const std::uint16_t format = z.U16(o);
  if (format == 1) {
    const std::int32_t start = z.U16(o + 2), n = z.U16(o + 4);
    return glyph >= start && glyph < start + n ? z.U16(o + 6 + 2 * std::int64_t{glyph - start}) : 0;
  }
  if (format == 2) {
    const std::uint16_t n = z.U16(o + 2);
    const auto teil = z.Teil(o + 4, 6 * std::int64_t{n});
    for (std::int64_t i = 0; i < n; ++i) {
      const auto* r = teil.data() + 6 * i;
      if ((r[0] << 8 | r[1]) <= glyph && glyph <= (r[2] << 8 | r[3])) return r[4] << 8 | r[5];
    }
  }
  return 0;
}

// The nested lookup records of a matched chained rule at `pos`, counting every record and
// every subtable tried against the per-call operation limit; `versuche(type, offset, p)`
// applies one subtable at p and says whether it did. The caller guards the depth.
template <class Versuche>
void NestedRecords(const fonts::Lesezeiger& z, std::int64_t records, std::int64_t count, std::int64_t pos,
                   std::int64_t laenge, const std::vector<OpenTypeLookup>& lookups, std::int64_t& operationen,
                   std::int64_t grenze, Versuche&& versuche) {
  for (std::int64_t r = 0; r < count; ++r) {
    if (operationen >= grenze) return;
    ++operationen;
    const std::int64_t p = pos + z.U16(records + 4 * r);
    const std::uint16_t index = z.U16(records + 4 * r + 2);
    if (p >= laenge || index >= lookups.size()) continue;
    const OpenTypeLookup& l = lookups[index];
    for (const std::int64_t sub : l.SubOffsets) {
      if (operationen >= grenze) return;
      ++operationen;
      if (versuche(l.Type, sub, p)) break;
    }
  }
}

}  // namespace ostrel::text::layout
