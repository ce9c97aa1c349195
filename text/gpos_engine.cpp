/*
 * Positions shaped glyphs from a font's GPOS table in two separate ways. GposEngine::Apply runs
 * the selected lookups over a copy of the run and changes offsets and advances through
 * ApplySubtable, which contextual lookups enter again for their nested records. MarkPositioning
 * reads mark and base anchors into maps once and then answers offsets for glyph pairs from those
 * maps alone. Apply sets the reader, direction and counters that its helpers share as members, so
 * calls on one engine must not overlap.
 */
#include "text/gpos_engine_intern.h"

#include <bit>

#include "base/fehler.h"
#include "base/schonend.h"
#include "fonts/opentype_common.h"
#include "fonts/truetype_font.h"
#include "text/layout_lesen_intern.h"

namespace ostrel::text {


std::unique_ptr<GposEngine> GposEngine::Build(const fonts::TrueTypeFont& font) {
  auto t = OpenTypeTabelle::Lies(font, "GPOS", 9);
  if (!t) return nullptr;
  return std::unique_ptr<GposEngine>(new GposEngine(std::move(*t), ReadGdefClasses(font)));
}

// Class 0 is not stored, so a glyph missing from the map has class 0. The map lives outside the
// guard: entries read before damage is met are kept.
std::unordered_map<std::int32_t, std::int32_t> GposEngine::ReadGdefClasses(const fonts::TrueTypeFont& font) {
  std::unordered_map<std::int32_t, std::int32_t> klassen;
  std::int32_t gdef = 0, laenge = 0;
  if (!font.TryGetTable("GDEF", gdef, laenge) || gdef < 0) return klassen;
  Schonend([&] {
    const Lesezeiger z(font.Data().Bytes(), fonts::JenseitsDerDatei);
    const std::uint16_t versatz = z.U16(std::int64_t{gdef} + 4);
    if (versatz == 0) return;
    const std::int64_t o = std::int64_t{gdef} + versatz;
    const std::uint16_t format = z.U16(o);
    if (format == 1) {
      const std::int32_t start = z.U16(o + 2), n = z.U16(o + 4);
      for (std::int32_t i = 0; i < n; ++i)
        if (const std::int32_t k = z.U16(o + 6 + 2 * std::int64_t{i}); k != 0) klassen[start + i] = k;
    } else if (format == 2) {
      const std::uint16_t n = z.U16(o + 2);
      std::int64_t summe = 0;
      for (std::int64_t i = 0; i < n; ++i) {
        const std::int32_t start = z.U16(o + 4 + 6 * i), ende = z.U16(o + 6 + 6 * i), k = z.U16(o + 8 + 6 * i);
        if (k == 0 || ende < start) continue;
        // Ranges may overlap, so a small table could demand billions of writes. The sum is
        // therefore checked before the range is written; glyphs 10 to 14 add 5. Past the limit all
        // classes are dropped rather than half of them kept.
        summe += ende - start + 1;
        if (summe > HoechstensKlassenGlyphen) {
          klassen.clear();
          break;
        }
        for (std::int32_t glyph = start; glyph <= ende; ++glyph) klassen[glyph] = k;
      }
    }
  });
  return klassen;
}

bool GposEngine::IsMark(std::int32_t glyph) const {
  return glyph >= 0 && glyph < 65'536 && marke_[static_cast<std::size_t>(glyph)];
}

std::vector<ShapedGlyph> GposEngine::Apply(std::span<const ShapedGlyph> glyphs, bool rightToLeft,
                                           std::span<const std::string_view> features, Script script) {
  std::vector<ShapedGlyph> g(glyphs.begin(), glyphs.end());
  if (g.empty()) return g;
  tabelle_.SammleLookups(script, features, indizes_);
  if (indizes_.empty()) return g;
  z_ = Lesezeiger(tabelle_.Bytes(), fonts::JenseitsDerDatei);
  rtl_ = rightToLeft;
  operationen_ = 0;
  tiefe_ = 0;
  const auto& lookups = tabelle_.Lookups();
  for (const std::int32_t index : indizes_) {
    if (index < 0 || index >= static_cast<std::int32_t>(lookups.size())) continue;
    const Lookup& l = lookups[static_cast<std::size_t>(index)];
    // The set of first glyphs depends on the lookup alone, so it is kept across calls; it spares
    // other glyphs the subtable search.
    auto erst = erstglyphen_.find(index);
    if (erst == erstglyphen_.end()) erst = erstglyphen_.emplace(index, layout::ErstglyphenVon(z_, l, true)).first;
    // Each lookup passes over the whole run before the next starts, so later lookups build on
    // earlier offsets. At each glyph the first subtable that applies ends the search.
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(g.size()); ++i)
      if (erst->second.Enthaelt(g[static_cast<std::size_t>(i)].Glyph))
        for (const std::int64_t sub : l.SubOffsets)
        if (ApplySubtable(l.Type, sub, g, i)) break;
  }
  return g;
}

