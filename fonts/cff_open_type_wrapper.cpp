/*
 * Expands a CFF charset into one SID per glyph, stopping at whichever comes first: the last glyph
 * or the last whole record in the table.
 */
#include "fonts/cff_open_type_wrapper_intern.h"

#include <algorithm>

namespace ostrel::fonts {

void CffOpenTypeWrapper::ReadCharset(std::span<const std::uint8_t> table, std::int64_t offset,
                                     std::span<std::int32_t> sids) {
  std::fill(sids.begin(), sids.end(), 0);
  const std::int64_t laenge = static_cast<std::int64_t>(table.size());
  const std::int64_t n = static_cast<std::int64_t>(sids.size());
  if (offset < 0 || offset >= laenge || n < 1) return;
  // Reads big-endian and checks nothing itself, so both loops test that a whole record fits before
  // they call it.
  auto u16 = [&](std::int64_t p) { return std::int32_t{table[p]} << 8 | table[p + 1]; };
  const std::uint8_t format = table[offset];
  std::int64_t pos = offset + 1;
  std::int64_t glyph = 1;
  if (format == 0) {
    for (; glyph < n && pos + 2 <= laenge; ++glyph, pos += 2) sids[glyph] = u16(pos);
    return;
  }
  if (format != 1 && format != 2) return;
  const std::int64_t satz = format == 1 ? 3 : 4;
  while (glyph < n && pos + satz <= laenge) {
    const std::int32_t erste = u16(pos);
    const std::int64_t links = format == 1 ? table[pos + 2] : u16(pos + 2);
    pos += satz;
    // A range covers links + 1 glyphs: erste 34 with links 2 gives SIDs 34, 35 and 36.
    for (std::int64_t k = 0; k <= links && glyph < n; ++k) sids[glyph++] = erste + static_cast<std::int32_t>(k);
  }
}

}  // namespace ostrel::fonts
