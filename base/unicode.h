#pragma once
// Character properties of the Unicode 17.0 database. The numbers live in the generated
// tables of base/unicode_tabellen.cpp (tools/ucd/); every lookup is a few array reads,
// so callers may use these in their innermost loops.

#include <cstdint>
#include <string_view>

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

Allgemeinkategorie Kategorie(char32_t c);
bool IstLeerraum(char32_t c);        // White_Space
bool IstDezimalziffer(char32_t c);   // General_Category Nd
bool IstBuchstabe(char32_t c);       // General_Category Lu, Ll, Lt, Lm or Lo
bool IstBuchstabeOderZiffer(char32_t c);  // IstBuchstabe or IstDezimalziffer

// Simple case mappings (UnicodeData.txt fields 12 and 13): one code point to one,
// the same everywhere (no language rules). A code point without a mapping maps to itself.
char32_t Gross(char32_t c);
char32_t Klein(char32_t c);

}  // namespace ostrel::unicode
