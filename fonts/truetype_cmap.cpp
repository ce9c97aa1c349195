// Choosing and expanding the cmap subtable of a TrueTypeFont.

#include <algorithm>
#include <vector>

#include "base/fehler.h"
#include "fonts/leseverstoss.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts {

namespace {

// Ranks a cmap record, higher is better: Windows full Unicode (3, 10) before Windows BMP (3, 1),
// then the Unicode platform. Rank 0 still beats the starting value -1 in BuildCmap, so a font with
// nothing but, say, a usable (1, 0) subtable gets its map from that.
int Vorrang(std::uint16_t plattform, std::uint16_t kodierung) {
  if (plattform == 3 && kodierung == 10) return 3;
  if (plattform == 3 && kodierung == 1) return 2;
  if (plattform == 0) return 1;
  return 0;
}

// Must list the same formats as the switch in BuildCmap: one named here without a case there could
// win the choice and leave the map empty.
bool IstEntfaltbar(std::uint16_t format) {
  return format == 0 || format == 2 || format == 4 || format == 6 || format == 12;
}

// Counts visited codes of one subtable; past the cap the expansion stops with what it has.
class Zaehler {
 public:
  // True for the first HoechstensCmapCodes calls. The expanders ask before they look a code up, so
  // codes that end up without a glyph use up the cap too.
  bool Weiter() { return ++besucht_ <= TrueTypeFont::HoechstensCmapCodes; }

