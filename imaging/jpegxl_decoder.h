#pragma once
// What the dispatcher needs of the JPEG XL decoder: its entry and its result. The
// decoder lives in imaging/jpegxl/, behind this header, so callers never see its layers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/liste.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

struct JpegXlDecodedImage {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t ColourChannels = 0;  // 1 grey, 3 colour
  std::int32_t ExtraChannels = 0;
  std::int32_t BitsPerSample = 0;   // 1 to 24
  // SamplesPerPixel() per pixel, interleaved, raster order, at the image's bit depth.
  Liste<std::int32_t> Samples;
  std::int32_t AlphaChannel = -1;   // index among the extra channels, negative when none
  // The same samples at 16 bits, in place of Samples (then null), where Decode was asked
  // for JpegXlBreite::Schmal and the image has at most 16 bits (a lossless picture with
  // a channel of another size than the picture's keeps Samples).
  Liste<std::uint16_t> Samples16;
  // In place of Samples16 where Decode was asked for JpegXlBreite::Rgba8: four bytes per
  // pixel, each sample's top 8 bits (grey repeated, 255 without alpha). Not read-only, so
  // that its one holder can move it into an image instead of copying it.
  std::shared_ptr<std::vector<std::uint8_t>> Rgba8;

  std::int32_t SamplesPerPixel() const noexcept { return ColourChannels + ExtraChannels; }
  bool operator==(const JpegXlDecodedImage&) const = default;
  std::string ToString() const;
};

// The width of the samples a decode hands back: Breit always fills Samples; Schmal fills
// Samples16 instead where that holds them (half the memory of a large picture's result);
// Rgba8 fills Rgba8 there, the samples made into it as they are decoded, so a caller that
// wants 8-bit RGBA never holds the 16-bit samples beside it.
enum class JpegXlBreite { Breit, Schmal, Rgba8 };

class JpegXlDecoder {
 public:
  JpegXlDecoder() = delete;
  // The first displayed frame of a codestream or container; failures carry the prefix
  // "JPEG XL: ".
  static JpegXlDecodedImage Decode(Bytes data, bool dither, JpegXlBreite breite = JpegXlBreite::Breit);
};

}  // namespace ostrel::imaging
