/*
 * Maps each raster format to a signature test, a frame budget and up to two decoding entries, and
 * builds the front end's bitmaps from decoded pixels. The rows are constant data whose order a
 * compile-time check ties to the enumeration, so Von is a bounds-checked index, while
 * FuerBilddatei walks the rows and runs their tests. Stills reach AusPixeln as ready-made words;
 * animated PNG and WebP go through Bilddatei::AusFolge, and animated GIF is assembled here. The
 * code keeps no state between calls.
 */
#include "imaging/formattabelle_intern.h"

#include <array>
#include <cstring>
#include <optional>

#include "base/fehler.h"
#include "imaging/apng.h"
#include "imaging/bilddatei.h"
#include "imaging/bmp_decoder.h"
#include "imaging/dng_reader.h"
#include "imaging/fremdbild_intern.h"
#include "imaging/gif_decoder.h"
#include "imaging/grenzen.h"
#include "imaging/heif_decoder.h"
#include "imaging/icns_decoder.h"
#include "imaging/ico_decoder.h"
#include "imaging/jpeg/jpeg_decoder.h"
#include "imaging/png_decoder.h"
#include "imaging/pnm_decoder.h"
#include "imaging/psd_decoder.h"
#include "imaging/rasterbild.h"
#include "imaging/tga_decoder.h"
#include "imaging/webp/webp_decoder.h"

