#pragma once
// The format dispatcher: the bytes of a file whose format the caller knows, decoded into
// one 8-bit straight-alpha image by that format's decoder. JPEG, PNG and TIFF are
// refused (they have their own paths); errors of the decoders pass through unchanged.

#include <cstdint>

#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"
#include "imaging/jpeg2000_decoder.h"
#include "imaging/jpegxl_decoder.h"
#include "imaging/rasterformat.h"

namespace ostrel::imaging {

class Rasterbild {
 public:
  Rasterbild() = delete;

  static RgbaImage Dekodiere(Rasterformat format, Bytes data);
  static RgbaImage AusJpegXl(Bytes data);
  static RgbaImage AusJpeg2000(Bytes data);
  // The sample shifted right by `shift` bits when that is positive, clamped to 0..255.
  static std::uint8_t Auf8Bit(std::int32_t sample, std::int32_t shift) noexcept;

  // The conversions of the decoders' results, which the ICNS decoder shares. A result
  // whose planes do not match its size is refused as damaged under the format's tag.
  static RgbaImage AusJpegXlBild(const JpegXlDecodedImage& bild);
  static RgbaImage AusJpeg2000Bild(const Jpeg2000Image& bild);
};

}  // namespace ostrel::imaging
