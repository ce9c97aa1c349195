#pragma once
// Character properties of the Unicode 17.0 database. The numbers live in the generated
// tables of base/unicode_tabellen.cpp (tools/ucd/); every lookup is a few array reads,
// so callers may use these in their innermost loops.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/unicode_tabellen.h"

namespace ostrel::unicode {

// General_Category, in the order of the Unicode standard's table of values.
enum class Allgemeinkategorie : std::uint8_t {
  Lu, Ll, Lt, Lm, Lo,  // letters
  Mn, Mc, Me,          // marks
  Nd, Nl, No,          // numbers
  Pc, Pd, Ps, Pe, Pi, Pf, Po,  // punctuation
  Sm, Sc, Sk, So,      // symbols
  Zs, Zl, Zp,          // separators
  Cc, Cf, Cs, Co, Cn,  // other; Cn is every unassigned code point
};
inline constexpr int AnzahlAllgemeinkategorien = 30;

// The two-letter short name ("Lu"); Druckform prints the enumeration through it.
std::string_view NameVon(Allgemeinkategorie k);

// The highest code point; values above it have the properties of an unassigned one.
inline constexpr char32_t HoechsterCodepunkt = 0x10FFFF;

namespace detail {
// U+10FFFF is an unassigned noncharacter, so clamping gives values above it its properties.
inline char32_t Begrenzt(char32_t c) { return std::min(c, HoechsterCodepunkt); }
inline std::uint8_t Grund(char32_t c) { return tabellen::Grund(Begrenzt(c)); }
}  // namespace detail

inline Allgemeinkategorie Kategorie(char32_t c) {
  return static_cast<Allgemeinkategorie>(detail::Grund(c) & 0x1F);
}
// White_Space
inline bool IstLeerraum(char32_t c) { return (detail::Grund(c) & 0x20) != 0; }
// General_Category Nd
inline bool IstDezimalziffer(char32_t c) { return Kategorie(c) == Allgemeinkategorie::Nd; }
// General_Category Lu, Ll, Lt, Lm or Lo
inline bool IstBuchstabe(char32_t c) { return Kategorie(c) <= Allgemeinkategorie::Lo; }
inline bool IstBuchstabeOderZiffer(char32_t c) { return IstBuchstabe(c) || IstDezimalziffer(c); }

// Simple case mappings (UnicodeData.txt fields 12 and 13): one code point to one,
// the same everywhere (no language rules). A code point without a mapping maps to itself.
inline char32_t Gross(char32_t c) {
  const auto index = tabellen::Fall(detail::Begrenzt(c));
  return c + static_cast<char32_t>(tabellen::FallDelta[2 * index]);  // modular: deltas may be negative
}
inline char32_t Klein(char32_t c) {
  const auto index = tabellen::Fall(detail::Begrenzt(c));
  return c + static_cast<char32_t>(tabellen::FallDelta[2 * index + 1]);
}

// ----- Properties of the text engine (bidi, shaping, line and cluster breaks) ----------
// The enumerations and their NameVon come from base/unicode_tabellen.h.

inline Bidiklasse BidiklasseVon(char32_t c) {
  return static_cast<Bidiklasse>(tabellen::Bidi(detail::Begrenzt(c)));
}
// Script; Unknown for unassigned code points. The enumeration's numbers are fixed: Unknown 0,
// then the long value names in ordinal order (Adlam 1, Common 26, Latin 75, ...).
inline Schrift SchriftVon(char32_t c) { return static_cast<Schrift>(tabellen::Schriftwert(detail::Begrenzt(c))); }
// Script_Extensions: the scripts a character is used with, at least one (its Script).
std::span<const Schrift> Schrifterweiterungen(char32_t c);
inline Umbruchklasse UmbruchklasseVon(char32_t c) {
  return static_cast<Umbruchklasse>(tabellen::Umbruch(detail::Begrenzt(c)));
}
inline Graphemklasse GraphemklasseVon(char32_t c) {
  return static_cast<Graphemklasse>(tabellen::Graphem(detail::Begrenzt(c)) & 0x1F);
}
// Extended_Pictographic (emoji-data.txt), which the grapheme cluster rules read.
inline bool IstErweitertesPiktogramm(char32_t c) { return (tabellen::Graphem(detail::Begrenzt(c)) & 0x20) != 0; }
inline Konjunktionsklasse KonjunktionsklasseVon(char32_t c) {
  return static_cast<Konjunktionsklasse>(tabellen::Graphem(detail::Begrenzt(c)) >> 6);
}
// The Bidi_Paired_Bracket pairs, in code point order of the opening bracket.
using tabellen::Klammerpaar;
inline std::span<const Klammerpaar, tabellen::AnzahlKlammerpaare> Klammerpaare() { return tabellen::Klammerpaare; }
// Joining_Type (numbered U 0, R 1, L 2, D 3, C 4, T 5)
inline Verbindungsart VerbindungsartVon(char32_t c) {
  return static_cast<Verbindungsart>(tabellen::Formung(detail::Begrenzt(c)) & 0x7);
}
// Indic_Syllabic_Category
inline Silbenklasse SilbenklasseVon(char32_t c) {
  return static_cast<Silbenklasse>((tabellen::Formung(detail::Begrenzt(c)) >> 3) & 0x3F);
}
// Indic_Positional_Category
inline Zeichenposition ZeichenpositionVon(char32_t c) {
  return static_cast<Zeichenposition>((tabellen::Formung(detail::Begrenzt(c)) >> 9) & 0xF);
}

}  // namespace ostrel::unicode
