/*
 * Reads an icon file into RGBA pictures in two passes: DecodeAll first walks the blocks and notes
 * where the data of each type lie, then goes through the type table and decodes the types it
 * found. The row's kind picks the path: colour planes with a separate mask, planes led by an alpha
 * plane, or an embedded image file. Both plane paths run through DecodePlanes, which lays the
 * planes one after the other, and AusEbenen, which weaves them into pixels. Decode picks from
 * DecodeAll's result. Failures travel as exceptions, and DecodeAll absorbs those of a single
 * element.
 */
#include "imaging/icns_decoder.h"

#include <cstring>
#include <map>
#include <string_view>

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/fremdbild_intern.h"
#include "imaging/formattabelle_intern.h"

namespace ostrel::imaging {
namespace {

enum class Art { Rgb, Argb, Modern };

// Groesse is the edge length in pixels. The plane kinds need it because their data carry no
// dimensions; the Modern path does not read it. Maske is looked up for Art::Rgb rows only.
struct Elementtyp {
  std::string_view Typ;
  Art Kind;
  std::int32_t Groesse;  // 0: as stored
  std::string_view Maske;
};

// The element types in the order they are decoded.
constexpr std::array<Elementtyp, 14> Typen = {{
    {"is32", Art::Rgb, 16, "s8mk"},
    {"il32", Art::Rgb, 32, "l8mk"},
    {"ih32", Art::Rgb, 48, "h8mk"},
    {"it32", Art::Rgb, 128, "t8mk"},
    {"ic04", Art::Argb, 16, ""},
    {"ic05", Art::Argb, 32, ""},
    {"ic07", Art::Modern, 0, ""},
    {"ic08", Art::Modern, 0, ""},
    {"ic09", Art::Modern, 0, ""},
    {"ic10", Art::Modern, 0, ""},
    {"ic11", Art::Modern, 0, ""},
    {"ic12", Art::Modern, 0, ""},
    {"ic13", Art::Modern, 0, ""},
    {"ic14", Art::Modern, 0, ""},
}};

}  // namespace

std::string IcnsImage::ToString() const {
  return Druckform("IcnsImage").Feld("Image", Image ? "RgbaImage" : "").Feld("OsType", OsType).Fertig();
}

std::uint32_t IcnsDecoder::ReadU32(Bytes data, std::size_t offset) {
  return Lesezeiger(data, "ICNS: Lesen ueber das Dateiende hinaus.").U32(offset);
}

// The string is built from a byte range, so a zero byte inside a type code does not shorten it.
std::string IcnsDecoder::TypeOf(Bytes data, std::size_t offset) {
  const Bytes b = Lesezeiger(data, "ICNS: Lesen ueber das Dateiende hinaus.").Teil(offset, 4);
  return std::string(b.begin(), b.end());
}

// Fills exactly `count` bytes at `out` and leaves `position` behind the last packet used, which is
// where DecodePlanes starts the next plane.
void IcnsDecoder::DecodeRlePlane(Bytes data, std::size_t& position, std::uint8_t* out, std::size_t count) {
  std::size_t erzeugt = 0;
  while (erzeugt < count) {
    if (position >= data.size()) throw BeschaedigteDaten("ICNS: der RLE-Strom endet vorzeitig.");
    const std::uint8_t c = data[position++];
    if (c >= 0x80) {
      if (position >= data.size())
        throw BeschaedigteDaten("ICNS: der RLE-Strom endet vorzeitig (Wiederholungswert fehlt).");
      const std::uint8_t wert = data[position++];
      // A control byte from 0x80 up repeats the next byte c - 125 times: 0x80 gives 3, 0xFF gives
      // 130. The minimum cuts a run that would write past the plane.
      const std::size_t n = std::min<std::size_t>(c - 125u, count - erzeugt);
      std::memset(out + erzeugt, wert, n);
      erzeugt += n;
    } else {
      // A control byte below 0x80 announces c + 1 literal bytes: 0 gives 1, 0x7F gives 128.
      const std::size_t lauf = c + 1u;
      if (data.size() - position < lauf)
        throw BeschaedigteDaten("ICNS: der RLE-Strom endet vorzeitig (woertliche Bytes fehlen).");
      const std::size_t n = std::min(lauf, count - erzeugt);
      std::memcpy(out + erzeugt, data.data() + position, n);
      erzeugt += n;
      // Moves over the whole packet even if only n bytes of it were copied, so that the next read
      // meets a control byte and not leftover literals.
      position += lauf;
    }
  }
}

std::vector<std::uint8_t> IcnsDecoder::DecodePlanes(Bytes data, std::int32_t planes, std::size_t count) {
  const std::size_t n = static_cast<std::size_t>(planes);
  std::vector<std::uint8_t> ebenen(n * count);
  // For a 16 x 16 picture of three planes, exactly 768 bytes count as raw. Pixel i then has its
  // bytes at 3i to 3i + 2, and they are spread to i, 256 + i and 512 + i.
  if (data.size() == n * count) {
    for (std::size_t i = 0; i < count; ++i)
      for (std::size_t p = 0; p < n; ++p) ebenen[p * count + i] = data[i * n + p];
    return ebenen;
  }
  std::size_t pos = 0;
  for (std::size_t p = 0; p < n; ++p) DecodeRlePlane(data, pos, ebenen.data() + p * count, count);
  return ebenen;
}

namespace {

// Planes (in their order) into RGBA; `farbeAb` is the index of the red plane, and an
// alpha plane, when there is one, is plane 0.
RgbaImage AusEbenen(const std::vector<std::uint8_t>& ebenen, std::int32_t s, std::size_t farbeAb) {
  const std::size_t count = static_cast<std::size_t>(s) * static_cast<std::size_t>(s);
  std::vector<std::uint8_t> rgba(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t c = 0; c < 3; ++c) rgba[i * 4 + c] = ebenen[(farbeAb + c) * count + i];
    // farbeAb doubles as the alpha flag: 0 means that there is no alpha plane and the pixel is
    // opaque, 1 that plane 0 holds the alpha.
    rgba[i * 4 + 3] = farbeAb ? ebenen[i] : 255;
  }
  return RgbaImage(s, s, std::move(rgba));
}

}  // namespace

