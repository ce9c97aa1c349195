#pragma once
// JPEG (ITU-T T.81) decoder: baseline, extended and progressive DCT with Huffman or
// arithmetic coding at 8 or 12 bits, and lossless files through LosslessJpegDecoder.
// The stages live apart: the marker walk and frame model (jpeg_marker.cpp), Huffman
// scans (jpeg_huffman.cpp), arithmetic scans (jpeg_arithmetik.cpp) and reconstruction
// (jpeg_rekonstruktion.cpp).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/jpeg/bildbytes.h"
#include "imaging/jpeg/decoded_image.h"

namespace ostrel::imaging {

class JpegDecoder {
 public:
  // The whole file; raises UngueltigeDaten or NichtUnterstuetzt.
  static DecodedImage Decode(Bytes data);
  // The same with the Huffman codes resolved strictly one bit at a time: the reference
  // the faster default path is compared with (same values, errors and failure points).
  static DecodedImage DecodeBitweise(Bytes data);

  // The same picture as opaque 0xAARRGGBB pixels (grey, RGB, or CMYK inks applied), the
  // form a bitmap keeps: 8-bit frames go row by row from the sample planes into them
  // without an image of samples between.
  struct BgraBild {
    std::int32_t Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
  };
  static BgraBild DecodeBgra(Bytes data);
  // n pixels of `components` (1, 3 or 4) samples each into opaque 0xAARRGGBB values.
  static void AlsBgra(const std::uint8_t* samples, std::int32_t components, std::size_t n, std::uint32_t* out);

  // The frame model, the tables and the marker walk (jpeg_decoder_intern.h).
  struct JpegComponent;
  struct Tables;
  struct ScanHeader;
  class JpegFrame;
  struct LosslessHint;
  struct Innen;
};

}  // namespace ostrel::imaging
