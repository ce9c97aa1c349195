/*
 * Decodes the six Netpbm types into RGBA with alpha 255. Decode reads the header through
 * ReadNumber, which moves a position shared by all the steps, and checks dimensions and maximum
 * before it allocates. Raw grey and colour rasters then go in one piece to Roh, which relies on
 * the length test made before it; plain types and raw bitmaps are built pixel by pixel in a
 * growing buffer. Samples other than bitmap bits are brought to 8 bits by the rule in Scale.
 */
#include "imaging/pnm_decoder.h"

#include <algorithm>

#include "base/fehler.h"
#include "imaging/grenzen.h"

namespace ostrel::imaging {
namespace {

constexpr const char* ZuKurz = "Netpbm: die Bilddaten sind zu kurz.";

}  // namespace

std::int32_t PnmDecoder::ReadNumber(Bytes data, std::size_t& pos) {
  while (pos < data.size()) {
    // The newline that ends a comment is left in place and skipped as whitespace in the next turn,
    // so several comments in a row work too.
    if (data[pos] == '#') {
      while (pos < data.size() && data[pos] != '\n') ++pos;
    } else if (IsSpace(data[pos])) {
      ++pos;
    } else {
      break;
    }
  }
  // Also reached when the data ends after whitespace, so a truncated header or plain raster ends
  // in this error.
  if (pos >= data.size() || data[pos] < '0' || data[pos] > '9') throw BeschaedigteDaten("Netpbm: es wurde eine Zahl erwartet.");
  std::int64_t wert = 0;
  for (; pos < data.size() && data[pos] >= '0' && data[pos] <= '9'; ++pos) {
    wert = wert * 10 + (data[pos] - '0');
    // Tested after each digit, so wert is at most 2147483647 before the next multiplication and
    // the 64-bit sum cannot overflow, however many digits follow.
    if (wert > 2147483647) throw Ueberlauf("Netpbm: die Zahl passt nicht in 32 Bit.");
  }
  // pos now stands on the first byte after the digits. That separator is not consumed, and Decode
  // relies on this to find the start of a raw raster.
  return static_cast<std::int32_t>(wert);
}

std::uint32_t PnmDecoder::ReadBinary(Bytes data, std::size_t& pos, std::int32_t maximum) {
  const Lesezeiger z(data, ZuKurz);
  if (maximum < 256) return z.U8(pos++);
  const std::uint32_t v = z.U16(pos);
  pos += 2;
  return v;
}

// Rounds down and caps at 255: with maximum 15 a sample of 7 gives 7 * 255 / 15 = 119, and a
// sample of 20, above the maximum, gives 255 instead of wrapping. maximum must not be 0.
std::uint8_t PnmDecoder::Scale(std::uint64_t sample, std::int32_t maximum) noexcept {
  if (maximum == 255) return static_cast<std::uint8_t>(std::min<std::uint64_t>(sample, 255));
  return static_cast<std::uint8_t>(std::min<std::uint64_t>(sample * 255 / static_cast<std::uint64_t>(maximum), 255));
}

// Grey and RGB rasters at memory speed: one pass from the samples into the finished
// pixels, 8-bit samples through a table of the scaled values (the same as Scale).
RgbaImage PnmDecoder::Roh(Bytes raster, std::int32_t w, std::int32_t h, bool farbig, std::int32_t maximum) {
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  std::vector<std::uint8_t> rgba(n * 4);
  std::uint8_t* z = rgba.data();
  // Reads through q are not bounds-checked. The caller must ensure that the raster holds n
  // samples, or 3 * n for colour, of one byte each, or of two when maximum is 256 or more.
  const std::uint8_t* q = raster.data();
  if (maximum < 256) {
    std::uint8_t tafel[256];
    // All 256 byte values get an entry even when maximum is smaller, so a sample above the maximum
    // still indexes inside the table and comes out as 255.
    for (int i = 0; i < 256; ++i) tafel[i] = Scale(static_cast<std::uint64_t>(i), maximum);
    // At maximum 255 Scale returns its input unchanged, so the bytes are copied without the table.
    if (farbig && maximum == 255) {
      for (std::size_t i = 0; i < n; ++i, q += 3, z += 4) {
        z[0] = q[0];
        z[1] = q[1];
        z[2] = q[2];
        z[3] = 255;
      }
    } else if (farbig) {
      for (std::size_t i = 0; i < n; ++i, q += 3, z += 4) {
        z[0] = tafel[q[0]];
        z[1] = tafel[q[1]];
        z[2] = tafel[q[2]];
        z[3] = 255;
      }
    } else {
      for (std::size_t i = 0; i < n; ++i, ++q, z += 4) {
        const std::uint8_t v = tafel[*q];
        z[0] = z[1] = z[2] = v;
        z[3] = 255;
      }
    }
  } else {
    // k counts samples, not bytes. Each sample has its high byte first: 0x01 0x00 is 256.
    auto probe = [&](std::size_t k) {
      return Scale((std::uint32_t(q[2 * k]) << 8) | q[2 * k + 1], maximum);
    };
    for (std::size_t i = 0; i < n; ++i, z += 4) {
      if (farbig) {
        z[0] = probe(3 * i);
        z[1] = probe(3 * i + 1);
        z[2] = probe(3 * i + 2);
      } else {
        z[0] = z[1] = z[2] = probe(i);
      }
      z[3] = 255;
    }
  }
  return RgbaImage(w, h, std::move(rgba));
}

RgbaImage PnmDecoder::Decode(Bytes data) {
  if (data.size() < 2 || data[0] != 'P') throw BeschaedigteDaten("Kein Netpbm-Bild: die Datei beginnt nicht mit 'P'.");
  const int art = data[1] - '0';
  if (art < 1 || art > 6) throw BeschaedigteDaten("Netpbm-Typ P" + std::to_string(art) + " wird nicht unterstuetzt.");
  std::size_t pos = 2;
  const std::int32_t w = ReadNumber(data, pos);
  const std::int32_t h = ReadNumber(data, pos);
  const bool bitmap = art == 1 || art == 4;
  // Bitmaps have no maximum in their header; reading one here would swallow the first pixels.
  const std::int32_t maximum = bitmap ? 1 : ReadNumber(data, pos);
  if (w <= 0 || h <= 0 || maximum < 1 || maximum > 65535)
    throw BeschaedigteDaten("Netpbm: unbrauchbare Kopfangaben " + std::to_string(w) + "x" + std::to_string(h) + ", max " +
                          std::to_string(maximum) + ".");
  if (UeberBildpunktgrenze(w, h))
    throw GrenzeUeberschritten("Netpbm: " + std::to_string(w) + "x" + std::to_string(h) +
                               " ueberschreitet den Pixel-Deckel.");
  // Exactly one whitespace byte separates the header from a raw raster. Skipping more would lose
  // pixels, as samples may themselves have values such as 10 or 32.
  if (art >= 4 && pos < data.size() && IsSpace(data[pos])) ++pos;

  const std::uint64_t n = std::uint64_t(w) * std::uint64_t(h);
  const int proPixel = art == 3 || art == 6 ? 3 : 1;
  const Lesezeiger z(data, ZuKurz);
  std::vector<std::uint8_t> rgba;
  if (art >= 4) {
    // Raw rasters have one length; too few bytes can only end in the one error, so it
    // is raised before the image is allocated.
    const std::uint64_t bytes = art == 4 ? (std::uint64_t(w) + 7) / 8 * std::uint64_t(h)
                                         : n * proPixel * (maximum < 256 ? 1 : 2);
    // Raw bitmap rows are padded to whole bytes: 10x3 pixels need 2 * 3 = 6 bytes, while a colour
    // raster of that size with 16-bit samples needs 30 * 3 * 2 = 180.
    if (!z.Enthaelt(pos, bytes)) z.Wirf();
    if (art == 4) rgba.reserve(n * 4);
  } else {
    // Plain rasters: every sample takes a digit and a separator, so the image grows
    // with what the data can hold instead of what the header claims.
    rgba.reserve(std::min<std::uint64_t>(n, (data.size() - pos) / (2 * proPixel) + 1) * 4);
  }
  // The length test above is what allows Roh to read without checks; bytes after the raster are
  // ignored.
  if (art >= 5) return Roh(data.subspan(pos), w, h, art == 6, maximum);
  auto pixel = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) { rgba.insert(rgba.end(), {r, g, b, 255}); };
  // Raw bitmap bytes are addressed from this fixed start by row and column, so pos does not move
  // for them.
  const std::size_t rasterStart = pos;
  const std::size_t zeilenBytes = (static_cast<std::size_t>(w) + 7) / 8;
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      switch (art) {
        case 1: {
          // In bitmaps 0 is white and any other number black, the reverse of the grey types.
          const std::uint8_t v = ReadNumber(data, pos) == 0 ? 255 : 0;
          pixel(v, v, v);
          break;
        }
        case 2: {
          const std::uint8_t v = Scale(static_cast<std::uint64_t>(ReadNumber(data, pos)), maximum);
          pixel(v, v, v);
          break;
        }
        case 3: {
          // Red and green are read in statements of their own because C++ does not fix the order
          // in which arguments are evaluated, and each read moves pos.
          const std::uint8_t r = Scale(static_cast<std::uint64_t>(ReadNumber(data, pos)), maximum);
          const std::uint8_t g = Scale(static_cast<std::uint64_t>(ReadNumber(data, pos)), maximum);
          pixel(r, g, Scale(static_cast<std::uint64_t>(ReadNumber(data, pos)), maximum));
          break;
        }
        case 4: {
          const std::uint8_t b = z.U8(rasterStart + zeilenBytes * std::size_t(y) + (std::size_t(x) >> 3));
          // The leftmost pixel is the highest bit: x = 10 lies in the row's second byte at bit 7 -
          // 2 = 5. A set bit is black.
          const std::uint8_t v = (b >> (7 - (x & 7))) & 1 ? 0 : 255;
          pixel(v, v, v);
          break;
        }
        case 5: {
          const std::uint8_t v = Scale(ReadBinary(data, pos, maximum), maximum);
          pixel(v, v, v);
          break;
        }
        default: {
          const std::uint8_t r = Scale(ReadBinary(data, pos, maximum), maximum);
          const std::uint8_t g = Scale(ReadBinary(data, pos, maximum), maximum);
          pixel(r, g, Scale(ReadBinary(data, pos, maximum), maximum));
        }
      }
    }
  return RgbaImage(w, h, std::move(rgba));
}

}  // namespace ostrel::imaging
