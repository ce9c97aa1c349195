#pragma once
// Lossless JPEG (T.81 Annex H) with Huffman (SOF3) or arithmetic (SOF11) coding, 2 to
// 16 bits, 1 to 4 components without subsampling, one scan over all components. A
// decoder of its own: the DNG reader takes its 16-bit samples as they are.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

struct LosslessJpegImage {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Components = 0;
  std::int32_t Precision = 0;
  // Rows from the top, the components of a pixel interleaved in frame order, already
  // shifted left by the point transform. Compared by identity.
  std::shared_ptr<const std::vector<std::uint16_t>> Samples;

  bool operator==(const LosslessJpegImage&) const = default;
  std::string ToString() const;
};

class LosslessJpegDecoder {
 public:
  // The image of the stream's first scan.
  static LosslessJpegImage Decode(Bytes data);

  // Predictor 1 to 7 of the lossless process from the left (ra), upper (rb) and
  // upper-left (rc) neighbours.
  static std::int32_t Predict(int ps, std::int32_t ra, std::int32_t rb, std::int32_t rc);

  // The frame, the tables, the scan state and the decoder's steps (verlustfrei_intern.h).
  struct Frame;
  struct HuffmanTable;
  struct State;
  struct Innen;
};

}  // namespace ostrel::imaging
