#pragma once
// The format dispatcher: the bytes of a file whose format the caller knows, decoded into
// one 8-bit straight-alpha image by that format's decoder. JPEG, PNG and TIFF are
// refused (they have their own paths); errors of the decoders pass through unchanged.

#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"
#include "imaging/rasterformat.h"

namespace ostrel::imaging {

class Rasterbild {
 public:
  Rasterbild() = delete;

  static RgbaImage Dekodiere(Rasterformat format, Bytes data);
  static RgbaImage AusJpegXl(Bytes data);
  static RgbaImage AusJpeg2000(Bytes data);
};

}  // namespace ostrel::imaging