RgbaImage IcnsDecoder::DecodeRgbBlock(Bytes data, std::int32_t size, bool it32) {
  if (it32) {
    // This type has four bytes in front of its planes. They must go before DecodePlanes, whose
    // test for raw data compares the exact size.
    if (data.size() < 4) throw BeschaedigteDaten("ICNS: der it32-Block ist zu kurz fuer das Nullwort.");
    data = data.subspan(4);
  }
  const std::size_t count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  return AusEbenen(DecodePlanes(data, 3, count), size, 0);
}

RgbaImage IcnsDecoder::DecodeArgbBlock(Bytes data, std::int32_t size) {
  if (data.size() < 4 || std::memcmp(data.data(), "ARGB", 4) != 0)
    throw BeschaedigteDaten("ICNS: ein ARGB-Block ohne 'ARGB'-Kennung.");
  const std::size_t count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  return AusEbenen(DecodePlanes(data.subspan(4), 4, count), size, 1);
}

void IcnsDecoder::ApplyMask(std::vector<std::uint8_t>& rgba, Bytes mask, std::int32_t size) {
  const std::size_t count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  // A mask with fewer than size x size bytes is ignored as a whole and the alpha stays as it was;
  // surplus mask bytes are not read.
  if (mask.size() < count || rgba.size() < count * 4) return;
  for (std::size_t i = 0; i < count; ++i) rgba[i * 4 + 3] = mask[i];
}

RgbaImage IcnsDecoder::FromJpeg2000(Bytes data) {
  return Fremdbild::AusJpeg2000(Jpeg2000ImageDecoder::Decode(data));
}

RgbaImage IcnsDecoder::DecodeModernBlock(Bytes data) {
  // The content decides, not the type code; PNG is asked first.
  for (const Rasterformat format : {Rasterformat::Png, Rasterformat::Jpeg2000}) {
    const Formateintrag& eintrag = *Formattabelle::Von(format);
    if (eintrag.Erkennt(data)) return eintrag.Rgba(data);
  }
  throw BeschaedigteDaten("ICNS: unbekanntes eingebettetes Bildformat (weder PNG noch JPEG 2000).");
}

