/*
 * Decodes a PNG held in memory to 8-bit RGBA or to premultiplied 32-bit words. ReadChunks walks
 * the chunks, checks the header and joins the compressed data; DecodeRawIntern then inflates it,
 * undoes the row filters and lays the samples out one byte each in raster order. Entfiltere runs
 * both and prepares transparency and palette, and Decode and DecodeBgra turn its rows into pixels.
 * A 16-bit transparent key has to be matched while the samples are being reduced, because their
 * low bytes are gone afterwards; it travels on as an alpha mask. Keys of lower depths are scaled
 * like the samples and compared when a row is converted.
 */
#include "imaging/png_decoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/grenzen.h"
#include "imaging/vormultipliziert_intern.h"
#include "imaging/zlib_strom_intern.h"

namespace ostrel::imaging {
namespace {

constexpr std::array<std::uint8_t, 8> Signatur{137, 80, 78, 71, 13, 10, 26, 10};

// Compares four bytes, leaving out the terminating null of the name, so typ must hold at least
// four.
bool IstTyp(Bytes typ, const char (&name)[5]) noexcept {
  return std::memcmp(typ.data(), name, 4) == 0;
}

// Copies the chunk so that the result does not depend on the lifetime of the input bytes.
Liste<std::uint8_t> Kopie(Bytes daten) { return MacheListe(std::vector<std::uint8_t>(daten.begin(), daten.end())); }

[[noreturn]] void ZuKurz() { throw BeschaedigteDaten("PNG-Bilddaten zu kurz."); }

// The transparent colour of a 16-bit grey or RGB image, compared against the full
// samples. Comparing only high bytes would clear every pixel that merely shares them.
struct Schluessel16 {
  // Number of entries of Wert in use: 1 for grey, 3 for RGB.
  std::int32_t Kanaele = 0;
  std::array<std::uint16_t, 3> Wert{};
};

struct Proben {
  // One byte per sample, Channels() per pixel, in raster order whatever the depth or interlacing.
  std::vector<std::uint8_t> Werte;
  std::vector<std::uint8_t> Maske;  // per-pixel alpha from a 16-bit key, empty when none
};

// Rows are restored top down and left to right in place, because each filter refers to bytes
// already restored. Bpp is the distance to the corresponding byte of the pixel on the left; the
// first Bpp bytes of a row have no left neighbour, which counts as 0. The sums wrap modulo 256
// through the cast to a byte. The leading filter byte of each row is left where it is.
template <std::size_t Bpp>
void UnfilterZeilen(std::uint8_t* daten, std::size_t zeilen, std::size_t zb) {
  const std::uint8_t* oben = nullptr;  // the first row of a pass has no upper row
  for (std::size_t y = 0; y < zeilen; ++y) {
    std::uint8_t* z = daten + y * (zb + 1);
    const std::uint8_t filter = z[0];
    std::uint8_t* p = z + 1;
    switch (filter) {
      case 0:
        break;
      case 1:
        for (std::size_t i = Bpp; i < zb; ++i) p[i] = static_cast<std::uint8_t>(p[i] + p[i - Bpp]);
        break;
      case 2:
        // A missing upper row counts as zeros, so the first row of a pass stays unchanged.
        if (oben)
          for (std::size_t i = 0; i < zb; ++i) p[i] = static_cast<std::uint8_t>(p[i] + oben[i]);
        break;
      case 3:
        if (oben) {
          for (std::size_t i = 0; i < Bpp && i < zb; ++i) p[i] = static_cast<std::uint8_t>(p[i] + (oben[i] >> 1));
          // The sum is formed as int, so it keeps its ninth bit: left 200 and up 100 average to
          // 150, where an 8-bit sum would give 22.
          for (std::size_t i = Bpp; i < zb; ++i)
            p[i] = static_cast<std::uint8_t>(p[i] + ((p[i - Bpp] + oben[i]) >> 1));
        } else {
          for (std::size_t i = Bpp; i < zb; ++i) p[i] = static_cast<std::uint8_t>(p[i] + (p[i - Bpp] >> 1));
        }
        break;
      case 4:
        if (oben) {
          // With left and upper left both 0, Paeth yields the upper byte, so the first pixel can
          // add it directly.
          for (std::size_t i = 0; i < Bpp && i < zb; ++i) p[i] = static_cast<std::uint8_t>(p[i] + oben[i]);
          for (std::size_t i = Bpp; i < zb; ++i)
            p[i] = static_cast<std::uint8_t>(p[i] + PngDecoder::Paeth(p[i - Bpp], oben[i], oben[i - Bpp]));
        } else {
          // Without an upper row Paeth always picks the left byte: the sub filter.
          for (std::size_t i = Bpp; i < zb; ++i) p[i] = static_cast<std::uint8_t>(p[i] + p[i - Bpp]);
        }
        break;
      default:
        throw BeschaedigteDaten("Unbekannter PNG-Zeilenfilter " + std::to_string(filter) + ".");
    }
    // Points past the filter byte at the restored row, which the next row takes as its upper
    // neighbour.
    oben = p;
  }
}

// Places one unfiltered pass into the sample buffer (the operation ScatterPass).
void ScatterPass(const PngChunks& c, const PngDecoder::Pass& pass, std::int64_t pw, std::int64_t ph,
                 const std::uint8_t* zeilen, std::size_t zb, Proben& aus, const Schluessel16* schluessel) {
  const std::size_t k = static_cast<std::size_t>(c.Channels());
  const std::size_t w = static_cast<std::size_t>(c.Width);
  const std::int32_t tiefe = c.BitDepth;
  for (std::int64_t i = 0; i < ph; ++i) {
    // Every row starts with its filter byte, hence the stride of zb + 1 and the skip of one.
    const std::uint8_t* z = zeilen + i * (zb + 1) + 1;
    // Row i of the pass lands on image row Y0 + i * DY: with Y0 = 4 and DY = 8, rows 0 and 1 go to
    // 4 and 12.
    const std::size_t y = static_cast<std::size_t>(pass.Y0 + i * pass.DY);
    if (tiefe == 8) {
      // The common case without the per-sample depth test: whole pixels, step apart.
      std::uint8_t* ziel = aus.Werte.data() + (y * w + static_cast<std::size_t>(pass.X0)) * k;
      const std::size_t schritt = static_cast<std::size_t>(pass.DX) * k;
      for (std::int64_t j = 0; j < pw; ++j, ziel += schritt, z += k) std::memcpy(ziel, z, k);
      continue;
    }
    for (std::int64_t j = 0; j < pw; ++j) {
      const std::size_t x = static_cast<std::size_t>(pass.X0 + j * pass.DX);
      std::uint8_t* ziel = aus.Werte.data() + (y * w + x) * k;
      const std::size_t h = static_cast<std::size_t>(j) * k;
      if (tiefe == 16) {
        // Starts as true only when there is a key, then survives only while every channel matches
        // in all 16 bits. The high bytes are stored in either case.
        bool gleich = schluessel != nullptr;
        for (std::size_t n = 0; n < k; ++n) {
          ziel[n] = z[2 * (h + n)];
          if (gleich) gleich = Lesezeiger::Be16(z + 2 * (h + n)) == schluessel->Wert[n];
        }
        if (gleich) aus.Maske[y * w + x] = 0;
      } else {
        // Depths 1, 2 and 4 are unpacked to one byte per sample but not scaled, since palette
        // indices must keep their value.
        for (std::size_t n = 0; n < k; ++n) ziel[n] = PngDecoder::ReadSubByte(z, h + n, tiefe);
      }
    }
  }
}

// Sizes everything from the header before inflating, so the budget check comes ahead of the large
// allocations. The key, if given, must belong to a 16-bit image: the mask starts out opaque, and
// only the 16-bit paths clear entries in it.
Proben DecodeRawIntern(const PngChunks& c, const Schluessel16* schluessel) {
  const std::int64_t kanaele = c.Channels();
  std::array<PngDecoder::Pass, 7> paesse{};
  std::size_t anzahl = 0;
  if (c.Interlaced)
    for (const auto& p : PngDecoder::Adam7) paesse[anzahl++] = p;
  else
    paesse[anzahl++] = {0, 0, 1, 1};

  std::uint64_t erwartet = 0;
  for (std::size_t i = 0; i < anzahl; ++i) {
    const std::int64_t pw = PngDecoder::PassSize(c.Width, paesse[i].X0, paesse[i].DX);
    const std::int64_t ph = PngDecoder::PassSize(c.Height, paesse[i].Y0, paesse[i].DY);
    // Each row takes one filter byte plus its samples rounded up to whole bytes: 5 pixels of 1-bit
    // grey need 1 + 1 bytes, so 3 rows need 6. Passes without pixels have no rows in the stream,
    // not even filter bytes.
    if (pw > 0 && ph > 0) erwartet += static_cast<std::uint64_t>(ph) * (1 + (pw * kanaele * c.BitDepth + 7) / 8);
  }
  const std::uint64_t probenZahl = static_cast<std::uint64_t>(c.Width) * static_cast<std::uint64_t>(c.Height) *
                                   static_cast<std::uint64_t>(kanaele);
  if (erwartet > PngDecoder::HoechstensRohBytes || probenZahl > PngDecoder::HoechstensRohBytes)
    throw BeschaedigteDaten("PNG-Bild ueberschreitet das Speicherbudget.");

  std::vector<std::uint8_t> roh = PngDecoder::Inflate(Bytes(*c.Idat), static_cast<std::size_t>(erwartet));
  // Filters work on whole bytes, so depths below 8 use a distance of 1; 1-bit grey would otherwise
  // give 0. RGB at 16 bits gives 6.
  const std::size_t bpp = std::max<std::size_t>(1, static_cast<std::size_t>(kanaele * c.BitDepth / 8));

  Proben aus;
  if (schluessel) aus.Maske.assign(static_cast<std::size_t>(c.Width) * static_cast<std::size_t>(c.Height), 255);
  // Without interlacing, 8- and 16-bit rows compact in place: every sample moves to a
  // lower index (past the filter bytes), so a forward pass never overwrites one unread.
  const bool inPlace = !c.Interlaced && c.BitDepth >= 8;
  if (!inPlace) aus.Werte.assign(probenZahl, 0);

  std::size_t pos = 0;
  for (std::size_t i = 0; i < anzahl; ++i) {
    const PngDecoder::Pass& pass = paesse[i];
    const std::int64_t pw = PngDecoder::PassSize(c.Width, pass.X0, pass.DX);
    const std::int64_t ph = PngDecoder::PassSize(c.Height, pass.Y0, pass.DY);
    // The same passes are skipped here as in the size sum, otherwise pos would drift away from the
    // data.
    if (pw <= 0 || ph <= 0) continue;
    const std::size_t zb = static_cast<std::size_t>((pw * kanaele * c.BitDepth + 7) / 8);
    const std::size_t bytes = static_cast<std::size_t>(ph) * (zb + 1);
    if (bytes > roh.size() - pos) ZuKurz();
    PngDecoder::Unfilter(roh.data() + pos, static_cast<std::size_t>(ph), zb, bpp);
    if (inPlace) {
      const std::size_t w = static_cast<std::size_t>(pw) * static_cast<std::size_t>(kanaele);
      std::uint8_t* d = roh.data();
      for (std::size_t y = 0; y < static_cast<std::size_t>(ph); ++y) {
        const std::uint8_t* z = roh.data() + y * (zb + 1) + 1;
        std::uint8_t* ziel = d + y * w;
        if (c.BitDepth == 8) {
          // Source and target overlap, so memcpy is ruled out. With 6 bytes per row, row 2 moves
          // from offset 15 to 12.
          std::memmove(ziel, z, w);
        } else {
          std::uint8_t* maske = schluessel ? aus.Maske.data() + y * static_cast<std::size_t>(pw) : nullptr;
          // h counts samples and px pixels, because the mask has one entry per pixel while the row
          // has one per channel.
          for (std::size_t h = 0, px = 0; h < w; h += kanaele, ++px) {
            bool gleich = maske != nullptr;
            for (std::size_t n = 0; n < static_cast<std::size_t>(kanaele); ++n) {
              if (gleich) gleich = Lesezeiger::Be16(z + 2 * (h + n)) == schluessel->Wert[n];
              ziel[h + n] = z[2 * (h + n)];
            }
            if (gleich) maske[px] = 0;
          }
        }
      }
      // Cuts off what the compaction left behind the last sample, so the inflated buffer itself
      // becomes the result without a second one.
      roh.resize(probenZahl);
      aus.Werte = std::move(roh);
      return aus;
    }
    ScatterPass(c, pass, pw, ph, roh.data() + pos, zb, aus, schluessel);
    // Passes lie one after the other in the inflated data, each with its own row length.
    pos += bytes;
  }
  return aus;
}

}  // namespace

std::string PngChunks::ToString() const {
  // Shows whether an array is present, not its contents.
  auto feld = [](const Liste<std::uint8_t>& a) { return a ? "Byte[]" : ""; };
  return Druckform("PngChunks")
      .Feld("Width", Width)
      .Feld("Height", Height)
      .Feld("BitDepth", BitDepth)
      .Feld("ColorType", ColorType)
      .Feld("Interlaced", Interlaced)
      .Feld("Palette", feld(Palette))
      .Feld("Transparency", feld(Transparency))
      .Feld("Idat", feld(Idat))
      .Feld("Channels", Channels())
      .Fertig();
}

bool PngDecoder::IsPng(Bytes bytes) noexcept {
  // The length is tested first because std::equal reads as many bytes as the signature has.
  return bytes.size() >= 8 && std::equal(Signatur.begin(), Signatur.end(), bytes.begin());
}

// Chunks are gathered first and judged afterwards, so their order matters little here: a palette
// is checked once the walk has ended. IDAT parts stay views into the input until the header has
// passed, which spares the copy for files that are rejected. Other chunk types are stepped over,
// and a file may end without IEND.
PngChunks PngDecoder::ReadChunks(Bytes bytes) {
  if (!IsPng(bytes)) throw BeschaedigteDaten("Kein PNG (Signatur fehlt).");
  const Lesezeiger z(bytes, "PNG-Chunk abgeschnitten.");
  std::optional<Bytes> ihdr;
  Liste<std::uint8_t> palette, trns;
  std::vector<Bytes> idat;
  std::uint64_t idatSumme = 0;
  std::uint64_t pos = 8;
  while (bytes.size() - pos >= 8) {
    const std::uint32_t laenge = z.U32(pos);
    // The 12 bytes are length, type and checksum around the data. Adding them in 64 bits keeps a
    // large length from wrapping, and the test guarantees that pos stays within the input, so the
    // subtraction in the loop condition cannot underflow.
    if (laenge >= 0x80000000u || !z.Enthaelt(pos, std::uint64_t{laenge} + 12)) z.Wirf();
    const Bytes typ = z.Teil(pos + 4, 4);
    const Bytes daten = z.Teil(pos + 8, laenge);
    if (IstTyp(typ, "IHDR")) {
      if (laenge < 13) throw BeschaedigteDaten("IHDR zu kurz.");
      ihdr = daten;
    } else if (IstTyp(typ, "PLTE")) {
      // The first palette counts; later ones are ignored.
      if (!palette) palette = Kopie(daten);
    } else if (IstTyp(typ, "tRNS")) {
      if (!trns) trns = Kopie(daten);
    } else if (IstTyp(typ, "IDAT")) {
      idatSumme += laenge;
      // Checked as the sum grows, before the parts are joined. The limit also keeps the size
      // within the 32-bit count that Inflate hands to zlib.
      if (idatSumme > HoechstensIdatBytes) throw BeschaedigteDaten("PNG-IDAT ueberschreitet das Speicherbudget.");
      idat.push_back(daten);
    } else if (IstTyp(typ, "IEND")) {
      break;
    }
    pos += std::uint64_t{laenge} + 12;
  }

  if (!ihdr) throw BeschaedigteDaten("PNG ohne gueltigen IHDR.");
  const Lesezeiger kopf(*ihdr, BilddatenAbgeschnitten);
  PngChunks c;
  // Values from 2^31 up turn negative in the cast and are caught by the test for sizes of 0 or
  // less.
  c.Width = static_cast<std::int32_t>(kopf.U32(0));
  c.Height = static_cast<std::int32_t>(kopf.U32(4));
  c.BitDepth = kopf.U8(8);
  c.ColorType = kopf.U8(9);
  const int kompression = kopf.U8(10), filter = kopf.U8(11), interlace = kopf.U8(12);
  if (c.Width <= 0 || c.Height <= 0) throw BeschaedigteDaten("PNG ohne gueltigen IHDR.");
  if (kompression != 0)
    throw NichtUnterstuetzt("PNG mit Kompressionsverfahren " + std::to_string(kompression) +
                            " wird nicht unterstuetzt (der Standard kennt nur 0 = Deflate).");
  if (filter != 0)
    throw NichtUnterstuetzt("PNG mit Filterverfahren " + std::to_string(filter) +
                            " wird nicht unterstuetzt (der Standard kennt nur 0).");
  if (interlace >= 2)
    throw NichtUnterstuetzt("PNG mit Interlace-Verfahren " + std::to_string(interlace) +
                            " wird nicht unterstuetzt (der Standard kennt nur 0 = keines und 1 = Adam7).");
  c.Interlaced = interlace == 1;
  PruefeKopf(c.Width, c.Height, c.BitDepth, c.ColorType, palette);
  c.Palette = std::move(palette);
  c.Transparency = std::move(trns);
  std::vector<std::uint8_t> alle;
  // One zlib stream may be split across IDAT chunks at any byte, so the parts are joined in file
  // order before inflating.
  alle.reserve(static_cast<std::size_t>(idatSumme));
  for (Bytes teil : idat) alle.insert(alle.end(), teil.begin(), teil.end());
  c.Idat = MacheListe(std::move(alle));
  return c;
}

// Rejects a header before any image memory is requested. The pixel limit is tested ahead of colour
// type and palette, so an oversized image reports its size even if those are wrong too.
void PngDecoder::PruefeKopf(std::int32_t width, std::int32_t height, std::int32_t bitDepth, std::int32_t colorType,
                            const Liste<std::uint8_t>& palette) {
  if (width <= 0 || height <= 0) throw BeschaedigteDaten("PNG ohne gueltigen IHDR.");
  if (UeberBildpunktgrenze(width, height))
    throw GrenzeUeberschritten("PNG ist zu gross: " + std::to_string(width) + "x" + std::to_string(height) +
                               " Pixel ueberschreitet die Grenze von " + std::to_string(Bildpunktgrenze()) + " Pixeln.");
  ValidateColorTypeAndDepth(colorType, bitDepth);
  // Palette images need at least one complete RGB entry and no partial one; Entfiltere relies on
  // this when it divides the size by 3.
  if (colorType == 3 && (!palette || palette->size() < 3 || palette->size() % 3 != 0))
    throw BeschaedigteDaten("Indexed-PNG mit fehlender/ungueltiger PLTE.");
}

void PngDecoder::ValidateColorTypeAndDepth(std::int32_t colorType, std::int32_t bitDepth) {
  if (colorType == 1 || colorType == 5 || colorType > 6 || colorType < 0)
    throw BeschaedigteDaten("Unbekannter PNG-Farbtyp " + std::to_string(colorType) + ".");
  bool erlaubt = false;
  switch (colorType) {
    case 0: erlaubt = bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16; break;
    case 3: erlaubt = bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8; break;
    // Reached by types 2, 4 and 6, as the others were handled or rejected above.
    default: erlaubt = bitDepth == 8 || bitDepth == 16; break;
  }
  if (!erlaubt)
    throw NichtUnterstuetzt("PNG mit Farbtyp " + std::to_string(colorType) + " und " + std::to_string(bitDepth) +
                            " Bit wird nicht unterstuetzt \u2014 diese Kombination ist im PNG-Standard nicht vorgesehen.");
}

// Counts the positions start, start + step and so on below extent, by rounding up. For start 4 and
// step 8, an extent of 5 gives 8 / 8 = 1 and an extent of 4 gives 7 / 8 = 0. For start 1 and step
// 2, an extent of 5 gives 2, namely columns 1 and 3.
std::int64_t PngDecoder::PassSize(std::int64_t extent, std::int32_t start, std::int32_t step) noexcept {
  return std::max<std::int64_t>(0, (extent + step - start - 1) / step);
}

// The Adler-32 checksum is verified when the stream's end lies within the data: the
// image bytes are complete by then, but a wrong checksum means the data is not what was
// written. A stream that stops after the last image byte, without its checksum, is
// accepted, as are any bytes after the expected size (they are never inflated).
std::vector<std::uint8_t> PngDecoder::Inflate(Bytes zlib, std::size_t expected) {
  std::vector<std::uint8_t> aus(expected);
  ZlibStrom inflater;
  z_stream& s = inflater.s;
  // Throws inside a try block so that the zlib message becomes the nested cause of the general
  // one. It does not return, which the loop below relies on.
  auto beschaedigt = [&](int code) {
    const std::string innen = std::string("Deflate: ") + (s.msg ? s.msg : "Fehler") + " (" + std::to_string(code) + ").";
    try {
      throw BeschaedigteDaten(innen);
    } catch (...) {
      std::throw_with_nested(BeschaedigteDaten("PNG-Bilddaten (Deflate) sind beschaedigt."));
    }
  };
  // The next_in field may be declared non-const; inflate reads the input without writing to it.
  s.next_in = const_cast<Bytef*>(zlib.data());
  s.avail_in = static_cast<uInt>(zlib.size());
  s.next_out = aus.data();
  s.avail_out = static_cast<uInt>(expected);
  int code = Z_OK;
  while (s.avail_out > 0) {
    code = inflate(&s, Z_SYNC_FLUSH);
    if (code == Z_STREAM_END) break;
    // No preset dictionary is ever supplied, so a stream that asks for one is treated as damaged.
    if (code == Z_NEED_DICT) code = Z_DATA_ERROR;
    if (code == Z_DATA_ERROR || code == Z_MEM_ERROR || code == Z_STREAM_ERROR) beschaedigt(code);
    if (code == Z_BUF_ERROR) break;  // input used up
  }
  if (s.avail_out > 0) ZuKurz();
  // The output can be full before zlib has read the trailer. One more call with a single spare
  // byte lets it get there; if that byte is filled, more image data follows and the checksum is
  // not judged.
  if (code != Z_STREAM_END && s.avail_in > 0) {
    std::uint8_t mehr = 0;
    s.next_out = &mehr;
    s.avail_out = 1;
    code = inflate(&s, Z_SYNC_FLUSH);
    if (code == Z_DATA_ERROR && s.avail_out == 1 && s.msg && std::strcmp(s.msg, "incorrect data check") == 0)
      beschaedigt(code);
  }
  return aus;
}

// Picks the instance whose pixel distance is a compile-time constant. DecodeRawIntern passes 1, 2,
// 3, 4, 6 or 8, and the last one takes the default.
void PngDecoder::Unfilter(std::uint8_t* data, std::size_t rows, std::size_t rowBytes, std::size_t bpp) {
  switch (bpp) {
    case 1: UnfilterZeilen<1>(data, rows, rowBytes); break;
    case 2: UnfilterZeilen<2>(data, rows, rowBytes); break;
    case 3: UnfilterZeilen<3>(data, rows, rowBytes); break;
    case 4: UnfilterZeilen<4>(data, rows, rowBytes); break;
    case 6: UnfilterZeilen<6>(data, rows, rowBytes); break;
    default: UnfilterZeilen<8>(data, rows, rowBytes); break;
  }
}

// Chooses the neighbour closest to left + up - upLeft; the three distances are that estimate
// simplified. For 10, 20 and 12 the estimate is 18, the distances are 8, 2 and 6, and up wins.
// Ties must go to left, then up, or the restored bytes differ from those that were encoded.
std::uint8_t PngDecoder::Paeth(std::uint8_t left, std::uint8_t up, std::uint8_t upLeft) noexcept {
  const int pa = std::abs(up - upLeft);
  const int pb = std::abs(left - upLeft);
  const int pc = std::abs(left + up - 2 * upLeft);
  if (pa <= pb && pa <= pc) return left;
  return pb <= pc ? up : upLeft;
}

// The leftmost sample sits in the highest bits. At depth 2, index 5 is the second sample of byte
// 1, so the shift is 8 - 2 * 2 = 4. The depth must be 1, 2, 4 or 8; with 16, proByte would be 0
// and the division fail.
std::uint8_t PngDecoder::ReadSubByte(const std::uint8_t* row, std::size_t index, std::int32_t depth) noexcept {
  const std::size_t proByte = static_cast<std::size_t>(8 / depth);
  const int schub = 8 - depth * static_cast<int>(index % proByte + 1);
  return static_cast<std::uint8_t>((row[index / proByte] >> schub) & ((1 << depth) - 1));
}

// Spreads the range so that the highest value becomes 255: at depth 2 the values 0 to 3 become 0,
// 85, 170 and 255. Meant for grey samples, as palette indices would be destroyed.
void PngDecoder::StretchGray(std::vector<std::uint8_t>& samples, std::int32_t depth) noexcept {
  const int hoechst = (1 << depth) - 1;
  for (auto& v : samples) v = static_cast<std::uint8_t>(v * 255 / hoechst);
}

// Below 8 bits this must use the same formula as StretchGray, because the key is compared with
// stretched samples: at depth 2, key and sample 2 both become 170. Key bits above the depth are
// dropped.
std::uint32_t PngDecoder::ScaleKey(std::uint32_t key, std::int32_t depth) noexcept {
  if (depth == 16) return key & 0xFFFF;  // compared against full samples
  if (depth == 8) return key & 0xFF;
  const std::uint32_t hoechst = (1u << depth) - 1;
  return (key & hoechst) * 255 / hoechst;
}

std::vector<std::uint8_t> PngDecoder::DecodeRaw(const PngChunks& chunks) {
  return DecodeRawIntern(chunks, nullptr).Werte;
}

namespace {

// The samples after unfiltering and how their rows become RGBA.
struct Zeilen {
  PngChunks Kopf;
  Proben P;
  std::size_t Kanaele = 0;
  // Set when Schluessel holds a key for an image of at most 8 bits per sample; 16-bit keys act
  // through P.Maske instead.
  bool Schluessel8 = false;
  std::array<std::uint8_t, 3> Schluessel{};
  std::array<std::uint8_t, 256 * 4> Tafel{};  // palette entries as RGBA

