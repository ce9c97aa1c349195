/*
 * Decodes grey, colour-mapped and true-colour TGA images, raw or run-length coded, into RGBA.
 * Decode reads the 18-byte header, expands the colour map to four bytes per entry and makes sure
 * the remaining data can hold the pixels before it allocates. It then goes through the pixels in
 * file order: ReadPixel converts each stored value, and setze places it according to the row
 * direction in the header.
 */
#include "imaging/tga_decoder.h"

#include <algorithm>
#include <cstring>

#include "base/fehler.h"
#include "imaging/grenzen.h"

namespace ostrel::imaging {
namespace {

constexpr const char* ZuKurz = "TGA: die Bilddaten sind zu kurz.";

// Red is in bits 10 to 14, green in 5 to 9 and blue in 0 to 4, each stretched to 8 bits: 16
// becomes 16 * 255 / 31 = 131. The top bit counts as alpha at depth 16, where a clear bit means
// transparent; at 15 the pixel is opaque.
std::array<std::uint8_t, 4> Fuenfbit(std::uint16_t v, int tiefe) {
  return {static_cast<std::uint8_t>(((v >> 10) & 31) * 255 / 31), static_cast<std::uint8_t>(((v >> 5) & 31) * 255 / 31),
          static_cast<std::uint8_t>((v & 31) * 255 / 31),
          static_cast<std::uint8_t>(tiefe == 16 && (v & 0x8000) == 0 ? 0 : 255)};
}

// A colour map entry from its bytes, by its size in whole bytes.
std::array<std::uint8_t, 4> Eintrag(Bytes b, int bits) {
  // Entries of 15 and 16 bits both take two bytes, so bits is passed on to tell whether the top
  // bit is alpha. Longer entries store blue first.
  switch (b.size()) {
    case 1: return {b[0], b[0], b[0], 255};
    case 2: return Fuenfbit(Lesezeiger::Le16(b.data()), bits);
    case 4: return {b[2], b[1], b[0], b[3]};
    default: return {b[2], b[1], b[0], 255};
  }
}

}  // namespace

std::array<std::uint8_t, 4> TgaDecoder::ReadPixel(Bytes data, std::size_t offset, int depth, int kind,
                                                  const std::vector<std::uint8_t>& map) {
  const Lesezeiger z(data, ZuKurz);
  const Bytes p = z.Teil(offset, static_cast<std::uint64_t>((depth + 7) / 8));
  switch (depth) {
    case 8:
      if (kind == 1) {
        // The map has four bytes per entry, so index 5 starts at byte 20. An index past its end
        // gives opaque black.
        const std::size_t i = std::size_t{p[0]} * 4;
        if (i + 3 >= map.size()) return {0, 0, 0, 255};
        return {map[i], map[i + 1], map[i + 2], map[i + 3]};
      }
      return {p[0], p[0], p[0], 255};
    case 15:
    case 16: return Fuenfbit(Lesezeiger::Le16(p.data()), depth);
    case 24: return {p[2], p[1], p[0], 255};
    default: return {p[2], p[1], p[0], p[3]};
  }
}

RgbaImage TgaDecoder::Decode(Bytes data) {
  if (data.size() < 18) throw BeschaedigteDaten("Kein TGA: die Datei ist kuerzer als der Kopf.");
  const Lesezeiger z(data, ZuKurz);
  const int idLaenge = z.U8(0), mapTyp = z.U8(1), typ = z.U8(2);
  const std::uint32_t erster = z.U16LE(3), mapLaenge = z.U16LE(5);
  const int mapBits = z.U8(7);
  const std::int32_t w = z.U16LE(12), h = z.U16LE(14);
  const int tiefe = z.U8(16);
  const bool obenZuerst = (z.U8(17) & 0x20) != 0;
  if (w == 0 || h == 0) throw BeschaedigteDaten("TGA: unbrauchbare Masse " + std::to_string(w) + "x" + std::to_string(h) + ".");
  if (UeberBildpunktgrenze(w, h))
    throw GrenzeUeberschritten("TGA: " + std::to_string(w) + "x" + std::to_string(h) + " ueberschreitet den Pixel-Deckel.");
  const int art = typ & 7;
  if (art < 1 || art > 3) throw BeschaedigteDaten("TGA-Bildtyp " + std::to_string(typ) + " wird nicht unterstuetzt.");
  if (tiefe != 8 && tiefe != 15 && tiefe != 16 && tiefe != 24 && tiefe != 32)
    throw NichtUnterstuetzt("TGA mit " + std::to_string(tiefe) + " Bit je Bildpunkt wird nicht unterstuetzt.");
  const bool rle = typ == 9 || typ == 10 || typ == 11;

  std::uint64_t pos = 18 + std::uint64_t(idLaenge);
  std::vector<std::uint8_t> map;
  if (mapTyp == 1) {
    // Room is made for the entries before erster too, so pixel values index the map directly: a
    // first entry of 16 and 32 stored ones make 48 * 4 = 192 bytes. Entries not stored stay
    // transparent black.
    map.assign((std::size_t{erster} + mapLaenge) * 4, 0);
    const std::uint64_t eintragBytes = (static_cast<std::uint64_t>(mapBits) + 7) / 8;
    for (std::uint32_t i = 0; i < mapLaenge && eintragBytes > 0; ++i) {
      if (!z.Enthaelt(pos + i * eintragBytes, eintragBytes)) break;
      const auto e = Eintrag(z.Teil(pos + i * eintragBytes, eintragBytes), mapBits);
      std::memcpy(&map[(std::size_t{erster} + i) * 4], e.data(), 4);
    }
    // Moves past the full declared map even if the loop stopped early; the pixel test below then
    // fails, so a truncated map ends in an error.
    pos += mapLaenge * eintragBytes;
  }

  // The least bytes the pixels need: all of them uncompressed, one packet of at most
  // 128 pixels per header byte with RLE. Checked before the image is allocated, so a
  // header cannot claim memory its data cannot fill; either way too few bytes end
  // in the same error that decoding would reach.
  const std::uint64_t n = std::uint64_t(w) * std::uint64_t(h);
  const std::uint64_t bpp = (static_cast<std::uint64_t>(tiefe) + 7) / 8;
  // 300 RLE pixels of 3 bytes need at least three packets of 1 + 3 bytes, 12 in all, against 900
  // uncompressed.
  const std::uint64_t mindestens = rle ? (n + 127) / 128 * (1 + bpp) : n * bpp;
  if (!z.Enthaelt(pos, mindestens)) z.Wirf();

  std::vector<std::uint8_t> rgba(n * 4);
  auto setze = [&](std::uint64_t k, const std::array<std::uint8_t, 4>& p) {
    const std::uint64_t zeile = k / std::uint64_t(w), spalte = k % std::uint64_t(w);
    // Without the top-first flag the first stored row is the bottom one: at height 10, row 0 goes
    // to y = 9.
    const std::uint64_t y = obenZuerst ? zeile : std::uint64_t(h) - 1 - zeile;
    std::memcpy(&rgba[(y * std::uint64_t(w) + spalte) * 4], p.data(), 4);
  };
  std::size_t p = static_cast<std::size_t>(pos);
  for (std::uint64_t k = 0; k < n;) {
    if (!rle) {
      setze(k++, ReadPixel(data, p, tiefe, art, map));
      p += bpp;
      continue;
    }
    const std::uint8_t kopf = z.U8(p++);
    // The low seven bits hold the count less one, so 0x83 repeats one value four times. Limiting
    // it to n - k keeps the last packet inside the image. Packets may run across row ends, since
    // setze derives row and column from k.
    const std::uint64_t anzahl = std::min<std::uint64_t>((kopf & 127) + 1, n - k);
    if (kopf & 0x80) {
      const auto wert = ReadPixel(data, p, tiefe, art, map);
      p += bpp;
      for (std::uint64_t i = 0; i < anzahl; ++i) setze(k++, wert);
    } else {
      for (std::uint64_t i = 0; i < anzahl; ++i, p += bpp) setze(k++, ReadPixel(data, p, tiefe, art, map));
    }
  }
  return RgbaImage(w, h, std::move(rgba));
}

}  // namespace ostrel::imaging
