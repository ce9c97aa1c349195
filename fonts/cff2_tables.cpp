#include "fonts/cff2_tables_intern.h"

#include "base/druckform.h"
#include "base/fehler.h"
#include "fonts/cff_struktur_intern.h"
#include "fonts/leseverstoss.h"
#include "fonts/saettigend_intern.h"

namespace ostrel::fonts {
namespace {

[[noreturn]] void Fehlt(const char* meldung) { throw BeschaedigteDaten(meldung); }

constexpr std::pair<std::int32_t, std::int32_t> Einfach(std::int32_t b) { return {b, -1}; }
constexpr std::pair<std::int32_t, std::int32_t> Escape(std::int32_t b) { return {12, b}; }

}  // namespace

std::string Cff2Tables::DictEntry::ToString() const {
  return Druckform("DictEntry").Feld("Op", Op).Feld("Operands", Operands).Fertig();
}

// Operands pile up until an operator arrives and takes them all: the bytes 239 and 17 give the
// entry (17, -1) with the operand 100. Operands with no operator after them are lost. The range is
// clipped to the table, and each word that is not cut moves pos on by at least one byte, so the
// loop ends.
std::vector<Cff2Tables::DictEntry> Cff2Tables::ParseDict(std::span<const std::uint8_t> t, std::int64_t start,
                                                         std::int64_t end) {
  std::vector<DictEntry> dict;
  std::vector<double> operanden;
  const Lesezeiger z(t, JenseitsDerSchriftdaten);
  end = std::min<std::int64_t>(end, z.Groesse());
  std::int64_t pos = std::max<std::int64_t>(start, 0);
  while (pos < end) {
    const CffDictWort w = LiesCffDictWort(z, pos, end);
    if (w.Art == CffDictWort::Art::Abgeschnitten) break;
    if (w.Art == CffDictWort::Art::Operator) {
      dict.push_back({w.Zweites < 0 ? Einfach(w.Byte) : Escape(w.Zweites), MacheListe(std::move(operanden))});
      operanden = {};
    } else if (w.Art != CffDictWort::Art::Fremd) {
      operanden.push_back(w.Art == CffDictWort::Art::Zahl ? w.Wert : 0);  // reals count 0
    }
    pos = w.Ende;
  }
  return dict;
}

// An entry without operands is passed over, and the search goes on to a later one with the same
// operator.
std::int64_t Cff2Tables::DictInt(const std::vector<DictEntry>& dict, std::pair<std::int32_t, std::int32_t> op,
                                 std::int64_t vorgabe) {
  for (const auto& e : dict)
    if (e.Op == op && !e.Operands->empty()) return SaettigendGanz(e.Operands->back());
  return vorgabe;
}

// Takes the first two operands. On false both outputs keep their old values, so callers set them
// beforehand.
bool Cff2Tables::DictPair(const std::vector<DictEntry>& dict, std::pair<std::int32_t, std::int32_t> op,
                          std::int64_t& erst, std::int64_t& zweit) {
  for (const auto& e : dict)
    if (e.Op == op && e.Operands->size() >= 2) {
      erst = SaettigendGanz((*e.Operands)[0]);
      zweit = SaettigendGanz((*e.Operands)[1]);
      return true;
    }
  return false;
}

Cff2Tables::Index Cff2Tables::ReadIndex32(std::span<const std::uint8_t> t, std::int64_t position, std::int64_t& ende) {
  static constexpr CffIndexRegeln Regeln{.ZaehlerBytes = 4,
                                         .OffsetAbEins = true,
                                         .KopfJenseits = "CFF2: INDEX-Header jenseits der Tabelle.",
                                         .OhneOffSize = "CFF2: INDEX ohne offSize.",
                                         .UngueltigeOffSize = "CFF2: ungueltige offSize.",
                                         .OffsetsJenseits = "CFF2: INDEX-Offsets abgeschnitten.",
                                         .ObjektJenseits = "CFF2: INDEX-Objekt jenseits der Tabelle."};
  Index index;
  LiesCffIndex(Lesezeiger(t, JenseitsDerDatei), position, Regeln, index, ende);
  return index;
}

// Glyphs that the data does not cover stay at font dictionary 0; so do all of them when the
// position is past the table or the format is neither 0 nor 3.
std::vector<std::int32_t> Cff2Tables::ParseFdSelect(std::span<const std::uint8_t> t, std::int64_t position,
                                                    std::size_t glyphCount) {
  std::vector<std::int32_t> fds(glyphCount, 0);
  const Lesezeiger z(t, JenseitsDerSchriftdaten);
  if (position >= z.Groesse()) return fds;
  const std::uint8_t format = z.U8(position);
  if (format == 0) {
    for (std::size_t g = 0; g < glyphCount && z.Enthaelt(position + 1 + static_cast<std::int64_t>(g), 1); ++g)
      fds[g] = z.U8(position + 1 + static_cast<std::int64_t>(g));
  } else if (format == 3) {
    const std::int64_t ranges = z.U16(position + 1);
    for (std::int64_t r = 0; r < ranges; ++r) {
      const std::int64_t satz = position + 3 + 3 * r;
      const std::int64_t erst = z.U16(satz), fd = z.U8(satz + 2);
      // A range ends where the next one starts, and the last one ends at the sentinel behind it,
      // which has the same place in the layout. Ranges starting at 0 and 5 with sentinel 9 and 8
      // glyphs cover glyphs 0 to 4 and 5 to 7.
      const std::int64_t bis = std::min<std::int64_t>(z.U16(satz + 3), static_cast<std::int64_t>(glyphCount));
      for (std::int64_t g = erst; g < bis; ++g) fds[static_cast<std::size_t>(g)] = static_cast<std::int32_t>(fd);
    }
  }
  return fds;
}

Cff2Tables Cff2Tables::Parse(std::span<const std::uint8_t> t) {
  const std::int64_t laenge = static_cast<std::int64_t>(t.size());
  if (laenge < 5 || t[0] != 2) Fehlt("CFF2: kein Header (major != 2).");
  const std::int64_t hdrSize = t[2];
  const std::int64_t topLaenge = t[3] << 8 | t[4];
  if (hdrSize + topLaenge > laenge) Fehlt("CFF2: Top DICT jenseits der Tabelle.");
  const auto top = ParseDict(t, hdrSize, hdrSize + topLaenge);
  // The default -1 marks an absent operator, since a real offset is not negative.
  const std::int64_t charStrings = DictInt(top, Einfach(17), -1), fdArray = DictInt(top, Escape(36), -1);
  const std::int64_t fdSelect = DictInt(top, Escape(37), -1), vstore = DictInt(top, Einfach(24), -1);
  if (charStrings < 0 || fdArray < 0) Fehlt("CFF2: CharStrings/FDArray fehlt.");
  Cff2Tables tabellen;
  std::int64_t ende = 0;
  // The global subroutines have no operator of their own; their INDEX follows the Top DICT
  // directly.
  tabellen.GlobalSubrs = ReadIndex32(t, hdrSize + topLaenge, ende);
  tabellen.CharStrings = ReadIndex32(t, charStrings, ende);
  tabellen.VarStore = vstore < 0 ? Cff2VarStore::Empty() : Cff2VarStore::Parse(t, laenge, vstore);
  const Lesezeiger z(t, JenseitsDerSchriftdaten);
  for (const auto& [start, groesse] : ReadIndex32(t, fdArray, ende)) {
    const auto fd = ParseDict(t, start, start + groesse);
    std::int64_t privatGroesse = 0, privat = 0;
    Index subrs;
    // Operator 18 holds the size first and the offset second.
    if (DictPair(fd, Einfach(18), privatGroesse, privat) && privatGroesse > 0) {
      z.Teil(privat, privatGroesse);  // a Private DICT outside the table fails the parse
      // The Subrs offset counts from the start of the Private DICT, not of the table: with the
      // DICT at 400 and an operand of 30, the INDEX is at 430.
      const std::int64_t lokal = DictInt(ParseDict(t, privat, privat + privatGroesse), Einfach(19), -1);
      if (lokal >= 0) subrs = ReadIndex32(t, privat + lokal, ende);
    }
    // Added even when empty, so that a position in LocalSubrs equals the font dictionary number
    // that FdSelect holds.
    tabellen.LocalSubrs.push_back(std::move(subrs));
  }
  // Needs CharStrings to be read already, as their number sets the length.
  tabellen.FdSelect = fdSelect < 0 ? std::vector<std::int32_t>(tabellen.CharStrings.size(), 0)
                                   : ParseFdSelect(t, fdSelect, tabellen.CharStrings.size());
  return tabellen;
}

}  // namespace ostrel::fonts
