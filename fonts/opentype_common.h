#pragma once
// OpenType common tables shared by the GPOS and GSUB readers: coverage and class definitions.

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "fonts/leseverstoss.h"

namespace ostrel::fonts::opentype {

// Coverage and class tables address 16-bit glyph ids, so a valid table never expands to
// more entries than this; a damaged one with huge overlapping ranges stops here.
inline constexpr std::int64_t HoechstensGlyphenJeTabelle = 65'536;

// Format 1 lists glyphs, format 2 ranges expanded glyph by glyph; the position in the
// list is the coverage index. Other formats give an empty list.
std::vector<std::int32_t> Coverage(const Lesezeiger& z, std::int64_t offset);
// Glyph → class; only non-zero classes; later entries replace earlier ones.
std::unordered_map<std::int32_t, std::int32_t> ClassDef(const Lesezeiger& z, std::int64_t offset);
// For the first of `scriptTags` (else DFLT, dflt, latn) in the ScriptList of the GSUB or
// GPOS table at `tabelle`: which feature indices its default language system uses, the
// required one included; empty when no such script or no default language system exists.
std::vector<bool> FeaturesDerSchrift(const Lesezeiger& z, std::int64_t tabelle, std::span<const std::string> scriptTags);

// Lookup indices of every feature record whose tag passes `nimm`, in order of first appearance.
template <class F>
std::vector<std::uint16_t> LookupsDerFeatures(const Lesezeiger& z, std::int64_t featureList, F&& nimm) {
  std::vector<std::uint16_t> indizes;
  std::vector<bool> gesehen(65536);
  const std::uint16_t anzahl = z.U16(featureList);
  for (std::int64_t i = 0; i < anzahl; ++i) {
    const std::int64_t satz = featureList + 2 + 6 * i;
    if constexpr (std::is_invocable_v<F, std::int64_t, std::span<const std::uint8_t>>) {
      if (!nimm(i, z.Teil(satz, 4))) continue;
    } else {
      if (!nimm(z.Teil(satz, 4))) continue;
    }
    const std::int64_t feature = featureList + z.U16(satz + 4);
    const std::uint16_t n = z.U16(feature + 2);
    for (std::int64_t k = 0; k < n; ++k) {
      const std::uint16_t index = z.U16(feature + 4 + 2 * k);
      if (!gesehen[index]) gesehen[index] = true, indizes.push_back(index);
    }
  }
  return indizes;
}

}  // namespace ostrel::fonts::opentype
