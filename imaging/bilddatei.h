#pragma once
// The toolkit's one door into image decoding: the bytes of a PNG (still or animated),
// JPEG, GIF, WebP or BMP file, recognised by their first bytes, into a premultiplied
// bitmap at 96 dpi, animated when the file holds more than one frame.
//
// Callers see two kinds of failure for any bad file: UngueltigeDaten and
// NichtUnterstuetzt (and std::bad_alloc). Every other error of a decoder becomes
// UngueltigeDaten "Die Bilddaten sind beschädigt (<Art>)." with the original nested
// inside (std::rethrow_if_nested reaches it).

#include <cstdint>

#include "base/liste.h"
#include "graphics/bild.h"
#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"
#include "imaging/gif_decoder.h"
#include "imaging/jpeg/decoded_image.h"

namespace ostrel::imaging {

class Bilddatei {
 public:
  Bilddatei() = delete;

  static graphics::BitmapPtr Dekodiere(Bytes data);
  // Straight RGBA premultiplied as (c * a + 127) / 255.
  static graphics::BitmapPtr AusRgba(const RgbaImage& image);
  // Grey, RGB or CMYK inks into opaque pixels.
  static graphics::BitmapPtr AusJpeg(const DecodedImage& image);
  static graphics::BitmapPtr AusGif(const GifAnimation& animation);
  // One frame gives a still bitmap; delays of 10 ms or less play as 100 ms.
  static graphics::BitmapPtr AusFolge(const Liste<AnimationFrame>& frames, std::int32_t loopCount);

  static constexpr double Dpi = 96;
  // Delays up to this many milliseconds are taken as the common default below.
  static constexpr std::int32_t KuerzesteVerzoegerung = 10;
  static constexpr std::int32_t StandardVerzoegerung = 100;
};

}  // namespace ostrel::imaging
