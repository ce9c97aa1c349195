// tile_group_obu up to the tile data: a single pass that never raises; a damaged
// length ends the list with the tiles found so far.
#include <algorithm>

#include "base/fehler.h"
#include "base/lesezeiger.h"
#include "imaging/av1/av1_kopf.h"

namespace ostrel::imaging {

// Cuts a tile group's bytes into one record per tile, with its index, grid position, byte offset
// and length. This overload throws on a null header and passes the header's grid to the second,
// which reads the optional tile range and then walks the size-prefixed tiles. Offsets count from
// the start of daten, and the records hold no bytes themselves.
std::vector<Av1TileData> Av1TileGroup::Split(Av1Bytes daten, const Av1FrameHeader* header) {
  if (header == nullptr) throw NullArgumentFehler("header");
  return Split(daten, header->TileCols, header->TileRows, header->TileColsLog2 + header->TileRowsLog2,
               header->TileSizeBytes);
}

std::vector<Av1TileData> Av1TileGroup::Split(Av1Bytes daten, std::int32_t tileCols, std::int32_t tileRows,
                                             std::int32_t tileBits, std::int32_t tileSizeBytes) {
  std::vector<Av1TileData> kacheln;
  const std::int64_t numTiles = std::int64_t{tileCols} * tileRows;
  if (numTiles <= 0 || tileCols <= 0 || daten.empty()) return kacheln;
  const Lesezeiger z(daten, "");
  std::int64_t start = 0, ende = 0, kopf = 0;
  if (numTiles > 1) {
    if (z.U8(0) & 0x80) {
      try {
        Av1BitReader r(daten);
        r.Skip(1);
        start = r.Read(tileBits);
        ende = r.Read(tileBits);
        // The header is rounded up to whole bytes: with tileBits = 4 it has 1 + 4 + 4 = 9 bits and
        // takes 2.
        kopf = (r.Position() + 7) / 8;
      } catch (const UngueltigeDaten&) {
        return kacheln;
      }
    } else {
      ende = numTiles - 1;
      kopf = 1;
    }
  }
  if (ende >= numTiles || start > ende || kopf > z.Groesse()) return kacheln;
  std::int64_t pos = kopf;
  for (std::int64_t nr = start; nr <= ende; ++nr) {
    std::int64_t laenge;
    if (nr == ende) {
      // The last tile has no size field and takes all that remains.
      laenge = z.Groesse() - pos;
    } else {
      if (tileSizeBytes < 1 || tileSizeBytes > 4 || !z.Enthaelt(pos, tileSizeBytes)) break;
      std::uint64_t wert = 0;
      for (std::int32_t i = 0; i < tileSizeBytes; ++i) wert |= std::uint64_t{z.U8(pos + i)} << (8 * i);
      pos += tileSizeBytes;
      // The field holds the size minus one: bytes 34 12 (hex) read as 0x1234 and give 0x1235. The
      // cap keeps the length within int32.
      laenge = static_cast<std::int64_t>(std::min<std::uint64_t>(wert + 1, 0x7FFFFFFF));
    }
    if (laenge <= 0 || !z.Enthaelt(pos, laenge)) break;
    Av1TileData t;
    t.Index = static_cast<std::int32_t>(nr);
    t.Row = static_cast<std::int32_t>(nr / tileCols);
    t.Column = static_cast<std::int32_t>(nr % tileCols);
    t.Offset = static_cast<std::int32_t>(pos);
    t.Length = static_cast<std::int32_t>(laenge);
    kacheln.push_back(t);
    pos += laenge;
  }
  return kacheln;
}

}  // namespace ostrel::imaging
