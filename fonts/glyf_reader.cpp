/*
 * Reads glyphs and their horizontal metrics from a glyf-based font and writes a static sfnt back
 * from new glyph data. The constructor takes table offsets and counts from the font once; later
 * reads start from these values and from the font's bytes. Read asks GlyphRange where the outline
 * lies and the metric methods for its advance and bearing. Rebuild goes the other way: BuildLoca
 * and BuildHmtx make the new tables, the remaining ones are copied and patched, and Assemble lays
 * out the file. The loca format has to agree in three places: BuildLoca's offsets, Rebuild's flag
 * in head, and the reader's langeLoca_.
 */
#include "fonts/glyf_reader_intern.h"

#include <algorithm>
#include <array>

#include "base/fehler.h"
#include "fonts/leseverstoss.h"
#include "fonts/sfnt_writer.h"
#include "fonts/statische_kopie_intern.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts {
namespace {

std::int64_t Tabelle(const TrueTypeFont& font, const char* tag) {
  std::int32_t offset = 0, laenge = 0;
  return font.TryGetTable(tag, offset, laenge) ? offset : 0;
}

[[noreturn]] void Kaputt(const char* was) { throw BeschaedigterBereich(was, std::nullopt, "Tabelle zu kurz."); }

}  // namespace

GlyfReader::GlyfReader(std::shared_ptr<const TrueTypeFont> font) : font_(std::move(font)) {
  // The parameter has been moved from by now, so everything here must go through font_.
  glyf_ = Tabelle(*font_, "glyf");
  loca_ = Tabelle(*font_, "loca");
  hmtx_ = Tabelle(*font_, "hmtx");
  const Lesezeiger z(font_->Data().Bytes(), JenseitsDerSchriftdaten);
  // A value of 1 at byte 50 of head means four-byte loca entries; other values are read as
  // two-byte entries.
  langeLoca_ = z.S16(Tabelle(*font_, "head") + 50) == 1;
  numberOfHMetrics_ = z.U16(Tabelle(*font_, "hhea") + 34);
  numGlyphs_ = z.U16(Tabelle(*font_, "maxp") + 4);
}

// Glyphs past the last full hmtx record share that record's advance. With 3 records, glyph 5 reads
// record 2, at hmtx_ + 8.
std::int32_t GlyfReader::AdvanceWidth(std::int32_t glyph) const {
  if (numberOfHMetrics_ == 0) return 0;
  const Lesezeiger z(font_->Data().Bytes(), JenseitsDerSchriftdaten);
  return z.U16(hmtx_ + 4 * std::int64_t{std::min(glyph, numberOfHMetrics_ - 1)});
}

std::int32_t GlyfReader::LeftSideBearing(std::int32_t glyph) const {
  const Lesezeiger z(font_->Data().Bytes(), JenseitsDerSchriftdaten);
  // Full records are four bytes, advance then bearing, so the bearing sits two bytes in.
  if (glyph < numberOfHMetrics_) return z.S16(hmtx_ + 4 * std::int64_t{glyph} + 2);
  // After the full records come bare two-byte bearings. With 3 records, glyph 5 reads at hmtx_ +
  // 12 + 4.
  return z.S16(hmtx_ + 4 * std::int64_t{numberOfHMetrics_} + 2 * std::int64_t{glyph - numberOfHMetrics_});
}

// Start and end are relative to the glyf table, not to the file. The end is the next glyph's
// entry, which is why loca holds one entry more than there are glyphs. Short entries store half
// the offset and are doubled here.
std::pair<std::int64_t, std::int64_t> GlyfReader::GlyphRange(std::int32_t glyph) const {
  const Lesezeiger z(font_->Data().Bytes(), JenseitsDerSchriftdaten);
  if (langeLoca_) return {z.U32(loca_ + 4 * std::int64_t{glyph}), z.U32(loca_ + 4 * std::int64_t{glyph} + 4)};
  return {std::int64_t{z.U16(loca_ + 2 * std::int64_t{glyph})} * 2,
          std::int64_t{z.U16(loca_ + 2 * std::int64_t{glyph} + 2)} * 2};
}

MutableGlyph GlyfReader::Read(std::int32_t glyph) const {
  const auto [start, ende] = GlyphRange(glyph);
  const std::int32_t advance = AdvanceWidth(glyph);
  // Equal offsets mark a glyph without outline, such as a space; it still keeps its advance.
  if (start >= ende) return MutableGlyph::Empty(advance);
  return MutableGlyph::Parse(font_->Data().Bytes(), glyf_ + start, advance, LeftSideBearing(glyph));
}

std::vector<std::uint8_t> GlyfReader::BuildHmtx(std::span<const std::int32_t> advances,
                                                std::span<const std::int16_t> leftSideBearings) {
  std::vector<std::uint8_t> aus;
  aus.reserve(4 * advances.size());
  for (std::size_t i = 0; i < advances.size(); ++i) {
    // The field is unsigned 16-bit, so -5 becomes 0 and 70000 becomes 65535 instead of wrapping.
    MutableGlyph::WriteU16(aus, static_cast<std::uint32_t>(std::clamp(advances[i], 0, 65535)));
    // A bearing list shorter than the advances is filled up with zeros.
    MutableGlyph::WriteI16(aus, i < leftSideBearings.size() ? leftSideBearings[i] : 0);
  }
  return aus;
}

