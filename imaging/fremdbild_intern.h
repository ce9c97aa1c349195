#pragma once
// The results of the JPEG XL and JPEG 2000 decoders as one 8-bit straight-alpha image.
// Below both the dispatcher (Rasterbild) and the ICNS decoder, which embeds JPEG 2000
// elements, so that neither calls the other.

#include <cstdint>

#include "imaging/bild.h"
#include "imaging/jpeg2000_decoder.h"
#include "imaging/jpegxl_decoder.h"

namespace ostrel::imaging {

class Fremdbild {
 public:
  Fremdbild() = delete;

  // The sample shifted right by `shift` bits when that is positive, clamped to 0..255.
  static std::uint8_t Auf8Bit(std::int32_t sample, std::int32_t shift) noexcept;
  // A result whose planes do not match its size is refused as damaged under the
  // format's tag.
  // The decoder's 8-bit RGBA (JpegXlBreite::Rgba8) is taken as it is, moved when the
  // result is handed over and holds it alone; other results are converted sample by sample.
  static RgbaImage AusJpegXl(const JpegXlDecodedImage& bild);
  static RgbaImage AusJpegXl(JpegXlDecodedImage&& bild);
  static RgbaImage AusJpeg2000(const Jpeg2000Image& bild);

 private:
  static void PruefeJpegXl(const JpegXlDecodedImage& bild);
  static RgbaImage JpegXlUmsetzen(const JpegXlDecodedImage& bild);
};

}  // namespace ostrel::imaging