 private:
  std::int64_t besucht_ = 0;
};

// A glyph-array entry that lies outside the data counts as 0.
std::uint16_t EintragOderNull(const Lesezeiger& z, std::int64_t stelle) {
  return z.Enthaelt(stelle, 2) ? z.U16(stelle) : 0;
}

void Format0(const Lesezeiger& z, std::int64_t s, Zeichentabelle& cmap) {
  if (!z.Enthaelt(s, 262)) throw BeschaedigteDaten("sfnt: cmap Format 0 zu kurz.");
  for (std::uint32_t c = 0; c < 256; ++c)
    if (const std::uint8_t g = z.U8(s + 6 + c)) cmap.Setze(c, g);
}

void Format2(const Lesezeiger& z, std::int64_t s, Zeichentabelle& cmap) {
  Zaehler zaehler;
  const std::int64_t kopfe = s + 6 + 512;
  for (std::uint32_t j = 0; j < 256; ++j) {
    // The key is the byte offset of an 8-byte subheader: key 16 selects subheader 2, at kopfe +
    // 16.
    const std::uint16_t schluessel = z.U16(s + 6 + 2 * j);
    const std::int64_t kopf = kopfe + 8 * (schluessel / 8);
    const std::uint16_t firstCode = z.U16(kopf), entryCount = z.U16(kopf + 2);
    const std::int16_t idDelta = z.S16(kopf + 4);
    const std::int64_t feld = kopf + 6;
    const std::uint16_t idRangeOffset = z.U16(feld);
    auto glyph = [&](std::int64_t k) -> std::uint16_t {
      // idRangeOffset counts from the position of its own field, not from the start of the
      // subtable. Entry 0 means no glyph and is tested before idDelta is added, or it would turn
      // into glyph idDelta.
      const std::uint16_t e = EintragOderNull(z, feld + idRangeOffset + 2 * k);
      return e ? static_cast<std::uint16_t>(e + idDelta) : 0;
    };
    // Subheader 0 marks j as a one-byte code, which maps by itself. Under any other subheader j is
    // the lead byte: j = 0x81 with firstCode 0x40 starts at code 0x8140.
    if (schluessel / 8 == 0) {
      if (!zaehler.Weiter()) return;
      if (j >= firstCode && j < std::uint32_t{firstCode} + entryCount)
        if (const std::uint16_t g = glyph(j - firstCode)) cmap.Setze(j, g);
      continue;
    }
    for (std::int64_t k = 0; k < entryCount; ++k) {
      if (!zaehler.Weiter()) return;
      if (const std::uint16_t g = glyph(k)) cmap.Setze(static_cast<std::uint32_t>(j * 256 + firstCode + k), g);
    }
  }
}

void Format4(const Lesezeiger& z, std::int64_t s, Zeichentabelle& cmap) {
  Zaehler zaehler;
  const std::int64_t segCount = z.U16(s + 6) / 2;
  // The four arrays follow each other, with two bytes of padding after the end codes. For segCount
  // 2 they start at s + 14, s + 20, s + 24 and s + 28.
  const std::int64_t ende = s + 14, anfang = ende + 2 * segCount + 2;
  const std::int64_t delta = anfang + 2 * segCount, bereich = delta + 2 * segCount;
  for (std::int64_t i = 0; i < segCount; ++i) {
    const std::uint32_t endCode = z.U16(ende + 2 * i), startCode = z.U16(anfang + 2 * i);
    const std::int16_t idDelta = z.S16(delta + 2 * i);
    const std::int64_t feld = bereich + 2 * i;
    const std::uint16_t idRangeOffset = z.U16(feld);
    for (std::uint32_t c = startCode; c <= endCode && c != 0xFFFF; ++c) {
      if (!zaehler.Weiter()) return;
      std::uint16_t g;
      if (idRangeOffset == 0) {
        // The cast wraps the sum modulo 65536: code 0x41 with idDelta -0x40 gives glyph 1.
        g = static_cast<std::uint16_t>(c + idDelta);
      } else {
        const std::uint16_t e = EintragOderNull(z, feld + idRangeOffset + 2 * std::int64_t{c - startCode});
        g = e ? static_cast<std::uint16_t>(e + idDelta) : 0;
      }
      if (g) cmap.Setze(c, g);
    }
  }
}

void Format6(const Lesezeiger& z, std::int64_t s, Zeichentabelle& cmap) {
  Zaehler zaehler;
  const std::uint32_t firstCode = z.U16(s + 6), entryCount = z.U16(s + 8);
  for (std::uint32_t i = 0; i < entryCount; ++i) {
    if (!zaehler.Weiter()) return;
    if (const std::uint16_t g = z.U16(s + 10 + 2 * std::int64_t{i})) cmap.Setze(firstCode + i, g);
  }
}

void Format12(const Lesezeiger& z, std::int64_t s, Zeichentabelle& cmap) {
  Zaehler zaehler;
  const std::uint32_t nGroups = z.U32(s + 12);
  for (std::int64_t i = 0; i < nGroups; ++i) {
    const std::int64_t gruppe = s + 16 + 12 * i;
    // A group count larger than the data holds ends the expansion here, keeping the groups already
    // mapped.
    if (!z.Enthaelt(gruppe, 12)) return;
    const std::uint32_t start = z.U32(gruppe), ende = std::min(z.U32(gruppe + 4), Zeichentabelle::HoechsterCode);
    const std::uint32_t startGlyph = z.U32(gruppe + 8);
    for (std::uint32_t c = start; c <= ende; ++c) {
      if (!zaehler.Weiter()) return;
      cmap.Setze(c, static_cast<std::int32_t>(startGlyph + (c - start)));
    }
  }
}

std::uint32_t U24(const Lesezeiger& z, std::int64_t stelle) {
  return std::uint32_t{z.U8(stelle)} << 16 | z.U16(stelle + 1);
}

// Binary search over n records of the given size from anfang, sorted by the 24-bit value
// at their start: the last record whose value is at most code, -1 when there is none.
// Only the records that lie inside the data are searched.
std::int64_t LetzterBis(const Lesezeiger& z, std::int64_t anfang, std::int64_t n, std::int64_t groesse,
                        std::uint32_t code) {
  if (!z.Enthaelt(anfang, 0)) return -1;
  n = std::min(n, (z.Groesse() - anfang) / groesse);
  std::int64_t lo = 0, hi = n;  // the answer lies in [lo - 1, hi)
  while (lo < hi) {
    const std::int64_t mitte = lo + (hi - lo) / 2;
    // With starts 5, 9, 12 and code 10, the 9 moves lo to 2, the 12 moves hi to 2, and the result
    // is record 1.
    if (U24(z, anfang + mitte * groesse) <= code)
      lo = mitte + 1;
    else
      hi = mitte;
  }
  return lo - 1;
}

}  // namespace

