#pragma once
// What the Devanagari and the Brahmic shapers share: the syllable classes read from the
// Indic categories, the end of a syllable, and the shaping of one syllable (reph, pre-base
// vowel signs, nominal glyphs, the substitution features one at a time).
//
// Every feature sees the glyphs of one syllable and nothing of its neighbours. The
// positional features act only where the Indic model lets them: half before the base
// consonant, blwf before and after it, abvf, pstf and pref after it (the base is the last
// consonant that has no below- or post-base form after a virama; a syllable that ends in a
// virama before a zero width joiner asks for the half form of its last consonant). The reph is
// formed before the presentation features, at the script's place, so their reph
// ligatures see it.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fonts/truetype_font.h"
#include "text/gpos_engine_intern.h"
#include "text/gsub_engine_intern.h"
#include "text/shaped_glyph.h"
#include "text/zeicheneigenschaften.h"

namespace ostrel::text::indisch {

// The classes of the syllable rules, by the syllabic category (the low six bits).
bool IstSilbenanfang(int codepoint);  // Consonant, Consonant_Dead, Consonant_Placeholder
bool IsConsonant(int codepoint);      // ... and Consonant_Subjoined, Consonant_Medial
bool IstVokalanfang(int codepoint);   // Vowel, Vowel_Independent
bool IsVirama(int codepoint);         // Virama, Pure_Killer, Invisible_Stacker
bool IstNukta(int codepoint);
bool IstNachzeichen(int codepoint);  // vowel signs, nukta, bindu, visarga, marks, modifiers
bool IstVorbasisVokalzeichen(int codepoint);  // Vowel_Dependent placed Left

// End (exclusive) of the syllable starting at `start`, which must lie inside the list:
// a consonant with its nukta, halant-consonant links and trailing signs, a vowel with its
// trailing signs, or any other code point alone. Always past `start`.
int SyllableEnd(std::span<const int> codepoints, int start);

// The characters whose syllable-initial pair forms a reph.
struct RephZeichen {
  int Ra = 0;
  int Virama = 0;
  // Bengali puts the reph right after the base and its below-base forms, before the
  // post-base vowel signs; Devanagari after the vowel signs, before bindu and visarga.
  bool VorNachgestelltenVokalzeichen = false;
};

// Shapes syllables of one script run in one font with one feature list. Lives for one
// run; the engine is the thread's (MotorSpeicher) and may be null. The base of both
// shapers, whose syllable operations it is.
class SilbenFormer {
 public:
  static int SyllableEnd(std::span<const int> codepoints, int start) { return indisch::SyllableEnd(codepoints, start); }
  static bool IsConsonant(int codepoint) { return indisch::IsConsonant(codepoint); }
  static bool IsVirama(int codepoint) { return indisch::IsVirama(codepoint); }

  // `folgt` is the code point after the syllable (or -1): a zero width joiner there asks
  // for the half form of a final consonant with virama.
  void ShapeSyllable(std::span<const int> codepoints, int start, int end, std::vector<std::int32_t>& output,
                     int folgt = -1);

  // The reph glyph the font forms from the script's Ra and virama; 0 when it forms none.
  std::int32_t RephGlyphe() const noexcept { return rephGlyphe_; }

 protected:
  // `reph` null: the script forms no reph.
  SilbenFormer(const fonts::TrueTypeFont& font, GsubEngine* gsub, Script script,
               std::span<const std::string_view> substitutionen, const RephZeichen* reph);

  // Cuts the list into syllables and appends their glyphs; for every glyph one entry to
  // `clusters` (when given): quellen[start] of its syllable, or start itself without quellen.
  std::vector<std::int32_t> FormeSilben(std::span<const int> codepoints, std::span<const std::int32_t> quellen,
                                        std::vector<std::int32_t>* clusters);

 private:
  std::int32_t Nominal(int codepoint) const;
  bool HatNachform(int virama, int consonant);
  int Basis();
  void SetzeOrte(int basis, bool halbErzwungen);
  void SetzeReph();

  struct Merkmal {
    std::vector<std::int32_t> Lookups;
    std::uint32_t Orte;        // the positions (Ort bits) it may act on
    bool Darstellung = false;  // a presentation feature: runs after the reph is placed
  };

  const fonts::TrueTypeFont* font_;
  GsubEngine* gsub_;
  Script script_;
  // Per feature of the list, in list order, the lookups a call for that tag alone would run;
  // features without any are left out.
  std::vector<Merkmal> merkmale_;
  std::int32_t rephGlyphe_ = 0;
  bool mitReph_ = false;
  bool rephVorVokalzeichen_ = false;
  int ra_ = 0;
  // Whether virama + consonant (either order) has a below- or post-base form, by the pair.
  std::unordered_map<std::int64_t, bool> nachform_;
  // Per call.
  std::vector<int> silbe_;
  std::vector<std::int32_t> glyphen_;
  std::vector<std::uint32_t> orte_;
};

// Glyph indices to records with hmtx advances, positioned by the thread's GPOS engine of
// the font with `features` (left to right) when there is one.
std::vector<ShapedGlyph> Positioniere(std::span<const std::int32_t> glyphs,
                                      const std::shared_ptr<const fonts::TrueTypeFont>& font,
                                      std::span<const std::string_view> features, Script script);

inline constexpr std::array<std::string_view, 5> Positionierung{"dist", "abvm", "blwm", "mark", "mkmk"};

}  // namespace ostrel::text::indisch
