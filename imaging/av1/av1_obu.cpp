// The OBU walk and the av1C record. The walk is a single pass without copies and never
// raises: what it cannot delimit ends the list.
#include <string>

#include "base/druckform.h"
#include "base/fehler.h"
#include "base/lesezeiger.h"
#include "imaging/av1/av1_kopf.h"

namespace ostrel::imaging {

// Type values 9 to 14 have no enumerator and arrive here through the cast in Enumerate, so they
// fall out of the switch to "?". Av1ObuInfo::ToString tests for exactly that string.
std::string_view NameVon(Av1ObuType typ) {
  switch (typ) {
    case Av1ObuType::Reserved0: return "Reserved0";
    case Av1ObuType::SequenceHeader: return "SequenceHeader";
    case Av1ObuType::TemporalDelimiter: return "TemporalDelimiter";
    case Av1ObuType::FrameHeader: return "FrameHeader";
    case Av1ObuType::TileGroup: return "TileGroup";
    case Av1ObuType::Metadata: return "Metadata";
    case Av1ObuType::Frame: return "Frame";
    case Av1ObuType::RedundantFrameHeader: return "RedundantFrameHeader";
    case Av1ObuType::TileList: return "TileList";
    case Av1ObuType::Padding: return "Padding";
  }
  return "?";
}

std::string_view NameVon(Av1RestorationType typ) {
  switch (typ) {
    case Av1RestorationType::None: return "None";
    case Av1RestorationType::Wiener: return "Wiener";
    case Av1RestorationType::SgrProj: return "SgrProj";
    case Av1RestorationType::Switchable: return "Switchable";
  }
  return "?";
}

std::string Av1ObuInfo::ToString() const {
  std::string typ(NameVon(Type));
  // An unnamed type prints as its number, so a reserved value such as 9 appears as "9".
  if (typ == "?") typ = std::to_string(static_cast<int>(Type));
  return Druckform("Av1ObuInfo")
      .Feld("Type", typ)
      .Feld("TemporalId", TemporalId)
      .Feld("SpatialId", SpatialId)
      .Feld("PayloadOffset", PayloadOffset)
      .Feld("PayloadLength", PayloadLength)
      .Fertig();
}

// Each byte gives seven bits, and its top bit says that another byte follows. The bytes E5 02 give
// 0x65 + (2 << 7) = 357 and move `pos` by 2. Input that ends early, or an eighth byte that still
// asks for more, returns false with `pos` and `wert` unchanged.
bool Av1Obu::TryReadLeb128(Av1Bytes daten, std::int64_t& pos, std::uint64_t& wert) {
  const Lesezeiger z(daten, "");
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) {
    if (!z.Enthaelt(pos + i, 1)) return false;
    const std::uint8_t b = z.U8(pos + i);
    v |= std::uint64_t{b & 0x7Fu} << (7 * i);
    if ((b & 0x80) == 0) {
      pos += i + 1;
      wert = v;
      return true;
    }
  }
  return false;
}

std::vector<Av1ObuInfo> Av1Obu::Enumerate(Av1Bytes daten) {
  std::vector<Av1ObuInfo> liste;
  const Lesezeiger z(daten, "");
  std::int64_t pos = 0;
  while (liste.size() < HoechstensObus && pos < z.Groesse()) {
    const std::uint8_t kopf = z.U8(pos++);
    // The top bit of an OBU header must be zero in AV1, so a set bit means that `pos` does not
    // stand on a header.
    if (kopf & 0x80) break;
    Av1ObuInfo obu;
    obu.Type = static_cast<Av1ObuType>((kopf >> 3) & 0x0F);
    // The extension byte holds the temporal id in its top three bits and the spatial id in the
    // next two. Without it both stay 0.
    if (kopf & 0x04) {
      if (pos >= z.Groesse()) break;
      const std::uint8_t erw = z.U8(pos++);
      obu.TemporalId = erw >> 5;
      obu.SpatialId = (erw >> 3) & 3;
    }
    // An OBU without a size field runs to the end of the span and is therefore the last one. The
    // default is taken after the extension byte, because `pos` has already moved past it; a size
    // field overwrites it.
    std::uint64_t groesse = static_cast<std::uint64_t>(z.Groesse() - pos);
    if ((kopf & 0x02) && !TryReadLeb128(daten, pos, groesse)) break;
    // A size field can carry 56 bits, so the comparison stays unsigned and comes before the
    // narrowing casts. For the bytes 0A 01 00 the type is 1, the offset 2 and the length 1, and
    // the walk ends at 3.
    if (groesse > static_cast<std::uint64_t>(z.Groesse() - pos)) break;
    obu.PayloadOffset = static_cast<std::int32_t>(pos);
    obu.PayloadLength = static_cast<std::int32_t>(groesse);
    liste.push_back(obu);
    // An empty payload is valid. The walk still moves on, because the header byte has already been
    // consumed.
    pos += static_cast<std::int64_t>(groesse);
  }
  return liste;
}

