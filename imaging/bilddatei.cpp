#include "imaging/bilddatei.h"

#include <cstring>
#include <exception>
#include <new>
#include <optional>

#include "base/fehler.h"
#include "imaging/apng.h"
#include "imaging/bmp_decoder.h"
#include "imaging/grenzen.h"
#include "imaging/jpeg/jpeg_decoder.h"
#include "imaging/png_decoder.h"
#include "imaging/vormultipliziert_intern.h"
#include "imaging/webp/webp_decoder.h"

namespace ostrel::imaging {
namespace {

using graphics::BitmapPtr;
using graphics::BitmapSource;

BitmapPtr AusPixeln(std::int32_t w, std::int32_t h, std::vector<std::uint32_t> pixel) {
  return std::make_shared<const BitmapSource>(w, h, std::make_shared<std::vector<std::uint32_t>>(std::move(pixel)),
                                              Bilddatei::Dpi, Bilddatei::Dpi);
}

Zeitspanne Anzeigedauer(std::int32_t ms) {
  return Zeitspanne::AusMillisekunden(ms <= Bilddatei::KuerzesteVerzoegerung ? Bilddatei::StandardVerzoegerung : ms);
}

// GIF's extension counts repetitions after the first play.
std::int32_t Schleifen(bool erweiterung, std::int32_t wiederholungen) {
  return !erweiterung ? 1 : wiederholungen == 0 ? 0 : wiederholungen + 1;
}

bool Beginnt(Bytes d, std::size_t at, const char* text) {
  const std::size_t n = std::strlen(text);
  return d.size() >= at + n && std::memcmp(d.data() + at, text, n) == 0;
}

BitmapPtr Erkenne(Bytes data) {
  if (PngDecoder::IsPng(data)) {
    if (!ApngImage::IsAnimated(data)) {
      BgraBild b = PngDecoder::DecodeBgra(data);
      return AusPixeln(b.Width, b.Height, std::move(b.Pixels));
    }
    const ApngAnimation a = ApngImage::DecodeAnimation(data, StandardBildfolgenBudget);
    return Bilddatei::AusFolge(a.Frames, a.LoopCount);
  }
  if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
    // Straight into the bitmap's pixels, without the decoder's image of samples.
    JpegDecoder::BgraBild b = JpegDecoder::DecodeBgra(data);
    return AusPixeln(b.Width, b.Height, std::move(b.Pixels));
  }
  if (data.size() >= 6 && Beginnt(data, 0, "GIF")) {
    GifDecoder::BgraAnimation a = GifDecoder::DecodeAnimationBgra(data, StandardBildfolgenBudget);
    if (a.Frames.size() == 1) return AusPixeln(a.Width, a.Height, std::move(a.Frames.front().Pixels));
    std::vector<graphics::BitmapFrame> bilder;
    bilder.reserve(a.Frames.size());
    for (GifDecoder::BgraFrame& f : a.Frames)
      bilder.push_back({AusPixeln(a.Width, a.Height, std::move(f.Pixels)), Anzeigedauer(f.DelayMilliseconds)});
    return BitmapSource::CreateAnimated(MacheListe(std::move(bilder)), Schleifen(a.HasLoopExtension, a.LoopCount));
  }
  if (data.size() >= 12 && Beginnt(data, 0, "RIFF") && Beginnt(data, 8, "WEBP")) {
    if (const std::optional<WebPAnimation> a = WebPDecoder::DecodeFrames(data, StandardBildfolgenBudget))
      return Bilddatei::AusFolge(a->Frames, a->LoopCount);
    BgraBild b = WebPDecoder::DecodeBgra(data);
    return AusPixeln(b.Width, b.Height, std::move(b.Pixels));
  }
  if (data.size() >= 26 && Beginnt(data, 0, "BM")) {
    BgraBild b = BmpDecoder::DecodeBgra(data);
    return AusPixeln(b.Width, b.Height, std::move(b.Pixels));
  }
  // Not damage: a sound JPEG 2000, JPEG XL or HEIF file lands here too, and no guard may
  // take it for a broken one.
  throw UngueltigeDaten("Unbekanntes Bildformat (erwartet PNG, JPEG, GIF, WebP oder BMP).");
}

}  // namespace

BitmapPtr Bilddatei::Dekodiere(Bytes data) {
  try {
    return Erkenne(data);
  } catch (const UngueltigeDaten&) {
    throw;
  } catch (const NichtUnterstuetzt&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const Beschaedigung&) {
    // A decoder's range error over damaged bytes stays damage under this message.
    std::throw_with_nested(
        BeschaedigteDaten("Die Bilddaten sind beschädigt (" + ArtVon(std::current_exception()) + ")."));
  } catch (...) {
    // Anything else (a fault of a decoder) reaches the caller under the same message, as
    // the front end's callers expect, but without the damage mark: no guard absorbs it.
    std::throw_with_nested(
        UngueltigeDaten("Die Bilddaten sind beschädigt (" + ArtVon(std::current_exception()) + ")."));
  }
}

BitmapPtr Bilddatei::AusRgba(const RgbaImage& image) {
  std::vector<std::uint32_t> pixel(image.get_Rgba().size() / 4);
  VormultipliziereZeile(image.get_Rgba().data(), pixel.size(), pixel.data());
  return AusPixeln(image.get_Width(), image.get_Height(), std::move(pixel));
}

BitmapPtr Bilddatei::AusJpeg(const DecodedImage& image) {
  std::vector<std::uint32_t> pixel(std::size_t(image.get_Width()) * std::size_t(image.get_Height()));
  JpegDecoder::AlsBgra(image.get_Pixels().data(), image.get_Components(), pixel.size(), pixel.data());
  return AusPixeln(image.get_Width(), image.get_Height(), std::move(pixel));
}

BitmapPtr Bilddatei::AusGif(const GifAnimation& animation) {
  return AusFolge(animation.Frames, Schleifen(animation.HasLoopExtension, animation.LoopCount));
}

BitmapPtr Bilddatei::AusFolge(const Liste<AnimationFrame>& frames, std::int32_t loopCount) {
  if (!frames) throw NullArgumentFehler("frames");
  if (frames->size() == 1) return AusRgba(*frames->front().Image);
  std::vector<graphics::BitmapFrame> bilder;
  bilder.reserve(frames->size());
  for (const AnimationFrame& f : *frames) bilder.push_back({AusRgba(*f.Image), Anzeigedauer(f.DelayMilliseconds)});
  return BitmapSource::CreateAnimated(MacheListe(std::move(bilder)), loopCount);
}

}  // namespace ostrel::imaging
