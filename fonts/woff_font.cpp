/*
 * Turns a WOFF file into a plain sfnt in two passes. Unpack first checks the whole directory and
 * adds up the output size, then allocates once and writes header, directory and table data,
 * copying stored tables and passing compressed ones to Inflate. The second pass relies on the
 * bounds checked in the first, and both must advance by the same rounded lengths.
 */
#include "fonts/woff_font.h"

#include <zlib.h>

#include <cstring>
#include <limits>

#include "base/fehler.h"
#include "fonts/leseverstoss.h"

namespace ostrel::fonts {

namespace {
constexpr std::int64_t KopfGroesse = 44, EintragGroesse = 20;
}

bool WoffFont::IsWoff(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "wOFF", 4) == 0;
}

void WoffFont::Inflate(std::span<const std::uint8_t> compressed, std::span<std::uint8_t> destination) {
  // Zeroed because inflateInit reads the allocator and input fields; null allocators select zlib's
  // defaults.
  z_stream strom{};
  if (inflateInit(&strom) != Z_OK) throw BeschaedigteDaten("WOFF: Tabelle liess sich nicht dekomprimieren.");
  strom.next_in = const_cast<Bytef*>(compressed.data());
  strom.avail_in = static_cast<uInt>(compressed.size());
  strom.next_out = destination.data();
  strom.avail_out = static_cast<uInt>(destination.size());
  const int ergebnis = inflate(&strom, Z_FINISH);
  // Read before inflateEnd, and the stream is released before the check below can throw.
  const std::size_t erhalten = strom.total_out;
  inflateEnd(&strom);
  // Complete when the stream ended with exactly the announced size, or when that size
  // arrived first (the rest of the stream is not read).
  const bool fertig = ergebnis == Z_STREAM_END || (ergebnis == Z_BUF_ERROR || ergebnis == Z_OK);
  // Z_BUF_ERROR can also mean that the input ran dry, so the byte count has to decide: a stream
  // that ends early yields fewer bytes and is refused.
  if (!fertig || erhalten != destination.size())
    throw BeschaedigteDaten("WOFF: Tabelle liess sich nicht dekomprimieren.");
}

std::vector<std::uint8_t> WoffFont::Unpack(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < KopfGroesse || !IsWoff(bytes)) throw BeschaedigteDaten("Keine WOFF-1.0-Datei (Signatur fehlt).");
  const Lesezeiger z(bytes, JenseitsDerDatei);
  const std::uint32_t flavor = z.U32(4);
  const std::uint16_t numTables = z.U16(12);
  if (numTables == 0 || numTables > HoechstensTabellen)
    throw BeschaedigteDaten("WOFF: ungueltige Tabellenzahl " + std::to_string(numTables) + ".");
  // Covers every directory read in the loop below; 10 tables need 44 + 200 = 244 bytes.
  if (KopfGroesse + EintragGroesse * numTables > z.Groesse())
    throw BeschaedigteDaten("WOFF: Tabellenverzeichnis abgeschnitten.");
  struct Eintrag {
    std::uint32_t tag, offset, compLength, origLength, checksum;
  };
  std::vector<Eintrag> eintraege(numTables);
  // The sfnt header takes 12 bytes and each directory entry 16, so 10 tables put the first data at
  // 172.
  std::uint64_t groesse = 12 + 16 * std::uint64_t{numTables};
  for (std::int64_t i = 0; i < numTables; ++i) {
    const std::int64_t s = KopfGroesse + EintragGroesse * i;
    Eintrag e{z.U32(s), z.U32(s + 4), z.U32(s + 8), z.U32(s + 12), z.U32(s + 16)};
    constexpr std::uint32_t grenze = 0x80000000u;
    // The sum is formed in 64 bits so that it cannot wrap. A table may not be longer packed than
    // unpacked.
    if (e.offset >= grenze || e.compLength >= grenze || e.origLength >= grenze ||
        std::uint64_t{e.offset} + e.compLength > bytes.size() || e.origLength < e.compLength)
      throw BeschaedigteDaten("WOFF: ungueltiger Tabelleneintrag.");
    groesse += SfntWriter::AufVier(e.origLength);
    eintraege[static_cast<std::size_t>(i)] = e;
  }
  // Must precede the allocation, as the lengths are mere claims of the file.
  if (groesse > HoechstensSfntBytes) throw BeschaedigteDaten("WOFF: entpackte sfnt-Datei zu gross.");
  // Zero-filled, so bytes skipped between tables stay 0.
  std::vector<std::uint8_t> aus(static_cast<std::size_t>(groesse));
  SfntWriter::SchreibeKopf(aus, flavor, numTables);
  std::size_t offset = 12 + 16 * std::size_t{numTables};
  for (std::size_t i = 0; i < eintraege.size(); ++i) {
    const Eintrag& e = eintraege[i];
    SfntWriter::SchreibeU32(aus, 12 + 16 * i, e.tag);
    // The checksum is carried over from the WOFF entry, not recomputed; the offset is new.
    SfntWriter::SchreibeU32(aus, 12 + 16 * i + 4, e.checksum);
    SfntWriter::SchreibeU32(aus, 12 + 16 * i + 8, static_cast<std::uint32_t>(offset));
    SfntWriter::SchreibeU32(aus, 12 + 16 * i + 12, e.origLength);
    const auto quelle = z.Teil(e.offset, e.compLength);
    const std::span<std::uint8_t> ziel(aus.data() + offset, e.origLength);
    // Equal lengths mark a table stored uncompressed. Empty tables land here too, and the guard
    // keeps memcpy from being given null pointers.
    if (e.compLength == e.origLength) {
      if (!quelle.empty()) std::memcpy(ziel.data(), quelle.data(), quelle.size());
    } else {
      Inflate(quelle, ziel);
    }
    offset += SfntWriter::AufVier(e.origLength);
  }
  return aus;
}

}  // namespace ostrel::fonts
