#pragma once
// Seven Brahmic scripts as variants of one syllable shaper: 0 Tamil, 1 Bengali,
// 2 Malayalam, 3 Telugu, 4 Kannada, 5 Khmer, 6 Myanmar. Split vowel signs are decomposed
// first (their parts keep the source index); only Bengali forms a reph. Glyphs come out in
// logical order with hmtx advances, positioned by the thread's GPOS engine.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fonts/truetype_font.h"
#include "text/indische_silben_intern.h"
#include "text/shaped_glyph.h"

namespace ostrel::text {

class BrahmicShaper : public indisch::SilbenFormer {
 public:
  static constexpr int AnzahlVarianten = 7;
  using Zerlegung = std::unordered_map<int, std::vector<int>>;

  static constexpr std::string_view Substitutionen[] = {"ccmp", "locl", "nukt", "akhn", "rkrf", "blwf",
                                                        "half", "pstf", "vatu", "cjct", "pres", "abvs",
                                                        "blws", "psts", "haln", "calt", "clig"};
  static constexpr auto& Positionierung = indisch::Positionierung;

  // A variant outside 0..6: ArgumentFehler "variant". A null font: NullArgumentFehler "font".
  static BrahmicShaper For(int variant, const std::shared_ptr<const fonts::TrueTypeFont>& font);
  // The variant of a script, or -1 for a script this shaper does not serve.
  static int VarianteVon(Script script);

  // Appends one cluster entry (the source index of the syllable's first code point) per glyph.
  std::vector<std::int32_t> ShapeTracked(std::span<const int> codepoints, std::vector<std::int32_t>* clusters);
  std::vector<ShapedGlyph> ShapePositionedTracked(std::span<const int> codepoints,
                                                  std::vector<std::int32_t>* clusters);

  const Zerlegung& get_Decomposition() const { return ZerlegungVon(variante_); }
  static const Zerlegung& ZerlegungVon(int variant);
  // Bengali's Ra and virama; 0 for the variants without a reph.
  int get_Ra() const { return variante_ == 1 ? 0x09B0 : 0; }
  int get_Virama() const { return variante_ == 1 ? 0x09CD : 0; }
  int get_Variant() const { return variante_; }

 private:
  BrahmicShaper(int variant, const std::shared_ptr<const fonts::TrueTypeFont>& font);

  int variante_;
  std::shared_ptr<const fonts::TrueTypeFont> font_;
};

}  // namespace ostrel::text
