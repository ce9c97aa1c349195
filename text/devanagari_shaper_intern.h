#pragma once
// Devanagari syllables: reph from ra and virama, pre-base vowel signs in front of the
// first consonant, the substitution features one at a time per syllable. The pipeline
// positions the glyphs with `Positionierung`.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "fonts/truetype_font.h"
#include "text/indische_silben_intern.h"

namespace ostrel::text {

class DevanagariShaper : public indisch::SilbenFormer {
 public:
  static constexpr int Ra = 0x0930;
  static constexpr int Virama = 0x094D;
  static constexpr std::string_view Substitutionen[] = {"ccmp", "locl", "nukt", "akhn", "rkrf", "blwf",
                                                        "abvf", "half", "pstf", "vatu", "cjct", "pres",
                                                        "abvs", "blws", "psts", "haln", "calt", "clig"};
  static constexpr auto& Positionierung = indisch::Positionierung;

  // A null font: NullArgumentFehler "font".
  static DevanagariShaper For(const std::shared_ptr<const fonts::TrueTypeFont>& font);

  // Appends one cluster entry (the index of the syllable's first code point) per glyph.
  std::vector<std::int32_t> ShapeTracked(std::span<const int> codepoints, std::vector<std::int32_t>* clusters) {
    return FormeSilben(codepoints, {}, clusters);
  }

 private:
  DevanagariShaper(const fonts::TrueTypeFont& font, GsubEngine* gsub);

};

}  // namespace ostrel::text