bool GposEngine::ApplySubtable(int type, std::int64_t o, std::vector<ShapedGlyph>& g, std::int64_t i) {
  // An absorbed read error counts as not applied, and the search goes on with the next subtable.
  // The positioning methods finish their reads before they write, so a damaged record leaves no
  // half-moved glyph.
  return Schonend(
      [&] {
        switch (type) {
          case 1: return ApplySingle(o, g, i);
          case 4: return ApplyMarkToBase(o, g, i);
          case 6: return ApplyMarkToMark(o, g, i);
          case 8: return ApplyChainContext(o, g, i);
          default: return false;
        }
      },
      [] { return false; });
}

bool GposEngine::ApplySingle(std::int64_t o, std::vector<ShapedGlyph>& g, std::int64_t i) {
  const std::int32_t index = abdeckung_.Index(z_, o + z_.U16(o + 2), g[i].Glyph);
  if (index < 0) return false;
  const std::uint16_t wertformat = z_.U16(o + 4);
  std::int64_t satz = 0;
  switch (z_.U16(o)) {
    case 1: satz = o + 6; break;
    case 2:
      if (index >= z_.U16(o + 6)) return false;
      // A record holds two bytes per set format bit. Format 5 has two bits, so index 3 starts at o
      // + 8 + 12.
      satz = o + 8 + std::int64_t{index} * 2 * std::popcount(wertformat);
      break;
    default: return false;
  }
  std::int32_t werte[3] = {};
  // Values are stored only for set bits, in bit order: x offset, y offset, x advance. Format 5
  // thus fills werte[0] and werte[2]. Higher bits count towards the record size but their values,
  // which come later, are not read.
  for (int bit = 0; bit < 3; ++bit)
    if (wertformat & (1 << bit)) werte[bit] = z_.S16(satz), satz += 2;
  g[i].XOffset += werte[0];
  g[i].YOffset += werte[1];
  g[i].XAdvance += werte[2];
  return true;
}

std::array<std::int32_t, 2> GposEngine::ReadAnchor(std::int64_t o) const { return {z_.S16(o + 2), z_.S16(o + 4)}; }

namespace {

struct Markensatz {
  std::int32_t klasse;
  std::int64_t anker;  // absolute, 0 when absent
};

// The class and anchor of the mark with coverage index `index` in the array at `array`.
std::optional<Markensatz> LiesMarke(const Lesezeiger& z, std::int64_t array, std::int32_t index,
                                    std::int32_t klassen) {
  if (index >= z.U16(array)) return std::nullopt;
  const std::int64_t satz = array + 2 + 4 * std::int64_t{index};
  const std::int32_t klasse = z.U16(satz);
  const std::uint16_t anker = z.U16(satz + 2);
  // A class at or beyond klassen would reach into the next base record: with two classes, class 2
  // of record 0 is class 0 of record 1.
  if (anker == 0 || klasse >= klassen) return std::nullopt;
  return Markensatz{klasse, array + anker};
}

// The anchor of `klasse` in record `index` of a base or Mark2 array; 0 when absent.
std::int64_t BasisAnker(const Lesezeiger& z, std::int64_t array, std::int32_t index, std::int32_t klassen,
                        std::int32_t klasse) {
  if (index >= z.U16(array)) return 0;
  // The anchors form a matrix of records by classes: record 3, class 1 of two classes is entry 7,
  // at array + 16.
  const std::uint16_t anker = z.U16(array + 2 + 2 * (std::int64_t{index} * klassen + klasse));
  return anker == 0 ? 0 : array + anker;
}

}  // namespace

