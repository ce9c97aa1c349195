#pragma once
// Where a line may or must end: a small rule set of its own (a few character sets and
// one ordered rule list), not the UAX #14 pair table. Numbers, slashes, soft hyphens,
// em dashes and the scripts that need a dictionary give no break opportunities.

#include <cstdint>
#include <span>

namespace ostrel::text {

// One value per code point: may or must a line end after it?
enum class Umbruch : std::uint8_t { Keiner, Erlaubt, Pflicht };

class Zeilenumbruch {
 public:
  // Fills nach[0 .. size of codepoints); the last code point always gets Pflicht.
  // Throws ArgumentFehler ("nach") when the buffer is shorter than the text.
  static void Bestimme(std::span<const int> codepoints, std::span<Umbruch> nach);
  // The break after `aktuell`, between `vorher` (-1 at the start) and `naechster`.
  static Umbruch Regel(int vorher, int aktuell, int naechster);

  // U+0009, U+0020, U+1680, U+2000-U+200A except U+2007, U+205F, U+3000: the no-break
  // spaces U+00A0, U+202F and U+2007 are not, so they never offer a break.
  static bool IstLeerraum(int c);
  // U+000A, U+000D, U+2028, U+2029.
  static bool IstHarterUmbruch(int c);
  // Marks (Mn, Mc, Me) and the emoji skin-tone modifiers U+1F3FB-U+1F3FF.
  static bool IstKombinierend(int c);
  static bool IstBuchstabe(int c);
  static bool IstSchliessend(int c);
  static bool IstOeffnend(int c);
  // Han, kana, Hangul syllables and the other ideographic ranges a line may break around.
  static bool IstIdeogramm(int c);
};

}  // namespace ostrel::text