namespace ostrel::imaging {
namespace {

using graphics::BitmapPtr;
using graphics::BitmapSource;

// The size test comes first, so memcmp stays inside the data. strlen stops at the first zero byte,
// so a signature that contains one cannot be passed as text.
bool Beginnt(Bytes d, std::size_t at, const char* text) noexcept {
  const std::size_t n = std::strlen(text);
  return d.size() >= at + n && std::memcmp(d.data() + at, text, n) == 0;
}

bool IstPng(Bytes d) noexcept { return PngDecoder::IsPng(d); }
bool IstJpeg(Bytes d) noexcept { return d.size() >= 2 && d[0] == 0xFF && d[1] == 0xD8; }
// Six bytes: the decoder checks the full signature itself.
bool IstGif(Bytes d) noexcept { return d.size() >= 6 && Beginnt(d, 0, "GIF"); }
// Bytes 4 to 7 hold the RIFF size and are not compared. The type at offset 8 separates WebP from
// other RIFF files, such as animated cursors.
bool IstWebP(Bytes d) noexcept { return d.size() >= 12 && Beginnt(d, 0, "RIFF") && Beginnt(d, 8, "WEBP"); }
// Shorter files cannot hold the file header and the smallest info header.
bool IstBmp(Bytes d) noexcept { return d.size() >= 26 && Beginnt(d, 0, "BM"); }
bool IstAni(Bytes d) noexcept { return AniDecoder::IstAni(d); }
// A bare codestream (SOC then SIZ) or a JP2 file (its signature box's type at offset 4).
bool IstJpeg2000(Bytes d) noexcept {
  static constexpr std::uint8_t soc[4] = {0xFF, 0x4F, 0xFF, 0x51};
  // The two spaces belong to the box type: all four characters at offsets 4 to 7 must match.
  return (d.size() >= 4 && std::memcmp(d.data(), soc, 4) == 0) || (d.size() >= 12 && Beginnt(d, 4, "jP  "));
}

BitmapPtr PngBitmap(Bytes data) {
  if (!ApngImage::IsAnimated(data)) {
    BgraBild b = PngDecoder::DecodeBgra(data);
    return Formattabelle::AusPixeln(b.Width, b.Height, std::move(b.Pixels));
  }
  // A Bitmap entry receives only the bytes, so the budget is named here as well as in the table
  // row. Changing the row alone would not change what this call allows.
  const ApngAnimation a = ApngImage::DecodeAnimation(data, StandardBildfolgenBudget);
  return Bilddatei::AusFolge(a.Frames, a.LoopCount);
}

// Straight into the bitmap's pixels, without the decoder's image of samples.
BitmapPtr JpegBitmap(Bytes data) {
  JpegDecoder::BgraBild b = JpegDecoder::DecodeBgra(data);
  return Formattabelle::AusPixeln(b.Width, b.Height, std::move(b.Pixels));
}

BitmapPtr GifBitmap(Bytes data) {
  GifDecoder::BgraAnimation a = GifDecoder::DecodeAnimationBgra(data, StandardBildfolgenBudget);
  // A single frame becomes a still, and its delay and loop count are dropped. The list is not
  // empty here, because the decoder throws when it finds no frame. Frames are full canvases, so
  // they share the animation's width and height.
  if (a.Frames.size() == 1) return Formattabelle::AusPixeln(a.Width, a.Height, std::move(a.Frames.front().Pixels));
  std::vector<graphics::BitmapFrame> bilder;
  bilder.reserve(a.Frames.size());
  // The reference is not const so that each frame's pixels can be moved out instead of copied.
  for (GifDecoder::BgraFrame& f : a.Frames)
    bilder.push_back({Formattabelle::AusPixeln(a.Width, a.Height, std::move(f.Pixels)),
                      Formattabelle::Anzeigedauer(f.DelayMilliseconds)});
  return BitmapSource::CreateAnimated(MacheListe(std::move(bilder)),
                                      Formattabelle::Schleifen(a.HasLoopExtension, a.LoopCount));
}

BitmapPtr WebPBitmap(Bytes data) {
  // An empty result sends the same bytes through the still decoder below.
  if (const std::optional<WebPAnimation> a = WebPDecoder::DecodeFrames(data, StandardBildfolgenBudget))
    return Bilddatei::AusFolge(a->Frames, a->LoopCount);
  BgraBild b = WebPDecoder::DecodeBgra(data);
  return Formattabelle::AusPixeln(b.Width, b.Height, std::move(b.Pixels));
}

BitmapPtr BmpBitmap(Bytes data) {
  BgraBild b = BmpDecoder::DecodeBgra(data);
  return Formattabelle::AusPixeln(b.Width, b.Height, std::move(b.Pixels));
}

RgbaImage HeifRgba(Bytes data) {
  const HeifImageInfo info = HeifDecoder::Parse(data);
  // Parse can return without an image; its status text then becomes the message of the exception.
  if (!info.Image) throw NichtUnterstuetzt("HEIF/HEIC nicht einbettbar: " + info.Status);
  return *info.Image;
}

// Only the cursor's first frame is used. front() requires that Decode returned at least one.
RgbaImage AniRgba(Bytes data) {
  const AniCursor cursor = AniDecoder::Decode(data);
  return *cursor.Frames->front().Image;
}

constexpr std::int64_t Budget = StandardBildfolgenBudget;

// In the order of the enumeration, so that a format's entry is its value's index.
constexpr std::array<Formateintrag, 16> Tabelle = {{
    {Rasterformat::Jpeg, IstJpeg, 0, nullptr, false, JpegBitmap},
    {Rasterformat::Png, IstPng, Budget, PngDecoder::Decode, false, PngBitmap},
    {Rasterformat::Tiff, nullptr, 0, nullptr, false, nullptr},
    {Rasterformat::Dng, nullptr, 0, [](Bytes d) { return DngReader::Develop(DngReader::ReadRaw(d)); }, true, nullptr},
    {Rasterformat::Gif, IstGif, Budget, GifDecoder::Decode, true, GifBitmap},
    {Rasterformat::WebP, IstWebP, Budget, WebPDecoder::Decode, true, WebPBitmap},
    {Rasterformat::Ani, IstAni, 0, AniRgba, true, nullptr},
    {Rasterformat::Heif, nullptr, 0, HeifRgba, true, nullptr},
    {Rasterformat::JpegXl, nullptr, 0, Rasterbild::AusJpegXl, true, nullptr},
    {Rasterformat::Jpeg2000, IstJpeg2000, 0, Rasterbild::AusJpeg2000, true, nullptr},
    {Rasterformat::Ico, nullptr, 0, [](Bytes d) { return *IcoDecoder::Decode(d); }, true, nullptr},
    {Rasterformat::Psd, nullptr, 0, PsdDecoder::Decode, true, nullptr},
    {Rasterformat::Pnm, nullptr, 0, PnmDecoder::Decode, true, nullptr},
    {Rasterformat::Bmp, IstBmp, 0, BmpDecoder::Decode, true, BmpBitmap},
    {Rasterformat::Icns, nullptr, 0, [](Bytes d) { return *IcnsDecoder::Decode(d); }, true, nullptr},
    {Rasterformat::Tga, nullptr, 0, TgaDecoder::Decode, true, nullptr},
}};

// Swapped rows stop the build. So does a forgotten row while the size stays 16: the last element
// is then value-initialised, its Format is 0, and the comparison fails at index 15.
constexpr bool InReihe() {
  for (std::size_t i = 0; i < Tabelle.size(); ++i)
    if (static_cast<std::size_t>(Tabelle[i].Format) != i) return false;
  return true;
}
static_assert(InReihe(), "the table's rows follow the enumeration");

}  // namespace

// The table has static storage, so this span and the pointers from Von and FuerBilddatei stay
// valid for the whole run.
std::span<const Formateintrag> Formattabelle::Alle() noexcept { return Tabelle; }

const Formateintrag* Formattabelle::Von(Rasterformat format) noexcept {
  // As an unsigned number a negative value becomes very large, so the one comparison below refuses
  // values on both sides of the table.
  const auto i = static_cast<std::uint32_t>(format);
  return i < Tabelle.size() ? &Tabelle[i] : nullptr;
}

const Formateintrag* Formattabelle::FuerBilddatei(Bytes data) noexcept {
  // Rows without a Bitmap entry are passed over before their test runs. ANI and JPEG 2000 have
  // signatures but no such entry, so their files give null unless a later row matches.
  for (const Formateintrag& e : Tabelle)
    if (e.Bitmap && e.Erkennt && e.Erkennt(data)) return &e;
  return nullptr;
}

BitmapPtr Formattabelle::AusPixeln(std::int32_t w, std::int32_t h, std::vector<std::uint32_t> pixel) {
  // The vector is moved into shared ownership, so a caller that passes it with std::move hands the
  // pixels on without a copy.
  return std::make_shared<const BitmapSource>(w, h, std::make_shared<std::vector<std::uint32_t>>(std::move(pixel)),
                                              Bilddatei::Dpi, Bilddatei::Dpi);
}

Zeitspanne Formattabelle::Anzeigedauer(std::int32_t ms) {
  // The threshold itself also gets the default. GIF delays arrive as hundredths times ten, so
  // stored values 0 and 1 play at the default and 2 plays as 20 ms.
  return Zeitspanne::AusMillisekunden(ms <= Bilddatei::KuerzesteVerzoegerung ? Bilddatei::StandardVerzoegerung : ms);
}

std::int32_t Formattabelle::Schleifen(bool erweiterung, std::int32_t wiederholungen) noexcept {
  // Without the extension the animation plays once. A stored 0 means endless and stays 0; a stored
  // 3 means three repetitions after the first play and gives 4. GIF counts have 16 bits, so adding
  // one cannot overflow for them.
  return !erweiterung ? 1 : wiederholungen == 0 ? 0 : wiederholungen + 1;
}

}  // namespace ostrel::imaging