bool GposEngine::ApplyMarkToBase(std::int64_t o, std::vector<ShapedGlyph>& g, std::int64_t i) {
  if (z_.U16(o) != 1 || !IsMark(g[i].Glyph)) return false;
  const std::int32_t markIndex = abdeckung_.Index(z_, o + z_.U16(o + 2), g[i].Glyph);
  if (markIndex < 0) return false;
  // Skipping marks lets a second or third mark on the same base still find that base.
  std::int64_t j = i - 1;
  while (j >= 0 && IsMark(g[j].Glyph)) --j;
  if (j < 0) return false;
  const std::int32_t baseIndex = abdeckung_.Index(z_, o + z_.U16(o + 4), g[j].Glyph);
  if (baseIndex < 0) return false;
  const std::int32_t klassen = z_.U16(o + 6);
  const auto marke = LiesMarke(z_, o + z_.U16(o + 8), markIndex, klassen);
  if (!marke) return false;
  const std::int64_t basis = BasisAnker(z_, o + z_.U16(o + 10), baseIndex, klassen, marke->klasse);
  if (basis == 0) return false;
  const auto b = ReadAnchor(basis), m = ReadAnchor(marke->anker);
  // In a left-to-right run the pen has already moved past the base and any marks between, so their
  // advances are taken back. Base anchor 300, mark anchor 50 and advance 600 give an XOffset of
  // -350.
  std::int32_t summe = 0;
  if (!rtl_)
    for (std::int64_t k = j; k < i; ++k) summe += g[k].XAdvance;
  g[i].XOffset = b[0] - m[0] - summe;
  g[i].YOffset = b[1] - m[1];
  return true;
}

bool GposEngine::ApplyMarkToMark(std::int64_t o, std::vector<ShapedGlyph>& g, std::int64_t i) {
  if (i == 0 || z_.U16(o) != 1 || !IsMark(g[i].Glyph) || !IsMark(g[i - 1].Glyph)) return false;
  const std::int32_t m1 = abdeckung_.Index(z_, o + z_.U16(o + 2), g[i].Glyph);
  if (m1 < 0) return false;
  const std::int32_t m2 = abdeckung_.Index(z_, o + z_.U16(o + 4), g[i - 1].Glyph);
  if (m2 < 0) return false;
  const std::int32_t klassen = z_.U16(o + 6);
  const auto marke = LiesMarke(z_, o + z_.U16(o + 8), m1, klassen);
  if (!marke) return false;
  const std::int64_t basis = BasisAnker(z_, o + z_.U16(o + 10), m2, klassen, marke->klasse);
  if (basis == 0) return false;
  const auto b = ReadAnchor(basis), m = ReadAnchor(marke->anker);
  // The previous mark's own offset is included so that stacked marks move together; it must
  // already be placed. With anchors 40 and 50, its offset -350 and advance 0, the result is -360.
  const ShapedGlyph& vor = g[i - 1];
  g[i].XOffset = b[0] + vor.XOffset - m[0] - vor.XAdvance;
  g[i].YOffset = b[1] + vor.YOffset - m[1];
  return true;
}

