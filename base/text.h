#pragma once
// The shared text helpers. The engine and its files use UTF-8 in std::string, the UI
// uses UTF-16 in std::u16string; the rules of both count and order UTF-16 code units,
// so every length, order and cut here is in UTF-16 units whichever form the text has.
//
// Damaged input never throws: an invalid UTF-8 sequence reads as U+FFFD (one per
// maximal ill-formed subpart, as the Unicode standard recommends and browsers do), and
// a lone surrogate in UTF-16 becomes U+FFFD when converted to UTF-8. Operations that
// keep the text (case mapping, trimming, shortening) pass such bytes through unchanged
// and count each replaced piece as the one UTF-16 unit it converts to.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel {

inline constexpr char32_t Ersatzzeichen = 0xFFFD;
// What Kuerze appends: "…" (U+2026).
inline constexpr std::string_view Auslassung = "\u2026";
inline constexpr std::u16string_view Auslassung16 = u"\u2026";

// ----- Code points -----------------------------------------------------------------

// One decoded code point, the number of code units (bytes for UTF-8) it took, and
// whether they were well-formed (false: `wert` is the U+FFFD that replaces them).
struct Codepunkt {
  char32_t wert;
  std::uint32_t laenge;
  bool gueltig = true;
};

// Reads the code point that starts at `pos` (pos < text.size()). Invalid sequences,
// and lone surrogates in UTF-16, read as U+FFFD with the length of the damaged piece.
Codepunkt LiesCodepunkt(std::string_view utf8, std::size_t pos);
Codepunkt LiesCodepunkt(std::u16string_view utf16, std::size_t pos);

// Appends c; surrogate code points and values above U+10FFFF append U+FFFD.
void HaengeAn(std::string& utf8, char32_t c);
void HaengeAn(std::u16string& utf16, char32_t c);

// ----- Conversion and length -------------------------------------------------------

std::u16string Utf8ZuUtf16(std::string_view utf8);
std::string Utf16ZuUtf8(std::u16string_view utf16);
bool IstGueltigesUtf8(std::string_view utf8);

// The number of UTF-16 code units of the text, i.e. Utf8ZuUtf16(utf8).size().
std::size_t Utf16Laenge(std::string_view utf8);

// ----- Order and comparison --------------------------------------------------------
// Results are < 0, 0 or > 0 like std::string::compare.

// Ordinal order: UTF-16 code unit by code unit. For UTF-8 texts the same order is
// computed without converting (byte order would put U+10000 after U+FFFD; UTF-16 order
// puts it before, because its lead surrogate D800 is less than FFFD).
int OrdinalVergleich(std::string_view a, std::string_view b);
int OrdinalVergleich(std::u16string_view a, std::u16string_view b);

// Ordinal ignoring case: the ordinal order of both texts after the invariant simple
// upper-casing of each code point ("straße" equals "STRAßE", not "STRASSE").
bool GleichOhneFall(std::string_view a, std::string_view b);
bool GleichOhneFall(std::u16string_view a, std::u16string_view b);
int VergleicheOhneFall(std::string_view a, std::string_view b);
int VergleicheOhneFall(std::u16string_view a, std::u16string_view b);

// Comparators for ordered and hashed containers keyed by text (transparent, so a map
// of std::string can be searched with a std::string_view).
struct OrdinalKleiner {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return OrdinalVergleich(a, b) < 0; }
  bool operator()(std::u16string_view a, std::u16string_view b) const { return a < b; }
};
struct OhneFallKleiner {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return VergleicheOhneFall(a, b) < 0; }
  bool operator()(std::u16string_view a, std::u16string_view b) const { return VergleicheOhneFall(a, b) < 0; }
};
std::size_t HashOhneFall(std::string_view text);
std::size_t HashOhneFall(std::u16string_view text);
struct OhneFallHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view t) const { return HashOhneFall(t); }
  std::size_t operator()(std::u16string_view t) const { return HashOhneFall(t); }
};
struct OhneFallGleich {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return GleichOhneFall(a, b); }
  bool operator()(std::u16string_view a, std::u16string_view b) const { return GleichOhneFall(a, b); }
};

// ----- Case ------------------------------------------------------------------------

// Invariant simple case mappings, code point by code point (the length in code points
// never changes; "ß" stays "ß" in upper case, "İ" lower-cases to "i").
std::string GrossInvariant(std::string_view text);
std::u16string GrossInvariant(std::u16string_view text);
std::string KleinInvariant(std::string_view text);
std::u16string KleinInvariant(std::u16string_view text);

// ----- Shortening ------------------------------------------------------------------

// The text itself when it has at most n UTF-16 units; otherwise its first n units
// followed by "…". A surrogate pair is never split: when unit n would be its second
// half, the cut moves before the pair.
std::string Kuerze(std::string_view text, std::size_t n);
std::u16string Kuerze(std::u16string_view text, std::size_t n);

// ----- White space -----------------------------------------------------------------
// By the Unicode White_Space property (TAB, LF, VT, FF, CR, blank, U+0085, U+00A0,
// U+1680, U+2000–U+200A, U+2028, U+2029, U+202F, U+205F, U+3000; not U+200B).

std::string Trimme(std::string_view text);
std::u16string Trimme(std::u16string_view text);
std::string TrimmeAnfang(std::string_view text);
std::u16string TrimmeAnfang(std::u16string_view text);
std::string TrimmeEnde(std::string_view text);
std::u16string TrimmeEnde(std::u16string_view text);
// The same without a copy: the part of `text` between the white space at both ends.
std::string_view TrimmeAnsicht(std::string_view text);
std::u16string_view TrimmeAnsicht(std::u16string_view text);

// True for the empty text and for a text of white space only.
bool IstNurLeerraum(std::string_view text);
bool IstNurLeerraum(std::u16string_view text);

// ----- Joining ---------------------------------------------------------------------

// The texts of `teile` in order with `trenner` between each two ("a, b, c"); "" for none.
template <class Bereich>
std::string Verkette(const Bereich& teile, std::string_view trenner) {
  std::string aus;
  bool erst = true;
  for (const auto& teil : teile) {
    if (!erst) aus += trenner;
    erst = false;
    aus += std::string_view(teil);
  }
  return aus;
}

// Unicode general category Cc: U+0000–U+001F and U+007F–U+009F.
constexpr bool IstSteuerzeichen(char32_t c) noexcept { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

}  // namespace ostrel