  // Row y as premultiplied words; opaque rows and palettes without a detour through
  // RGBA, the others through `zeile` (w RGBA pixels).
  void AlsBgra(std::size_t y, std::uint32_t* o, std::uint8_t* zeile, const std::array<std::uint32_t, 256>& woerter) const {
    const std::size_t w = static_cast<std::size_t>(Kopf.Width);
    const std::uint8_t* q = P.Werte.data() + y * w * Kanaele;
    // A colour key in either form makes single pixels transparent, which rules out the direct
    // paths for grey and RGB.
    const bool deckend = !Schluessel8 && P.Maske.empty();
    if (Kopf.ColorType == 3) {
      // The words were premultiplied once for the whole palette, so the caller must fill them for
      // colour type 3.
      for (std::size_t i = 0; i < w; ++i) o[i] = woerter[q[i]];
    } else if (Kopf.ColorType == 2 && deckend) {
      for (std::size_t i = 0; i < w; ++i, q += 3)
        o[i] = 0xFF000000u | std::uint32_t{q[0]} << 16 | std::uint32_t{q[1]} << 8 | q[2];
    } else if (Kopf.ColorType == 0 && deckend) {
      // The multiplication repeats the grey byte in three places: 0x7F becomes 0x7F7F7F.
      for (std::size_t i = 0; i < w; ++i) o[i] = 0xFF000000u | std::uint32_t{q[i]} * 0x010101u;
    } else if (Kopf.ColorType == 6) {
      // These samples already are RGBA, and colour type 6 gets no key, so no mask has to be
      // applied.
      VormultipliziereZeile(q, w, o);
    } else {
      AlsRgba(y, zeile);
      VormultipliziereZeile(zeile, w, o);
    }
  }