// The search sees what Enumerate lists, so an OBU behind a damaged one or beyond the list limit is
// not found. The payload offset counts from the start of `daten`.
std::optional<Av1ObuInfo> Av1Obu::TryFind(Av1Bytes daten, Av1ObuType typ) {
  for (const Av1ObuInfo& obu : Enumerate(daten)) {
    if (obu.Type == typ) return obu;
  }
  return std::nullopt;
}

namespace {
// ConfigObus is compared by pointer, so every record without OBUs shares this one empty vector.
// With a new vector for each call, two equal records would compare as different.
const std::shared_ptr<const std::vector<std::uint8_t>>& KeineObus() {
  static const auto leer = std::make_shared<const std::vector<std::uint8_t>>();
  return leer;
}
}  // namespace

Av1Configuration Av1Configuration::Parse(Av1Bytes box) {
  if (box.size() < 4) throw BeschaedigteDaten("AV1: die av1C-Box ist zu kurz.");
  const Lesezeiger z(box, "AV1: die av1C-Box ist zu kurz.");
  const std::uint8_t b0 = z.U8(0), b1 = z.U8(1), b2 = z.U8(2);
  // Marker and version share the first byte, so 0x81 is the one value accepted.
  const int marke = b0 >> 7, version = b0 & 0x7F;
  if (marke != 1 || version != 1) {
    throw BeschaedigteDaten("AV1: unbekannte av1C-Fassung (Marke " + std::to_string(marke) + ", Version " +
                            std::to_string(version) + ").");
  }
  Av1Configuration c;
  c.Profile = b1 >> 5;
  c.LevelIndex = b1 & 0x1F;
  c.Tier = b2 >> 7;
  // The 0x20 bit is tested first and gives 12 bits whether or not 0x40 is set; 0x40 alone gives
  // 10.
  c.BitDepth = (b2 & 0x20) ? 12 : (b2 & 0x40) ? 10 : 8;
  c.Monochrome = (b2 & 0x10) != 0;
  c.SubsamplingX = (b2 >> 3) & 1;
  c.SubsamplingY = (b2 >> 2) & 1;
  c.ChromaSamplePosition = b2 & 3;
  if (box.size() > 4) {
    // The bytes behind the four fixed ones are copied, so the record does not depend on the
    // lifetime of `box`. Two parses of the same box with OBUs compare unequal, since each owns its
    // own vector.
    const auto obus = z.Teil(4, z.Groesse() - 4);
    c.ConfigObus = std::make_shared<const std::vector<std::uint8_t>>(obus.begin(), obus.end());
  } else {
    c.ConfigObus = KeineObus();
  }
  return c;
}

// A default-constructed record has a null ConfigObus and prints an empty field, while a parsed one
// without OBUs prints "Byte[0]".
std::string Av1Configuration::ToString() const {
  return Druckform("Av1Configuration")
      .Feld("Profile", Profile)
      .Feld("LevelIndex", LevelIndex)
      .Feld("Tier", Tier)
      .Feld("BitDepth", BitDepth)
      .Feld("Monochrome", Monochrome)
      .Feld("SubsamplingX", SubsamplingX)
      .Feld("SubsamplingY", SubsamplingY)
      .Feld("ChromaSamplePosition", ChromaSamplePosition)
      .Feld("ConfigObus", ConfigObus ? "Byte[" + std::to_string(ConfigObus->size()) + "]" : std::string())
      .Fertig();
}

std::string Av1TileData::ToString() const {
  return Druckform("Av1TileData")
      .Feld("Index", Index)
      .Feld("Row", Row)
      .Feld("Column", Column)
      .Feld("Offset", Offset)
      .Feld("Length", Length)
      .Fertig();
}

}  // namespace ostrel::imaging
