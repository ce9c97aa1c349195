// Box lists and the item structures of `meta`. Every read passes RequireBytes against
// the end of its own box, so a field past it is "HEIF-Box abgeschnitten." even when the
// file goes on.
#include <limits>
#include <string>

#include "base/ascii.h"
#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/heif/heif_intern.h"

namespace ostrel::imaging {

std::string HeifDecoder::Box::ToString() const {
  return Druckform("Box").Feld("Type", Type).Feld("ContentStart", ContentStart).Feld("End", End).Fertig();
}

namespace heif_intern {

namespace {
// Box keeps its offsets in 32 signed bits, so this is the highest position at which a box may end.
// Item offsets and lengths are held to the same limit.
constexpr std::int64_t Hoechstens32 = std::numeric_limits<std::int32_t>::max();

// Bytes above 127 become '?', so the result is plain ASCII and can be compared with the
// four-letter names. The caller checks the box end beforehand.
std::string Typ(const Lesezeiger& z, std::int64_t pos) {
  std::string typ;
  for (int i = 0; i < 4; ++i) {
    const std::uint8_t b = z.U8(pos + i);
    typ += b > 127 ? '?' : static_cast<char>(b);
  }
  return typ;
}

// The four bytes as a message prints them: a NUL or a control byte must not reach it raw.
std::string TypFuerMeldung(const Lesezeiger& z, std::int64_t pos) {
  std::string roh;
  for (int i = 0; i < 4; ++i) roh += static_cast<char>(z.U8(pos + i));
  return DruckbareKennung(roh);
}

// Narrowing to 32 bits loses nothing, because callers here pass widths of at most 4 bytes. `pos`
// moves past the field.
std::uint32_t Feld(const Lesezeiger& z, std::int64_t& pos, std::int32_t n, std::int64_t ende) {
  return static_cast<std::uint32_t>(ReadSizedValue(z, pos, n, ende));
}

std::int64_t Inhalt(const Box& b) { return std::int64_t{b.End} - b.ContentStart; }
}  // namespace

Lesezeiger Zeiger(Bytes daten) { return Lesezeiger(daten, Abgeschnitten); }

void RequireBytes(std::int64_t pos, std::int64_t n, std::int64_t ende) {
  // Compares n with the remaining room instead of adding it to pos, so a huge n cannot overflow. n
  // = 0 at pos == ende passes.
  if (pos < 0 || n < 0 || pos > ende || n > ende - pos) throw BeschaedigteDaten(std::string(Abgeschnitten));
}

// Big endian: the bytes 01 2C give 300. A width of 0 yields 0 and leaves `pos` where it is, which
// is how the optional iloc fields are read.
std::uint64_t ReadSizedValue(const Lesezeiger& z, std::int64_t& pos, std::int32_t n, std::int64_t ende) {
  RequireBytes(pos, n, ende);
  std::uint64_t wert = 0;
  for (std::int32_t i = 0; i < n; ++i) wert = wert << 8 | z.U8(pos + i);
  pos += n;
  return wert;
}

// Lists the boxes side by side in [start, ende) without descending into them; callers pass a box's
// content range to get its children. Fewer than 8 bytes left at the end are ignored. A box at 0
// with size 24 gets ContentStart 8 and End 24.
BoxListe ReadBoxes(const Lesezeiger& z, std::int64_t start, std::int64_t ende) {
  BoxListe liste;
  while (start + 8 <= ende) {
    if (liste.size() >= HoechstensBoxen) throw BeschaedigteDaten("HEIF: zu viele Boxen.");
    std::int64_t groesse = z.U32(start);
    const std::string typ = Typ(z, start + 4);
    std::int64_t kopf = 8;
    // Size 1 announces a 64-bit size after the type, which makes the header 16 bytes long.
    if (groesse == 1) {
      kopf = 16;
      if (start + 16 > ende) throw BeschaedigteDaten("HEIF-Box (64-Bit-Groesse) abgeschnitten.");
      // A 64-bit size with its top bit set turns negative here and is refused by the `groesse < 8`
      // test below.
      groesse = static_cast<std::int64_t>(z.U32(start + 8)) << 32 | z.U32(start + 12);
    } else if (groesse == 0) {
      // Size 0 means the box runs to the end of the enclosing range.
      groesse = ende - start;
    }
    // The order matters: groesse is bounded by the remaining room before it is added to start, so
    // the sum cannot overflow. The minimum of 8 makes the loop advance, and `groesse < kopf` keeps
    // ContentStart from passing End.
    if (groesse < 8 || groesse > ende - start || groesse < kopf || start + groesse > Hoechstens32) {
      throw BeschaedigteDaten("HEIF-Box '" + TypFuerMeldung(z, start + 4) + "' hat eine ungueltige Groesse.");
    }
    liste.push_back({typ, static_cast<std::int32_t>(start + kopf), static_cast<std::int32_t>(start + groesse)});
    start += groesse;
  }
  return liste;
}

// The first match wins. The pointer leads into `liste` and is valid only while that list lives
// unchanged.
const Box* Finde(const BoxListe& liste, std::string_view typ) {
  for (const Box& b : liste) {
    if (b.Type == typ) return &b;
  }
  return nullptr;
}

std::uint32_t ReadPrimaryItemId(const Lesezeiger& z, const BoxListe& meta) {
  const Box* pitm = Finde(meta, "pitm");
  if (!pitm) throw BeschaedigteDaten("HEIF ohne pitm-Box (kein primaeres Item benannt).");
  if (Inhalt(*pitm) < 4) throw BeschaedigteDaten("HEIF pitm-Box abgeschnitten.");
  // Skips the version byte and three flag bytes; version 0 stores the ID in 2 bytes, later ones in
  // 4.
  std::int64_t pos = pitm->ContentStart + 4;
  return Feld(z, pos, z.U8(pitm->ContentStart) == 0 ? 2 : 4, pitm->End);
}

// Without iinf the map is empty, which LiesContainer later reports as a primary item without a
// type. If an ID occurs twice, the last entry stays.
std::map<std::uint32_t, std::string> ReadItemTypes(const Lesezeiger& z, const BoxListe& meta) {
  std::map<std::uint32_t, std::string> typen;
  const Box* iinf = Finde(meta, "iinf");
  if (!iinf) return typen;
  RequireBytes(iinf->ContentStart, 1, iinf->End);
  // Steps over version and flags (4 bytes) and the entry count (2 or 4 bytes). The count itself is
  // not used, since ReadBoxes finds the entries by their sizes.
  const std::int64_t kinder = iinf->ContentStart + (z.U8(iinf->ContentStart) == 0 ? 6 : 8);
  for (const Box& infe : ReadBoxes(z, kinder, iinf->End)) {
    if (infe.Type != "infe") continue;
    RequireBytes(infe.ContentStart, 4, infe.End);
    const std::uint8_t version = z.U8(infe.ContentStart);
    // Entries before version 2 carry no four-character item type.
    if (version < 2) continue;
    std::int64_t pos = infe.ContentStart + 4;
    const std::uint32_t id = Feld(z, pos, version == 2 ? 2 : 4, infe.End);
    pos += 2;  // protection index
    RequireBytes(pos, 4, infe.End);
    typen[id] = Typ(z, pos);
  }
  return typen;
}

// Maps each item ID to its property indices in file order; a repeated ID replaces the earlier
// list. Nothing is reserved from the claimed counts, and each field read is checked, so an
// inflated count ends in the truncation error.
Zuordnung ReadAssociations(const Lesezeiger& z, const Box& ipma) {
  Zuordnung karte;
  const std::int64_t ende = ipma.End;
  RequireBytes(ipma.ContentStart, 8, ende);
  const std::uint8_t version = z.U8(ipma.ContentStart);
  const bool breit = z.U8(ipma.ContentStart + 3) & 1;
  std::int64_t pos = ipma.ContentStart + 4;
  const std::uint32_t eintraege = Feld(z, pos, 4, ende);
  for (std::uint32_t i = 0; i < eintraege; ++i) {
    const std::uint32_t id = Feld(z, pos, version == 0 ? 2 : 4, ende);
    const std::uint32_t n = Feld(z, pos, 1, ende);
    std::vector<std::int32_t> indizes;
    for (std::uint32_t k = 0; k < n; ++k) {
      const std::uint32_t wert = Feld(z, pos, breit ? 2 : 1, ende);
      // The top bit is the essential flag and is dropped: 0x8003 in the wide form and 0x83 in the
      // narrow one both give index 3. Indices count from 1.
      indizes.push_back(static_cast<std::int32_t>(wert & (breit ? 0x7FFFu : 0x7Fu)));
    }
    karte[id] = std::move(indizes);
  }
  return karte;
}

// Each part is optional; a missing box leaves its list or map empty.
Eigenschaften ReadItemProperties(const Lesezeiger& z, const BoxListe& meta) {
  Eigenschaften e;
  const Box* iprp = Finde(meta, "iprp");
  if (!iprp) return e;
  const BoxListe kinder = ReadBoxes(z, iprp->ContentStart, iprp->End);
  if (const Box* ipco = Finde(kinder, "ipco")) e.Liste = ReadBoxes(z, ipco->ContentStart, ipco->End);
  if (const Box* ipma = Finde(kinder, "ipma")) e.Zuordnungen = ReadAssociations(z, *ipma);
  return e;
}

// Searches the item's own associations first, then falls back to the first property of that type
// in the whole list, even one associated with another item. The result points into `e.Liste`, so
// `e` must outlive it.
const Box* SucheEigenschaft(std::uint32_t item, const Eigenschaften& e, std::string_view typ, bool leerIstKeine) {
  const Box* gefunden = nullptr;
  if (const auto it = e.Zuordnungen.find(item); it != e.Zuordnungen.end()) {
    for (const std::int32_t index : it->second) {
      if (index < 1 || index > static_cast<std::int64_t>(e.Liste.size())) continue;
      if (e.Liste[index - 1].Type == typ) {
        gefunden = &e.Liste[index - 1];
        break;
      }
    }
  }
  if (!gefunden) gefunden = Finde(e.Liste, typ);
  // Tested after the choice is made: an empty associated property gives nullptr and does not
  // trigger a search for another one.
  if (gefunden && leerIstKeine && Inhalt(*gefunden) <= 0) return nullptr;
  return gefunden;
}

const Box* FindProperty(std::uint32_t item, const Eigenschaften& e, std::string_view typ) {
  return SucheEigenschaft(item, e, typ, true);
}

std::pair<std::int32_t, std::int32_t> ReadIspe(const Lesezeiger& z, const Box& ispe) {
  // Four bytes of version and flags, then width and height with 4 bytes each.
  RequireBytes(ispe.ContentStart, 12, ispe.End);
  return {z.S32(ispe.ContentStart + 4), z.S32(ispe.ContentStart + 8)};
}

std::pair<std::int32_t, std::int32_t> FindPrimarySize(const Lesezeiger& z, std::uint32_t item, const Eigenschaften& e) {
  // Passes false so that an empty ispe is still found and fails in ReadIspe as truncated, instead
  // of being reported as missing.
  const Box* ispe = SucheEigenschaft(item, e, "ispe", false);
  if (!ispe) throw BeschaedigteDaten("HEIF: keine ispe-Eigenschaft fuer das primaere Item.");
  return ReadIspe(z, *ispe);
}

// Uses only the item's own associations. A fallback to the whole list, as in SucheEigenschaft,
// would give an ordinary picture the auxiliary type of another item.
std::optional<std::string> ReadAuxiliaryUrn(const Lesezeiger& z, std::uint32_t item, const Eigenschaften& e) {
  const auto it = e.Zuordnungen.find(item);
  if (it == e.Zuordnungen.end()) return std::nullopt;
  for (const std::int32_t index : it->second) {
    if (index < 1 || index > static_cast<std::int64_t>(e.Liste.size())) continue;
    const Box& b = e.Liste[index - 1];
    if (b.Type != "auxC") continue;
    std::string urn;
    // Starts after version and flags and stops at the NUL or at the box end, so an unterminated
    // string is accepted.
    for (std::int64_t pos = std::int64_t{b.ContentStart} + 4; pos < b.End && z.U8(pos) != 0; ++pos) {
      urn += static_cast<char>(z.U8(pos));
    }
    // The first auxC decides; an empty string counts as no URN.
    if (urn.empty()) return std::nullopt;
    return urn;
  }
  return std::nullopt;
}

namespace {
// Calls `je(typ, von, zu)` for each reference of the first iref box.
template <class F>
void JedeReferenz(const Lesezeiger& z, const BoxListe& meta, F&& je) {
  const Box* iref = Finde(meta, "iref");
  // A missing or very short iref means no references and is not an error.
  if (!iref || Inhalt(*iref) < 4) return;
  const std::int32_t breite = z.U8(iref->ContentStart) == 0 ? 2 : 4;
  for (const Box& kind : ReadBoxes(z, iref->ContentStart + 4, iref->End)) {
    std::int64_t pos = kind.ContentStart;
    if (std::int64_t{kind.End} - pos < breite + 2) continue;
    const std::uint32_t von = Feld(z, pos, breite, kind.End);
    const std::uint32_t anzahl = Feld(z, pos, 2, kind.End);
    // A list longer than its box is cut off at the last whole ID instead of throwing.
    for (std::uint32_t i = 0; i < anzahl && pos + breite <= kind.End; ++i) je(kind.Type, von, Feld(z, pos, breite, kind.End));
  }
}
}  // namespace

// Follows references backwards: if item 2 has an `auxl` reference to item 1, asking for `auxl` and
// target 1 returns {2}.
std::vector<std::uint32_t> ReadReferencesTo(const Lesezeiger& z, const BoxListe& meta, std::string_view typ,
                                            std::uint32_t ziel) {
  std::vector<std::uint32_t> ids;
  JedeReferenz(z, meta, [&](const std::string& t, std::uint32_t von, std::uint32_t zu) {
    if (t == typ && zu == ziel) ids.push_back(von);
  });
  return ids;
}

// Follows `dimg` references forwards. The file order and duplicates are kept, because a grid
// assigns its tiles to cells by their position in this list.
std::vector<std::uint32_t> ReadDerivedFrom(const Lesezeiger& z, const BoxListe& meta, std::uint32_t gitter) {
  std::vector<std::uint32_t> ids;
  JedeReferenz(z, meta, [&](const std::string& t, std::uint32_t von, std::uint32_t zu) {
    if (t == "dimg" && von == gitter) ids.push_back(zu);
  });
  return ids;
}

namespace {
// One iloc entry in reduced form: offset and length of the first extent only, but the summed
// length of all of them.
struct IlocEintrag {
  std::uint32_t Id = 0;
  std::int32_t Methode = 0;
  std::uint64_t Basis = 0;
  std::uint32_t Ausdehnungen = 0;
  std::uint64_t ErsterOffset = 0, ErsteLaenge = 0;
  std::uint64_t Summe = 0;
};

// Walks iloc's entries; `je` returns false to stop the walk.
template <class F>
void JederOrt(const Lesezeiger& z, const Box& iloc, F&& je) {
  const std::int64_t ende = iloc.End;
  RequireBytes(iloc.ContentStart, 6, ende);
  const std::uint8_t version = z.U8(iloc.ContentStart);
  // Two bytes hold four field widths of 4 bits each: 0x44 0x00 means 4-byte offsets and lengths
  // and no base offset. The last nibble is an index width only from version 1 on.
  const std::int32_t offsetGroesse = z.U8(iloc.ContentStart + 4) >> 4;
  const std::int32_t laengenGroesse = z.U8(iloc.ContentStart + 4) & 15;
  const std::int32_t basisGroesse = z.U8(iloc.ContentStart + 5) >> 4;
  const std::int32_t indexGroesse = version == 0 ? 0 : z.U8(iloc.ContentStart + 5) & 15;
  std::int64_t pos = iloc.ContentStart + 6;
  const std::uint32_t anzahl = Feld(z, pos, version < 2 ? 2 : 4, ende);
  for (std::uint32_t i = 0; i < anzahl; ++i) {
    IlocEintrag e;
    e.Id = Feld(z, pos, version < 2 ? 2 : 4, ende);
    if (version != 0) e.Methode = static_cast<std::int32_t>(Feld(z, pos, 2, ende) & 15);
    pos += 2;  // data reference index
    // Asks for zero bytes just to check that the skip above stayed inside the box.
    RequireBytes(pos, 0, ende);
    e.Basis = ReadSizedValue(z, pos, basisGroesse, ende);
    e.Ausdehnungen = Feld(z, pos, 2, ende);
    for (std::uint32_t k = 0; k < e.Ausdehnungen; ++k) {
      // The extent index is not needed, but its bytes must be consumed so that the offset is read
      // from the right place.
      ReadSizedValue(z, pos, indexGroesse, ende);
      const std::uint64_t offset = ReadSizedValue(z, pos, offsetGroesse, ende);
      const std::uint64_t laenge = ReadSizedValue(z, pos, laengenGroesse, ende);
      if (k == 0) {
        e.ErsterOffset = offset;
        e.ErsteLaenge = laenge;
      }
      e.Summe += laenge;
    }
    // After an early stop the remaining entries stay unread, so damage behind the wanted item
    // raises no error.
    if (!je(e)) return;
  }
}
}  // namespace

// Gives the total length over all extents per item; for a repeated ID the last entry counts.
std::map<std::uint32_t, std::int32_t> ReadItemLocations(const Lesezeiger& z, const Box& iloc) {
  std::map<std::uint32_t, std::int32_t> laengen;
  JederOrt(z, iloc, [&](const IlocEintrag& e) {
    // The sum is kept in 31 bits; a larger one saturates.
    laengen[e.Id] = static_cast<std::int32_t>(std::min<std::uint64_t>(e.Summe, Hoechstens32));
    return true;
  });
  return laengen;
}

// Finds the first entry with this ID and returns its first extent as an absolute file range.
// Gefunden stays unset when the item is absent, is stored by another method or lies beyond 31
// bits.
Ausdehnung ReadPrimaryItemExtent(const Lesezeiger& z, const Box& iloc, std::uint32_t item) {
  Ausdehnung a;
  JederOrt(z, iloc, [&](const IlocEintrag& e) {
    if (e.Id != item) return true;
    // Only method 0 counts offsets from the start of the file; the others refer to idat or to
    // another item.
    if (e.Methode != 0) return false;
    // An entry without extents counts as found, and offset and length keep their defaults.
    if (e.Ausdehnungen == 0) {
      a.Gefunden = true;
      return false;
    }
    const std::uint64_t offset = e.Basis + e.ErsterOffset;
    // An unsigned sum smaller than one of its terms has wrapped around, so the first test catches
    // a 64-bit overflow.
    if (offset < e.Basis || offset > static_cast<std::uint64_t>(Hoechstens32) ||
        e.ErsteLaenge > static_cast<std::uint64_t>(Hoechstens32)) {
      return false;
    }
    a = {true, static_cast<std::int64_t>(offset), static_cast<std::int64_t>(e.ErsteLaenge)};
    return false;
  });
  return a;
}

// Reads the grid item's payload: version, flags, rows, columns, then the output size. Unusable
// data yields an empty descriptor instead of an exception, so callers go by Gefunden.
Gitter ReadGridDescriptor(const Lesezeiger& z, const Box& iloc, std::uint32_t gitter) {
  const Ausdehnung a = ReadPrimaryItemExtent(z, iloc, gitter);
  if (!a.Gefunden || a.Laenge < 8 || a.Offset < 0 || !z.Enthaelt(a.Offset, a.Laenge)) return {};
  const std::int64_t p = a.Offset;
  Gitter g;
  // Flag bit 0 selects 32-bit sizes, which need 4 + 2 * 4 = 12 bytes; the 16-bit form needs only
  // the 8 checked above.
  const bool breit = z.U8(p + 1) & 1;
  // Rows and columns are stored less one: the bytes 2 and 3 mean 3 rows and 4 columns.
  g.Zeilen = z.U8(p + 2) + 1;
  g.Spalten = z.U8(p + 3) + 1;
  if (breit) {
    if (a.Laenge < 12) return {};
    g.Breite = z.S32(p + 4);
    g.Hoehe = z.S32(p + 8);
  } else {
    g.Breite = z.U16(p + 4);
    g.Hoehe = z.U16(p + 6);
  }
  if (g.Breite <= 0 || g.Hoehe <= 0) return {};
  g.Gefunden = true;
  return g;
}

// Reads everything the later steps need from `meta` in one pass. The ID, types and properties come
// first because the consistency checks, the type lookup and the size at the end rest on them.
Container LiesContainer(const Lesezeiger& z) {
  const BoxListe oben = ReadBoxes(z, 0, z.Groesse());
  if (!Finde(oben, "ftyp")) throw BeschaedigteDaten("Kein HEIF (ftyp-Box fehlt).");
  const Box* meta = Finde(oben, "meta");
  if (!meta) throw BeschaedigteDaten("HEIF ohne meta-Box.");
  Container c;
  // `meta` has four bytes of version and flags before its children; without the skip they would be
  // read as a box size.
  c.Meta = ReadBoxes(z, std::int64_t{meta->ContentStart} + 4, meta->End);
  c.Primaer = ReadPrimaryItemId(z, c.Meta);
  c.Typen = ReadItemTypes(z, c.Meta);
  c.Eig = ReadItemProperties(z, c.Meta);
  // An association past the property list and an item that is its own auxiliary picture
  // are written by no encoder; the reference readers refuse both, and reading on would
  // show a damaged file as a picture.
  for (const auto& [item, indizes] : c.Eig.Zuordnungen) {
    for (const std::int32_t index : indizes) {
      // Only the upper end is refused. Index 0 means no property and is skipped by the lookups.
      if (index > static_cast<std::int64_t>(c.Eig.Liste.size())) {
        throw BeschaedigteDaten("HEIF: Item " + std::to_string(item) + " verweist auf die Eigenschaft " +
                                std::to_string(index) + ", die Liste hat nur " + std::to_string(c.Eig.Liste.size()) +
                                ".");
      }
    }
  }
  JedeReferenz(z, c.Meta, [](const std::string& t, std::uint32_t von, std::uint32_t zu) {
    if (t == "auxl" && von == zu)
      throw BeschaedigteDaten("HEIF: Item " + std::to_string(von) + " ist sein eigenes Hilfsbild.");
  });
  const auto typ = c.Typen.find(c.Primaer);
  // Also reached when iinf exists but has no usable entry for the primary item.
  if (typ == c.Typen.end()) throw BeschaedigteDaten("HEIF: primaeres Item hat keinen Typ (iinf fehlt).");
  c.Typ = typ->second;
  std::tie(c.Breite, c.Hoehe) = FindPrimarySize(z, c.Primaer, c.Eig);
  return c;
}

}  // namespace heif_intern
}  // namespace ostrel::imaging
