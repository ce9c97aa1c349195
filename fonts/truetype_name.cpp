// The name table look-ups of a TrueTypeFont.

#include "base/text.h"
#include "fonts/leseverstoss.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts {

namespace {

// Lower is better; -1: the platform does not take part.
int Rang(std::uint16_t plattform, std::uint16_t sprache) {
  // Windows names in US English (0x0409) come first, then other Windows names, Unicode platform
  // names, and last Macintosh names, with English (0) before the rest.
  switch (plattform) {
    case 3: return sprache == 0x0409 ? 0 : 1;
    case 0: return 2;
    case 1: return sprache == 0 ? 4 : 5;
    default: return -1;
  }
}

std::string Entschluessele(std::span<const std::uint8_t> bytes, bool latin1) {
  std::string text;
  if (latin1) {
    for (std::uint8_t b : bytes) HaengeAn(text, b);
  } else {
    // The bytes are big-endian UTF-16; an odd last byte is dropped.
    std::u16string einheiten;
    einheiten.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      einheiten.push_back(static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1]));
    text = Utf16ZuUtf8(einheiten);
  }
  text = Trimme(text);
  const auto erst = text.find_first_not_of('\0');
  // Text of nothing but NUL characters counts as empty, which makes ReadNameRecord pass the record
  // over.
  if (erst == std::string::npos) return {};
  return text.substr(erst, text.find_last_not_of('\0') - erst + 1);
}

}  // namespace

std::optional<std::string> TrueTypeFont::ReadNameRecord(std::int32_t nameId) const {
  const TableEntry* name = Tabelle("name");
  if (!name) return std::nullopt;
  const Lesezeiger z(data_.Bytes(), JenseitsDerDatei);
  const std::int64_t n = name->Offset;
  if (!z.Enthaelt(n, 6)) return std::nullopt;
  const std::uint16_t count = z.U16(n + 2);
  const std::int64_t strings = n + z.U16(n + 4);
  std::optional<std::string> bester;
  // Lies above every rank, so the first usable record is taken; after that a tie keeps the earlier
  // one.
  int besterRang = 99;
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int64_t satz = n + 6 + 12 * i;
    // A damaged header or record ends the search, whatever was found before.
    if (!z.Enthaelt(satz, 12)) return std::nullopt;
    if (z.U16(satz + 6) != nameId) continue;
    const int rang = Rang(z.U16(satz), z.U16(satz + 4));
    const std::int64_t laenge = z.U16(satz + 8), stelle = strings + z.U16(satz + 10);
    if (rang < 0 || rang >= besterRang || laenge == 0 || !z.Enthaelt(stelle, laenge)) continue;
    std::string text = Entschluessele(z.Teil(stelle, laenge), z.U16(satz) == 1);
    // Skipped before besterRang changes, so a blank name does not shut out a worse ranked one that
    // has text.
    if (text.empty()) continue;
    bester = std::move(text);
    besterRang = rang;
  }
  return bester;
}

std::optional<std::string> TrueTypeFont::get_FamilyName() const {
  // Name 16, the typographic family, is preferred because name 1 may carry part of the style for
  // menus limited to four styles per family.
  auto name = ReadNameRecord(16);
  return name ? name : ReadNameRecord(1);
}

std::optional<std::string> TrueTypeFont::get_SubfamilyName() const {
  // 17 and 2 are the matching pair for the style name.
  auto name = ReadNameRecord(17);
  return name ? name : ReadNameRecord(2);
}

}  // namespace ostrel::fonts