// Handles format 3, where every position has its own coverage. The three glyph lists follow one
// another, each behind its count, so q must step over them in order. With counts 1, 2 and 0 the
// lists start at o + 4, o + 8 and o + 14, and the record count is at o + 14.
bool GposEngine::ApplyChainContext(std::int64_t o, std::vector<ShapedGlyph>& g, std::int64_t i) {
  if (z_.U16(o) != 3) return false;
  const auto n = static_cast<std::int64_t>(g.size());
  std::int64_t q = o + 2;
  const std::uint16_t rn = z_.U16(q);
  const std::int64_t rueck = q + 2;
  q += 2 + 2 * std::int64_t{rn};
  const std::uint16_t en = z_.U16(q);
  const std::int64_t eingabe = q + 2;
  q += 2 + 2 * std::int64_t{en};
  const std::uint16_t vn = z_.U16(q);
  const std::int64_t voraus = q + 2;
  q += 2 + 2 * std::int64_t{vn};
  if (i + en > n) return false;
  for (std::int64_t k = 0; k < en; ++k)
    if (abdeckung_.Index(z_, o + z_.U16(eingabe + 2 * k), g[i + k].Glyph) < 0) return false;
  // Backtrack coverages run away from the input: k = 0 tests the glyph just before i. The bounds
  // test comes first so that no index leaves the run.
  for (std::int64_t k = 0; k < rn; ++k)
    if (i - 1 - k < 0 || abdeckung_.Index(z_, o + z_.U16(rueck + 2 * k), g[i - 1 - k].Glyph) < 0) return false;
  for (std::int64_t k = 0; k < vn; ++k)
    if (i + en + k >= n || abdeckung_.Index(z_, o + z_.U16(voraus + 2 * k), g[i + en + k].Glyph) < 0) return false;
  // At the depth limit the context still counts as matched, but its nested records are not
  // applied.
  if (tiefe_ < HoechsteTiefe) {
    ++tiefe_;
    // The destructor restores the depth even when a read error unwinds; otherwise the rest of the
    // run would have less nesting left.
    struct Zurueck {
      int& t;
      ~Zurueck() { --t; }
    } zurueck{tiefe_};
    ApplyNestedRecords(q + 2, z_.U16(q), g, i);
  }
  return true;
}

// The callback leads back into ApplySubtable, so a nested lookup may itself be contextual.
void GposEngine::ApplyNestedRecords(std::int64_t records, std::int64_t count, std::vector<ShapedGlyph>& g,
                                    std::int64_t i) {
  layout::NestedRecords(z_, records, count, i, static_cast<std::int64_t>(g.size()), tabelle_.Lookups(), operationen_,
                        HoechstensOperationen,
                        [&](int type, std::int64_t sub, std::int64_t p) { return ApplySubtable(type, sub, g, p); });
}

// MarkPositioning

std::unique_ptr<MarkPositioning> MarkPositioning::Build(const fonts::TrueTypeFont& font,
                                                        std::span<const std::string_view> features, Script script) {
  static constexpr std::string_view mark[] = {"mark"};
  static constexpr std::string_view mkmk[] = {"mkmk"};
  auto t = OpenTypeTabelle::Lies(font, "GPOS", 9);
  if (!t) return nullptr;
  auto p = std::unique_ptr<MarkPositioning>(new MarkPositioning());
  Schonend([&] {
    const Lesezeiger z(t->Bytes(), fonts::JenseitsDerDatei);
    p->ReadGpos(z, *t, 4, features.empty() ? std::span<const std::string_view>(mark) : features, script,
                p->baseMarks_, p->bases_);
    // Read last, so damage here cannot cost the base attachments already in the maps. The caller's
    // features replace only the mark list, not this one.
    p->ReadGpos(z, *t, 6, mkmk, script, p->markMarks_, p->markBases_);
  });
  if (p->baseMarks_.empty() || p->bases_.empty()) return nullptr;
  return p;
}

