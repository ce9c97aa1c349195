/*
 * Decodes the table parts that glyph positioning and substitution share, and keeps no state: each
 * function takes the cursor and an absolute offset, and adds the relative offsets it reads to the
 * start of the table containing them. A read outside the bytes raises the cursor's error instead
 * of returning a partial result.
 */
#include "fonts/opentype_common.h"

namespace ostrel::fonts::opentype {

std::vector<std::int32_t> Coverage(const Lesezeiger& z, std::int64_t offset) {
  std::vector<std::int32_t> glyphen;
  const std::uint16_t format = z.U16(offset), anzahl = z.U16(offset + 2);
  if (format == 1) {
    for (std::int64_t i = 0; i < anzahl; ++i) glyphen.push_back(z.U16(offset + 4 + 2 * i));
  } else if (format == 2) {
    for (std::int64_t i = 0; i < anzahl; ++i) {
      const std::int64_t satz = offset + 4 + 6 * i;
      const std::int32_t start = z.U16(satz), ende = z.U16(satz + 2);
      // The 32-bit counter can pass 0xFFFF, so a range ending there still terminates; a range
      // whose end lies before its start adds nothing. Ranges 5–7 and 10–10 give 5, 6, 7, 10, so
      // glyph 10 has coverage index 3.
      for (std::int32_t g = start; g <= ende; ++g) {
        if (static_cast<std::int64_t>(glyphen.size()) >= HoechstensGlyphenJeTabelle) return glyphen;
        glyphen.push_back(g);
      }
    }
  }
  return glyphen;
}

std::unordered_map<std::int32_t, std::int32_t> ClassDef(const Lesezeiger& z, std::int64_t offset) {
  std::unordered_map<std::int32_t, std::int32_t> klassen;
  auto setze = [&](std::int32_t glyph, std::int32_t klasse) {
    // A glyph missing from the map has class 0. A later entry of class 0 does not remove an
    // earlier one.
    if (klasse) klassen.insert_or_assign(glyph, klasse);
  };
  const std::uint16_t format = z.U16(offset);
  if (format == 1) {
    const std::int32_t start = z.U16(offset + 2), anzahl = z.U16(offset + 4);
    for (std::int32_t i = 0; i < anzahl; ++i) setze(start + i, z.U16(offset + 6 + 2 * std::int64_t{i}));
  } else if (format == 2) {
    const std::uint16_t anzahl = z.U16(offset + 2);
    std::int64_t besucht = 0;
    for (std::int64_t i = 0; i < anzahl; ++i) {
      const std::int64_t satz = offset + 4 + 6 * i;
      const std::int32_t start = z.U16(satz), ende = z.U16(satz + 2), klasse = z.U16(satz + 4);
      for (std::int32_t g = start; g <= ende; ++g) {
        // Counts visited glyphs rather than map entries, because overlapping ranges and class 0
        // cost time without making the map grow.
        if (++besucht > HoechstensGlyphenJeTabelle) return klassen;
        setze(g, klasse);
      }
    }
  }
  return klassen;
}

std::vector<bool> FeaturesDerSchrift(const Lesezeiger& z, std::int64_t tabelle, std::span<const std::string> scriptTags) {
  const std::uint16_t scriptListOffset = z.U16(tabelle + 4);
  if (scriptListOffset == 0) return {};
  const std::int64_t scriptList = tabelle + scriptListOffset;
  const std::uint16_t anzahl = z.U16(scriptList);
  // Returns the script table's absolute position, with 0 standing for not found.
  auto finde = [&](std::string_view gesucht) -> std::int64_t {
    for (std::int64_t i = 0; i < anzahl; ++i) {
      const auto tag = z.Teil(scriptList + 2 + 6 * i, 4);
      if (std::string_view(reinterpret_cast<const char*>(tag.data()), 4) == gesucht)
        return scriptList + z.U16(scriptList + 2 + 6 * i + 4);
    }
    return 0;
  };
  std::int64_t skript = 0;
  for (const std::string& t : scriptTags)
    if (t.size() == 4 && (skript = finde(t)) != 0) break;
  for (const char* t : {"DFLT", "dflt", "latn"})
    if (skript == 0) skript = finde(t);
  // The script table begins with the offset of its default language system; 0 means it has none.
  if (skript == 0 || z.U16(skript) == 0) return {};
  const std::int64_t langSys = skript + z.U16(skript);
  // One entry for each 16-bit value, so no index read below can fall outside.
  std::vector<bool> erlaubt(65536);
  // 0xFFFF means that no feature is required.
  if (const std::uint16_t pflicht = z.U16(langSys + 2); pflicht != 0xFFFF) erlaubt[pflicht] = true;
  const std::uint16_t n = z.U16(langSys + 4);
  for (std::int64_t i = 0; i < n; ++i) erlaubt[z.U16(langSys + 6 + 2 * i)] = true;
  return erlaubt;
}

}  // namespace ostrel::fonts::opentype
