#include "fonts/opentype_common.h"

#include "fonts/nachsichtig.h"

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
        if (++besucht > HoechstensGlyphenJeTabelle) return klassen;
        setze(g, klasse);
      }
    }
  }
  return klassen;
}

}  // namespace ostrel::fonts::opentype