std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> GlyfReader::BuildLoca(
    const std::vector<std::vector<std::uint8_t>>& glyphs) {
  std::vector<std::uint8_t> glyf;
  std::vector<std::uint32_t> offsets;
  offsets.reserve(glyphs.size() + 1);
  for (const auto& g : glyphs) {
    offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
    glyf.insert(glyf.end(), g.begin(), g.end());
    // Short loca entries store offset / 2, so every glyph has to start at an even offset. Lengths
    // 5, 0 and 4 give offsets 0, 6, 6 and 10, stored as 0, 3, 3 and 5.
    if (glyf.size() % 2) glyf.push_back(0);
  }
  // The closing entry gives the last glyph its end.
  offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
  // The size is even here: 131070 / 2 = 65535 still fits a short entry, while 131072 / 2 = 65536
  // does not.
  const bool lang = static_cast<std::int64_t>(glyf.size()) > HoechstesKurzesGlyf;
  std::vector<std::uint8_t> loca;
  loca.reserve(offsets.size() * (lang ? 4 : 2));
  for (std::uint32_t o : offsets) {
    if (lang) {
      MutableGlyph::WriteU16(loca, o >> 16);
      MutableGlyph::WriteU16(loca, o & 0xFFFF);
    } else {
      MutableGlyph::WriteU16(loca, o / 2);
    }
  }
  return {std::move(glyf), std::move(loca)};
}

std::uint32_t GlyfReader::TableChecksum(std::span<const std::uint8_t> bytes) {
  return SfntWriter::Checksum(bytes, 0, bytes.size());
}

// Unlike SfntWriter::Write, head's checkSumAdjustment is left as the source had it and
// every record takes the checksum of its table as written.
std::vector<std::uint8_t> GlyfReader::Assemble(std::uint32_t version,
                                               std::vector<std::pair<std::string, std::vector<std::uint8_t>>> tables) {
  // The table directory has to be in tag order, since sfnt readers may search it by bisection.
  std::stable_sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::size_t n = tables.size();
  std::size_t groesse = 12 + 16 * n;
  for (const auto& [tag, bytes] : tables) groesse += SfntWriter::AufVier(bytes.size());
  // Zero-filled up front, so the gaps between tables need no writing of their own. The size sums
  // the same AufVier lengths by which offset advances below.
  std::vector<std::uint8_t> aus(groesse, 0);
  SfntWriter::SchreibeKopf(aus, version, static_cast<std::uint16_t>(n));
  std::size_t offset = 12 + 16 * n;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& [tag, bytes] = tables[i];
    std::copy(bytes.begin(), bytes.end(), aus.begin() + static_cast<std::ptrdiff_t>(offset));
    SfntWriter::SchreibeEintrag(aus, i, tag, TableChecksum(bytes), static_cast<std::uint32_t>(offset),
                                static_cast<std::uint32_t>(bytes.size()));
    offset += SfntWriter::AufVier(bytes.size());
  }
  return aus;
}

std::vector<std::uint8_t> GlyfReader::Rebuild(const std::vector<std::vector<std::uint8_t>>& glyphs,
                                              std::span<const std::int32_t> advances,
                                              std::span<const std::int16_t> leftSideBearings) const {
  auto [glyf, loca] = BuildLoca(glyphs);
  // Must be worked out before glyf is moved into the table list, and by the same test as in
  // BuildLoca, or head would announce the wrong entry size.
  const bool lang = static_cast<std::int64_t>(glyf.size()) > HoechstesKurzesGlyf;
  auto hmtx = BuildHmtx(advances, leftSideBearings);
  const auto daten = font_->Data().Bytes();
  const Lesezeiger z(daten, JenseitsDerSchriftdaten);
  const std::uint32_t version = z.U32(0);
  const std::int64_t anzahl = z.U16(4);
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> tabellen;
  for (std::int64_t i = 0; i < anzahl; ++i) {
    // Each directory record is 16 bytes: tag, checksum, offset at +8 and length at +12. The source
    // checksum is not read, because Assemble computes a new one.
    const std::int64_t satz = 12 + 16 * i;
    const auto tagBytes = z.Teil(satz, 4);
    std::string tag(tagBytes.begin(), tagBytes.end());
    if (IstVariationstabelle(tag)) continue;
    if (tag == "glyf") {
      tabellen.emplace_back(tag, std::move(glyf));
      continue;
    }
    if (tag == "loca") {
      tabellen.emplace_back(tag, std::move(loca));
      continue;
    }
    if (tag == "hmtx") {
      tabellen.emplace_back(tag, std::move(hmtx));
      continue;
    }
    const auto inhalt = z.Teil(z.U32(satz + 8), z.U32(satz + 12));
    std::vector<std::uint8_t> kopie(inhalt.begin(), inhalt.end());
    if (tag == "head") {
      if (kopie.size() < 52) Kaputt("head");
      // Bytes 50 and 51 hold the loca format as a big-endian number, 1 for long entries.
      kopie[50] = 0;
      kopie[51] = lang ? 1 : 0;
    } else if (tag == "hhea") {
      if (kopie.size() < 36) Kaputt("hhea");
      // BuildHmtx writes a full record per advance, so the record count becomes the glyph count;
      // the caller must pass one advance for each glyph. For 300 glyphs the bytes are 1 and 44.
      kopie[34] = static_cast<std::uint8_t>(numGlyphs_ >> 8);
      kopie[35] = static_cast<std::uint8_t>(numGlyphs_);
    }
    LoeseVariationsverweise(tag, kopie);
    tabellen.emplace_back(std::move(tag), std::move(kopie));
  }
  return Assemble(version, std::move(tabellen));
}

}  // namespace ostrel::fonts
