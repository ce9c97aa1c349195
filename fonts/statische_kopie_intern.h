#pragma once
// What both instancers (glyf and CFF2) do to the tables they copy into a static font.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ostrel::fonts {

// The tables a static instance leaves out.
inline bool IstVariationstabelle(std::string_view tag) {
  constexpr std::array<std::string_view, 7> Tabellen = {"fvar", "gvar", "avar", "HVAR", "MVAR", "STAT", "cvar"};
  return std::find(Tabellen.begin(), Tabellen.end(), tag) != Tabellen.end();
}

// The copy no longer has fvar, so the variation data that refers to its axes is cut off:
// GDEF's item variation store (version 1.3) and the FeatureVariations of GSUB and GPOS
// (version 1.1). Readers see the default values, as before; validators accept the font.
inline void LoeseVariationsverweise(std::string_view tag, std::vector<std::uint8_t>& t) {
  if (t.size() < 4) return;
  const std::uint32_t version = std::uint32_t{t[0]} << 24 | std::uint32_t{t[1]} << 16 | std::uint32_t{t[2]} << 8 | t[3];
  auto null32 = [&](std::size_t stelle) {
    if (stelle + 4 <= t.size()) std::fill_n(t.begin() + static_cast<std::ptrdiff_t>(stelle), 4, 0);
  };
  if (tag == "GDEF" && version >= 0x00010003) null32(14);
  if ((tag == "GSUB" || tag == "GPOS") && version >= 0x00010001) null32(10);
}

}  // namespace ostrel::fonts
