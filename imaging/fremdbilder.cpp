// The results of the JPEG 2000, JPEG XL and HEIF decoders: their printable forms and
// their conversion to RGBA, which the dispatcher and the ICNS decoder share.
#include <algorithm>

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/fremdbild_intern.h"
#include "imaging/grenzen.h"
#include "imaging/heif_decoder.h"

namespace ostrel::imaging {

namespace {

// A result whose size or planes do not fit together cannot be packed; the decoders'
// own damage errors carry the same tag.
void PruefeErgebnis(bool passt, std::int32_t w, std::int32_t h, const char* tag) {
  // The signs are tested before the pixel limit, so the limit only sees positive sizes. They are
  // needed besides `passt`: the callers compute a pixel count of 0 for a non-positive size, which
  // even empty planes would satisfy.
  if (!passt || w <= 0 || h <= 0 || UeberBildpunktgrenze(w, h))
    throw BeschaedigteDaten(std::string(tag) + "das dekodierte Bild passt nicht zu seinen Abtastwerten.");
}

}  // namespace

std::uint8_t Fremdbild::Auf8Bit(std::int32_t sample, std::int32_t shift) noexcept {
  // Shifting a 32-bit value by more than 31 is undefined, so such shifts yield directly what an
  // arithmetic shift tends to, -1 or 0. A 12-bit sample of 2048 with shift 4 gives 128, and 4095
  // gives 255. A shift of 0 or less leaves the sample to the clamp alone.
  if (shift > 0) sample = shift > 31 ? (sample < 0 ? -1 : 0) : sample >> shift;
  return static_cast<std::uint8_t>(sample < 0 ? 0 : sample > 255 ? 255 : sample);
}

RgbaImage Fremdbild::AusJpegXl(const JpegXlDecodedImage& b) {
  if (b.Rgba8) {
    PruefeJpegXl(b);
    return RgbaImage(b.Width, b.Height, *b.Rgba8);
  }
  return JpegXlUmsetzen(b);
}

RgbaImage Fremdbild::AusJpegXl(JpegXlDecodedImage&& b) {
  if (!b.Rgba8) return JpegXlUmsetzen(b);
  // The check must precede the move below, since it compares the buffer's size with the image's.
  PruefeJpegXl(b);
  // The decoder's own bytes become the image, unless someone else holds them too.
  if (b.Rgba8.use_count() != 1) return RgbaImage(b.Width, b.Height, *b.Rgba8);
  // This result is the sole holder here, so emptying the vector changes nobody else's pixels.
  std::vector<std::uint8_t> rgba = std::move(*b.Rgba8);
  // Without the reset, the handed-over result would still point to a moved-from buffer as if it
  // were ready-made RGBA.
  b.Rgba8.reset();
  return RgbaImage(b.Width, b.Height, std::move(rgba));
}

void Fremdbild::PruefeJpegXl(const JpegXlDecodedImage& b) {
  // A negative side converted to size_t would become a huge factor, so non-positive sizes count as
  // 0 pixels and are refused by PruefeErgebnis.
  const std::size_t n = b.Width > 0 && b.Height > 0 ? std::size_t(b.Width) * std::size_t(b.Height) : 0;
  // Ready-made RGBA is exactly four bytes a pixel; samples at least their channels' count.
  bool genug = false;
  // Samples is preferred to Samples16, in the same order as JpegXlUmsetzen reads them; the two
  // must stay in step, or the unchecked buffer would be read. With no buffer at all, `genug` stays
  // false.
  if (b.Rgba8) genug = b.Rgba8->size() == n * 4;
  else if (b.Samples || b.Samples16)
    genug = (b.Samples ? b.Samples->size() : b.Samples16->size()) >= n * std::size_t(std::max(b.SamplesPerPixel(), 0));
  // AlphaChannel counts within the extra channels, and a negative value means no alpha. Keeping it
  // below ExtraChannels keeps the alpha index inside the pixel.
  const bool passt = genug && (b.ColourChannels == 1 || b.ColourChannels == 3) && b.ExtraChannels >= 0 &&
                     b.AlphaChannel < b.ExtraChannels;
  PruefeErgebnis(passt, b.Width, b.Height, "JPEG XL: ");
}

RgbaImage Fremdbild::JpegXlUmsetzen(const JpegXlDecodedImage& b) {
  // Callers come here only when Rgba8 is absent. If it were present, the check would cover those
  // bytes and say nothing about the samples read below.
  PruefeJpegXl(b);
  const std::int32_t proPixel = b.SamplesPerPixel();
  const std::size_t n = std::size_t(b.Width) * std::size_t(b.Height);
  const std::int32_t shift = b.BitsPerSample - 8;
  std::vector<std::uint8_t> rgba(n * 4);
  // A generic lambda, because the two sample buffers have different element types; both widen to
  // the 32-bit argument of Auf8Bit.
  auto umsetzen = [&](const auto* s) {
    for (std::size_t i = 0; i < n; ++i) {
      const auto* px = s + i * std::size_t(proPixel);
      std::uint8_t* o = rgba.data() + i * 4;
      o[0] = Auf8Bit(px[0], shift);
      o[1] = b.ColourChannels != 1 ? Auf8Bit(px[1], shift) : o[0];
      o[2] = b.ColourChannels != 1 ? Auf8Bit(px[2], shift) : o[0];
      // Extra channels follow the colours: with three colours and AlphaChannel 0 the alpha is
      // px[3], with one colour it is px[1].
      o[3] = b.AlphaChannel >= 0 ? Auf8Bit(px[b.ColourChannels + b.AlphaChannel], shift) : 255;
    }
  };
  if (b.Samples) umsetzen(b.Samples->data());
  else umsetzen(b.Samples16->data());
  return RgbaImage(b.Width, b.Height, std::move(rgba));
}

RgbaImage Fremdbild::AusJpeg2000(const Jpeg2000Image& b) {
  const std::size_t n = b.Width > 0 && b.Height > 0 ? std::size_t(b.Width) * std::size_t(b.Height) : 0;
  // One or two components use only the first, as grey; three use all, four add alpha, and five or
  // more use the first three.
  const std::size_t genutzt = b.Components > 2 ? (b.Components == 4 ? 4 : 3) : 1;
  // The order matters: the pointer is tested before its size, and the number of planes before the
  // loop indexes them.
  bool passt = b.Samples && b.Components >= 1 && b.Samples->size() >= genutzt;
  for (std::size_t c = 0; passt && c < genutzt; ++c) passt = (*b.Samples)[c].size() >= n;
  PruefeErgebnis(passt, b.Width, b.Height, "JPEG 2000: ");
  // Deeper components are brought to 8 bits as JPEG XL samples are, by dropping their
  // low bits; without a known depth the samples count as 8-bit values.
  std::int32_t shift[4] = {0, 0, 0, 0};
  // Precision may list fewer components than are used; the rest keep shift 0. A depth of 12 gives
  // shift 4.
  if (b.Precision)
    for (std::size_t c = 0; c < genutzt && c < b.Precision->size(); ++c) shift[c] = (*b.Precision)[c] - 8;
  // Entries from `genutzt` on stay unset, so the pixel loop must not read them; it touches the
  // fourth only when four components are used.
  const std::int32_t* ebene[4];
  for (std::size_t c = 0; c < genutzt; ++c) ebene[c] = (*b.Samples)[c].data();
  std::vector<std::uint8_t> rgba(n * 4);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* o = rgba.data() + i * 4;
    if (genutzt >= 3) {
      for (int c = 0; c < 3; ++c) o[c] = Auf8Bit(ebene[c][i], shift[c]);
    } else {
      o[0] = o[1] = o[2] = Auf8Bit(ebene[0][i], shift[0]);
    }
    o[3] = genutzt == 4 ? Auf8Bit(ebene[3][i], shift[3]) : 255;
  }
  return RgbaImage(b.Width, b.Height, std::move(rgba));
}


