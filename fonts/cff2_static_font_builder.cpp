/*
 * Turns resolved outlines into the bytes of a static font. Build works out advances and side
 * bearings, writes hmtx from them, copies the remaining tables, has BuildCff encode the outlines
 * and passes the lot to BuildSfnt. BuildCff must know the size of every part before it can fill in
 * the Top DICT, which therefore has a constant length. Seitenlage and EncodeCharString both go
 * through Round, which keeps hmtx and the charstrings on one integer grid. No state is kept
 * between calls.
 */
#include "fonts/cff2_static_font_builder_intern.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/fehler.h"
#include "fonts/glyph_bounds_reader.h"
#include "fonts/item_variation_store.h"
#include "fonts/leseverstoss.h"
#include "fonts/sfnt_writer.h"
#include "fonts/statische_kopie_intern.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts {
namespace {

// Uses the five-byte form even for small values, so that a DICT's length does not depend on the
// offsets in it; BuildCff relies on this.
void WriteDictInt(std::vector<std::uint8_t>& aus, std::int32_t v) {
  aus.push_back(29);
  for (int s = 24; s >= 0; s -= 8) aus.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> s));
}

// Operators 15, 17 and 18 are charset, CharStrings and Private. Private takes a size and then an
// offset, and the size is 0 here. The result is 23 bytes long for any offsets: 6 + 6 + 11.
std::vector<std::uint8_t> BuildTopDict(std::int32_t charset, std::int32_t charStrings, std::int32_t privat) {
  std::vector<std::uint8_t> t;
  WriteDictInt(t, charset);
  t.push_back(15);
  WriteDictInt(t, charStrings);
  t.push_back(17);
  WriteDictInt(t, 0);
  WriteDictInt(t, privat);
  t.push_back(18);
  return t;
}

std::vector<std::uint8_t> BuildCharset(std::size_t n) {
  std::vector<std::uint8_t> c = {0};
  for (std::size_t i = 1; i < n; ++i) {
    // The standard strings take SIDs 0 to 390, so 391 is the first entry of the String INDEX:
    // glyph 1 gets SID 391, the string g1.
    const std::uint32_t sid = static_cast<std::uint32_t>(390 + i);
    c.push_back(static_cast<std::uint8_t>(sid >> 8));
    c.push_back(static_cast<std::uint8_t>(sid));
  }
  return c;
}

void WriteOffset(std::vector<std::uint8_t>& aus, std::uint32_t wert, int offSize) {
  for (int k = offSize - 1; k >= 0; --k) aus.push_back(static_cast<std::uint8_t>(wert >> (8 * k)));
}

// The advances of the instance: hmtx's default plus HVAR's delta, rounded as glyph deltas are.
std::vector<std::int32_t> Vorschuebe(const TrueTypeFont& font, std::size_t n, std::span<const double> koordinaten) {
  std::vector<std::int32_t> w(n);
  for (std::size_t g = 0; g < n; ++g) w[g] = font.AdvanceWidth(static_cast<std::int32_t>(g));
  std::int32_t hvar = 0, laenge = 0;
  if (!font.TryGetTable("HVAR", hvar, laenge) || hvar < 0 || koordinaten.empty()) return w;
  const auto daten = font.Data().Bytes();
  const Lesezeiger z(daten, JenseitsDerSchriftdaten);
  const std::uint32_t store = z.U32(std::int64_t{hvar} + 4), karte = z.U32(std::int64_t{hvar} + 8);
  if (store == 0) return w;
  const auto ivs = ItemVariationStore::Parse(daten, std::int64_t{hvar} + store, karte ? std::int64_t{hvar} + karte : 0);
  for (std::size_t g = 0; g < n; ++g) {
    const double v = w[g] + ivs.Delta(static_cast<std::uint32_t>(g), koordinaten);
    // hmtx holds advances as unsigned 16-bit numbers, hence the clamp. A default of 500 with a
    // delta of -20.5 gives 479.5, which rounds up to 480.
    w[g] = static_cast<std::int32_t>(std::clamp(std::floor(v + 0.5), 0.0, 65535.0));
  }
  return w;
}

