/*
 * Turns the merged image of a PSD or PSB into RGBA. Decode checks the header, walks over three
 * length-prefixed sections with a running position, keeping the first as colour data, and compares
 * the remaining bytes with the least the compression could need before it allocates. Each
 * compression fills the same buffer, whole planes one after another and at most four of them. Row
 * prediction is undone after inflating, and Compose then fetches 8-bit values through Sample and
 * combines them by colour mode.
 */
#include "imaging/psd_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "base/fehler.h"
#include "imaging/grenzen.h"
#include "imaging/zlib_strom_intern.h"

namespace ostrel::imaging {
namespace {

// Composing reads at most the first four planes (RGB and alpha, CMYK); later channels
// are checked like the others but not kept, so a document with many channels costs no
// memory for them.
constexpr std::size_t HoechstensGenutzteEbenen = 4;

// Header values shared by Decode, Sample and Compose. Once Decode has checked them, width, height
// and channel count are positive and Tiefe is 1, 8 or 16; Sample and Compose depend on that.
// Farbdaten is the first section, used as the palette when Modus is 2.
struct Kopf {
  int Version = 1;
  std::int32_t Kanaele = 0, Breite = 0, Hoehe = 0;
  int Tiefe = 0, Modus = 0;
  Bytes Farbdaten;
};

// A section of a 4-byte (PSB layer section: 8-byte) signed length and its bytes.
Bytes ReadSection(const Lesezeiger& z, std::uint64_t& pos, int laengenBytes) {
  // The length field is tested before it is read, and the body before it is taken. On return pos
  // stands behind the section, so successive calls walk the file.
  if (!z.Enthaelt(pos, static_cast<std::uint64_t>(laengenBytes))) throw BeschaedigteDaten("PSD: ein Abschnitt fehlt.");
  // Both forms end up signed: a 4-byte length of 0xFFFFFFFF becomes -1 and is refused below,
  // rather than passing as nearly 4 GiB. The 8-byte form has its high half first.
  const std::int64_t laenge = laengenBytes == 8 ? static_cast<std::int64_t>((std::uint64_t{z.U32(pos)} << 32) |
                                                                           z.U32(pos + 4))
                                                : static_cast<std::int32_t>(z.U32(pos));
  pos += static_cast<std::uint64_t>(laengenBytes);
  if (laenge < 0 || !z.Enthaelt(pos, static_cast<std::uint64_t>(laenge)))
    throw BeschaedigteDaten("PSD: ein Abschnitt reicht ueber das Dateiende hinaus.");
  const Bytes teil = z.Teil(pos, static_cast<std::uint64_t>(laenge));
  pos += static_cast<std::uint64_t>(laenge);
  return teil;
}

// The zlib stream into the kept planes; what follows is inflated into scratch space
// only to find damage. An early end leaves zeros.
void Inflate(Bytes strom, std::vector<std::uint8_t>& ebenen, std::uint64_t gesamt) {
  ZlibStrom inflater;
  z_stream& s = inflater.s;
  std::array<std::uint8_t, 65536> rest;
  std::uint64_t geschrieben = 0;
  std::size_t eingabe = 0;
  for (;;) {
    if (s.avail_in == 0 && eingabe < strom.size()) {
      // zlib counts its input in the 32-bit avail_in, so a long stream is handed over in slices of
      // at most 1 GiB.
      const std::size_t n = std::min<std::size_t>(strom.size() - eingabe, 1u << 30);
      s.next_in = const_cast<Bytef*>(strom.data() + eingabe);
      s.avail_in = static_cast<uInt>(n);
      eingabe += n;
    }
    const bool behalten = geschrieben < ebenen.size();
    // The output space ends exactly where the kept planes end, so the switch to scratch space
    // falls on that boundary: with five channels of 100 bytes, 400 go to the planes and 100 to
    // rest. gesamt must be at least ebenen.size(), or the subtraction would wrap.
    const std::uint64_t frei = behalten ? ebenen.size() - geschrieben : std::min<std::uint64_t>(rest.size(), gesamt - geschrieben);
    // Everything the header declares has been produced; whatever the stream holds beyond that is
    // not inflated.
    if (frei == 0) return;
    s.next_out = behalten ? ebenen.data() + geschrieben : rest.data();
    s.avail_out = static_cast<uInt>(std::min<std::uint64_t>(frei, 1u << 30));
    const uInt vorher = s.avail_out;
    const int code = inflate(&s, Z_NO_FLUSH);
    // The drop in avail_out is what this call produced, and it is added before the return code is
    // looked at, so that the next turn continues at the right byte.
    geschrieben += vorher - s.avail_out;
    if (code == Z_STREAM_END) return;
    if (code == Z_BUF_ERROR && s.avail_in == 0 && eingabe == strom.size()) return;  // ended early
    // Z_BUF_ERROR only means that this call could make no progress. If input is still to be handed
    // over, the next turn supplies it; the other codes left here mean a stream that cannot be
    // continued.
    if (code != Z_OK && code != Z_BUF_ERROR) throw BeschaedigteDaten("PSD: der ZIP-komprimierte Kanal ist unbrauchbar.");
  }
}

// Compression 3 stores each row as differences to its left neighbour: bytes at depth
// 8, big-endian samples at depth 16, both modulo their width.
void UndoPrediction(std::vector<std::uint8_t>& ebenen, std::size_t zeilenBytes, int tiefe) {
  // Each row is undone by itself, as its first sample is stored as it is.
  for (std::size_t anfang = 0; anfang + zeilenBytes <= ebenen.size(); anfang += zeilenBytes) {
    std::uint8_t* z = ebenen.data() + anfang;
    if (tiefe == 8) {
      // Works in place from left to right, because z[i - 1] must already be restored: 10, 5, 250
      // becomes 10, 15, 9, the last being 265 modulo 256.
      for (std::size_t i = 1; i < zeilenBytes; ++i) z[i] = static_cast<std::uint8_t>(z[i] + z[i - 1]);
    } else {
      std::uint16_t links = Lesezeiger::Be16(z);
      for (std::size_t i = 2; i + 1 < zeilenBytes; i += 2) {
        // Adds whole samples so that a carry reaches the high byte: 0x00FF plus 0x0001 gives
        // 0x0100, which separate byte sums would miss.
        links = static_cast<std::uint16_t>(links + Lesezeiger::Be16(z + i));
        z[i] = static_cast<std::uint8_t>(links >> 8);
        z[i + 1] = static_cast<std::uint8_t>(links);
      }
    }
  }
}

// Gives pixel i of one plane as an 8-bit value, or 0 when the position lies past the plane. For
// depth 1 a set bit is 0 (black) and a clear one 255.
std::uint8_t Sample(const std::uint8_t* ebene, std::size_t ebenenBytes, std::size_t i, const Kopf& k) {
  std::size_t pos;
  if (k.Tiefe == 1) {
    // Rows of 1-bit planes are padded to whole bytes, so i must be split into row and column: at
    // width 10, i = 13 is row 1, column 3, found in byte 1 * 2 + 0 = 2 at bit 4.
    const std::size_t x = i % static_cast<std::size_t>(k.Breite), y = i / static_cast<std::size_t>(k.Breite);
    pos = y * ((static_cast<std::size_t>(k.Breite) + 7) / 8) + x / 8;
    if (pos >= ebenenBytes) return 0;
    return (ebene[pos] >> (7 - x % 8)) & 1 ? 0 : 255;
  }
  // At depth 16 this picks the high byte, which comes first, and drops the low one: 0x80FF becomes
  // 0x80.
  pos = k.Tiefe == 8 ? i : 2 * i;
  return pos < ebenenBytes ? ebene[pos] : 0;
}

RgbaImage Compose(const std::vector<std::uint8_t>& ebenen, std::size_t ebenenBytes, const Kopf& k) {
  const std::size_t n = static_cast<std::size_t>(k.Breite) * static_cast<std::size_t>(k.Hoehe);
  const std::size_t kanaele = static_cast<std::size_t>(k.Kanaele);
  // Plane numbers must stay within the planes kept by Decode. The branches below ensure this by
  // testing the channel count before they ask for planes 1 to 3.
  auto s = [&](std::size_t ebene, std::size_t i) { return Sample(ebenen.data() + ebene * ebenenBytes, ebenenBytes, i, k); };
  std::vector<std::uint8_t> rgba(n * 4);
  std::uint8_t* o = rgba.data();
  for (std::size_t i = 0; i < n; ++i, o += 4) {
    o[3] = 255;
    // The palette holds 256 reds, then 256 greens, then 256 blues, hence the offsets and the 768
    // bytes. With less colour data the index itself is shown as grey by the last branch.
    if (k.Modus == 2 && k.Farbdaten.size() >= 768) {
      const std::size_t j = s(0, i);
      o[0] = k.Farbdaten[j];
      o[1] = k.Farbdaten[256 + j];
      o[2] = k.Farbdaten[512 + j];
    } else if (k.Modus == 3 && kanaele >= 3) {
      o[0] = s(0, i);
      o[1] = s(1, i);
      o[2] = s(2, i);
      if (kanaele >= 4) o[3] = s(3, i);
    } else if (k.Modus == 4 && kanaele >= 4) {
      const unsigned schwarz = s(3, i);
      // The stored CMYK values are inverted, 255 meaning no ink, so multiplying by the black plane
      // darkens: 200 with black at 128 gives 200 * 128 / 255 = 100, and with black at 255 stays
      // 200.
      for (std::size_t c = 0; c < 3; ++c) o[c] = static_cast<std::uint8_t>(s(c, i) * schwarz / 255);
    } else {
      // Also catches modes with too few channels: they are shown as grey from the first plane
      // instead of being refused.
      o[0] = o[1] = o[2] = s(0, i);
    }
  }
  return RgbaImage(k.Breite, k.Hoehe, std::move(rgba));
}

}  // namespace

std::uint64_t PsdDecoder::MindestBytes(std::uint64_t rows, std::uint64_t rowBytes, int compression,
                                       int zaehlerBytes) noexcept {
  switch (compression) {
    case 0: return rows * rowBytes;
    // The table of row counts, plus two bytes for each run of at most 128: a row of 300 bytes
    // needs three runs, so at least 6 bytes.
    case 1: return rows * static_cast<std::uint64_t>(zaehlerBytes) + (rowBytes + 127) / 128 * 2 * rows;
    case 2:
    // Deflate expands by at most about 1032 to 1, so 1,000,000 bytes of planes need at least 969
    // bytes of stream.
    case 3: return (rows * rowBytes + 1031) / 1032;
    // An unknown compression asks for nothing, so it passes the length test in Decode and is
    // reported there as unsupported.
    default: return 0;
  }
}

void PsdDecoder::UnpackBits(Bytes kodiert, std::uint8_t* aus, std::size_t rowBytes) noexcept {
  std::size_t e = 0, a = 0;
  while (e < kodiert.size() && a < rowBytes) {
    // The header byte is signed: 0 to 127 copies the next h + 1 bytes, -1 to -127 repeats the next
    // byte 1 - h times, and -128 does nothing. The bytes 0xFE 0x07 are -2 and 7, giving three
    // sevens.
    const int h = static_cast<std::int8_t>(kodiert[e++]);
    if (h >= 0) {
      // Limited by the input left and by the room in the row. e still advances by the full count
      // and may pass the end of the input, which ends the loop.
      const std::size_t n = std::min({static_cast<std::size_t>(h) + 1, kodiert.size() - e, rowBytes - a});
      std::memcpy(aus + a, kodiert.data() + e, n);
      a += n;
      e += static_cast<std::size_t>(h) + 1;
    } else if (h != -128) {
      // The input ended after a repeat header; the rest of the row keeps its zeros.
      if (e >= kodiert.size()) return;
      const std::size_t n = std::min(static_cast<std::size_t>(1 - h), rowBytes - a);
      std::memset(aus + a, kodiert[e++], n);
      a += n;
    }
  }
}

RgbaImage PsdDecoder::Decode(Bytes data) {
  // The fixed header is 26 bytes long, so this one test covers the field reads up to offset 24.
  if (data.size() < 26 || std::memcmp(data.data(), "8BPS", 4) != 0) throw BeschaedigteDaten("Kein PSD: die Signatur '8BPS' fehlt.");
  const Lesezeiger z(data, BilddatenAbgeschnitten);
  Kopf k;
  k.Version = z.U16(4);
  if (k.Version != 1 && k.Version != 2)
    throw BeschaedigteDaten("PSD-Version " + std::to_string(k.Version) + " wird nicht unterstuetzt.");
  k.Kanaele = z.U16(12);
  // Values above 2,147,483,647 turn negative here and fall to the test for non-positive
  // dimensions.
  k.Hoehe = static_cast<std::int32_t>(z.U32(14));
  k.Breite = static_cast<std::int32_t>(z.U32(18));
  k.Tiefe = z.U16(22);
  k.Modus = z.U16(24);
  if (k.Breite <= 0 || k.Hoehe <= 0 || k.Kanaele <= 0)
    throw BeschaedigteDaten("PSD: unbrauchbare Angaben " + std::to_string(k.Breite) + "x" + std::to_string(k.Hoehe) + ", " +
                          std::to_string(k.Kanaele) + " Kanaele.");
  if (UeberBildpunktgrenze(k.Breite, k.Hoehe))
    throw GrenzeUeberschritten("PSD: " + std::to_string(k.Breite) + "x" + std::to_string(k.Hoehe) +
                               " ueberschreitet den Pixel-Deckel.");
  if (k.Tiefe != 1 && k.Tiefe != 8 && k.Tiefe != 16)
    throw NichtUnterstuetzt("PSD mit " + std::to_string(k.Tiefe) + " Bit je Kanal wird nicht unterstuetzt.");

  // A large document (PSB, version 2) has its own layout: an 8-byte length of the
  // layer section and 4-byte PackBits row counts; everything else is as version 1.
  const bool psb = k.Version == 2;
  std::uint64_t pos = 26;
  // The order of these three calls is the order in the file. The second and third results are
  // dropped; they serve to move pos to the image data.
  k.Farbdaten = ReadSection(z, pos, 4);
  ReadSection(z, pos, 4);
  ReadSection(z, pos, psb ? 8 : 4);
  if (!z.Enthaelt(pos, 2)) throw BeschaedigteDaten("PSD: der Bilddaten-Abschnitt fehlt.");
  const int kompression = z.U16(pos);
  pos += 2;

  const std::uint64_t zeilenBytes = k.Tiefe == 1 ? (std::uint64_t(k.Breite) + 7) / 8
                                                 : std::uint64_t(k.Breite) * static_cast<std::uint64_t>(k.Tiefe / 8);
  // Counts the rows of all channels together. Row r belongs to channel r / Hoehe, and the data of
  // each compression follows that order.
  const std::uint64_t zeilen = std::uint64_t(k.Hoehe) * std::uint64_t(k.Kanaele);
  const int zaehlerBytes = psb ? 4 : 2;
  const std::uint64_t mindestens = MindestBytes(zeilen, zeilenBytes, kompression, zaehlerBytes);
  const std::uint64_t vorhanden = data.size() - pos;
  if (vorhanden < mindestens)
    throw BeschaedigteDaten("PSD: die angegebenen Masse " + std::to_string(k.Breite) + "x" + std::to_string(k.Hoehe) + " mit " +
                          std::to_string(k.Kanaele) + " Kanaelen brauchen selbst im guenstigsten Fall " +
                          std::to_string(mindestens) + " Byte Bilddaten, vorhanden sind " + std::to_string(vorhanden) + ".");
  if (kompression > 3)
    throw NichtUnterstuetzt("PSD-Kompression " + std::to_string(kompression) + " wird nicht unterstuetzt.");
  // UndoPrediction treats every depth other than 8 as 16-bit samples, so depth 1 must not reach
  // it.
  if (kompression == 3 && k.Tiefe == 1)
    throw NichtUnterstuetzt("PSD: ZIP mit Vorhersage wird bei 1 Bit je Kanal nicht unterstuetzt.");

  const std::size_t ebenenBytes = static_cast<std::size_t>(zeilenBytes * std::uint64_t(k.Hoehe));
  const std::size_t genutzt = std::min<std::size_t>(static_cast<std::size_t>(k.Kanaele), HoechstensGenutzteEbenen);
  // Filled with zeros, which is what rows or streams that end early leave behind.
  std::vector<std::uint8_t> ebenen(ebenenBytes * genutzt, 0);
  if (kompression == 0) {
    for (std::size_t c = 0; c < static_cast<std::size_t>(k.Kanaele); ++c) {
      const std::uint64_t anfang = pos + c * std::uint64_t{ebenenBytes};
      if (!z.Enthaelt(anfang, ebenenBytes)) throw BeschaedigteDaten("PSD: die Bilddaten sind kuerzer als angegeben.");
      if (c < genutzt) std::memcpy(ebenen.data() + c * ebenenBytes, z.Teil(anfang, ebenenBytes).data(), ebenenBytes);
    }
  } else if (kompression == 1) {
    const std::uint64_t tabelle = pos;
    // The counts of all rows come first and the coded rows follow: 3 channels of 100 rows have a
    // table of 300 * 2 = 600 bytes, or 1200 in a PSB.
    std::uint64_t zeile = pos + zeilen * static_cast<std::uint64_t>(zaehlerBytes);
    for (std::uint64_t r = 0; r < zeilen; ++r) {
      const std::uint64_t eintrag = tabelle + r * static_cast<std::uint64_t>(zaehlerBytes);
      if (!z.Enthaelt(eintrag, static_cast<std::uint64_t>(zaehlerBytes)))
        throw BeschaedigteDaten("PSD: die Zeilenlaengen-Tabelle ist zu kurz.");
      const std::uint64_t laenge = psb ? z.U32(eintrag) : z.U16(eintrag);
      if (!z.Enthaelt(zeile, laenge)) throw BeschaedigteDaten("PSD: eine kodierte Zeile liegt ausserhalb der Datei.");
      const std::size_t ebene = static_cast<std::size_t>(r / std::uint64_t(k.Hoehe));
      // As the planes lie one after another, r * zeilenBytes is already the target: at height 100,
      // row 250 is row 50 of plane 2.
      if (ebene < genutzt)
        UnpackBits(z.Teil(zeile, laenge), ebenen.data() + r * zeilenBytes, static_cast<std::size_t>(zeilenBytes));
      // Advances by the stored count, not by what UnpackBits used, and for channels not kept as
      // well; otherwise the following rows would be read from the wrong place.
      zeile += laenge;
    }
  } else {
    Inflate(data.subspan(static_cast<std::size_t>(pos)), ebenen, zeilen * zeilenBytes);
    if (kompression == 3) UndoPrediction(ebenen, static_cast<std::size_t>(zeilenBytes), k.Tiefe);
  }
  return Compose(ebenen, ebenenBytes, k);
}

}  // namespace ostrel::imaging
