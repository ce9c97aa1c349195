/*
 * Turns the bytes of a TIFF or BigTIFF file into directory entries, and those into numbers or raw
 * bytes. TryReadHeader yields the byte order, the variant and the first offset; Read takes these
 * and builds the tag map, whose entries go to ReadValues or ReadRationals, while ReadBytes takes
 * the map itself. No state is kept between calls, so the byte order found in the header has to be
 * passed along each time. Damaged positions and counts end in BeschaedigteDaten, whereas an
 * unsuitable header only gives false.
 */
#include "imaging/tiff_verzeichnis.h"

#include <bit>
#include <cstring>

#include "base/druckform.h"
#include "base/fehler.h"

namespace ostrel::imaging {
namespace {

constexpr const char* AusserhalbIfd = "TIFF-IFD liegt ausserhalb der Datei.";
constexpr const char* IfdAbgeschnitten = "TIFF-IFD ist abgeschnitten oder leer.";
constexpr const char* TagAusserhalb = "TIFF-Tag verweist ausserhalb der Datei.";
constexpr const char* UngeeigneterTyp = "TIFF-Tag hat einen fuer diesen Zweck ungeeigneten Typ.";
constexpr const char* HinterDemEnde = "TIFF: Lesen ueber das Dateiende hinaus.";

// The length becomes signed here, so n must stay below 2^63; callers pass small constants or
// counts already known not to be negative.
bool Passt(Bytes file, std::int64_t pos, std::uint64_t n) {
  return Lesezeiger(file, BilddatenAbgeschnitten).Enthaelt(pos, static_cast<std::int64_t>(n));
}

// The bounds test ReadValues and ReadRationals share; the size is the type's.
void PruefeWerte(Bytes file, const TiffTagEntry& e, std::int32_t size) {
  const auto laenge = static_cast<std::int64_t>(file.size());
  // Dividing the file length comes first, so the product below cannot overflow: with 100 bytes and
  // 8-byte values, 12 is the largest count that reaches the multiplication.
  if (e.Count < 0 || e.Count > laenge / size || e.ValueOffset < 0 ||
      !Passt(file, e.ValueOffset, static_cast<std::uint64_t>(e.Count) * static_cast<std::uint64_t>(size)))
    throw BeschaedigteDaten(TagAusserhalb);
}

// Does not sign-extend: a type 6 byte 0xFF gives 255. Eight-byte values from 2^63 up turn negative
// in the cast. The one-byte case indexes the file without a test of its own, so PruefeWerte has to
// run first.
std::int64_t GanzzahlBei(Bytes file, std::int32_t type, std::int64_t pos, bool be) {
  switch (type) {
    case 1: case 2: case 6: case 7: return file[static_cast<std::size_t>(pos)];
    case 3: case 8: return TiffDirectory::ReadUInt16(file, pos, be);
    case 4: case 9: return TiffDirectory::ReadUInt32(file, pos, be);
    case 16: case 17: case 18: return static_cast<std::int64_t>(TiffDirectory::ReadUInt64(file, pos, be));
    default: throw BeschaedigteDaten(UngeeigneterTyp);
  }
}

}  // namespace

std::string TiffTagEntry::ToString() const {
  return Druckform("TiffTagEntry")
      .Feld("Type", Type)
      .Feld("Count", Count)
      .Feld("ValueOffset", ValueOffset)
      .Feld("Inline", Inline)
      .Fertig();
}

// An unknown type counts as one byte. The result is therefore never 0, and both PruefeWerte and
// Read divide by it.
std::int32_t TiffDirectory::TypeSize(std::int32_t type) noexcept {
  switch (type) {
    case 3: case 8: return 2;
    case 4: case 9: case 11: return 4;
    case 5: case 10: case 12: case 16: case 17: case 18: return 8;
    default: return 1;
  }
}

std::uint16_t TiffDirectory::ReadUInt16(Bytes file, std::int64_t position, bool bigEndian) {
  if (!Passt(file, position, 2)) throw BeschaedigteDaten(HinterDemEnde);
  const std::uint8_t* p = file.data() + position;
  return bigEndian ? Lesezeiger::Be16(p) : Lesezeiger::Le16(p);
}

std::uint32_t TiffDirectory::ReadUInt32(Bytes file, std::int64_t position, bool bigEndian) {
  if (!Passt(file, position, 4)) throw BeschaedigteDaten(HinterDemEnde);
  const std::uint8_t* p = file.data() + position;
  return bigEndian ? Lesezeiger::Be32(p) : Lesezeiger::Le32(p);
}

std::uint64_t TiffDirectory::ReadUInt64(Bytes file, std::int64_t position, bool bigEndian) {
  // The callers tested these bounds; the test stays as the cursor's last guard.
  if (!Passt(file, position, 8)) throw BeschaedigteDaten(HinterDemEnde);
  // Each half is already in the right byte order, so only their ranking differs: big-endian stores
  // the high half first, little-endian the low one.
  const std::uint64_t a = ReadUInt32(file, position, bigEndian);
  const std::uint64_t b = ReadUInt32(file, position + 4, bigEndian);
  return bigEndian ? (a << 32 | b) : (b << 32 | a);
}

// Doubles hold signed and unsigned 32-bit operands exactly, so both kinds of rational can share
// this.
double TiffDirectory::Ratio(double numerator, double denominator) noexcept {
  return denominator == 0 ? 0.0 : numerator / denominator;
}

// The outputs are set only after the last test of each variant has passed, so a false return
// leaves them cleared. The offset is not compared with the file size here; Read does that.
bool TiffDirectory::TryReadHeader(Bytes file, bool& bigEndian, std::int64_t& firstIfd, bool& bigTiff) {
  bigEndian = false;
  firstIfd = 0;
  bigTiff = false;
  if (file.size() < 8) return false;
  bool be;
  if (file[0] == 'I' && file[1] == 'I') be = false;
  else if (file[0] == 'M' && file[1] == 'M') be = true;
  else return false;
  const std::uint16_t kennung = ReadUInt16(file, 2, be);
  if (kennung == 42) {
    bigEndian = be;
    firstIfd = ReadUInt32(file, 4, be);
    return true;
  }
  // BigTIFF has a 16-byte header that also states its offset size, which must be 8, followed by a
  // zero field.
  if (kennung != 43 || file.size() < 16 || ReadUInt16(file, 4, be) != 8 || ReadUInt16(file, 6, be) != 0) return false;
  const auto erstes = static_cast<std::int64_t>(ReadUInt64(file, 8, be));
  // An offset of 2^63 or more has become negative in the cast.
  if (erstes < 0) return false;
  bigEndian = be;
  firstIfd = erstes;
  bigTiff = true;
  return true;
}

TiffIfd TiffDirectory::Read(Bytes file, std::int64_t offset, bool bigEndian, bool bigTiff) {
  const std::int64_t zaehlerGroesse = bigTiff ? 8 : 2;
  const std::int64_t eintragGroesse = bigTiff ? 20 : 12;
  const std::int64_t feldGroesse = bigTiff ? 8 : 4;
  // The first 8 bytes belong to the header, so no directory can start there.
  if (offset < 8 || !Passt(file, offset, static_cast<std::uint64_t>(zaehlerGroesse))) throw BeschaedigteDaten(AusserhalbIfd);
  const std::uint64_t anzahl = bigTiff ? ReadUInt64(file, offset, bigEndian) : ReadUInt16(file, offset, bigEndian);
  // The test above keeps this from going negative. A classic directory at 100 in a 200-byte file
  // has room for (200 - 100 - 2) / 12 = 8 entries. The link to a following directory is neither
  // read nor counted.
  const auto platz = static_cast<std::uint64_t>((static_cast<std::int64_t>(file.size()) - offset - zaehlerGroesse) /
                                                eintragGroesse);
  if (anzahl == 0 || anzahl > platz) throw BeschaedigteDaten(IfdAbgeschnitten);
  TiffIfd ifd;
  for (std::uint64_t i = 0; i < anzahl; ++i) {
    const std::int64_t e = offset + zaehlerGroesse + static_cast<std::int64_t>(i) * eintragGroesse;
    const std::int32_t tag = ReadUInt16(file, e, bigEndian);
    TiffTagEntry eintrag;
    eintrag.Type = ReadUInt16(file, e + 2, bigEndian);
    eintrag.Count = bigTiff ? static_cast<std::int64_t>(ReadUInt64(file, e + 4, bigEndian))
                            : static_cast<std::int64_t>(ReadUInt32(file, e + 4, bigEndian));
    const std::int64_t feld = e + (bigTiff ? 12 : 8);
    // A negative count (BigTIFF's top bit) never fits the field: its values lie elsewhere.
    const std::uint64_t bytes = static_cast<std::uint64_t>(eintrag.Count);
    // Three 2-byte values do not fit the classic field (4 / 2 = 2) but do fit the BigTIFF one (8 /
    // 2 = 4). For 8-byte types in classic files the quotient is 0, so only an empty entry counts
    // as inline.
    const bool passtInsFeld = eintrag.Count >= 0 && bytes <= static_cast<std::uint64_t>(feldGroesse) /
                                                                  static_cast<std::uint64_t>(TypeSize(eintrag.Type));
    if (passtInsFeld) {
      eintrag.ValueOffset = feld;
      eintrag.Inline = true;
    } else {
      // Stored untested: the bounds are checked when the values are fetched, so a bad offset in a
      // tag nobody reads does not spoil the directory.
      eintrag.ValueOffset = bigTiff ? static_cast<std::int64_t>(ReadUInt64(file, feld, bigEndian))
                                    : static_cast<std::int64_t>(ReadUInt32(file, feld, bigEndian));
    }
    ifd.emplace(tag, eintrag);  // keeps the first entry of a tag
  }
  return ifd;
}

std::vector<std::int64_t> TiffDirectory::ReadValues(Bytes file, const TiffTagEntry& entry, bool bigEndian) {
  const std::int32_t size = TypeSize(entry.Type);
  PruefeWerte(file, entry, size);
  std::vector<std::int64_t> werte;
  // After PruefeWerte the count is at most the file length, which also bounds this allocation. A
  // count of 0 gives an empty vector whatever the type, since types are checked only per value.
  werte.reserve(static_cast<std::size_t>(entry.Count));
  for (std::int64_t i = 0; i < entry.Count; ++i)
    werte.push_back(GanzzahlBei(file, entry.Type, entry.ValueOffset + size * i, bigEndian));
  return werte;
}

std::vector<double> TiffDirectory::ReadRationals(Bytes file, const TiffTagEntry& entry, bool bigEndian) {
  const std::int32_t size = TypeSize(entry.Type);
  PruefeWerte(file, entry, size);
  std::vector<double> werte;
  werte.reserve(static_cast<std::size_t>(entry.Count));
  for (std::int64_t i = 0; i < entry.Count; ++i) {
    const std::int64_t pos = entry.ValueOffset + size * i;
    switch (entry.Type) {
      case 5:
        werte.push_back(Ratio(ReadUInt32(file, pos, bigEndian), ReadUInt32(file, pos + 4, bigEndian)));
        break;
      case 10:
        // The casts restore the sign: 0xFFFFFFFF over 2 gives -0.5 here, but about 2.1 billion as
        // type 5.
        werte.push_back(Ratio(static_cast<std::int32_t>(ReadUInt32(file, pos, bigEndian)),
                              static_cast<std::int32_t>(ReadUInt32(file, pos + 4, bigEndian))));
        break;
      case 11:
        werte.push_back(std::bit_cast<float>(ReadUInt32(file, pos, bigEndian)));
        break;
      // Types that GanzzahlBei does not list, such as 12, throw from there.
      default:
        werte.push_back(static_cast<double>(GanzzahlBei(file, entry.Type, pos, bigEndian)));
    }
  }
  return werte;
}

std::vector<std::uint8_t> TiffDirectory::ReadBytes(Bytes file, const TiffIfd& directory, std::int32_t tag) {
  const auto it = directory.find(tag);
  // Zero and negative counts are treated like an absent tag, so the pointer range below is never
  // reversed.
  if (it == directory.end() || it->second.Count <= 0) return {};
  const TiffTagEntry& e = it->second;
  if (!Passt(file, e.ValueOffset, static_cast<std::uint64_t>(e.Count)))
    throw BeschaedigteDaten("Tag " + std::to_string(tag) + " liegt ausserhalb der Datei.");
  const auto* p = file.data() + e.ValueOffset;
  return std::vector<std::uint8_t>(p, p + e.Count);
}

}  // namespace ostrel::imaging
