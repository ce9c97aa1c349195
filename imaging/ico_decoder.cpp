/*
 * Decodes icon and cursor files, and animated cursors on top of them. IcoDecoder::DecodeAll walks
 * the directory and hands the bytes of an entry to DecodeEntry, which takes them as PNG or passes
 * them to DecodeDib; that one puts a file header in front, lets the BMP decoder do the work and
 * clears alpha through ApplyAndMask. AniDecoder::Decode first gathers the raw blocks in an
 * AniTeile, then sends the embedded icons through IcoDecoder::DecodeAll and settles times and
 * order. Versuche confines a damaged member to itself, and an error follows only when no member is
 * left.
 */
#include "imaging/ico_decoder.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/bmp_decoder.h"
#include "imaging/formattabelle_intern.h"

namespace ostrel::imaging {
namespace {

// Lowest byte first: 118 is written as 76 00 00 00 in hex. The caller makes sure that four bytes
// exist at `offset`.
void WriteU32(std::vector<std::uint8_t>& d, std::size_t offset, std::uint32_t wert) {
  for (int i = 0; i < 4; ++i) d[offset + i] = static_cast<std::uint8_t>(wert >> (8 * i));
}

// A member's own damage skips it; any other failure (a bug, memory) ends the decode.
template <class Fn>
bool Versuche(Fn&& fn) {
  try {
    fn();
    return true;
  } catch (const UngueltigeDaten&) {
  } catch (const NichtUnterstuetzt&) {
  }
  return false;
}

// ANI's reader: a number past the data reads as 0.
std::uint32_t ReadU32(Bytes d, std::uint64_t offset) {
  const Lesezeiger z(d, BilddatenAbgeschnitten);
  return z.Enthaelt(offset, 4) ? z.U32LE(offset) : 0;
}

std::string Tag(Bytes d, std::uint64_t offset) {
  const Lesezeiger z(d, BilddatenAbgeschnitten);
  if (!z.Enthaelt(offset, 4)) return {};
  const Bytes t = z.Teil(offset, 4);
  return std::string(t.begin(), t.end());
}

// One to three bytes left at the end are dropped: 10 bytes give two numbers.
std::vector<std::int32_t> Zahlen(Bytes daten) {
  std::vector<std::int32_t> werte;
  for (std::size_t i = 0; i + 4 <= daten.size(); i += 4)
    werte.push_back(static_cast<std::int32_t>(Lesezeiger::Le32(daten.data() + i)));
  return werte;
}

// What LiesBloecke collects before any picture is decoded. Icons holds views into the file's
// bytes, so the file must outlive this struct. An empty optional means that the block did not
// occur.
struct AniTeile {
  std::int32_t Breite = 0, Hoehe = 0, Rate = 0;
  std::optional<std::vector<std::int32_t>> Raten, Folge;
  std::vector<Bytes> Icons;
};

// Walks the blocks between `start` and `ende` and calls itself for the frame list. `ende` must not
// exceed the data's size, since subspan does not check. A later block of the same name replaces
// the earlier values, whereas icons add up.
void LiesBloecke(Bytes d, std::uint64_t start, std::uint64_t ende, AniTeile& t) {
  while (start + 8 <= ende) {
    const std::string typ = Tag(d, start);
    const std::uint64_t groesse = ReadU32(d, start + 4);
    const std::uint64_t anfang = start + 8;
    // The loop condition guarantees anfang <= ende, so the subtraction cannot wrap. A block
    // reaching past the end stops this level only; what was gathered stays.
    if (groesse > ende - anfang) return;
    const Bytes daten = d.subspan(static_cast<std::size_t>(anfang), static_cast<std::size_t>(groesse));
    if (typ == "anih") {
      // A shorter header block is passed over and leaves the zeros, for which Decode has fallbacks
      // for width and height.
      if (groesse >= 36) {
        t.Breite = static_cast<std::int32_t>(Lesezeiger::Le32(daten.data() + 12));
        t.Hoehe = static_cast<std::int32_t>(Lesezeiger::Le32(daten.data() + 16));
        t.Rate = static_cast<std::int32_t>(Lesezeiger::Le32(daten.data() + 28));
      }
    } else if (typ == "rate") {
      t.Raten = Zahlen(daten);
    } else if (typ == "seq ") {
      t.Folge = Zahlen(daten);
    } else if (typ == "LIST") {
      // The first four bytes of a list name its kind and its blocks follow, hence the + 4. Lists
      // of another kind are stepped over.
      if (groesse >= 4 && Tag(d, anfang) == "fram") LiesBloecke(d, anfang + 4, anfang + groesse, t);
    } else if (typ == "icon") {
      if (groesse > 6) t.Icons.push_back(daten);
    }
    // Blocks are padded to an even length that the size does not count: a block of 5 bytes moves
    // the walk by 8 + 5 + 1 = 14.
    start = anfang + groesse + (groesse & 1);
  }
}

}  // namespace

std::string IconImage::ToString() const {
  return Druckform("IconImage")
      .Feld("Image", Image ? "RgbaImage" : "")
      .Feld("HotspotX", HotspotX)
      .Feld("HotspotY", HotspotY)
      .Fertig();
}

std::string AniFrame::ToString() const {
  return Druckform("AniFrame")
      .Feld("Image", Image ? "RgbaImage" : "")
      .Feld("HotspotX", HotspotX)
      .Feld("HotspotY", HotspotY)
      .Feld("DisplayJiffies", DisplayJiffies)
      .Fertig();
}

std::string AniCursor::ToString() const {
  return Druckform("AniCursor")
      .Feld("Width", Width)
      .Feld("Height", Height)
      .Feld("Frames", Frames)
      .Feld("Sequence", Sequence ? "Int32[]" : "")
      .Fertig();
}

Liste<IconImage> IcoDecoder::DecodeAll(Bytes data) {
  if (data.size() < 6 || data[0] != 0 || data[1] != 0 || (data[2] != 1 && data[2] != 2) || data[3] != 0)
    throw BeschaedigteDaten("Kein ICO/CUR: der Dateikopf passt nicht.");
  const Lesezeiger z(data, BilddatenAbgeschnitten);
  const std::uint32_t anzahl = z.U16LE(4);
  // The directory must fit completely: three entries need 6 + 48 = 54 bytes.
  if (anzahl == 0 || !z.Enthaelt(6, std::uint64_t{anzahl} * 16)) throw BeschaedigteDaten("ICO: unbrauchbare Anzahl Bilder.");
  const bool zeiger = data[2] == 2;
  std::vector<IconImage> bilder;
  for (std::uint32_t i = 0; i < anzahl; ++i) {
    const std::uint64_t e = 6 + std::uint64_t{i} * 16;
    const std::int32_t groesse = static_cast<std::int32_t>(z.U32LE(e + 8));
    const std::int32_t versatz = static_cast<std::int32_t>(z.U32LE(e + 12));
    // Values from 2^31 up are negative after the casts and are refused before they are widened to
    // 64 bits. Such an entry is skipped without ending the decode.
    if (versatz < 0 || groesse <= 0 || !z.Enthaelt(static_cast<std::uint64_t>(versatz), static_cast<std::uint64_t>(groesse)))
      continue;
    // These two fields hold the hotspot in cursor files only; in icon files they mean something
    // else, so 0 is used.
    const std::int32_t hx = zeiger ? z.U16LE(e + 4) : 0, hy = zeiger ? z.U16LE(e + 6) : 0;
    Versuche([&] {
      auto bild = std::make_shared<const RgbaImage>(DecodeEntry(z.Teil(static_cast<std::uint64_t>(versatz),
                                                                      static_cast<std::uint64_t>(groesse))));
      bilder.push_back({std::move(bild), hx, hy});
    });
  }
  if (bilder.empty()) throw BeschaedigteDaten("ICO: kein brauchbares Bild enthalten.");
  return MacheListe(std::move(bilder));
}

std::shared_ptr<const RgbaImage> IcoDecoder::Decode(Bytes data) {
  const Liste<IconImage> alle = DecodeAll(data);
  // front() exists because DecodeAll throws when nothing decodes.
  const IconImage* bestes = &alle->front();
  auto flaeche = [](const IconImage& b) { return std::int64_t{b.Image->get_Width()} * b.Image->get_Height(); };
  for (const IconImage& b : *alle)
    if (flaeche(b) > flaeche(*bestes)) bestes = &b;
  return bestes->Image;
}

RgbaImage IcoDecoder::DecodeEntry(Bytes entry) {
  const Formateintrag& png = *Formattabelle::Von(Rasterformat::Png);
  if (png.Erkennt(entry)) return png.Rgba(entry);
  return DecodeDib(entry);
}

RgbaImage IcoDecoder::DecodeDib(Bytes entry) {
  // 40 bytes are the bitmap info header, so the fixed reads up to offset 36 lie inside the entry.
  if (entry.size() < 40) throw BeschaedigteDaten("ICO: der Bildkopf ist zu kurz.");
  const Lesezeiger z(entry, BilddatenAbgeschnitten);
  const std::int32_t breite = static_cast<std::int32_t>(z.U32LE(4));
  const std::int32_t hoehe = static_cast<std::int32_t>(z.U32LE(8)) / 2;  // colour bitmap and mask
  const std::int32_t bits = z.U16LE(14);
  if (breite <= 0 || hoehe <= 0)
    throw BeschaedigteDaten("ICO: unbrauchbare Masse " + std::to_string(breite) + "x" + std::to_string(hoehe) + ".");
  const std::uint32_t benutzt = z.U32LE(32);
  // Number of 4-byte colour entries: none above 8 bits, otherwise the stored count, where 0 stands
  // for the full 2^bits, such as 16 for 4 bits.
  const std::int32_t palette = bits > 8 ? 0 : benutzt != 0 ? static_cast<std::int32_t>(benutzt) : 1 << bits;

  std::vector<std::uint8_t> bmp(entry.size() + 14, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  WriteU32(bmp, 2, static_cast<std::uint32_t>(bmp.size()));
  // Offset of the pixels in the built file: 14 bytes file header, 40 bytes info header, then the
  // palette. With 16 colours that is 54 + 64 = 118.
  WriteU32(bmp, 10, static_cast<std::uint32_t>(palette) * 4 + 54);
  std::memcpy(bmp.data() + 14, entry.data(), entry.size());
  // Offset 22 is the height field, 14 + 8. It must be written after the memcpy, which would bring
  // back the doubled height that also counts the mask.
  WriteU32(bmp, 22, static_cast<std::uint32_t>(hoehe));
  const RgbaImage farbe = BmpDecoder::Decode(bmp);
  // With 32 bits the decoder's result is final and the AND mask is not consulted.
  if (bits >= 32) return farbe;
  std::vector<std::uint8_t> rgba = farbe.get_Rgba();
  ApplyAndMask(entry, palette, rgba, breite, hoehe, bits);
  return RgbaImage(breite, hoehe, std::move(rgba));
}

void IcoDecoder::ApplyAndMask(Bytes entry, std::int32_t palette, std::vector<std::uint8_t>& rgba, std::int32_t width,
                              std::int32_t height, std::int32_t bits) {
  // Rows are rounded up to 4 bytes. For 16 x 16 at 4 bits a mask row takes 4 bytes and a colour
  // row 8, so the mask starts at 40 + 64 + 128 = 232 and has 64 bytes.
  const std::uint64_t maskenStride = (std::uint64_t(width) + 31) / 32 * 4;
  const std::uint64_t farbStride = (std::uint64_t(width) * std::uint64_t(bits) + 31) / 32 * 4;
  const std::uint64_t anfang = 40 + std::uint64_t(palette) * 4 + farbStride * std::uint64_t(height);
  const Lesezeiger z(entry, BilddatenAbgeschnitten);
  // An entry that ends before its complete mask keeps the alpha it has.
  if (!z.Enthaelt(anfang, maskenStride * std::uint64_t(height))) return;
  const Bytes maske = z.Teil(anfang, maskenStride * std::uint64_t(height));
  for (std::int32_t r = 0; r < height; ++r) {
    // The mask is stored bottom row first, the pixels top row first.
    const std::uint8_t* zeile = maske.data() + std::size_t(height - 1 - r) * maskenStride;
    // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1. A set bit makes the pixel
    // transparent and keeps its colour; a clear one changes nothing.
    for (std::int32_t x = 0; x < width; ++x)
      if ((zeile[x / 8] >> (7 - x % 8)) & 1) rgba[(std::size_t(r) * width + x) * 4 + 3] = 0;
  }
}

bool AniDecoder::IstAni(Bytes data) noexcept {
  return data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 && std::memcmp(data.data() + 8, "ACON", 4) == 0;
}

AniCursor AniDecoder::Decode(Bytes data) {
  if (!IstAni(data)) throw BeschaedigteDaten("Kein animierter Zeiger: RIFF/ACON fehlt.");
  AniTeile t;
  // The stored size leaves out the first 8 bytes. Adding them in 64 bits cannot wrap, and the
  // minimum keeps the walk inside a file shorter than it claims.
  const std::uint64_t ende = std::min<std::uint64_t>(data.size(), std::uint64_t{ReadU32(data, 4)} + 8);
  LiesBloecke(data, 12, ende, t);
  if (t.Icons.empty()) throw BeschaedigteDaten("Animierter Zeiger ohne brauchbare Einzelbilder.");
  std::vector<AniFrame> frames;
  for (std::size_t i = 0; i < t.Icons.size(); ++i) {
    // Icons beyond the end of the rate list, or all of them without one, get the header's rate.
    const std::int32_t jiffies = t.Raten && i < t.Raten->size() ? (*t.Raten)[i] : t.Rate;
    Versuche([&] {
      // Only the first picture of an embedded icon file is used. It is copied because the list it
      // comes from is gone after this statement.
      const IconImage erstes = IcoDecoder::DecodeAll(t.Icons[i])->front();
      frames.push_back({erstes.Image, erstes.HotspotX, erstes.HotspotY, jiffies});
    });
  }
  if (frames.empty()) throw BeschaedigteDaten("Animierter Zeiger: kein Einzelbild liess sich lesen.");
  // Indices without a frame are dropped: 0, 5, 1 with two frames becomes 0, 1. If nothing remains,
  // the frames play in stored order.
  std::vector<std::int32_t> folge;
  if (t.Folge)
    for (std::int32_t v : *t.Folge)
      if (v >= 0 && static_cast<std::size_t>(v) < frames.size()) folge.push_back(v);
  if (folge.empty())
    for (std::size_t i = 0; i < frames.size(); ++i) folge.push_back(static_cast<std::int32_t>(i));
  AniCursor c;
  // Reads `frames`, so it has to come before the move into c.Frames.
  c.Width = t.Breite > 0 ? t.Breite : frames.front().Image->get_Width();
  c.Height = t.Hoehe > 0 ? t.Hoehe : frames.front().Image->get_Height();
  c.Frames = MacheListe(std::move(frames));
  c.Sequence = MacheListe(std::move(folge));
  return c;
}

}  // namespace ostrel::imaging
