/*
 * Decides for each code point of a text whether a line must, may or must not end after it.
 * Bestimme walks the text and hands each code point with its two neighbours to Regel, which asks
 * the character tests in a fixed order; the first rule that matches wins. The tests compare
 * ranges, search two sorted tables or read the Unicode category, and nothing is kept between
 * calls.
 */
#include "text/zeilenumbruch.h"

#include <algorithm>
#include <array>

#include "base/fehler.h"
#include "base/unicode.h"

namespace ostrel::text {
namespace {

constexpr std::array<int, 33> Schliessende = {
    0x0021, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D, 0x2019, 0x201D,
    0x203A, 0x3001, 0x3002, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019,
    0x301B, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF63,
};
constexpr std::array<int, 22> Oeffnende = {
    0x0028, 0x005B, 0x007B, 0x00A1, 0x00BF, 0x2018, 0x201C, 0x201E, 0x2039, 0x3008, 0x300A,
    0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0xFF08, 0xFF3B, 0xFF5B, 0xFF62,
};
// Enthaelt searches by halving and would miss entries of an unordered table, so a code point added
// at the wrong place stops the build here.
static_assert(std::is_sorted(Schliessende.begin(), Schliessende.end()));
static_assert(std::is_sorted(Oeffnende.begin(), Oeffnende.end()));

template <std::size_t N>
bool Enthaelt(const std::array<int, N>& menge, int c) {
  return std::binary_search(menge.begin(), menge.end(), c);
}

// Guards the casts to char32_t: the -1 that stands before the first code point would turn into a
// huge value.
bool ImCoderaum(int c) { return c >= 0 && c <= 0x10FFFF; }

unicode::Allgemeinkategorie Kategorie(int c) { return unicode::Kategorie(char32_t(c)); }

}  // namespace

bool Zeilenumbruch::IstLeerraum(int c) {
  return c == 0x0009 || c == 0x0020 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A && c != 0x2007) ||
         c == 0x205F || c == 0x3000;
}

bool Zeilenumbruch::IstHarterUmbruch(int c) { return c == 0x000A || c == 0x000D || c == 0x2028 || c == 0x2029; }

bool Zeilenumbruch::IstKombinierend(int c) {
  // The skin-tone modifiers are symbols by category, not marks, so the category test below would
  // not find them.
  if (c >= 0x1F3FB && c <= 0x1F3FF) return true;
  if (!ImCoderaum(c)) return false;
  using A = unicode::Allgemeinkategorie;
  const auto k = Kategorie(c);
  return k == A::Mn || k == A::Mc || k == A::Me;
}

bool Zeilenumbruch::IstBuchstabe(int c) { return ImCoderaum(c) && unicode::IstBuchstabe(char32_t(c)); }

bool Zeilenumbruch::IstSchliessend(int c) { return Enthaelt(Schliessende, c); }

bool Zeilenumbruch::IstOeffnend(int c) { return Enthaelt(Oeffnende, c); }

bool Zeilenumbruch::IstIdeogramm(int c) {
  return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3040 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF66 && c <= 0xFF9F) || (c >= 0x20000 && c <= 0x3FFFF);
}

Umbruch Zeilenumbruch::Regel(int vorher, int aktuell, int naechster) {
  const int p = vorher, z = aktuell, n = naechster;
  // In CR LF only the LF ends the line, so the pair counts as one break; a CR before anything else
  // ends it itself.
  if (z == 0x000D) return n == 0x000A ? Umbruch::Keiner : Umbruch::Pflicht;
  if (z == 0x000A || z == 0x2028 || z == 0x2029) return Umbruch::Pflicht;
  // The prohibitions come before the permissions: an ideograph followed by U+3002 gets Keiner
  // although IstIdeogramm(z) would allow a break. Of two spaces in a row only the second offers
  // one, because the first still has a space after it.
  if (IstHarterUmbruch(n) || IstKombinierend(n) || z == 0x200D || n == 0x200D || IstSchliessend(n) ||
      IstLeerraum(n) || IstOeffnend(z))
    return Umbruch::Keiner;
  // A hyphen needs a letter on both sides: "E-Mail" may break after it, "-5" and "3-4" may not.
  const bool bindestrich = (z == 0x002D || z == 0x2010 || z == 0x2013) && IstBuchstabe(p) && IstBuchstabe(n);
  if (IstLeerraum(z) || z == 0x200B || bindestrich || IstIdeogramm(z) || IstIdeogramm(n)) return Umbruch::Erlaubt;
  return Umbruch::Keiner;
}

void Zeilenumbruch::Bestimme(std::span<const int> codepoints, std::span<Umbruch> nach) {
  if (nach.size() < codepoints.size()) throw ArgumentFehler("Der Ergebnispuffer ist kürzer als der Text.", "nach");
  const std::size_t n = codepoints.size();
  if (n == 0) return;
  // Stops one short of the end, since Regel needs a following code point. A text of one code point
  // skips the loop and gets just the Pflicht below.
  for (std::size_t i = 0; i + 1 < n; ++i)
    nach[i] = Regel(i == 0 ? -1 : codepoints[i - 1], codepoints[i], codepoints[i + 1]);
  nach[n - 1] = Umbruch::Pflicht;
}

}  // namespace ostrel::text