void MarkPositioning::ReadGpos(const Lesezeiger& z, const OpenTypeTabelle& t, int type,
                               std::span<const std::string_view> features, Script script, MarkenKarte& marken,
                               BasisKarte& basen) {
  std::vector<std::int32_t> indizes;
  t.SammleLookups(script, features, indizes);
  const auto& lookups = t.Lookups();
  for (const std::int32_t index : indizes) {
    if (index >= static_cast<std::int32_t>(lookups.size())) continue;
    const auto& l = lookups[static_cast<std::size_t>(index)];
    if (l.Type != type) continue;
    for (const std::int64_t sub : l.SubOffsets) ReadMarkToBase(z, sub, marken, basen);
  }
}

// Also reads mark-to-mark subtables, which share this layout with the second mark in the base's
// place.
void MarkPositioning::ReadMarkToBase(const Lesezeiger& z, std::int64_t o, MarkenKarte& marken,
                                     BasisKarte& basen) {
  if (z.U16(o) != 1) return;
  const std::int32_t klassen = z.U16(o + 6);
  const auto markenListe = fonts::opentype::Coverage(z, o + z.U16(o + 2));
  const std::int64_t markArray = o + z.U16(o + 8);
  // Records pair with coverage entries by position, so a surplus on either side is ignored.
  const std::int64_t mn = std::min<std::int64_t>(z.U16(markArray), static_cast<std::int64_t>(markenListe.size()));
  for (std::int64_t i = 0; i < mn; ++i) {
    const std::int64_t satz = markArray + 2 + 4 * i;
    const std::uint16_t anker = z.U16(satz + 2);
    if (anker == 0) continue;
    marken[markenListe[static_cast<std::size_t>(i)]] =
        Marke{z.U16(satz), z.S16(markArray + anker + 2), z.S16(markArray + anker + 4)};
  }
  const auto basenListe = fonts::opentype::Coverage(z, o + z.U16(o + 4));
  const std::int64_t baseArray = o + z.U16(o + 10);
  const std::int64_t bn = std::min<std::int64_t>(z.U16(baseArray), static_cast<std::int64_t>(basenListe.size()));
  for (std::int64_t i = 0; i < bn; ++i) {
    // A class without an anchor stays empty, which Versatz reports as no attachment.
    std::vector<Anker> anker(static_cast<std::size_t>(klassen));
    for (std::int32_t k = 0; k < klassen; ++k) {
      const std::uint16_t a = z.U16(baseArray + 2 + 2 * (i * klassen + k));
      if (a != 0) anker[static_cast<std::size_t>(k)] = std::array{std::int32_t{z.S16(baseArray + a + 2)},
                                                                  std::int32_t{z.S16(baseArray + a + 4)}};
    }
    basen[basenListe[static_cast<std::size_t>(i)]] = std::move(anker);
  }
}

bool MarkPositioning::Versatz(const MarkenKarte& marken, const BasisKarte& basen, std::int32_t base,
                              std::int32_t mark, std::int32_t& dx, std::int32_t& dy) {
  dx = dy = 0;
  const auto m = marken.find(mark);
  const auto b = basen.find(base);
  if (m == marken.end() || b == basen.end()) return false;
  const auto k = static_cast<std::size_t>(m->second.Klasse);
  // The class was stored without a check against the class count, so the size test must precede
  // the indexing.
  if (k >= b->second.size() || !b->second[k]) return false;
  // Only the anchors' difference, without advances: 300 on the base and 50 on the mark give 250.
  dx = (*b->second[k])[0] - m->second.X;
  dy = (*b->second[k])[1] - m->second.Y;
  return true;
}

bool MarkPositioning::TryOffset(std::int32_t base, std::int32_t mark, std::int32_t& dx, std::int32_t& dy) const {
  return Versatz(baseMarks_, bases_, base, mark, dx, dy);
}

bool MarkPositioning::TryMarkOffset(std::int32_t previous, std::int32_t mark, std::int32_t& dx,
                                    std::int32_t& dy) const {
  return Versatz(markMarks_, markBases_, previous, mark, dx, dy);
}

}  // namespace ostrel::text
