/*
 * Turns an animated PNG into a list of fully composed frames. DecodeAnimation walks the blocks
 * once, gathering the header, the colour blocks and one Teilbild per frame control, and only then
 * decodes. Each part is wrapped by BaueEinzelPng as a still PNG, decoded, and drawn by Male onto a
 * canvas that all frames share. The canvas is captured as a frame before the part's dispose
 * operation changes it for the next one, so the parts must be handled in file order.
 */
#include "imaging/apng.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/druckform.h"
#include "base/fehler.h"
#include "base/runden.h"
#include "imaging/crc32_intern.h"
#include "imaging/grenzen.h"
#include "imaging/png_decoder.h"
#include "imaging/ueber_intern.h"

namespace ostrel::imaging {
namespace {

constexpr std::uint32_t HoechstensInt32 = 2147483647u;

// Caps at 2147483647 instead of letting a large unsigned field turn negative, so sizes, offsets
// and the loop count built from it are never below zero.
std::int32_t Gekappt(std::uint32_t wert) noexcept { return static_cast<std::int32_t>(std::min(wert, HoechstensInt32)); }

bool Ist(Bytes typ, const char (&name)[5]) noexcept { return std::memcmp(typ.data(), name, 4) == 0; }

// Appends the most significant byte first, the byte order of PNG integers.
void Schreibe32(std::vector<std::uint8_t>& aus, std::uint32_t wert) {
  for (int i = 3; i >= 0; --i) aus.push_back(static_cast<std::uint8_t>(wert >> (8 * i)));
}

}  // namespace

std::string ApngAnimation::ToString() const {
  return Druckform("ApngAnimation")
      .Feld("Width", Width)
      .Feld("Height", Height)
      .Feld("Frames", Frames)
      .Feld("LoopCount", LoopCount)
      .Fertig();
}

// Walks block headers only and stops at the first acTL, IDAT or IEND, since an acTL counts only
// when it precedes the image data. The step of length plus 12 covers the length, type and checksum
// fields: a 13-byte IHDR at 8 puts the next block at 33. The position has 64 bits, so a huge
// length ends the loop rather than wrapping round.
bool ApngImage::IsAnimated(Bytes bytes) noexcept {
  if (!PngDecoder::IsPng(bytes)) return false;
  const Lesezeiger z(bytes, BilddatenAbgeschnitten);
  for (std::uint64_t pos = 8; z.Enthaelt(pos, 8);) {
    const Bytes typ = z.Daten().subspan(static_cast<std::size_t>(pos) + 4, 4);
    if (Ist(typ, "acTL")) return true;
    if (Ist(typ, "IDAT") || Ist(typ, "IEND")) return false;
    pos += std::uint64_t{Lesezeiger::Be32(z.Daten().data() + pos)} + 12;
  }
  return false;
}

// Offsets count from the start of the block data, whose first four bytes, the sequence number, are
// not read. The caller passes at least 26 bytes, enough for the last field at 25.
ApngImage::Teilbild ApngImage::LiesFrameControl(Bytes fctl) {
  const Lesezeiger z(fctl, "fcTL zu kurz.");
  Teilbild t;
  t.Width = Gekappt(z.U32(4));
  t.Height = Gekappt(z.U32(8));
  t.X = Gekappt(z.U32(12));
  t.Y = Gekappt(z.U32(16));
  const double zaehler = z.U16(20);
  const std::uint16_t nenner = z.U16(22);
  // The delay is a fraction of a second, and a denominator of 0 counts as 100: 5/0 gives 5 * 1000
  // / 100 = 50 ms.
  t.DelayMilliseconds = static_cast<std::int32_t>(RundeHalbGerade(zaehler * 1000.0 / (nenner == 0 ? 100 : nenner)));
  t.DisposeOp = z.U8(24);
  t.BlendOp = z.U8(25);
  return t;
}

void ApngImage::SchreibeBlock(std::vector<std::uint8_t>& aus, std::string_view typ, Bytes daten) {
  Schreibe32(aus, static_cast<std::uint32_t>(daten.size()));
  // Taken after the length was written, because the PNG checksum covers the type and the data but
  // not the length.
  const std::size_t anfang = aus.size();
  for (int i = 0; i < 4; ++i) aus.push_back(static_cast<std::uint8_t>(typ[i]));
  aus.insert(aus.end(), daten.begin(), daten.end());
  Schreibe32(aus, Crc32::Compute(Bytes(aus).subspan(anfang)));
}

// Copies the file's IHDR so that bit depth and colour type stay as they are, and overwrites only
// its first eight bytes, the width and height, with those of the part. The header must hold at
// least eight bytes, which DecodeAnimation has checked. The kept blocks go before IDAT, where a
// decoder needs the palette and transparency.
std::vector<std::uint8_t> ApngImage::BaueEinzelPng(Bytes ihdr, const Bloecke& behalten, const Teilbild& teil) {
  std::vector<std::uint8_t> kopf(ihdr.begin(), ihdr.end());
  const std::uint32_t w = static_cast<std::uint32_t>(std::max(1, teil.Width));
  const std::uint32_t h = static_cast<std::uint32_t>(std::max(1, teil.Height));
  for (int i = 0; i < 4; ++i) {
    kopf[i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    kopf[4 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  std::vector<std::uint8_t> aus{137, 80, 78, 71, 13, 10, 26, 10};
  aus.reserve(teil.Data.size() + 256);
  SchreibeBlock(aus, "IHDR", kopf);
  for (const auto& [typ, daten] : behalten) SchreibeBlock(aus, typ, daten);
  SchreibeBlock(aus, "IDAT", teil.Data);
  SchreibeBlock(aus, "IEND", {});
  return aus;
}

void ApngImage::Male(std::vector<std::uint8_t>& leinwand, std::int32_t breite, std::int32_t hoehe,
                     const RgbaImage& bild, std::int64_t x, std::int64_t y, bool mischen) {
  // Clips the image to the canvas in 64 bits, so offsets near the 32-bit limit cannot overflow. On
  // a canvas 100 wide, an image 20 wide at x = 90 gives j1 = 10, and its right half is dropped.
  const std::int64_t bw = bild.get_Width(), bh = bild.get_Height();
  const std::int64_t j0 = std::max<std::int64_t>(0, -x), i0 = std::max<std::int64_t>(0, -y);
  const std::int64_t j1 = std::min<std::int64_t>(bw, breite - x), i1 = std::min<std::int64_t>(bh, hoehe - y);
  if (j0 >= j1) return;
  const std::uint8_t* quelle = bild.get_Rgba().data();
  for (std::int64_t i = i0; i < i1; ++i) {
    std::uint8_t* ziel = leinwand.data() + ((y + i) * breite + x + j0) * 4;
    const std::uint8_t* q = quelle + (i * bw + j0) * 4;
    if (!mischen) {
      std::memcpy(ziel, q, static_cast<std::size_t>(j1 - j0) * 4);
      continue;
    }
    for (std::int64_t j = j0; j < j1; ++j, ziel += 4, q += 4) LegeUeber(ziel, q);
  }
}

void ApngImage::Loesche(std::vector<std::uint8_t>& leinwand, std::int32_t breite, std::int32_t hoehe,
                        std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  const std::int64_t x0 = std::max<std::int64_t>(0, x), y0 = std::max<std::int64_t>(0, y);
  const std::int64_t x1 = std::min<std::int64_t>(breite, x + w), y1 = std::min<std::int64_t>(hoehe, y + h);
  // Must come before the memset, where a negative x1 - x0 would become a huge size.
  if (x0 >= x1) return;
  for (std::int64_t i = y0; i < y1; ++i)
    std::memset(leinwand.data() + (i * breite + x0) * 4, 0, static_cast<std::size_t>(x1 - x0) * 4);
}

ApngAnimation ApngImage::DecodeAnimation(Bytes data, std::int64_t budget) {
  if (!PngDecoder::IsPng(data)) throw BeschaedigteDaten("Kein PNG (Signatur fehlt).");
  const Lesezeiger z(data, "PNG-Block liegt ausserhalb der Datei.");
  std::optional<Bytes> ihdr;
  Bloecke behalten;
  bool animiert = false, hatIdat = false;
  std::int32_t schleifen = 0;
  std::vector<Teilbild> teile;
  std::optional<Teilbild> aktuell;
  for (std::uint64_t pos = 8; z.Enthaelt(pos, 8);) {
    const std::uint32_t laenge = std::min(z.U32(pos), HoechstensInt32);
    const Bytes typ = z.Teil(pos + 4, 4);
    // Checks the whole block including its checksum before any of it is used, so a truncated block
    // raises an error here.
    if (!z.Enthaelt(pos, std::uint64_t{laenge} + 12)) z.Wirf();
    const Bytes d = z.Teil(pos + 8, laenge);
    pos += std::uint64_t{laenge} + 12;
    if (Ist(typ, "IHDR")) {
      ihdr = d;
    } else if (Ist(typ, "gAMA") || Ist(typ, "sRGB") || Ist(typ, "PLTE") || Ist(typ, "cHRM") || Ist(typ, "tRNS")) {
      behalten.emplace_back(std::string(typ.begin(), typ.end()), std::vector<std::uint8_t>(d.begin(), d.end()));
    } else if (Ist(typ, "acTL")) {
      if (laenge >= 8) {
        animiert = true;
        schleifen = Gekappt(Lesezeiger::Be32(d.data() + 4));
      }
    } else if (Ist(typ, "fcTL")) {
      if (laenge >= 26) {
        // A new frame control closes the part before it; the last part is closed after the loop.
        if (aktuell) teile.push_back(std::move(*aktuell));
        aktuell = LiesFrameControl(d);
      }
    } else if (Ist(typ, "IDAT")) {
      hatIdat = true;
      // IDAT data belongs to the first part only if a frame control came before it. Otherwise the
      // still image is no frame of the animation and its data is left out.
      if (aktuell && teile.empty()) aktuell->Data.insert(aktuell->Data.end(), d.begin(), d.end());
    } else if (Ist(typ, "fdAT")) {
      // The first four bytes of fdAT are a sequence number, not compressed data.
      if (laenge > 3 && aktuell) aktuell->Data.insert(aktuell->Data.end(), d.begin() + 4, d.end());
    } else if (Ist(typ, "IEND")) {
      break;
    }
  }
  if (aktuell) teile.push_back(std::move(*aktuell));

  if (!ihdr || ihdr->size() < 13 || !hatIdat) throw BeschaedigteDaten("PNG ohne Kopf oder ohne Bilddaten.");
  const std::int32_t breite = Gekappt(Lesezeiger::Be32(ihdr->data()));
  const std::int32_t hoehe = Gekappt(Lesezeiger::Be32(ihdr->data() + 4));
  if (breite == 0 || hoehe == 0 || UeberBildpunktgrenze(breite, hoehe))
    throw BeschaedigteDaten("PNG: unbrauchbare Masse " + std::to_string(breite) + "x" + std::to_string(hoehe) + ".");
  std::erase_if(teile, [](const Teilbild& t) { return t.Data.empty(); });

  std::vector<AnimationFrame> frames;
  // Without a usable animation the file is decoded whole and returned as one frame with delay 0.
  if (!animiert || teile.empty()) {
    frames.push_back({std::make_shared<const RgbaImage>(PngDecoder::Decode(data)), 0});
    return {breite, hoehe, MacheListe(std::move(frames)), 0};
  }
  const std::size_t groesse = static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe) * 4;
  std::vector<std::uint8_t> leinwand;  // made once the first frame decoded, so damage costs no canvas
  for (const Teilbild& t : teile) {
    // When the budget is used up, the frames made so far are returned instead of an error.
    if (!PasstInsBudget(budget, breite, hoehe, static_cast<std::int64_t>(frames.size()))) break;
    const RgbaImage bild = PngDecoder::Decode(BaueEinzelPng(*ihdr, behalten, t));
    if (leinwand.empty()) leinwand.assign(groesse, 0);
    std::vector<std::uint8_t> schnappschuss;
    // Dispose operation 2 restores what was there before this part, so the canvas is saved before
    // Male changes it.
    if (t.DisposeOp == 2) schnappschuss = leinwand;
    Male(leinwand, breite, hoehe, bild, t.X, t.Y, t.BlendOp == 1);
    frames.push_back({std::make_shared<const RgbaImage>(breite, hoehe, leinwand), t.DelayMilliseconds});
    if (t.DisposeOp == 1)
      Loesche(leinwand, breite, hoehe, t.X, t.Y, bild.get_Width(), bild.get_Height());
    else if (t.DisposeOp == 2)
      leinwand = std::move(schnappschuss);
  }
  return {breite, hoehe, MacheListe(std::move(frames)), schleifen};
}

}  // namespace ostrel::imaging
