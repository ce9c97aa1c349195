#pragma once
// Glyph positioning: GPOS lookup types 1 (single adjustment), 4 (mark to base), 6 (mark
// to mark) and 8 (chained contexts, format 3), extensions resolved when built, marks told
// by their GDEF glyph class 3. Pair adjustment is not applied here (the default path's
// pair kerning stands in only for fonts without GPOS). One engine serves one thread.
//
// MarkPositioning: the anchors of chosen mark features read once into maps, for the
// Arabic and Thai shapers.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/layout_lesen_intern.h"
#include "text/opentype_tabelle_intern.h"
#include "text/shaped_glyph.h"

namespace ostrel::text {

class GposEngine {
 public:
  using Lookup = OpenTypeLookup;
  static constexpr int HoechsteTiefe = 16;
  static constexpr std::int64_t HoechstensOperationen = 1'048'576;
  // A class definition covering more glyphs than this gives the font no marks.
  static constexpr std::int64_t HoechstensKlassenGlyphen = 65'536;

  static std::unique_ptr<GposEngine> Build(const fonts::TrueTypeFont& font);
  bool get_HasAny() const { return !tabelle_.Lookups().empty(); }

  std::vector<ShapedGlyph> Apply(std::span<const ShapedGlyph> glyphs, bool rightToLeft,
                                 std::span<const std::string_view> features, Script script);
  bool IsMark(std::int32_t glyph) const;

  // GDEF glyph classes other than 0 (read once; a damaged table keeps what was read).
  static std::unordered_map<std::int32_t, std::int32_t> ReadGdefClasses(const fonts::TrueTypeFont& font);

 private:
  GposEngine(OpenTypeTabelle t, std::unordered_map<std::int32_t, std::int32_t> klassen)
      : tabelle_(std::move(t)), klassen_(std::move(klassen)), marke_(65'536) {
    for (const auto& [glyph, klasse] : klassen_)
      if (klasse == 3 && glyph >= 0 && glyph < 65'536) marke_[static_cast<std::size_t>(glyph)] = true;
  }
  bool ApplySubtable(int type, std::int64_t o, std::vector<ShapedGlyph>& g, std::int64_t i);
  bool ApplySingle(std::int64_t o, std::vector<ShapedGlyph>& g, std::int64_t i);
  bool ApplyMarkToBase(std::int64_t o, std::vector<ShapedGlyph>& g, std::int64_t i);
  bool ApplyMarkToMark(std::int64_t o, std::vector<ShapedGlyph>& g, std::int64_t i);
  bool ApplyChainContext(std::int64_t o, std::vector<ShapedGlyph>& g, std::int64_t i);
  void ApplyNestedRecords(std::int64_t records, std::int64_t count, std::vector<ShapedGlyph>& g, std::int64_t i);
  std::array<std::int32_t, 2> ReadAnchor(std::int64_t o) const;

  OpenTypeTabelle tabelle_;
  std::unordered_map<std::int32_t, std::int32_t> klassen_;
  std::vector<bool> marke_;  // GDEF class 3, by glyph
  // Per call.
  Lesezeiger z_{{}, fonts::JenseitsDerDatei};
  mutable layout::Abdeckung abdeckung_;
  bool rtl_ = false;
  std::int64_t operationen_ = 0;
  int tiefe_ = 0;
  std::vector<std::int32_t> indizes_;
  std::unordered_map<std::int32_t, layout::Erstglyphen> erstglyphen_;  // per lookup, on first use
};

class MarkPositioning {
 public:
  struct Marke {
    std::int32_t Klasse = 0, X = 0, Y = 0;
  };
  using Anker = std::optional<std::array<std::int32_t, 2>>;

  // Mark-to-base anchors of `features` ("mark" when empty) and mark-to-mark anchors of
  // "mkmk", of the run's script; none when there is no mark-to-base data.
  static std::unique_ptr<MarkPositioning> Build(const fonts::TrueTypeFont& font,
                                                std::span<const std::string_view> features, Script script);
  bool TryOffset(std::int32_t base, std::int32_t mark, std::int32_t& dx, std::int32_t& dy) const;
  bool TryMarkOffset(std::int32_t previous, std::int32_t mark, std::int32_t& dx, std::int32_t& dy) const;
  // The glyph has a mark-to-base mark record.
  bool IstMarke(std::int32_t glyph) const { return baseMarks_.contains(glyph); }

 private:
  using MarkenKarte = std::unordered_map<std::int32_t, Marke>;
  using BasisKarte = std::unordered_map<std::int32_t, std::vector<Anker>>;
  static bool Versatz(const MarkenKarte& marken, const BasisKarte& basen, std::int32_t base, std::int32_t mark,
                      std::int32_t& dx, std::int32_t& dy);
  void ReadGpos(const Lesezeiger& z, const OpenTypeTabelle& t, int type,
                std::span<const std::string_view> features, Script script, MarkenKarte& marken, BasisKarte& basen);
  static void ReadMarkToBase(const Lesezeiger& z, std::int64_t o, MarkenKarte& marken, BasisKarte& basen);

  MarkenKarte baseMarks_, markMarks_;
  BasisKarte bases_, markBases_;
};

}  // namespace ostrel::text