// The side bearing of each glyph: the xMin of its rounded outline, as the reader bounds it.
std::int16_t Seitenlage(const Cff2GlyphOutline& o) {
  GlyphBoundsReader::BoundsAccumulator acc(nullptr);
  // The current point on the rounded grid: a curve's bounds depend on where it starts, and its
  // command holds only the three points after that.
  double x = 0, y = 0;
  for (const Cff2PathCommand& c : *o.Commands) {
    const auto& p = *c.Points;
    if (c.Kind == Cff2PathKind::Curve) {
      acc.Cubic(x, y, Cff2StaticFontBuilder::Round(p[0].first), Cff2StaticFontBuilder::Round(p[0].second),
                Cff2StaticFontBuilder::Round(p[1].first), Cff2StaticFontBuilder::Round(p[1].second),
                Cff2StaticFontBuilder::Round(p[2].first), Cff2StaticFontBuilder::Round(p[2].second));
    } else if (c.Kind != Cff2PathKind::Close) {
      acc.Point(Cff2StaticFontBuilder::Round(p[0].first), Cff2StaticFontBuilder::Round(p[0].second));
    }
    if (!p.empty()) {
      x = Cff2StaticFontBuilder::Round(p.back().first);
      y = Cff2StaticFontBuilder::Round(p.back().second);
    }
  }
  return acc.HasPoints() ? static_cast<std::int16_t>(std::nearbyint(acc.MinX())) : 0;
}

}  // namespace

