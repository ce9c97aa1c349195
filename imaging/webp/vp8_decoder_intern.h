#pragma once
// The lossy WebP bitstream: one VP8 key frame, the payload of a "VP8 " chunk.

#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

class Vp8LossyDecoder {
 public:
  Vp8LossyDecoder() = delete;

  // Opaque RGBA of the frame's size; chroma is taken from the nearest sample.
  static RgbaImage Decode(Bytes nutzdaten);
  // The same pixels as the bitmap's opaque 0xAARRGGBB words.
  static BgraBild DecodeBgra(Bytes nutzdaten);
};

}  // namespace ostrel::imaging
