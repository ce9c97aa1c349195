/*
 * Decodes a bitmap file into straight RGBA or premultiplied words. Lies checks the header,
 * collects channel masks and palette, finds the pixel data and, for run-length files, unpacks it
 * into plain index rows first. Both public decoders then walk the same Quelle in stored row order,
 * and DecodeRow turns each row into RGBA whatever its depth. Damaged input, an unsupported variant
 * and an oversized image leave as different error kinds, the size check coming before any pixel
 * buffer is allocated.
 */
#include "imaging/bmp_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "base/fehler.h"
#include "imaging/grenzen.h"
#include "imaging/vormultipliziert_intern.h"

namespace ostrel::imaging {
namespace {

using Palette = std::array<std::array<std::uint8_t, 4>, 256>;

// Hoehe is a magnitude once Lies is done; the sign went into ObenNachUnten. Kompression and
// Benutzt stay 0 for a 12-byte header, which reads as uncompressed with a full palette.
struct Kopf {
  std::uint32_t Groesse = 0;  // hs
  std::int32_t Breite = 0, Hoehe = 0;
  bool ObenNachUnten = false;
  int Bits = 0;
  std::uint32_t Kompression = 0, Benutzt = 0;
};

BmpDecoder::ChannelMasks ReadMasks(Bytes d, const Kopf& k) {
  BmpDecoder::ChannelMasks m;
  if (k.Kompression == 3 && k.Groesse >= 40 && d.size() >= std::uint64_t{k.Groesse} + 26) {
    // A header under 52 bytes is followed by its masks, a longer one contains them at 54. With 40
    // bytes they start at 54 too and end at 66, the 40 + 26 tested above.
    const std::uint64_t o = k.Groesse < 52 ? k.Groesse + 14 : 54;
    m.Red = BmpDecoder::ReadU32(d, o);
    m.Green = BmpDecoder::ReadU32(d, o + 4);
    m.Blue = BmpDecoder::ReadU32(d, o + 8);
    // The alpha mask ends at byte 70, so only a header of 56 bytes or more (56 + 14) contains it.
    m.Alpha = k.Groesse >= 56 ? BmpDecoder::ReadU32(d, 66) : 0;
  } else if (k.Bits == 16) {
    m = {0x7C00, 0x03E0, 0x001F, 0};
  } else {
    // Without bit fields a 32-bit pixel's fourth byte is its alpha.
    m = {0xFF0000, 0xFF00, 0xFF, k.Bits == 32 ? 0xFF000000u : 0};
  }
  return m;
}

// Entries the file does not supply stay opaque black, so every index a row can hold finds a
// colour. A palette cut short ends the reading without an error.
Palette ReadPalette(Bytes d, const Kopf& k) {
  Palette p{};
  for (auto& e : p) e = {0, 0, 0, 255};
  if (k.Bits > 8) return p;
  const std::uint32_t eintraege = 1u << k.Bits;
  const std::uint32_t lesen = k.Benutzt != 0 && k.Benutzt <= eintraege ? k.Benutzt : eintraege;
  // The 12-byte header packs its entries as three bytes; the others add a fourth, which is
  // ignored.
  const std::uint64_t schritt = k.Groesse == 12 ? 3 : 4;
  const Lesezeiger z(d, BilddatenAbgeschnitten);
  for (std::uint32_t i = 0; i < lesen; ++i) {
    const std::uint64_t o = k.Groesse + 14 + i * schritt;
    if (!z.Enthaelt(o, 3)) break;
    const Bytes bgr = z.Teil(o, 3);
    p[i] = {bgr[2], bgr[1], bgr[0], 255};
  }
  return p;
}

// The stated offset counts only if it lies behind the header and inside the file; otherwise the
// position is computed. For 8 bits and a 40-byte header that is 40 + 14 + 256 * 4 = 1078. The
// computed value can lie past the end, so Lies tests it before use.
std::uint64_t ComputeDataOffset(Bytes d, const Kopf& k) {
  const std::uint64_t angegeben = BmpDecoder::ReadU32(d, 10);
  if (angegeben >= std::uint64_t{k.Groesse} + 14 && angegeben < d.size()) return angegeben;
  if (k.Bits <= 8) return std::uint64_t{k.Groesse} + 14 + (std::uint64_t{1} << k.Bits) * (k.Groesse == 12 ? 3 : 4);
  return std::uint64_t{k.Groesse} + 14;
}

void DecodeRow(const std::uint8_t* q, std::uint8_t* o, std::int32_t breite, int bits, const Palette& p,
               const BmpDecoder::ChannelMasks& m) {
  using M = BmpDecoder::ChannelMasks;
  for (std::int32_t x = 0; x < breite; ++x, o += 4) {
    switch (bits) {
      // The leftmost pixel is the top bit: x = 10 reads byte 1 shifted right by 5.
      case 1: std::memcpy(o, p[(q[x / 8] >> (7 - x % 8)) & 1].data(), 4); break;
      case 4: std::memcpy(o, p[x % 2 == 0 ? q[x / 2] >> 4 : q[x / 2] & 15].data(), 4); break;
      case 8: std::memcpy(o, p[q[x]].data(), 4); break;
      case 24:
        o[0] = q[3 * x + 2];
        o[1] = q[3 * x + 1];
        o[2] = q[3 * x];
        o[3] = 255;
        break;
      // Only 16 and 32 bits get here, since Lies refuses every other depth.
      default: {
        const std::uint32_t v = bits == 16 ? Lesezeiger::Le16(q + 2 * x) : Lesezeiger::Le32(q + 4 * x);
        o[0] = M::Extract(v, m.Red);
        o[1] = M::Extract(v, m.Green);
        o[2] = M::Extract(v, m.Blue);
        o[3] = m.Alpha != 0 ? M::Extract(v, m.Alpha) : 255;
      }
    }
  }
}

}  // namespace

// Fields under 8 bits are scaled with rounding: 16 in a 5-bit mask gives (15 + 16 * 255) / 31 =
// 132. Wider fields just drop their low bits, so 1023 in 10 bits becomes 255.
std::uint8_t BmpDecoder::ChannelMasks::Extract(std::uint32_t wert, std::uint32_t maske) noexcept {
  // An empty mask would otherwise shift by 32 and divide by zero bits' range, which is 0.
  if (maske == 0) return 0;
  const int n = std::popcount(maske);
  const std::uint64_t v = (wert & maske) >> std::countr_zero(maske);
  // A mask with gaps is read as if contiguous; its value can then exceed n bits, and is
  // held at 255 rather than wrapping.
  const std::uint64_t r = n >= 8 ? v >> (n - 8) : (((1ull << n) - 1) / 2 + v * 255) / ((1ull << n) - 1);
  return static_cast<std::uint8_t>(std::min<std::uint64_t>(r, 255));
}

// The bounds are tested before the read so that the failure is a range error naming the offset.
std::uint16_t BmpDecoder::ReadU16(Bytes data, std::uint64_t offset) {
  const Lesezeiger z(data, BilddatenAbgeschnitten);
  if (!z.Enthaelt(offset, 2))
    throw BeschaedigterBereich("offset", std::to_string(offset), "BMP: Lesen ueber das Ende der Daten hinaus.");
  return z.U16LE(offset);
}

std::uint32_t BmpDecoder::ReadU32(Bytes data, std::uint64_t offset) {
  const Lesezeiger z(data, BilddatenAbgeschnitten);
  if (!z.Enthaelt(offset, 4))
    throw BeschaedigterBereich("offset", std::to_string(offset), "BMP: Lesen ueber das Ende der Daten hinaus.");
  return z.U32LE(offset);
}

// The rows come out in the same layout as uncompressed ones, so DecodeRow serves both. Pixels the
// stream skips or never reaches keep index 0, and a stream that breaks off inside a command yields
// what was decoded so far.
std::vector<std::uint8_t> BmpDecoder::UnpackRle(Bytes pixel, std::int32_t width, std::int32_t height, int bits,
                                                std::size_t stride) {
  std::vector<std::uint8_t> zeilen(stride * static_cast<std::size_t>(height), 0);
  std::uint64_t x = 0, y = 0;
  auto setze = [&](std::uint8_t index) {
    if (x < static_cast<std::uint64_t>(width) && y < static_cast<std::uint64_t>(height)) {
      std::uint8_t& b = zeilen[y * stride + (bits == 8 ? x : x / 2)];
      if (bits == 8)
        b = index;
      else
        b = x % 2 == 0 ? static_cast<std::uint8_t>((b & 0x0F) | (index << 4)) : static_cast<std::uint8_t>((b & 0xF0) | index);
    }
    // The position advances even outside the image: a run past the right edge is dropped, not
    // wrapped into the next row.
    ++x;
  };
  const Lesezeiger z(pixel, BilddatenAbgeschnitten);
  std::size_t pos = 0;
  while (pixel.size() - pos >= 2 && y < static_cast<std::uint64_t>(height)) {
    const std::uint8_t anzahl = z.U8(pos), wert = z.U8(pos + 1);
    pos += 2;
    if (anzahl > 0) {
      // In RLE4 a run alternates the two nibbles: count 5 with byte 0x12 gives 1, 2, 1, 2, 1.
      for (int i = 0; i < anzahl; ++i) setze(bits == 8 ? wert : (i % 2 == 0 ? wert >> 4 : wert & 15));
      continue;
    }
    if (wert == 0) {
      x = 0;
      ++y;
    } else if (wert == 1) {
      break;
    } else if (wert == 2) {
      if (pixel.size() - pos < 2) break;
      // Moves right and down from the current position; x is not reset.
      x += z.U8(pos);
      y += z.U8(pos + 1);
      pos += 2;
    } else {
      // Here the second byte is a count of literal pixels, 3 to 255. Five 4-bit literals take (5 +
      // 1) / 2 = 3 bytes.
      const std::size_t bytes = bits == 8 ? wert : (wert + 1u) / 2;
      if (bytes > pixel.size() - pos) break;
      for (int i = 0; i < wert; ++i) {
        const std::uint8_t b = z.U8(pos + (bits == 8 ? i : i / 2));
        setze(bits == 8 ? b : (i % 2 == 0 ? b >> 4 : b & 15));
      }
      pos += bytes;
      pos += pos & 1;  // literals end on an even byte of the pixel data
    }
  }
  return zeilen;
}

namespace {

// What the rows need once the header is checked; `Zeilen` may lie in `Rle`.
struct Quelle {
  Kopf K;
  BmpDecoder::ChannelMasks Masken;
  Palette Farben;
  std::vector<std::uint8_t> Rle;
  // A view into the caller's file bytes or into Rle, so the input must outlive this object, and a
  // copied Quelle would still point into the original's Rle.
  Bytes Zeilen;
  std::size_t Stride = 0;