// Halves go up: 2.5 becomes 3 and -2.5 becomes -2. The first comparison is negated so that NaN
// enters its branch too and yields 0. Values outside the int32 range saturate, since casting them
// would be undefined.
std::int32_t Cff2StaticFontBuilder::Round(double v) {
  const double r = std::floor(v + 0.5);
  if (!(r > -2147483648.0)) return r != r ? 0 : std::numeric_limits<std::int32_t>::min();
  if (r > 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

// In the two-byte forms 108 is taken off first, because smaller magnitudes fit one byte: 1000
// leaves 892, which is 3 * 256 + 124, so the bytes are 250 and 124; -1000 gives 254 and 124.
void Cff2StaticFontBuilder::EncodeNumber(std::vector<std::uint8_t>& aus, std::int32_t v) {
  if (v >= -107 && v <= 107) {
    aus.push_back(static_cast<std::uint8_t>(v + 139));
  } else if (v >= 108 && v <= 1131) {
    aus.push_back(static_cast<std::uint8_t>(((v - 108) >> 8) + 247));
    aus.push_back(static_cast<std::uint8_t>((v - 108) & 0xFF));
  } else if (v >= -1131 && v <= -108) {
    aus.push_back(static_cast<std::uint8_t>(((-v - 108) >> 8) + 251));
    aus.push_back(static_cast<std::uint8_t>((-v - 108) & 0xFF));
  } else if (v >= -32768 && v <= 32767) {
    aus.push_back(28);
    aus.push_back(static_cast<std::uint8_t>(v >> 8));
    aus.push_back(static_cast<std::uint8_t>(v));
  } else {
    const std::uint32_t fest = static_cast<std::uint32_t>(v) << 16;
    aus.push_back(255);
    for (int s = 24; s >= 0; s -= 8) aus.push_back(static_cast<std::uint8_t>(fest >> s));
  }
}

// Each step is the difference of two rounded absolute points, so rounding errors do not add up
// along a contour. For x values 0, 0.4, 0.8 and 1.2 the rounded points are 0, 0, 1 and 1, and the
// steps 0, 1 and 0.
std::vector<std::uint8_t> Cff2StaticFontBuilder::EncodeCharString(const Cff2GlyphOutline& outline, std::int32_t width) {
  std::vector<std::uint8_t> aus;
  std::int32_t x = 0, y = 0;
  bool breite = false;
  auto delta = [&](const std::pair<double, double>& p) {
    const std::int32_t px = Round(p.first), py = Round(p.second);
    EncodeNumber(aus, px - x);
    EncodeNumber(aus, py - y);
    x = px;
    y = py;
  };
  for (const Cff2PathCommand& c : *outline.Commands) {
    switch (c.Kind) {
      case Cff2PathKind::Move:
        // Type 2 takes the width once, as an extra operand in front of the first move. The Private
        // DICT is empty, so nominalWidthX is 0 and the full advance is written.
        if (!breite) {
          EncodeNumber(aus, width);
          breite = true;
        }
        delta((*c.Points)[0]);
        aus.push_back(21);
        break;
      case Cff2PathKind::Line:
        delta((*c.Points)[0]);
        aus.push_back(5);
        break;
      case Cff2PathKind::Curve:
        for (const auto& p : *c.Points) delta(p);
        aus.push_back(8);
        break;
      case Cff2PathKind::Close:
        // A Type 2 contour closes itself at the next move or at endchar.
        break;
    }
  }
  // A glyph without a move, such as a space, carries its width in front of endchar.
  if (!breite) EncodeNumber(aus, width);
  aus.push_back(14);
  return aus;
}

// Offsets count from 1, and there is one more than there are entries, so the last marks the end:
// entries of 3 and 2 bytes give 1, 4 and 6. The count has 16 bits, which callers must respect. An
// empty INDEX is the two count bytes alone.
std::vector<std::uint8_t> Cff2StaticFontBuilder::EncodeIndex(const std::vector<std::vector<std::uint8_t>>& entries) {
  std::vector<std::uint8_t> aus;
  aus.push_back(static_cast<std::uint8_t>(entries.size() >> 8));
  aus.push_back(static_cast<std::uint8_t>(entries.size()));
  if (entries.empty()) return aus;
  std::size_t gesamt = 0;
  for (const auto& e : entries) gesamt += e.size();
  const int offSize = gesamt + 1 <= 0xFF ? 1 : gesamt + 1 <= 0xFFFF ? 2 : gesamt + 1 <= 0xFFFFFF ? 3 : 4;
  aus.push_back(static_cast<std::uint8_t>(offSize));
  std::uint32_t o = 1;
  WriteOffset(aus, o, offSize);
  for (const auto& e : entries) WriteOffset(aus, o += static_cast<std::uint32_t>(e.size()), offSize);
  for (const auto& e : entries) aus.insert(aus.end(), e.begin(), e.end());
  return aus;
}

// Keeps printable ASCII except the space and the PostScript delimiters: My Font(1) becomes
// MyFont1.
std::string Cff2StaticFontBuilder::SanitizeName(const std::string& name) {
  std::string aus;
  for (char c : name)
    if (c >= 33 && c <= 126 && std::string_view("[](){}<>/%").find(c) == std::string_view::npos) aus += c;
  return aus.empty() ? "Instanced" : aus;
}

std::vector<std::uint8_t> Cff2StaticFontBuilder::BuildCff(const Cff2InstanceResult& instance,
                                                          std::span<const std::int32_t> widths,
                                                          const std::string& fontName) {
  const std::size_t n = instance.Glyphs->size();
  if (n > HoechsteGlyphen) throw BeschaedigteDaten("CFF2: mehr als 65535 Glyphen passen in keine CFF-Instanz.");
  const auto namen = EncodeIndex({std::vector<std::uint8_t>(fontName.begin(), fontName.end())});
  std::vector<std::vector<std::uint8_t>> strings;
  for (std::size_t i = 1; i < n; ++i) {
    const std::string s = "g" + std::to_string(i);
    strings.emplace_back(s.begin(), s.end());
  }
  const auto stringIndex = EncodeIndex(strings);
  const auto globale = EncodeIndex({});
  const auto charset = BuildCharset(n);
  std::vector<std::vector<std::uint8_t>> zeichen;
  zeichen.reserve(n);
  for (std::size_t g = 0; g < n; ++g)
    zeichen.push_back(EncodeCharString((*instance.Glyphs)[g], g < widths.size() ? widths[g] : 0));
  const auto charStrings = EncodeIndex(zeichen);
  // The Top DICT's offsets depend on its own size, so one filled with zeros is measured first: 23
  // bytes plus 5 of INDEX framing. With a three-letter name (8 bytes) and a single glyph, the
  // string and global INDEXes take 2 bytes each, and the charset starts at 4 + 8 + 28 + 2 + 2 =
  // 44.
  const std::size_t topGroesse = EncodeIndex({BuildTopDict(0, 0, 0)}).size();
  const std::int32_t charsetOffset = static_cast<std::int32_t>(4 + namen.size() + topGroesse + stringIndex.size() + globale.size());
  const std::int32_t csOffset = charsetOffset + static_cast<std::int32_t>(charset.size());
  const std::int32_t privatOffset = csOffset + static_cast<std::int32_t>(charStrings.size());
  const auto top = EncodeIndex({BuildTopDict(charsetOffset, csOffset, privatOffset)});
  std::vector<std::uint8_t> cff = {1, 0, 4, 1};
  for (const auto* teil : {&namen, &top, &stringIndex, &globale, &charset, &charStrings})
    cff.insert(cff.end(), teil->begin(), teil->end());
  return cff;
}

// The same assembly as SfntWriter::Write, under the version tag "OTTO".
std::vector<std::uint8_t> Cff2StaticFontBuilder::BuildSfnt(
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& tables) {
  std::vector<SfntWriter::Table> liste;
  for (const auto& [tag, bytes] : tables) liste.push_back({tag, bytes});
  return SfntWriter::Write(0x4F54544F, liste);
}

std::vector<std::uint8_t> Cff2StaticFontBuilder::Build(const TrueTypeFont& font, const Cff2InstanceResult& instance) {
  const std::size_t n = instance.Glyphs->size();
  if (n > HoechsteGlyphen) throw BeschaedigteDaten("CFF2: mehr als 65535 Glyphen passen in keine CFF-Instanz.");
  const auto breiten = Vorschuebe(font, n, instance.Coordinates ? std::span<const double>(*instance.Coordinates)
                                                              : std::span<const double>());
  const std::string name = SanitizeName(font.ReadNameRecord(6).value_or(""));
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> tabellen;
  std::vector<std::uint8_t> hmtx;
  for (std::size_t g = 0; g < n; ++g) {
    const std::int32_t w = breiten[g];
    const std::int16_t lsb = Seitenlage((*instance.Glyphs)[g]);
    // The cast through uint16 keeps the two's complement bits of a negative bearing: -12 is
    // written as FF F4.
    for (std::uint32_t v : {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(static_cast<std::uint16_t>(lsb))}) {
      hmtx.push_back(static_cast<std::uint8_t>(v >> 8));
      hmtx.push_back(static_cast<std::uint8_t>(v));
    }
  }
  const auto daten = font.Data().Bytes();
  for (const auto& [tag, eintrag] : font.Tables()) {
    if (IstVariationstabelle(tag) || tag == "CFF2" || tag == "CFF ") continue;
    // A record that points outside the font data is dropped without an error. The sum is taken in
    // 64 bits so that it cannot overflow.
    if (eintrag.Offset < 0 || eintrag.Length < 0 ||
        std::int64_t{eintrag.Offset} + eintrag.Length > static_cast<std::int64_t>(daten.size()))
      continue;
    if (tag == "hmtx") continue;
    std::vector<std::uint8_t> kopie(daten.begin() + eintrag.Offset, daten.begin() + eintrag.Offset + eintrag.Length);
    if (tag == "hhea" && kopie.size() >= 36) {
      // This is numberOfHMetrics. The new hmtx has a full pair for each glyph, so a smaller count
      // from the source would make readers misread its tail.
      kopie[34] = static_cast<std::uint8_t>(n >> 8);
      kopie[35] = static_cast<std::uint8_t>(n);
    }
    LoeseVariationsverweise(tag, kopie);
    tabellen.emplace_back(tag, std::move(kopie));
  }
  tabellen.emplace_back("hmtx", std::move(hmtx));
  tabellen.emplace_back("CFF ", BuildCff(instance, breiten, name));
  return BuildSfnt(tabellen);
}

}  // namespace ostrel::fonts