// Looks up the selector first, then the code point in that selector's two lists. LetzterBis
// returns merely the nearest record at or below the value, so each hit still has to be compared.
std::optional<std::int32_t> TrueTypeFont::GidForVariation(std::uint32_t codePoint, std::uint32_t selector) const {
  if (variationen_ < 0) return std::nullopt;
  const Lesezeiger z(data_.Bytes(), JenseitsDerDatei);
  const std::int64_t s = variationen_;
  const std::int64_t satz = LetzterBis(z, s + 10, z.U32(s + 6), 11, selector);
  if (satz < 0 || U24(z, s + 10 + 11 * satz) != selector) return std::nullopt;
  // An 11-byte selector record holds the selector in 3 bytes, then the offsets of the default and
  // the non-default list, both counted from the subtable's start; 0 means the list is absent.
  const std::uint32_t standard = z.U32(s + 10 + 11 * satz + 3), eigene = z.U32(s + 10 + 11 * satz + 7);
  if (eigene != 0 && z.Enthaelt(s + eigene, 4)) {
    const std::int64_t t = s + eigene;
    const std::int64_t i = LetzterBis(z, t + 4, z.U32(t), 5, codePoint);
    if (i >= 0 && U24(z, t + 4 + 5 * i) == codePoint) return z.U16(t + 4 + 5 * i + 3);
  }
  if (standard != 0 && z.Enthaelt(s + standard, 4)) {
    const std::int64_t t = s + standard;
    const std::int64_t i = LetzterBis(z, t + 4, z.U32(t), 4, codePoint);
    // A default range is a start and a count of further codes: 0x4E00 with 3 covers 0x4E00 to
    // 0x4E03.
    if (i >= 0 && codePoint <= U24(z, t + 4 + 4 * i) + z.U8(t + 4 + 4 * i + 3)) return GidForCodepoint(codePoint);
  }
  return std::nullopt;
}

void TrueTypeFont::BuildCmap(std::span<const std::uint8_t> bytes) {
  const TableEntry* cmap = Tabelle("cmap");
  const Lesezeiger z(bytes, JenseitsDerDatei);
  if (!cmap || cmap->Offset == 0 || !z.Enthaelt(cmap->Offset, 4)) return;
  const std::int64_t c = cmap->Offset;
  const std::uint16_t numTables = z.U16(c + 2);
  // Subtables of a format that is not expanded (8, 10, 13, 14, …) are passed over, so
  // that one such record does not blank the map of a font with a usable subtable.
  std::int64_t gewinner = -1;
  int besterVorrang = -1;
  for (std::int64_t i = 0; i < numTables; ++i) {
    const std::int64_t satz = c + 4 + 8 * i;
    if (!z.Enthaelt(satz, 8)) break;
    const int vorrang = Vorrang(z.U16(satz), z.U16(satz + 2));
    const std::int64_t unter = c + std::int64_t{z.U32(satz + 4)};
    // Format 14 is noted before the tests below, which would skip it as not expandable. The first
    // one found is kept, and the 10 bytes checked here are the header that GidForVariation reads
    // without a check of its own.
    if (variationen_ < 0 && z.U16(satz) == 0 && z.U16(satz + 2) == 5 && z.Enthaelt(unter, 10) && z.U16(unter) == 14)
      variationen_ = unter;
    // A strictly better rank is required, so the first of equally ranked records wins.
    // besterVorrang rises only after the format has passed too, so an unusable (3, 10) record does
    // not shut out a (3, 1) one.
    if (unter == 0 || unter >= z.Groesse() || vorrang <= besterVorrang) continue;
    if (!IstEntfaltbar(z.U16(unter))) continue;
    gewinner = unter;
    besterVorrang = vorrang;
  }
  if (gewinner < 0) return;
  switch (z.U16(gewinner)) {
    case 0: Format0(z, gewinner, cmap_); break;
    case 2: Format2(z, gewinner, cmap_); break;
    case 4: Format4(z, gewinner, cmap_); break;
    case 6: Format6(z, gewinner, cmap_); break;
    case 12: Format12(z, gewinner, cmap_); break;
  }
}

}  // namespace ostrel::fonts