  // The image row that stream row i holds.
  std::size_t Bildzeile(std::int32_t i) const { return static_cast<std::size_t>(K.ObenNachUnten ? i : K.Hoehe - 1 - i); }
  // Stream row i into w RGBA pixels at o.
  void Zeile(std::int32_t i, std::uint8_t* o) const {
    DecodeRow(Zeilen.data() + std::size_t(i) * Stride, o, K.Breite, K.Bits, Farben, Masken);
  }
};

std::unique_ptr<Quelle> Lies(Bytes data) {
  // 26 bytes are the 14-byte file header plus the smallest info header.
  if (data.size() < 26 || data[0] != 'B' || data[1] != 'M')
    throw BeschaedigteDaten("Kein BMP: die Datei beginnt nicht mit 'BM' oder ist zu kurz.");
  auto q = std::make_unique<Quelle>();
  Kopf& k = q->K;
  k.Groesse = BmpDecoder::ReadU32(data, 14);
  if (k.Groesse < 12 || k.Groesse > BmpDecoder::HoechstensKopfgroesse || std::uint64_t{k.Groesse} + 14 > data.size())
    throw BeschaedigteDaten("BMP: unbrauchbare Kopfgroesse " + std::to_string(k.Groesse) + ".");
  std::int64_t hoehe;
  if (k.Groesse == 12) {
    k.Breite = BmpDecoder::ReadU16(data, 18);
    hoehe = BmpDecoder::ReadU16(data, 20);
    k.Bits = BmpDecoder::ReadU16(data, 24);
  } else {
    k.Breite = static_cast<std::int32_t>(BmpDecoder::ReadU32(data, 18));
    hoehe = static_cast<std::int32_t>(BmpDecoder::ReadU32(data, 22));
    k.Bits = BmpDecoder::ReadU16(data, 28);
    k.Kompression = BmpDecoder::ReadU32(data, 30);
    if (k.Groesse >= 36) k.Benutzt = BmpDecoder::ReadU32(data, 46);
  }
  // Its negation does not fit the 32-bit Hoehe.
  if (hoehe == -2147483648LL) throw BeschaedigteDaten("BMP: unbrauchbare Hoehe.");
  k.ObenNachUnten = hoehe < 0;
  // A height of -480 thus becomes 480 rows stored top-down.
  k.Hoehe = static_cast<std::int32_t>(hoehe < 0 ? -hoehe : hoehe);
  if (k.Breite <= 0 || k.Hoehe <= 0)
    throw BeschaedigteDaten("BMP: unbrauchbare Masse " + std::to_string(k.Breite) + "x" + std::to_string(k.Hoehe) + ".");
  if (UeberBildpunktgrenze(k.Breite, k.Hoehe))
    throw GrenzeUeberschritten("BMP: " + std::to_string(k.Breite) + "x" + std::to_string(k.Hoehe) +
                               " ueberschreitet den Pixel-Deckel.");
  if (k.Bits != 1 && k.Bits != 4 && k.Bits != 8 && k.Bits != 16 && k.Bits != 24 && k.Bits != 32)
    throw NichtUnterstuetzt("BMP mit " + std::to_string(k.Bits) + " Bit je Bildpunkt wird nicht unterstuetzt.");
  if (k.Kompression == 4 || k.Kompression == 5)
    throw NichtUnterstuetzt("BMP mit eingebettetem JPEG/PNG wird nicht unterstuetzt.");
  if (k.Kompression >= 6)
    throw NichtUnterstuetzt("BMP-Kompression " + std::to_string(k.Kompression) + " wird nicht unterstuetzt.");

  // The depth must be checked by now, because the palette size and the computed offset are shifts
  // by Bits.
  q->Masken = ReadMasks(data, k);
  q->Farben = ReadPalette(data, k);
  const std::uint64_t versatz = ComputeDataOffset(data, k);
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 *
  // 4 = 16 bytes.
  const std::size_t stride = static_cast<std::size_t>((std::uint64_t(k.Breite) * k.Bits + 31) / 32 * 4);
  q->Stride = stride;

  if (k.Kompression == 1 || k.Kompression == 2) {
    if ((k.Kompression == 1 && k.Bits != 8) || (k.Kompression == 2 && k.Bits != 4))
      throw BeschaedigteDaten("BMP: Kompression " + std::to_string(k.Kompression) + " passt nicht zu " +
                            std::to_string(k.Bits) + " Bit je Bildpunkt.");
    // An offset equal to the size passes and gives an empty stream, hence an image entirely of
    // index 0.
    if (versatz > data.size()) throw BeschaedigteDaten("BMP: die Pixeldaten liegen ausserhalb der Datei.");
    q->Rle = BmpDecoder::UnpackRle(data.subspan(static_cast<std::size_t>(versatz)), k.Breite, k.Hoehe, k.Bits, stride);
    q->Zeilen = q->Rle;
  } else {
    const Lesezeiger z(data, BilddatenAbgeschnitten);
    // This check covers every row, the last one's padding included, and is what lets Zeile index
    // by row without testing again.
    if (!z.Enthaelt(versatz, std::uint64_t{stride} * static_cast<std::uint64_t>(k.Hoehe)))
      throw BeschaedigteDaten("BMP: die Pixeldaten sind kuerzer als der Bildkopf angibt.");
    q->Zeilen = z.Teil(versatz, std::uint64_t{stride} * static_cast<std::uint64_t>(k.Hoehe));
  }
  return q;
}

}  // namespace

RgbaImage BmpDecoder::Decode(Bytes data) {
  const std::unique_ptr<Quelle> q = Lies(data);
  const std::size_t breite = static_cast<std::size_t>(q->K.Breite);
  std::vector<std::uint8_t> rgba(breite * static_cast<std::size_t>(q->K.Hoehe) * 4);
  for (std::int32_t i = 0; i < q->K.Hoehe; ++i) q->Zeile(i, rgba.data() + q->Bildzeile(i) * breite * 4);
  return RgbaImage(q->K.Breite, q->K.Hoehe, std::move(rgba));
}

BgraBild BmpDecoder::DecodeBgra(Bytes data) {
  const std::unique_ptr<Quelle> q = Lies(data);
  const std::size_t breite = static_cast<std::size_t>(q->K.Breite);
  BgraBild b{q->K.Breite, q->K.Hoehe, std::vector<std::uint32_t>(breite * static_cast<std::size_t>(q->K.Hoehe))};
  // One row of scratch is reused throughout, so the straight RGBA image never exists in full.
  std::vector<std::uint8_t> zeile(breite * 4);
  for (std::int32_t i = 0; i < q->K.Hoehe; ++i) {
    q->Zeile(i, zeile.data());
    VormultipliziereZeile(zeile.data(), breite, b.Pixels.data() + q->Bildzeile(i) * breite);
  }
  return b;
}

}  // namespace ostrel::imaging
