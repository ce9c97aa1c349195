#pragma once
// One parsed sfnt font (TrueType or CFF outlines, any version tag) over its raw bytes:
// the table directory, the code-point map of one chosen cmap subtable, the head, hhea
// and maxp values the other readers need, and the look-ups of the text engine. Immutable
// after parsing apart from the lazily built kerning table; shared read-only between threads.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fonts/schriftdaten.h"
#include "fonts/zeichentabelle.h"

namespace ostrel::fonts {

class GlyphKerning;

class TrueTypeFont : public std::enable_shared_from_this<TrueTypeFont> {
 public:
  struct TableEntry {
    std::int32_t Offset = 0;  // relative to the start of Data
    std::int32_t Length = 0;
    bool operator==(const TableEntry&) const = default;
  };

  // Per-subtable cap of visited codes while a cmap subtable is expanded.
  static constexpr std::int64_t HoechstensCmapCodes = 262'144;

  // A single font: WOFF and WOFF 2.0 are unpacked first; anything else is read as an sfnt.
  static std::shared_ptr<const TrueTypeFont> Parse(Schriftdaten data);
  // Face `index` (0-based) of a raw "ttcf" collection.
  static std::shared_ptr<const TrueTypeFont> ParseCollectionMember(Schriftdaten data, std::int32_t index);

  TrueTypeFont(const TrueTypeFont&) = delete;
  TrueTypeFont& operator=(const TrueTypeFont&) = delete;
  ~TrueTypeFont();

  // This font when it is standalone, else a freshly written sfnt of this face's tables.
  std::shared_ptr<const TrueTypeFont> AsStandalone() const;

  bool TryGetTable(std::string_view tag, std::int32_t& offset, std::int32_t& length) const;
  bool get_HasCffOutlines() const;
  std::int32_t AdvanceWidth(std::int32_t glyph) const;
  std::optional<std::string> get_FamilyName() const;
  std::optional<std::string> get_SubfamilyName() const;
  std::optional<std::string> ReadNameRecord(std::int32_t nameId) const;
  bool TryGlyphLocation(std::int32_t glyph, std::int32_t& offset, std::int32_t& length) const;
  std::int32_t GidForCodepoint(std::uint32_t codePoint) const noexcept { return cmap_.GlyphOderNull(codePoint); }
  // The glyph of a variation sequence (a code point and the selector after it) as the
  // font's Unicode variation sequences (cmap format 14, platform 0 encoding 5) give it:
  // the glyph named for the sequence, the code point's own glyph where the sequence is
  // listed as its default; nothing where the font does not list it or has no such
  // subtable. Records that lie outside the data read as not listed.
  std::optional<std::int32_t> GidForVariation(std::uint32_t codePoint, std::uint32_t selector) const;

  // Built on first read (several first readers may build it; one result is published).
  const GlyphKerning* Kerning() const;

  // The guarded big-endian readers: an offset below 0 or a value ending beyond the span
  // raises UngueltigeDaten "sfnt: Lesezugriff jenseits der Datei.".
  static std::uint16_t U16(std::span<const std::uint8_t> bytes, std::int64_t offset);
  static std::int16_t S16(std::span<const std::uint8_t> bytes, std::int64_t offset);
  static std::uint32_t U32(std::span<const std::uint8_t> bytes, std::int64_t offset);

  const Schriftdaten& Data() const noexcept { return data_; }
  std::int64_t DirectoryOffset() const noexcept { return directoryOffset_; }
  const std::map<std::string, TableEntry, std::less<>>& Tables() const noexcept { return tables_; }
  const Zeichentabelle& Cmap() const noexcept { return cmap_; }
  std::uint16_t UnitsPerEm() const noexcept { return unitsPerEm_; }
  std::int16_t XMin() const noexcept { return xMin_; }
  std::int16_t YMin() const noexcept { return yMin_; }
  std::int16_t XMax() const noexcept { return xMax_; }
  std::int16_t YMax() const noexcept { return yMax_; }
  std::int16_t IndexToLocFormat() const noexcept { return indexToLocFormat_; }
  std::int16_t Ascender() const noexcept { return ascender_; }
  std::int16_t Descender() const noexcept { return descender_; }
  std::uint16_t NumberOfHMetrics() const noexcept { return numberOfHMetrics_; }
  std::uint16_t NumGlyphs() const noexcept { return numGlyphs_; }

 private:
  TrueTypeFont(Schriftdaten data, std::int64_t directoryOffset);
  static std::shared_ptr<TrueTypeFont> ParseSfnt(Schriftdaten data, std::int64_t directoryOffset);
  void BuildCmap(std::span<const std::uint8_t> bytes);
  const TableEntry* Tabelle(std::string_view tag) const;

  Schriftdaten data_;
  std::int64_t directoryOffset_ = 0;
  std::map<std::string, TableEntry, std::less<>> tables_;
  Zeichentabelle cmap_;
  std::int64_t variationen_ = -1;  // offset of the format 14 subtable, -1 without one
  std::uint16_t unitsPerEm_ = 0;
  std::int16_t xMin_ = 0, yMin_ = 0, xMax_ = 0, yMax_ = 0;
  std::int16_t indexToLocFormat_ = 0;
  std::int16_t ascender_ = 0, descender_ = 0;
  std::uint16_t numberOfHMetrics_ = 0;
  std::uint16_t numGlyphs_ = 0;
  // Tables the per-glyph look-ups need, found once.
  std::optional<TableEntry> hmtx_, glyf_, loca_;

  struct Kerningstand;
  mutable std::atomic<Kerningstand*> kerning_{nullptr};
};

}  // namespace ostrel::fonts
