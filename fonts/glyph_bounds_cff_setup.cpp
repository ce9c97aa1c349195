// The CFF set-up of GlyphBoundsReader: header, INDEX and DICT reading, local subroutines
// of name-keyed and CID-keyed fonts, FDSelect and the Standard Encoding table for seac.

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "base/fehler.h"
#include "fonts/cff_open_type_wrapper_intern.h"
#include "fonts/cff_standard_encoding.h"
#include "fonts/cff_struktur_intern.h"
#include "fonts/glyph_bounds_intern.h"
#include "fonts/leseverstoss.h"
#include "fonts/saettigend_intern.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts {
namespace {

// Never returns; ParseDict's switch relies on this where a case has no break.
[[noreturn]] void Fehlt(const char* meldung) { throw BeschaedigteDaten(meldung); }

void Pruefe(const Lesezeiger& z, std::int64_t pos, std::int64_t anzahl) {
  if (!z.Enthaelt(pos, anzahl)) Fehlt("CFF: Zugriff jenseits der Tabelle.");
}

// Each byte carries two nibbles, high one first, and 0xF ends the number: 1A 5F gives "1.5". The
// reserved nibble 0xD is skipped. A number that lacks its terminator or does not parse counts as 0
// and does not fail the font.
double ParseReal(const Lesezeiger& z, std::int64_t& pos, std::int64_t ende) {
  std::string text;
  bool fertig = false;
  while (!fertig && pos < ende) {
    const std::uint8_t b = z.U8(pos++);
    for (int nibble : {b >> 4, b & 0x0F}) {
      if (nibble <= 9) text += static_cast<char>('0' + nibble);
      else if (nibble == 0xA) text += '.';
      else if (nibble == 0xB) text += 'E';
      else if (nibble == 0xC) text += "E-";
      else if (nibble == 0xE) text += '-';
      else if (nibble == 0xF) {
        // The break leaves only the nibble loop; the flag ends the outer one.
        fertig = true;
        break;
      }
    }
  }
  if (!fertig) return 0;
  double wert = 0;
  const auto [rest, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
  // The whole text has to be consumed, so "1.5.2" yields 0 and not 1.5.
  if (fehler != std::errc{} || rest != text.data() + text.size()) return 0;
  return wert;
}

// Entries with too few operands are passed over, so callers may index up to mindestens - 1. The
// result points into dict and is valid only as long as dict is.
const GlyphBoundsReader::DictEntry* Erster(const std::vector<GlyphBoundsReader::DictEntry>& dict, std::int32_t op,
                                           std::size_t mindestens) {
  for (const auto& e : dict)
    if (e.Operator == op && e.Operands->size() >= mindestens) return &e;
  return nullptr;
}

std::int64_t SingleOperand(const std::vector<GlyphBoundsReader::DictEntry>& dict, std::int32_t op,
                           std::int64_t vorgabe) {
  const auto* e = Erster(dict, op, 1);
  // The last operand counts when there are several. The default also stands in for an operator
  // that has no operands.
  return e ? SaettigendGanz(e->Operands->back()) : vorgabe;
}

bool HasOperator(const std::vector<GlyphBoundsReader::DictEntry>& dict, std::int32_t op) {
  for (const auto& e : dict)
    if (e.Operator == op) return true;
  return false;
}

// The local subroutines of a font dictionary (or of the Top DICT of a name-keyed font).
GlyphBoundsReader::Index LokaleSubrs(const Lesezeiger& z, const std::vector<GlyphBoundsReader::DictEntry>& dict) {
  // Operator 18 is Private, with its size first and its offset second.
  const auto* privat = Erster(dict, 18, 2);
  if (!privat) return {};
  const std::int64_t groesse = SaettigendGanz((*privat->Operands)[0]), offset = SaettigendGanz((*privat->Operands)[1]);
  // An unusable Private range counts as having no local subroutines; errors inside the DICT itself
  // still throw.
  if (groesse <= 0 || offset <= 0 || !z.Enthaelt(offset, groesse)) return {};
  const auto privatDict = GlyphBoundsReader::ParseDict(z, offset, offset + groesse);
  const std::int64_t subrs = SingleOperand(privatDict, 19, -1);
  if (subrs < 0) return {};
  // The operand of Subrs (19) is relative to the Private DICT: with Private at 2000 and operand
  // 80, the INDEX is at 2080.
  return GlyphBoundsReader::ReadIndex(z, offset + subrs);
}

}  // namespace

std::int32_t GlyphBoundsReader::Bias(std::size_t count) { return static_cast<std::int32_t>(Type2Bias(count)); }

// Ende is the position after the INDEX, which is how CreateCff finds the structure that follows.
GlyphBoundsReader::Index GlyphBoundsReader::ReadIndex(const Lesezeiger& z, std::int64_t position) {
  static constexpr CffIndexRegeln Regeln{.ZaehlerBytes = 2,
                                         .KopfJenseits = "CFF: Zugriff jenseits der Tabelle.",
                                         .OhneOffSize = "CFF: Zugriff jenseits der Tabelle.",
                                         .UngueltigeOffSize = "CFF: ungueltige offSize.",
                                         .OffsetsJenseits = "CFF: Zugriff jenseits der Tabelle.",
                                         .ObjektJenseits = "CFF: INDEX-Eintrag jenseits der Tabelle."};
  Index index;
  LiesCffIndex(z, position, Regeln, index.Eintraege, index.Ende);
  return index;
}

// In a DICT the operands come before their operator, so numbers are collected until an operator
// takes them. Numbers left over at the end are dropped.
std::vector<GlyphBoundsReader::DictEntry> GlyphBoundsReader::ParseDict(const Lesezeiger& z, std::int64_t start,
                                                                       std::int64_t ende) {
  std::vector<DictEntry> dict;
  std::vector<double> operanden;
  std::int64_t pos = start;
  while (pos < ende) {
    const CffDictWort w = LiesCffDictWort(z, pos, ende);
    switch (w.Art) {
      case CffDictWort::Art::Operator:
        if (w.Byte > 21) Fehlt("CFF: ungueltiges DICT-Byte.");
        // Two-byte operators, 12 followed by a second byte, are keyed as 1200 plus that byte: 12
        // 30 becomes 1230.
        dict.push_back({w.Zweites < 0 ? w.Byte : 1200 + w.Zweites, MacheListe(std::move(operanden))});
        // The list was moved from, so it is set to a known empty state before the next operands.
        operanden = {};
        break;
      case CffDictWort::Art::Zahl:
        operanden.push_back(w.Wert);
        break;
      case CffDictWort::Art::Real: {
        // The nibbles start after the byte that marks a real number.
        std::int64_t nibbles = w.Anfang + 1;
        operanden.push_back(ParseReal(z, nibbles, w.Ende));
        break;
      }
      case CffDictWort::Art::Abgeschnitten:
        if (w.Byte == 12) Fehlt("CFF: abgeschnittener Escape-Operator im DICT.");
        Fehlt("CFF: Zugriff jenseits der Tabelle.");
      case CffDictWort::Art::Fremd:
        Fehlt("CFF: ungueltiges DICT-Byte.");
    }
    pos = w.Ende;
  }
  return dict;
}

// Builds the font-wide data that the charstring runs read. Damage in the structures needed for
// outlines throws; a charset that is not usable for seac merely leaves StandardGids unset.
std::shared_ptr<const GlyphBoundsReader::Cff> GlyphBoundsReader::CreateCff(const TrueTypeFont& font) {
  std::int32_t tabelle = 0, laenge = 0;
  const auto daten = font.Data().Bytes();
  if (!font.TryGetTable("CFF ", tabelle, laenge) || tabelle < 0 || laenge <= 0 ||
      std::int64_t{tabelle} + laenge > static_cast<std::int64_t>(daten.size()))
    Fehlt("CFF: Tabelle fehlt.");
  auto cff = std::make_shared<Cff>();
  // Taking a copy of the table makes offsets count from its start, as CFF defines them. The reader
  // z looks into this copy, so Bytes must not change from here on.
  cff->Bytes.assign(daten.begin() + tabelle, daten.begin() + tabelle + laenge);
  const Lesezeiger z(cff->Bytes, JenseitsDerDatei);
  if (laenge < 4) Fehlt("CFF: zu kurz.");
  const std::int64_t hdrSize = z.U8(2);
  if (hdrSize < 4 || hdrSize > laenge) Fehlt("CFF: ungueltige hdrSize.");
  // Name, Top DICT, String and Global Subr INDEX lie back to back without stored offsets, so each
  // must be read to find the next. The names and strings serve no other purpose here.
  const Index namen = ReadIndex(z, hdrSize);
  const Index top = ReadIndex(z, namen.Ende);
  if (top.Eintraege.empty()) Fehlt("CFF: leerer Top-DICT-INDEX.");
  const Index strings = ReadIndex(z, top.Ende);
  cff->GlobalSubrs = ReadIndex(z, strings.Ende);
  const auto [topStart, topLaenge] = top.Eintraege[0];
  const auto topDict = ParseDict(z, topStart, std::int64_t{topStart} + topLaenge);
  const std::int64_t charStrings = SingleOperand(topDict, 17, -1);
  if (charStrings < 0) Fehlt("CFF: kein CharStrings-Operator.");
  cff->CharStrings = ReadIndex(z, charStrings);
  cff->GlobalBias = Bias(cff->GlobalSubrs.Eintraege.size());
  const std::size_t n = cff->CharStrings.Eintraege.size();

  // ROS (12 30) marks a CID-keyed font, whose local subroutines belong to the font dictionaries in
  // FDArray.
  if (HasOperator(topDict, 1230)) {
    cff->Cid = true;
    const std::int64_t fdArray = SingleOperand(topDict, 1236, -1), fdSelect = SingleOperand(topDict, 1237, -1);
    if (fdArray <= 0 || fdSelect < 1) Fehlt("CFF: CID-keyed ohne FDArray oder FDSelect.");
    const Index fds = ReadIndex(z, fdArray);
    if (fds.Eintraege.empty() || static_cast<std::int64_t>(fds.Eintraege.size()) > HoechsteFontDicts)
      Fehlt("CFF: FDArray leer oder zu gross.");
    for (const auto& [start, laenge] : fds.Eintraege) {
      // FdSubrs and FdBias grow together and share the font dictionary number as index.
      cff->FdSubrs.push_back(LokaleSubrs(z, ParseDict(z, start, std::int64_t{start} + laenge)));
      cff->FdBias.push_back(Bias(cff->FdSubrs.back().Eintraege.size()));
    }
    Pruefe(z, fdSelect, 1);
    // Glyphs that no range covers keep font dictionary 0.
    cff->FdSelect.assign(n, 0);
    const std::uint8_t format = z.U8(fdSelect);
    if (format == 0) {
      Pruefe(z, fdSelect + 1, static_cast<std::int64_t>(n));
      for (std::size_t g = 0; g < n; ++g) cff->FdSelect[g] = z.U8(fdSelect + 1 + static_cast<std::int64_t>(g));
    } else if (format == 3) {
      Pruefe(z, fdSelect + 1, 2);
      const std::int64_t ranges = z.U16(fdSelect + 1);
      // Three bytes per range plus the two-byte end marker after the last one.
      Pruefe(z, fdSelect + 3, 3 * ranges + 2);
      for (std::int64_t r = 0; r < ranges; ++r) {
        const std::int64_t satz = fdSelect + 3 + 3 * r;
        const std::int64_t erst = z.U16(satz), fd = z.U8(satz + 2);
        // A range ends where the next begins, and the last at the end marker. With 100 glyphs,
        // starts 0 and 40 and marker 120, the second range covers 40 to 99; the cap keeps writes
        // inside FdSelect.
        const std::int64_t ende = std::min<std::int64_t>(z.U16(satz + 3), static_cast<std::int64_t>(n));
        for (std::int64_t g = erst; g < ende; ++g) cff->FdSelect[static_cast<std::size_t>(g)] = static_cast<std::uint8_t>(fd);
      }
    } else {
      Fehlt("CFF: FDSelect-Format nicht unterstuetzt.");
    }
    return cff;
  }

  cff->LocalSubrs = LokaleSubrs(z, topDict);
  cff->LocalBias = Bias(cff->LocalSubrs.Eintraege.size());

  // Standard Encoding code -> glyph, for the accented-character form of endchar.
  const std::int64_t charset = SingleOperand(topDict, 15, 0);
  std::vector<std::int32_t> sids(n);
  if (charset == 0) {
    // Charset 0 is the predefined ISOAdobe set, in which the glyph number equals the string id.
    for (std::size_t g = 0; g < n; ++g) sids[g] = static_cast<std::int32_t>(g);
  } else if (charset >= 3 && charset < laenge && n >= 1) {
    CffOpenTypeWrapper::ReadCharset(cff->Bytes, charset, sids);
  } else {
    // Charsets 1 and 2 are predefined expert sets and end up here too, as does an offset beyond
    // the table. Outlines still work, but seac draws no components.
    return cff;
  }
  // Also keeps n - 1 below from wrapping around.
  if (n < 1) return cff;
  std::map<std::int32_t, std::int32_t> glyphVonSid;
  // Runs downwards so that the lowest glyph wins for a repeated id: with the same id at 9 and 5, 5
  // is written last. Glyph 0 is left out, since 0 means "not in the font" in the table.
  for (std::size_t g = n - 1; g >= 1; --g) glyphVonSid[sids[g]] = static_cast<std::int32_t>(g);
  std::array<std::int32_t, 256> tafel{};
  for (std::size_t code = 0; code < 256; ++code) {
    const auto it = glyphVonSid.find(cff::StandardEncodingSid[code]);
    // Codes whose character the font lacks get 0, which Seac skips.
    tafel[code] = it == glyphVonSid.end() ? 0 : it->second;
  }
  cff->StandardGids = tafel;
  return cff;
}

}  // namespace ostrel::fonts