  // Row y of the image into w RGBA pixels at o.
  void AlsRgba(std::size_t y, std::uint8_t* o) const {
    const std::size_t w = static_cast<std::size_t>(Kopf.Width);
    const std::uint8_t* q = P.Werte.data() + y * w * Kanaele;
    // The loops advance o, but the mask step at the end needs the start of the row.
    std::uint8_t* const anfang = o;
    switch (Kopf.ColorType) {
      case 0:
        for (std::size_t i = 0; i < w; ++i, o += 4) {
          o[0] = o[1] = o[2] = q[i];
          o[3] = Schluessel8 && q[i] == Schluessel[0] ? 0 : 255;
        }
        break;
      case 2:
        for (std::size_t i = 0; i < w; ++i, o += 4, q += 3) {
          o[0] = q[0];
          o[1] = q[1];
          o[2] = q[2];
          o[3] = Schluessel8 && q[0] == Schluessel[0] && q[1] == Schluessel[1] && q[2] == Schluessel[2] ? 0 : 255;
        }
        break;
      case 3:
        // The table has 256 entries, so every byte value is a valid index even if the palette is
        // shorter.
        for (std::size_t i = 0; i < w; ++i, o += 4) std::memcpy(o, &Tafel[q[i] * 4], 4);
        break;
      case 4:
        for (std::size_t i = 0; i < w; ++i, o += 4, q += 2) {
          o[0] = o[1] = o[2] = q[0];
          o[3] = q[1];
        }
        break;
      default:
        std::memcpy(o, q, w * 4);
        break;
    }
    if (!P.Maske.empty()) {
      const std::uint8_t* m = P.Maske.data() + y * w;
      // Replaces the 255 written above with the result of the 16-bit key comparison.
      for (std::size_t i = 0; i < w; ++i) anfang[i * 4 + 3] = m[i];
    }
  }
};

Zeilen Entfiltere(Bytes bytes) {
  Zeilen z;
  z.Kopf = PngDecoder::ReadChunks(bytes);
  const PngChunks& c = z.Kopf;
  const std::int32_t typ = c.ColorType;
  const Liste<std::uint8_t>& t = c.Transparency;
  // A tRNS chunk too short for its colour type is ignored rather than rejected. For palettes it
  // holds alpha values instead of a key and is handled further down.
  const bool schluesselTrns = t && ((typ == 0 && t->size() >= 2) || (typ == 2 && t->size() >= 6));

  Schluessel16 s16;
  if (schluesselTrns) {
    s16.Kanaele = typ == 0 ? 1 : 3;
    // Key values are stored as 16-bit big-endian numbers at every depth.
    for (int n = 0; n < s16.Kanaele; ++n) s16.Wert[n] = Lesezeiger::Be16(t->data() + 2 * n);
  }
  z.P = DecodeRawIntern(c, schluesselTrns && c.BitDepth == 16 ? &s16 : nullptr);
  // Must come before any row is converted, since the scaled key is compared with stretched values.
  if (typ == 0 && c.BitDepth < 8) PngDecoder::StretchGray(z.P.Werte, c.BitDepth);
  z.Kanaele = static_cast<std::size_t>(c.Channels());
  z.Schluessel8 = schluesselTrns && c.BitDepth != 16;
  if (z.Schluessel8)
    for (int n = 0; n < s16.Kanaele; ++n)
      z.Schluessel[n] = static_cast<std::uint8_t>(PngDecoder::ScaleKey(s16.Wert[n], c.BitDepth));
  if (typ == 3) {
    // Indices past the palette are black and opaque; tRNS reaches only palette entries.
    const std::size_t eintraege = c.Palette->size() / 3;
    for (std::size_t i = 0; i < 256; ++i) {
      if (i < eintraege) std::memcpy(&z.Tafel[i * 4], c.Palette->data() + i * 3, 3);
      // Entries beyond the end of tRNS are opaque: with 4 colours and 2 alpha bytes, entries 2 and
      // 3 get 255.
      z.Tafel[i * 4 + 3] = t && i < t->size() && i < eintraege ? (*t)[i] : 255;
    }
  }
  return z;
}

}  // namespace

RgbaImage PngDecoder::Decode(Bytes bytes) {
  Zeilen z = Entfiltere(bytes);
  const PngChunks& c = z.Kopf;
  // The samples already have the target layout, so the buffer is moved instead of converted row by
  // row.
  if (c.ColorType == 6) return RgbaImage(c.Width, c.Height, std::move(z.P.Werte));
  const std::size_t w = static_cast<std::size_t>(c.Width), h = static_cast<std::size_t>(c.Height);
  std::vector<std::uint8_t> rgba(w * h * 4);
  for (std::size_t y = 0; y < h; ++y) z.AlsRgba(y, rgba.data() + y * w * 4);
  return RgbaImage(c.Width, c.Height, std::move(rgba));
}

BgraBild PngDecoder::DecodeBgra(Bytes bytes) {
  const Zeilen z = Entfiltere(bytes);
  const PngChunks& c = z.Kopf;
  const std::size_t w = static_cast<std::size_t>(c.Width), h = static_cast<std::size_t>(c.Height);
  BgraBild b{c.Width, c.Height, std::vector<std::uint32_t>(w * h)};
  // One scratch row serves the whole image, as AlsBgra refills it each time it needs it.
  std::vector<std::uint8_t> zeile(w * 4);
  std::array<std::uint32_t, 256> woerter{};
  // Premultiplying the 256 table entries once reduces each palette pixel to a lookup.
  if (c.ColorType == 3) VormultipliziereZeile(z.Tafel.data(), 256, woerter.data());
  for (std::size_t y = 0; y < h; ++y) z.AlsBgra(y, b.Pixels.data() + y * w, zeile.data(), woerter);
  return b;
}

}  // namespace ostrel::imaging
