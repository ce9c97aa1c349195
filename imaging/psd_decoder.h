#pragma once
// The merged image of a Photoshop document (PSD) or large document (PSB): bitmap,
// grey, indexed, RGB and CMYK at 1, 8 or 16 bits per channel, raw, PackBits or zlib
// (with or without row prediction). Layers, masks and resources are skipped.

#include <cstdint>
#include <vector>

#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

class PsdDecoder {
 public:
  static RgbaImage Decode(Bytes data);

  // The least bytes the image data can take, for the least-bytes test before any
  // allocation. `zaehlerBytes` is the size of one PackBits row count (2, PSB 4).
  static std::uint64_t MindestBytes(std::uint64_t rows, std::uint64_t rowBytes, int compression,
                                    int zaehlerBytes) noexcept;
  // One PackBits row into `aus` (already zero).
  static void UnpackBits(Bytes kodiert, std::uint8_t* aus, std::size_t rowBytes) noexcept;
};

}  // namespace ostrel::imaging