// Arrays appear by type name only, and as an empty field when absent, so printing never walks the
// samples.
std::string Jpeg2000Image::ToString() const {
  return Druckform("Jpeg2000Image")
      .Feld("Width", Width)
      .Feld("Height", Height)
      .Feld("Components", Components)
      .Feld("Samples", Samples ? "Int32[][]" : "")
      .Feld("Precision", Precision ? "Int32[]" : "")
      .Fertig();
}

std::string JpegXlDecodedImage::ToString() const {
  return Druckform("JpegXlDecodedImage")
      .Feld("Width", Width)
      .Feld("Height", Height)
      .Feld("ColourChannels", ColourChannels)
      .Feld("ExtraChannels", ExtraChannels)
      .Feld("BitsPerSample", BitsPerSample)
      .Feld("Samples", Samples ? "Int32[]" : "")
      .Feld("AlphaChannel", AlphaChannel)
      .Feld("Samples16", Samples16 ? "UInt16[]" : "")
      .Feld("Rgba8", Rgba8 ? "UInt8[]" : "")
      .Fertig();
}

std::string HeifImageInfo::ToString() const {
  return Druckform("HeifImageInfo")
      .Feld("PrimaryItemId", PrimaryItemId)
      .Feld("Width", Width)
      .Feld("Height", Height)
      .Feld("ItemType", ItemType)
      .Feld("IsDecoded", IsDecoded)
      .Feld("Image", Image ? "RgbaImage" : "")
      .Feld("Status", Status)
      .Feld("HevcSps", HevcSps)
      .Feld("BitstreamLength", BitstreamLength)
      .Feld("Av1Sequence", Av1Sequence)
      .Feld("Av1Config", Av1Config)
      .Feld("DepthImage", DepthImage ? "RgbaImage" : "")
      .Feld("Image64", Image64 ? "Rgba64Image" : "")
      .Fertig();
}

}  // namespace ostrel::imaging
