#include "imaging/bilddatei.h"

#include <exception>
#include <new>

#include "base/fehler.h"
#include "imaging/formattabelle_intern.h"
#include "imaging/jpeg/jpeg_decoder.h"
#include "imaging/vormultipliziert_intern.h"

namespace ostrel::imaging {
namespace {

using graphics::BitmapPtr;
using graphics::BitmapSource;

BitmapPtr Erkenne(Bytes data) {
  if (const Formateintrag* eintrag = Formattabelle::FuerBilddatei(data)) return eintrag->Bitmap(data);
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
  return Formattabelle::AusPixeln(image.get_Width(), image.get_Height(), std::move(pixel));
}

BitmapPtr Bilddatei::AusJpeg(const DecodedImage& image) {
  std::vector<std::uint32_t> pixel(std::size_t(image.get_Width()) * std::size_t(image.get_Height()));
  JpegDecoder::AlsBgra(image.get_Pixels().data(), image.get_Components(), pixel.size(), pixel.data());
  return Formattabelle::AusPixeln(image.get_Width(), image.get_Height(), std::move(pixel));
}

BitmapPtr Bilddatei::AusGif(const GifAnimation& animation) {
  return AusFolge(animation.Frames, Formattabelle::Schleifen(animation.HasLoopExtension, animation.LoopCount));
}

BitmapPtr Bilddatei::AusFolge(const Liste<AnimationFrame>& frames, std::int32_t loopCount) {
  if (!frames) throw NullArgumentFehler("frames");
  if (frames->size() == 1) return AusRgba(*frames->front().Image);
  std::vector<graphics::BitmapFrame> bilder;
  bilder.reserve(frames->size());
  for (const AnimationFrame& f : *frames) bilder.push_back({AusRgba(*f.Image), Formattabelle::Anzeigedauer(f.DelayMilliseconds)});
  return BitmapSource::CreateAnimated(MacheListe(std::move(bilder)), loopCount);
}

}  // namespace ostrel::imaging
