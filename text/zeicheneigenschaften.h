#pragma once
// The four character properties the text engine reads: Bidi_Class, Joining_Type,
// Script and the Indic categories, in the numbers the bidi algorithm and the shapers
// compare against. The data are base/'s generated Unicode 17.0 tables, whose
// enumerations are numbered for this use; these lookups only add the engine's rule for
// arguments outside the code space (0, i.e. L, U, Unknown, Other/NA) instead of base/'s
// clamping to U+10FFFF.

#include <cstdint>

#include "base/unicode.h"

namespace ostrel::text {

// L 0 ... BN 9, B 10, ON 13, LRE..PDF 14..18, LRI..PDI 19..22.
using BidiClass = unicode::Bidiklasse;
// U 0, R 1, L 2, D 3, C 4, T 5.
using JoiningType = unicode::Verbindungsart;
// Unknown 0, then the long value names in ordinal order: Adlam 1, Common 26, Latin 75, ...
using Script = unicode::Schrift;
inline constexpr int AnzahlScripts = unicode::AnzahlSchrift;

// The contextual form of a joining character; 1..4 are the features isol, init, medi, fina.
enum class JoiningForm : std::uint8_t { None, Isolated, Initial, Medial, Final };
inline constexpr int HoechsterCodepunkt = 0x10FFFF;

namespace detail {
inline bool ImCoderaum(int c) { return c >= 0 && c <= HoechsterCodepunkt; }
}  // namespace detail

struct BidiClassTable {
  static BidiClass Of(int codePoint) {
    return detail::ImCoderaum(codePoint) ? unicode::BidiklasseVon(char32_t(codePoint)) : BidiClass::L;
  }
};

struct JoiningTypeTable {
  static JoiningType Of(int codePoint) {
    return detail::ImCoderaum(codePoint) ? unicode::VerbindungsartVon(char32_t(codePoint)) : JoiningType::U;
  }
};

struct ScriptTable {
  static Script Of(int codePoint) {
    return detail::ImCoderaum(codePoint) ? unicode::SchriftVon(char32_t(codePoint)) : Script::Unknown;
  }
};

// Bits 0-5 Indic_Syllabic_Category (Other 0, Consonant 1, ... Joiner 35,
// Reordering_Killer 36), bits 6 and up Indic_Positional_Category (NA 0, Left 1, Right 2,
// Top 3, Bottom 4, ... Top_And_Bottom_And_Left 15).
struct IndicCategory {
  static constexpr int PositionVerschiebung = 6;
  static std::uint16_t Raw(int codePoint) {
    if (!detail::ImCoderaum(codePoint)) return 0;
    const auto c = char32_t(codePoint);
    return std::uint16_t(static_cast<unsigned>(unicode::SilbenklasseVon(c)) |
                         (static_cast<unsigned>(unicode::ZeichenpositionVon(c)) << PositionVerschiebung));
  }
  static unicode::Silbenklasse Syllabic(std::uint16_t raw) { return unicode::Silbenklasse(raw & 0x3F); }
  static unicode::Zeichenposition Positional(std::uint16_t raw) {
    return unicode::Zeichenposition(raw >> PositionVerschiebung);
  }
};

}  // namespace ostrel::text
