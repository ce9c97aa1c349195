#pragma once
// What the dispatcher and the ICNS decoder need of the JPEG 2000 decoder: its entry and
// its result. The decoder lives in imaging/jpeg2000/, behind this header, so callers
// never see its layers.

#include <cstdint>
#include <string>
#include <vector>

#include "base/liste.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

struct Jpeg2000Image {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Components = 0;
  // One plane per component, Width x Height samples in raster order; samples of an
  // unsigned component lie in 0 .. 2^precision - 1.
  Liste<std::vector<std::int32_t>> Samples;
  // Each component's bit depth from the codestream (1 to 31), so deeper samples can be
  // brought to 8 bits; absent when the decoder does not say, and then samples are taken
  // as 8-bit values.
  Liste<std::int32_t> Precision;

  bool operator==(const Jpeg2000Image&) const = default;
  std::string ToString() const;
};

class Jpeg2000ImageDecoder {
 public:
  Jpeg2000ImageDecoder() = delete;
  // A bare codestream or a JP2 file. Failures are UngueltigeDaten or NichtUnterstuetzt
  // with messages that begin "JPEG 2000: ".
  static Jpeg2000Image Decode(Bytes data);
};

}  // namespace ostrel::imaging
