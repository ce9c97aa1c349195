#pragma once
// The seam of the HEVC intra picture decoder. STAND-IN: the decoder is not built yet,
// so `DecodePicture` raises `NichtUnterstuetzt`; the intra decoding replaces
// hevc_bilddekoder.cpp. The RGBA conversions give the pixel bytes of the picture's
// size (R, G, B, A; straight alpha): the image types live in the imaging library above
// this one, which wraps them.

#include <cstdint>
#include <vector>

#include "imaging/hevc/hevc_kopf.h"

namespace ostrel::imaging {

class HevcPictureDecoder {
 public:
  HevcPictureDecoder() = delete;

  // A decoded picture at its coded size, samples of `BitDepth` bits per plane.
  struct Picture {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t BitDepth = 8;
    std::int32_t ChromaFormatIdc = 1;
    std::vector<std::uint16_t> Y, Cb, Cr;

    std::vector<std::uint8_t> ToRgba() const;
    std::vector<std::uint16_t> ToRgba64() const;
    bool operator==(const Picture&) const = default;
  };

  // NAL units without length prefix, as hvcC and the item data hold them.
  static Picture DecodePicture(HevcBytes spsNal, HevcBytes ppsNal, HevcBytes sliceNal);
};

}  // namespace ostrel::imaging
