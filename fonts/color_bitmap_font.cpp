/*
 * Finds the embedded PNG of a glyph in the CBLC/CBDT or sbix tables and lifts it out with its size
 * and placement, without decoding pixels. Both table families are first reduced to a list of
 * Strike records, an offset with a ppem. Ordne sorts them by distance to the wanted size, and
 * CbdtStrike or SbixGlyph is then tried on one after another until a glyph comes back. CBLC/CBDT
 * goes first, and sbix is asked only if that gave nothing. The public readers run their table
 * reads inside Schonend.
 */
#include "fonts/color_bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "base/druckform.h"
#include "base/schonend.h"
#include "fonts/leseverstoss.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts {

namespace {

constexpr std::int64_t BitmapSizeGroesse = 48;
constexpr std::uint8_t PngSignatur[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

std::optional<TrueTypeFont::TableEntry> Tabelle(const TrueTypeFont& font, std::string_view tag) {
  auto it = font.Tables().find(tag);
  if (it == font.Tables().end() || it->second.Offset < 0) return std::nullopt;
  return it->second;
}

struct Strike {
  std::int64_t offset;
  double ppem;
};

// Strikes in the order in which they are tried: closest to the requested size first; at
// equal distance the table order stays (stable sort).
void Ordne(std::vector<Strike>& strikes, double groesse) {
  std::stable_sort(strikes.begin(), strikes.end(), [&](const Strike& a, const Strike& b) {
    return std::abs(a.ppem - groesse) < std::abs(b.ppem - groesse);
  });
}

std::vector<Strike> CblcStrikes(const Lesezeiger& z, std::int64_t cblc) {
  std::vector<Strike> strikes;
  const std::uint32_t numSizes = z.U32(cblc + 4);
  // A count with the top bit set is taken as no strikes at all; a smaller one is still cut at the
  // first record that does not fit.
  if (numSizes >= 0x80000000u) return strikes;
  for (std::int64_t i = 0; i < numSizes; ++i) {
    const std::int64_t satz = cblc + 8 + BitmapSizeGroesse * i;
    if (!z.Enthaelt(satz, BitmapSizeGroesse)) break;
    // The mean of the horizontal and vertical ppem: 109 and 110 give 109.5.
    strikes.push_back({satz, (z.U8(satz + 44) + z.U8(satz + 45)) * 0.5});
  }
  return strikes;
}

std::optional<ColorBitmapGlyph> CbdtStrike(const Lesezeiger& z, std::int64_t cblc, TrueTypeFont::TableEntry cbdt,
                                           const Strike& strike, std::int32_t glyph) {
  const std::int64_t s = strike.offset;
  if (glyph < z.U16(s + 40) || glyph > z.U16(s + 42)) return std::nullopt;
  const std::int64_t array = cblc + z.U32(s), anzahl = z.U32(s + 8);
  for (std::int64_t i = 0; i < anzahl; ++i) {
    const std::int64_t element = array + 8 * i;
    if (!z.Enthaelt(element, 8)) return std::nullopt;
    const std::int32_t erst = z.U16(element), letzt = z.U16(element + 2);
    if (glyph < erst || glyph > letzt) continue;
    const std::int64_t unter = array + z.U32(element + 4);
    if (!z.Enthaelt(unter, 8)) continue;
    const std::uint16_t indexFormat = z.U16(unter), imageFormat = z.U16(unter + 2);
    const std::int64_t daten = z.U32(unter + 4), k = glyph - erst;
    std::int64_t start = 0, laenge = 0;
    std::int32_t hoehe = 0, breite = 0, bearingX = 0, bearingY = 0;
    if (indexFormat == 1 || indexFormat == 3) {
      // Neighbouring offsets bound the image, so the entry after k is read too, even for the last
      // glyph. With erst 10, glyph 12 has k = 2: format 1 reads at unter + 16 and + 20, format 3
      // at + 12 and + 14.
      const std::int64_t a = indexFormat == 1 ? z.U32(unter + 8 + 4 * k) : z.U16(unter + 8 + 2 * k);
      const std::int64_t b = indexFormat == 1 ? z.U32(unter + 8 + 4 * (k + 1)) : z.U16(unter + 8 + 2 * (k + 1));
      // Equal offsets mean that the glyph has no image in this strike; the caller then moves on to
      // the next strike.
      if (b <= a) return std::nullopt;
      start = daten + a;
      laenge = b - a;
    } else if (indexFormat == 2) {
      if (!z.Enthaelt(unter, 20)) return std::nullopt;
      const std::int64_t groesse = z.U32(unter + 8);
      start = daten + groesse * k;
      laenge = groesse;
      // Format 2 images share one size and one set of metrics. Image format 19 keeps these values,
      // while 17 and 18 overwrite them below.
      hoehe = z.U8(unter + 12), breite = z.U8(unter + 13), bearingX = z.S8(unter + 14), bearingY = z.S8(unter + 15);
    } else {
      return std::nullopt;
    }
    // The first element that covers the glyph decides for the whole strike.
    start += cbdt.Offset;
    const std::int64_t cbdtEnde = std::int64_t{cbdt.Offset} + cbdt.Length;
    if (start < cbdt.Offset || laenge < 0 || start + laenge > cbdtEnde || !z.Enthaelt(start, laenge))
      return std::nullopt;
    ColorBitmapGlyph g;
    std::int64_t png = 0;
    std::uint32_t dataLen = 0;
    if (imageFormat == 17 || imageFormat == 18) {
      if (!z.Enthaelt(start, imageFormat == 17 ? 9 : 12)) return std::nullopt;
      // Both headers start with the same five metric bytes. Format 17 follows them with the length
      // at 5 and the PNG at 9; format 18 has three more metric bytes, which puts the length at 8
      // and the PNG at 12.
      hoehe = z.U8(start), breite = z.U8(start + 1), bearingX = z.S8(start + 2), bearingY = z.S8(start + 3);
      g.Advance = z.U8(start + 4);
      dataLen = z.U32(start + (imageFormat == 17 ? 5 : 8));
      png = start + (imageFormat == 17 ? 9 : 12);
    } else if (imageFormat == 19 && indexFormat == 2) {
      // Format 19 carries no metrics of its own, hence the demand for index format 2; Advance
      // stays 0.
      if (!z.Enthaelt(start, 4)) return std::nullopt;
      dataLen = z.U32(start);
      png = start + 4;
    } else {
      return std::nullopt;
    }
    if (dataLen >= 0x80000000u || !z.Enthaelt(png, dataLen)) return std::nullopt;
    const auto bytes = z.Teil(png, dataLen);
    g.Png.assign(bytes.begin(), bytes.end());
    g.Ppem = strike.ppem;
    g.Width = breite;
    g.Height = hoehe;
    g.OffsetX = bearingX;
    // bearingY runs from the baseline up to the top edge, so subtracting the height gives the
    // bottom edge: 101 with height 128 becomes -27.
    g.OffsetY = bearingY - hoehe;
    return g;
  }
  return std::nullopt;
}

// kopf is how many bytes of a strike's header must fit: StrikePpems asks for 2, the ppem alone,
// and TryGetGlyphBitmap for 4. A strike that does not fit is skipped, but a cut offset list ends
// the loop.
std::vector<Strike> SbixStrikes(const Lesezeiger& z, std::int64_t sbix, std::int64_t kopf) {
  std::vector<Strike> strikes;
  const std::uint32_t anzahl = z.U32(sbix + 4);
  for (std::int64_t i = 0; i < anzahl; ++i) {
    const std::int64_t eintrag = sbix + 8 + 4 * i;
    if (!z.Enthaelt(eintrag, 4)) break;
    const std::int64_t strike = sbix + std::int64_t{z.U32(eintrag)};
    if (!z.Enthaelt(strike, kopf)) continue;
    strikes.push_back({strike, static_cast<double>(z.U16(strike))});
  }
  return strikes;
}

// A "dupe" chain is followed in a loop (a chain may be as long as the font has glyphs);
// a glyph seen twice ends it without a bitmap.
std::optional<ColorBitmapGlyph> SbixGlyph(const Lesezeiger& z, const Strike& strike, std::int32_t glyph,
                                          std::int32_t numGlyphs) {
  std::unordered_set<std::int32_t> besucht;
  for (;;) {
    // A dupe target comes from the font's bytes, so it is range-checked on every pass just like
    // the first glyph.
    if (glyph < 0 || glyph >= numGlyphs || !besucht.insert(glyph).second) return std::nullopt;
    const std::int64_t a = strike.offset + 4 + 4 * std::int64_t{glyph};
    if (!z.Enthaelt(a, 8)) return std::nullopt;
    const std::int64_t start = strike.offset + std::int64_t{z.U32(a)}, ende = strike.offset + std::int64_t{z.U32(a + 4)};
    // The first 8 bytes are two origins and the type tag, so a record of 8 bytes or fewer has no
    // image.
    if (ende - start <= 8 || !z.Enthaelt(start, ende - start)) return std::nullopt;
    const std::int16_t originX = z.S16(start), originY = z.S16(start + 2);
    const auto typ = z.Teil(start + 4, 4);
    const auto daten = z.Teil(start + 8, ende - start - 8);
    if (std::memcmp(typ.data(), "dupe", 4) == 0) {
      if (daten.size() < 2) return std::nullopt;
      glyph = daten[0] << 8 | daten[1];
      continue;
    }
    if (std::memcmp(typ.data(), "png ", 4) != 0) return std::nullopt;
    // 24 bytes reach just through the IHDR height: signature 8, chunk length 4, tag 4, width 4 and
    // height 4. That makes the reads at 16 and 20 below fit.
    if (daten.size() < 24 || std::memcmp(daten.data(), PngSignatur, 8) != 0 ||
        std::memcmp(daten.data() + 12, "IHDR", 4) != 0)
      return std::nullopt;
    const Lesezeiger png(daten, JenseitsDerSchriftdaten);
    const std::int32_t breite = png.S32(16), hoehe = png.S32(20);
    if (breite <= 0 || hoehe <= 0) return std::nullopt;
    ColorBitmapGlyph g;
    g.Png.assign(daten.begin(), daten.end());
    g.Ppem = strike.ppem;
    g.Width = breite;
    g.Height = hoehe;
    g.OffsetX = originX;
    g.OffsetY = originY;
    return g;
  }
}

}  // namespace

std::string ColorBitmapGlyph::ToString() const {
  return Druckform("ColorBitmapGlyph")
      .Feld("Png", Png)
      .Feld("Ppem", Ppem)
      .Feld("Width", Width)
      .Feld("Height", Height)
      .Feld("OffsetX", OffsetX)
      .Feld("OffsetY", OffsetY)
      .Feld("Advance", Advance)
      .Fertig();
}

bool ColorBitmapFont::IsColorBitmap(const TrueTypeFont& font) {
  return (Tabelle(font, "CBLC") && Tabelle(font, "CBDT")) || Tabelle(font, "sbix");
}

std::vector<std::int32_t> ColorBitmapFont::StrikePpems(const TrueTypeFont& font, bool& fromCblc) {
  std::vector<std::int32_t> groessen;
  const auto cblc = Tabelle(font, "CBLC"), cbdt = Tabelle(font, "CBDT"), sbix = Tabelle(font, "sbix");
  fromCblc = cblc && cbdt;
  const Lesezeiger z(font.Data().Bytes(), JenseitsDerSchriftdaten);
  auto neu = [&](std::int32_t g) {
    if (std::find(groessen.begin(), groessen.end(), g) == groessen.end()) groessen.push_back(g);
  };
  Schonend([&] {
    if (fromCblc && z.Enthaelt(cblc->Offset, 8)) {
      // Integer division drops the half that Strike keeps: 109 and 110 give 109 here and 109.5
      // there.
      for (const Strike& s : CblcStrikes(z, cblc->Offset))
        neu((z.U8(s.offset + 44) + z.U8(s.offset + 45)) / 2);
    } else if (sbix && z.Enthaelt(sbix->Offset, 8)) {
      for (const Strike& s : SbixStrikes(z, sbix->Offset, 2)) neu(static_cast<std::int32_t>(s.ppem));
    }
  });
  return groessen;
}

std::optional<ColorBitmapGlyph> ColorBitmapFont::TryGetGlyphBitmap(const TrueTypeFont& font, std::int32_t glyph,
                                                                   double pixelSize) {
  const auto cblc = Tabelle(font, "CBLC"), cbdt = Tabelle(font, "CBDT"), sbix = Tabelle(font, "sbix");
  const Lesezeiger z(font.Data().Bytes(), JenseitsDerSchriftdaten);
  std::optional<ColorBitmapGlyph> ergebnis;
  const bool ganz = Schonend([&] {
    if (cblc && cbdt && z.Enthaelt(cblc->Offset, 8)) {
      auto strikes = CblcStrikes(z, cblc->Offset);
      Ordne(strikes, pixelSize);
      // The return leaves only the lambda, so a hit here skips sbix and goes on to the check of
      // ganz.
      for (const Strike& s : strikes)
        if ((ergebnis = CbdtStrike(z, cblc->Offset, *cbdt, s, glyph))) return;
    }
    if (sbix && z.Enthaelt(sbix->Offset, 8)) {
      auto strikes = SbixStrikes(z, sbix->Offset, 4);
      Ordne(strikes, pixelSize);
      for (const Strike& s : strikes)
        if ((ergebnis = SbixGlyph(z, s, glyph, font.NumGlyphs()))) return;
    }
  });
  if (!ganz) return std::nullopt;
  return ergebnis;
}

}  // namespace ostrel::fonts