Liste<IcnsImage> IcnsDecoder::DecodeAll(Bytes data) {
  if (data.size() < 8 || std::memcmp(data.data(), "icns", 4) != 0)
    throw BeschaedigteDaten("Kein ICNS: die Kennung 'icns' fehlt.");
  const std::uint32_t gesamt = ReadU32(data, 4);
  // The declared length counts the 8 header bytes and bounds the walk below. Bytes of `data`
  // behind it are not looked at.
  if (gesamt < 8 || gesamt > data.size()) throw BeschaedigteDaten("ICNS: unbrauchbare Dateilaenge im Kopf.");

  // The values are views into `data`, so nothing is copied here.
  std::map<std::string, Bytes> elemente;  // a later element of a type replaces an earlier one
  std::uint64_t pos = 8;
  while (pos + 8 <= gesamt) {
    const std::string typ = TypeOf(data, static_cast<std::size_t>(pos));
    const auto laenge = static_cast<std::int32_t>(ReadU32(data, static_cast<std::size_t>(pos) + 4));
    // A block's length includes its own 8-byte header, so less than 8 could not move the walk
    // forward. Lengths from 2^31 up turn negative in the cast and fail here too. The walk stops,
    // but the blocks gathered before still decode.
    if (laenge < 8 || pos + static_cast<std::uint64_t>(laenge) > gesamt) break;
    elemente[typ] = data.subspan(static_cast<std::size_t>(pos) + 8, static_cast<std::size_t>(laenge) - 8);
    pos += static_cast<std::uint64_t>(laenge);
  }
  if (elemente.empty()) throw BeschaedigteDaten("ICNS: kein Block gefunden.");

  std::vector<IcnsImage> bilder;
  for (const Elementtyp& t : Typen) {
    const auto it = elemente.find(std::string(t.Typ));
    if (it == elemente.end()) continue;
    // Only the two exception types below skip an element; anything else, such as std::bad_alloc,
    // leaves DecodeAll.
    try {
      std::shared_ptr<const RgbaImage> bild;
      if (t.Kind == Art::Rgb) {
        RgbaImage rgb = DecodeRgbBlock(it->second, t.Groesse, t.Typ == "it32");
        const auto maske = elemente.find(std::string(t.Maske));
        // Without a mask element the picture stays opaque. With one, the alpha goes into a copy of
        // the pixels, from which the picture is built anew.
        if (maske != elemente.end()) {
          std::vector<std::uint8_t> rgba = rgb.get_Rgba();
          ApplyMask(rgba, maske->second, t.Groesse);
          rgb = RgbaImage(t.Groesse, t.Groesse, std::move(rgba));
        }
        bild = std::make_shared<const RgbaImage>(std::move(rgb));
      } else if (t.Kind == Art::Argb) {
        bild = std::make_shared<const RgbaImage>(DecodeArgbBlock(it->second, t.Groesse));
      } else {
        bild = std::make_shared<const RgbaImage>(DecodeModernBlock(it->second));
      }
      bilder.push_back(IcnsImage{std::move(bild), std::string(t.Typ)});
    } catch (const UngueltigeDaten&) {
    } catch (const NichtUnterstuetzt&) {
    }
  }
  if (bilder.empty()) throw BeschaedigteDaten("ICNS: kein brauchbares Bild enthalten.");
  return MacheListe(std::move(bilder));
}

std::shared_ptr<const RgbaImage> IcnsDecoder::Decode(Bytes data) {
  const Liste<IcnsImage> alle = DecodeAll(data);
  const IcnsImage* bestes = nullptr;
  // Starting at -1 lets the first picture win even with an area of 0. As DecodeAll throws instead
  // of returning an empty list, `bestes` is set when the loop ends.
  std::int64_t groesste = -1;
  for (const IcnsImage& b : *alle) {
    const std::int64_t flaeche = std::int64_t{b.Image->get_Width()} * b.Image->get_Height();
    if (flaeche > groesste) {
      groesste = flaeche;
      bestes = &b;
    }
  }
  return bestes->Image;
}

}  // namespace ostrel::imaging
