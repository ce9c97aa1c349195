#pragma once
// The framing of a marker segment, shared by the DCT decoder's walks and the lossless
// decoder: after the two marker bytes a big-endian length that counts itself, then the
// payload; the next marker follows the payload.

#include <cstddef>
#include <optional>

#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

struct JpegSegment {
  Bytes Nutz;
  std::size_t Weiter;  // where the next marker starts
};

// The segment of the marker at `p`, whose four bytes the caller has found inside the
// data; absent when the length is below 2 or the segment runs past the data.
inline std::optional<JpegSegment> LiesSegment(const Lesezeiger& z, std::size_t p) {
  const std::size_t laenge = z.U16(p + 2);
  if (laenge < 2 || !z.Enthaelt(p + 2, laenge)) return std::nullopt;
  return JpegSegment{z.Teil(p + 4, laenge - 2), p + 2 + laenge};
}

}  // namespace ostrel::imaging
