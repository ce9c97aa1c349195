#pragma once

#include <cstdint>
#include <string>

#include "base/druckform.h"

namespace ostrel::text {

// One positioned glyph: advance and offsets in font design units (YOffset up, as in the
// font); Cluster is the index of the code point it came from in the shaped text.
struct ShapedGlyph {
  std::int32_t Glyph = 0;
  std::int32_t XAdvance = 0;
  std::int32_t XOffset = 0;
  std::int32_t YOffset = 0;
  std::int32_t Cluster = 0;

  bool operator==(const ShapedGlyph&) const = default;
  std::string ToString() const {
    return Druckform("ShapedGlyph")
        .Feld("Glyph", Glyph)
        .Feld("XAdvance", XAdvance)
        .Feld("XOffset", XOffset)
        .Feld("YOffset", YOffset)
        .Feld("Cluster", Cluster)
        .Fertig();
  }
};

}  // namespace ostrel::text
