#pragma once
// Pieces of a CFF table inside an OpenType wrapper that more than one reader needs.

#include <cstdint>
#include <span>

namespace ostrel::fonts {

class CffOpenTypeWrapper {
 public:
  // The SID of every glyph from the charset at `offset` (formats 0, 1, 2): glyph 0 has SID
  // 0, and glyphs the charset does not reach before the table ends keep 0. Called only
  // with an offset inside the table and at least one glyph.
  static void ReadCharset(std::span<const std::uint8_t> table, std::int64_t offset, std::span<std::int32_t> sids);
};

}  // namespace ostrel::fonts
