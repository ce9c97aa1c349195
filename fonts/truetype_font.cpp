/*
 * Turns raw font bytes into a TrueTypeFont and answers look-ups on it. Parse unpacks WOFF data
 * first, ParseCollectionMember locates one face of a collection, and both end in ParseSfnt, which
 * fills the table directory, copies the head, hhea and maxp values and lastly builds the
 * code-point map. Table offsets count from the start of the whole data, even for a collection
 * face. Later look-ups read data_ through a bounds-checked cursor and need no lock; just the
 * kerning table is added after parsing, through an atomic pointer.
 */
#include "fonts/truetype_font.h"

#include <utility>
#include <vector>

#include "base/fehler.h"
#include "fonts/glyph_kerning.h"
#include "fonts/leseverstoss.h"
#include "fonts/sfnt_writer.h"
#include "fonts/woff2_font.h"
#include "fonts/woff_font.h"

namespace ostrel::fonts {

namespace {

constexpr std::int64_t KopfGroesse = 12;  // sfnt offset table
constexpr std::int64_t EintragGroesse = 16;  // table record

std::string TagAlsText(std::span<const std::uint8_t> vier) {
  std::string tag(4, '?');
  for (int i = 0; i < 4; ++i)
    if (vier[i] <= 0x7F) tag[i] = static_cast<char>(vier[i]);
  return tag;
}

bool BeginntMit(std::span<const std::uint8_t> bytes, std::string_view signatur) {
  if (bytes.size() < signatur.size()) return false;
  for (std::size_t i = 0; i < signatur.size(); ++i)
    if (bytes[i] != static_cast<std::uint8_t>(signatur[i])) return false;
  return true;
}

}  // namespace

// Wraps the kerning table to keep two states apart: a null kerning_ means not built yet, while a
// Kerningstand with an empty wert means built without a result.
struct TrueTypeFont::Kerningstand {
  std::unique_ptr<GlyphKerning> wert;
};

TrueTypeFont::TrueTypeFont(Schriftdaten data, std::int64_t directoryOffset)
    : data_(std::move(data)), directoryOffset_(directoryOffset) {}

// Defined here, after Kerningstand, because delete needs the complete type.
TrueTypeFont::~TrueTypeFont() { delete kerning_.load(std::memory_order_acquire); }

std::uint16_t TrueTypeFont::U16(std::span<const std::uint8_t> bytes, std::int64_t offset) {
  return Lesezeiger(bytes, JenseitsDerDatei).U16(offset);
}
std::int16_t TrueTypeFont::S16(std::span<const std::uint8_t> bytes, std::int64_t offset) {
  return Lesezeiger(bytes, JenseitsDerDatei).S16(offset);
}
std::uint32_t TrueTypeFont::U32(std::span<const std::uint8_t> bytes, std::int64_t offset) {
  return Lesezeiger(bytes, JenseitsDerDatei).U32(offset);
}

// Each path passes directory offset 0, which AsStandalone later reads as the mark of a font that
// stands alone.
std::shared_ptr<const TrueTypeFont> TrueTypeFont::Parse(Schriftdaten data) {
  const auto bytes = data.Bytes();
  if (BeginntMit(bytes, "wOFF")) return ParseSfnt(Schriftdaten::Uebernimm(WoffFont::Unpack(bytes)), 0);
  if (BeginntMit(bytes, "wOF2")) return ParseSfnt(Schriftdaten::Uebernimm(Woff2Font::Unpack(bytes)), 0);
  return ParseSfnt(std::move(data), 0);
}

std::shared_ptr<const TrueTypeFont> TrueTypeFont::ParseCollectionMember(Schriftdaten data, std::int32_t index) {
  const auto bytes = data.Bytes();
  if (bytes.size() <= 11 || !BeginntMit(bytes, "ttcf")) throw BeschaedigteDaten("Keine Schriftsammlung (ttcf).");
  const Lesezeiger z(bytes, JenseitsDerDatei);
  const std::uint32_t numFonts = z.U32(8);
  const std::int64_t eintrag = 12 + 4 * std::int64_t{index};
  if (index < 0 || static_cast<std::uint32_t>(index) >= numFonts || !z.Enthaelt(eintrag, 4))
    throw UngueltigeDaten("Die Sammlung enthaelt keine Schrift Nummer " + std::to_string(index) + ".");
  const std::int64_t verzeichnis = z.U32(eintrag);
  // The directory must come after the 12-byte collection header and leave room for an offset
  // table. It thus cannot be 0, the mark of a standalone font.
  if (verzeichnis < KopfGroesse || verzeichnis > z.Groesse() - KopfGroesse)
    throw BeschaedigteDaten("Das Tabellenverzeichnis liegt ausserhalb der Sammlung.");
  auto font = ParseSfnt(std::move(data), verzeichnis);
  // ParseSfnt limits offsets and lengths but does not compare them with the data size. For a
  // collection face that is done here, and AsStandalone relies on it when it slices out each
  // table.
  for (const auto& [tag, eintragWert] : font->tables_)
    if (!z.Enthaelt(eintragWert.Offset, eintragWert.Length))
      throw BeschaedigteDaten("Eine Tabelle liegt ausserhalb der Sammlung.");
  return font;
}

std::shared_ptr<TrueTypeFont> TrueTypeFont::ParseSfnt(Schriftdaten data, std::int64_t directoryOffset) {
  std::shared_ptr<TrueTypeFont> font(new TrueTypeFont(std::move(data), directoryOffset));
  const auto bytes = font->data_.Bytes();
  const Lesezeiger z(bytes, JenseitsDerDatei);
  if (!z.Enthaelt(directoryOffset, KopfGroesse)) throw BeschaedigteDaten("Zu kurz fuer eine sfnt-Datei.");
  const std::uint16_t numTables = z.U16(directoryOffset + 4);
  for (std::int64_t i = 0; i < numTables; ++i) {
    const std::int64_t satz = directoryOffset + KopfGroesse + EintragGroesse * i;
    if (!z.Enthaelt(satz, EintragGroesse)) throw BeschaedigteDaten("Tabellenverzeichnis abgeschnitten.");
    std::string tag = TagAlsText(z.Teil(satz, 4));
    const std::uint32_t offset = z.U32(satz + 8), laenge = z.U32(satz + 12);
    // TableEntry stores signed 32-bit values; from 0x80000000 on, the casts below would turn
    // negative.
    if (offset >= 0x80000000u || laenge >= 0x80000000u)
      throw BeschaedigteDaten("Tabelle '" + tag + "' hat einen ungueltigen Offset/Laenge.");
    // A repeated tag replaces the earlier entry, so the last record counts.
    font->tables_.insert_or_assign(std::move(tag), TableEntry{static_cast<std::int32_t>(offset),
                                                               static_cast<std::int32_t>(laenge)});
  }
  for (const char* pflicht : {"head", "hhea", "maxp"})
    if (!font->Tabelle(pflicht)) throw BeschaedigteDaten(std::string("Pflichttabelle '") + pflicht + "' fehlt.");
  const std::int64_t head = font->Tabelle("head")->Offset;
  const std::int64_t hhea = font->Tabelle("hhea")->Offset;
  const std::int64_t maxp = font->Tabelle("maxp")->Offset;
  font->unitsPerEm_ = z.U16(head + 18);
  font->xMin_ = z.S16(head + 36);
  font->yMin_ = z.S16(head + 38);
  font->xMax_ = z.S16(head + 40);
  font->yMax_ = z.S16(head + 42);
  font->indexToLocFormat_ = z.S16(head + 50);
  font->ascender_ = z.S16(hhea + 4);
  font->descender_ = z.S16(hhea + 6);
  font->numberOfHMetrics_ = z.U16(hhea + 34);
  font->numGlyphs_ = z.U16(maxp + 4);
  // After this check UnitsPerEm is not 0 in any parsed font, so callers can divide by it.
  if (font->unitsPerEm_ == 0) throw BeschaedigteDaten("sfnt: unitsPerEm ist 0.");
  auto merke = [&](const char* tag, std::optional<TableEntry>& ziel) {
    if (const TableEntry* e = font->Tabelle(tag)) ziel = *e;
  };
  merke("hmtx", font->hmtx_);
  merke("glyf", font->glyf_);
  merke("loca", font->loca_);
  // BuildCmap finds its table through tables_, so it must run after the directory loop.
  font->BuildCmap(bytes);
  return font;
}

const TrueTypeFont::TableEntry* TrueTypeFont::Tabelle(std::string_view tag) const {
  auto it = tables_.find(tag);
  return it == tables_.end() ? nullptr : &it->second;
}

std::shared_ptr<const TrueTypeFont> TrueTypeFont::AsStandalone() const {
  if (directoryOffset_ == 0) return shared_from_this();
  const Lesezeiger z(data_.Bytes(), JenseitsDerDatei);
  std::vector<SfntWriter::Table> tabellen;
  tabellen.reserve(tables_.size());
  for (const auto& [tag, e] : tables_) tabellen.push_back({tag, z.Teil(e.Offset, e.Length)});
  // A collection's offsets count from the start of the file and faces may share tables, so a face
  // cannot be cut out as one block. Its tables are written anew under the face's own version tag
  // and parsed again, which gives the result directory offset 0.
  return Parse(Schriftdaten::Uebernimm(SfntWriter::Write(z.U32(directoryOffset_), tabellen)));
}

bool TrueTypeFont::TryGetTable(std::string_view tag, std::int32_t& offset, std::int32_t& length) const {
  if (const TableEntry* e = Tabelle(tag)) {
    offset = e->Offset;
    length = e->Length;
    return true;
  }
  offset = length = 0;
  return false;
}

// A font with both tables counts as a glyf font.
bool TrueTypeFont::get_HasCffOutlines() const { return Tabelle("CFF ") && !Tabelle("glyf"); }

std::int32_t TrueTypeFont::AdvanceWidth(std::int32_t glyph) const {
  // Without long metrics the last one does not exist; reading entry -1 would take four
  // bytes of whatever lies before hmtx.
  if (glyph < 0 || glyph >= numGlyphs_ || !hmtx_ || numberOfHMetrics_ == 0) return 0;
  const Lesezeiger z(data_.Bytes(), JenseitsDerDatei);
  // Glyphs from numberOfHMetrics_ on share the last advance. With 3 long metrics, glyph 7 reads
  // entry 2, 8 bytes into hmtx.
  const std::int64_t eintrag = glyph < numberOfHMetrics_ ? glyph : numberOfHMetrics_ - 1;
  const std::int64_t stelle = std::int64_t{hmtx_->Offset} + 4 * eintrag;
  return z.Enthaelt(stelle, 2) ? z.U16(stelle) : 0;
}

bool TrueTypeFont::TryGlyphLocation(std::int32_t glyph, std::int32_t& offset, std::int32_t& length) const {
  offset = length = 0;
  if (glyph < 0 || glyph >= numGlyphs_ || !glyf_ || !loca_) return false;
  const Lesezeiger z(data_.Bytes(), JenseitsDerDatei);
  const bool lang = indexToLocFormat_ != 0;
  auto eintrag = [&](std::int64_t i, std::int64_t& wert) {
    const std::int64_t stelle = std::int64_t{loca_->Offset} + i * (lang ? 4 : 2);
    if (!z.Enthaelt(stelle, lang ? 4 : 2)) return false;
    // The short format stores half the offset: a stored 100 means byte 200 of glyf.
    wert = lang ? std::int64_t{z.U32(stelle)} : std::int64_t{z.U16(stelle)} * 2;
    return wert < 0x80000000LL;
  };
  std::int64_t erst = 0, zweit = 0;
  // The glyph's data runs from its own loca entry to the next one, so the last glyph needs entry
  // numGlyphs_ as well. Equal entries succeed with length 0, a glyph without an outline such as
  // the space; descending ones fail.
  if (!eintrag(glyph, erst) || !eintrag(std::int64_t{glyph} + 1, zweit) || zweit < erst) return false;
  const std::int64_t start = std::int64_t{glyf_->Offset} + erst;
  if (!z.Enthaelt(start, zweit - erst)) return false;
  offset = static_cast<std::int32_t>(start);
  length = static_cast<std::int32_t>(zweit - erst);
  return true;
}

const GlyphKerning* TrueTypeFont::Kerning() const {
  Kerningstand* stand = kerning_.load(std::memory_order_acquire);
  if (!stand) {
    auto neu = std::make_unique<Kerningstand>();
    // No lock is held, so several threads may get here at once. Each builds its own table and the
    // exchange below decides which one stays; the others are freed with neu.
    neu->wert = GlyphKerning::Build(*this);
    Kerningstand* erwartet = nullptr;
    // Release publishes the complete table; a losing builder keeps the winner's.
    if (kerning_.compare_exchange_strong(erwartet, neu.get(), std::memory_order_acq_rel,
                                         std::memory_order_acquire))
      stand = neu.release();
    else
      stand = erwartet;
  }
  // The font keeps ownership, so the pointer is valid only as long as the font lives.
  return stand->wert.get();
}

}  // namespace ostrel::fonts
