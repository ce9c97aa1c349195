#pragma once
// Coverage and class look-ups read in place at every match, shared by the GSUB and GPOS
// engines. Format 1 coverage is searched linearly, so an unsorted table answers as its
// bytes say.

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "text/opentype_tabelle_intern.h"

#include "base/fehler.h"
#include "base/schonend.h"
#include "fonts/leseverstoss.h"
#include "fonts/opentype_common.h"

namespace ostrel::text::layout {

// The coverage index of `glyph`, -1 when not covered or of an unknown format.
inline std::int32_t CoverageIndex(const Lesezeiger& z, std::int64_t o, std::int32_t glyph) {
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
inline std::int32_t ClassOf(const Lesezeiger& z, std::int64_t o, std::int32_t glyph) {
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
void NestedRecords(const Lesezeiger& z, std::int64_t records, std::int64_t count, std::int64_t pos,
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

// The coverage index as CoverageIndex gives it, found by binary search in tables whose
// glyphs (format 1) or ranges (format 2, disjoint) stand in ascending order; whether a
// table does is learnt once per table offset. Other tables are searched linearly, so the
// answer is always the linear one. Belongs to one engine, i.e. one thread.
class Abdeckung {
 public:
  std::int32_t Index(const Lesezeiger& z, std::int64_t o, std::int32_t glyph) {
    auto [it, neu] = sortiert_.try_emplace(o, false);
    if (neu) it->second = Aufsteigend(z, o);
    if (!it->second) return CoverageIndex(z, o, glyph);
    const std::uint16_t format = z.U16(o);
    const std::uint16_t n = z.U16(o + 2);
    const auto* p = z.Teil(o + 4, (format == 1 ? 2 : 6) * std::int64_t{n}).data();
    auto wert = [p](std::int64_t stelle) { return p[stelle] << 8 | p[stelle + 1]; };
    std::int64_t lo = 0, hi = n;  // first entry whose (end) is not below glyph
    const int breite = format == 1 ? 2 : 6, feld = format == 1 ? 0 : 2;
    while (lo < hi) {
      const std::int64_t mitte = (lo + hi) / 2;
      if (wert(mitte * breite + feld) < glyph) lo = mitte + 1; else hi = mitte;
    }
    if (lo == n) return -1;
    if (format == 1) return wert(lo * 2) == glyph ? static_cast<std::int32_t>(lo) : -1;
    const int start = wert(lo * 6);
    return start <= glyph ? wert(lo * 6 + 4) + glyph - start : -1;
  }

 private:
  static bool Aufsteigend(const Lesezeiger& z, std::int64_t o) {
    return Schonend(
        [&] {
          const std::uint16_t format = z.U16(o), n = z.U16(o + 2);
          if (format == 1) {
            for (std::int64_t i = 1; i < n; ++i)
              if (z.U16(o + 4 + 2 * i) < z.U16(o + 2 + 2 * i)) return false;
            return true;
          }
          if (format == 2) {
            for (std::int64_t i = 0; i < n; ++i) {
              if (z.U16(o + 6 + 6 * i) < z.U16(o + 4 + 6 * i)) return false;        // end below start
              if (i > 0 && z.U16(o + 4 + 6 * i) <= z.U16(o + 6 * i)) return false;  // overlaps the one before
            }
            return true;
          }
          return false;
        },
        [] { return false; });
  }

  std::unordered_map<std::int64_t, bool> sortiert_;
};

// The glyphs a lookup can apply at: the union of its subtables' first coverage (the
// glyph at the position itself). A position whose glyph is outside it is passed over
// without reading a subtable; the pass visits and counts it as before, so results are
// the same. A subtable whose first coverage cannot be told (a chained rule without
// input, damage) lets every glyph through.
struct Erstglyphen {
  bool alle = false;
  std::vector<bool> glyphen;
  bool Enthaelt(std::int32_t g) const {
    return alle || (g >= 0 && static_cast<std::size_t>(g) < glyphen.size() && glyphen[static_cast<std::size_t>(g)]);
  }
};

// gpos: the table is GPOS (types 1, 4, 6, 8), else GSUB (1, 2, 4, 5, 6).
inline Erstglyphen ErstglyphenVon(const Lesezeiger& z, const OpenTypeLookup& l, bool gpos) {
  Erstglyphen e;
  e.glyphen.assign(65'536, false);
  auto nimm = [&](std::int64_t abdeckung) {
    for (const std::int32_t g : fonts::opentype::Coverage(z, abdeckung)) e.glyphen[static_cast<std::size_t>(g)] = true;
  };
  return Schonend(
      [&]() -> Erstglyphen {
        for (const std::int64_t o : l.SubOffsets) {
          const int typ = l.Type;
          const bool einfach = gpos ? (typ == 1 || typ == 4 || typ == 6) : (typ == 1 || typ == 2 || typ == 4);
          const bool kette = gpos ? typ == 8 : typ == 6;
          if (einfach) {
            nimm(o + z.U16(o + 2));
          } else if (!gpos && typ == 5) {
            const std::uint16_t format = z.U16(o);
            if (format == 3) {
              if (z.U16(o + 2) == 0) return {true, {}};
              nimm(o + z.U16(o + 6));
            } else if (format == 1 || format == 2) {
              nimm(o + z.U16(o + 2));
            }
          } else if (kette) {
            const std::uint16_t format = z.U16(o);
            if (format == 3) {
              const std::int64_t eingabe = o + 4 + 2 * std::int64_t{z.U16(o + 2)};
              if (z.U16(eingabe) == 0) return {true, {}};
              nimm(o + z.U16(eingabe + 2));
            } else if (!gpos && (format == 1 || format == 2)) {
              nimm(o + z.U16(o + 2));
            }
          }
        }
        return std::move(e);
      },
      [] { return Erstglyphen{true, {}}; });
}

}  // namespace ostrel::text::layout
