#pragma once
// The ALPH chunk of a lossy image: raw or losslessly coded alpha, with its prediction
// filter undone.

#include <cstdint>
#include <vector>

#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging::webp {

// `breite` x `hoehe` alpha bytes from an ALPH payload; the size is that of the VP8
// frame it belongs to. Damaged data raises UngueltigeDaten ("WebP: …"), an unknown
// compression NichtUnterstuetzt.
std::vector<std::uint8_t> DekodiereAlpha(Bytes alph, std::int32_t breite, std::int32_t hoehe);

}  // namespace ostrel::imaging::webp
