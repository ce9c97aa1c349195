// The line breaking rules against LineBreakTest.txt of the system's Unicode data, at
// every boundary where the rules claim UAX #14's answer: mandatory breaks and CR LF,
// no break before hard breaks, spaces, closing punctuation and combining marks, none
// after opening punctuation or next to a ZWJ, and the breaks after a space between
// letters, after a hyphen inside a word, after a zero width space and around
// ideographs. Elsewhere the rules are deliberately simpler than UAX #14 and not
// compared. Lines with a character whose Line_Break or General_Category differs in our
// tables are skipped and counted.

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/unicode.h"
#include "tests/text/unicode_daten.h"
#include "text/zeilenumbruch.h"

namespace ostrel::text {
namespace {

using L = unicode::Umbruchklasse;
using Z = Zeilenumbruch;

L Klasse(int c) { return c < 0 ? L::XX : unicode::UmbruchklasseVon(char32_t(c)); }
bool Ist(int c, std::initializer_list<L> klassen) {
  for (const L k : klassen)
    if (Klasse(c) == k) return true;
  return false;
}
bool Buchstabe(int c) { return Z::IstBuchstabe(c) && Ist(c, {L::AL, L::HL}); }
bool Ideogramm(int c) { return Z::IstIdeogramm(c) && Ist(c, {L::ID}); }
bool Hart(int c) { return Z::IstHarterUmbruch(c); }

// UAX #14's answer at the boundary after cp[i] (true: a break), where the rules claim it.
std::optional<bool> Anspruch(const std::vector<int>& cp, std::size_t i) {
  const int p = i > 0 ? cp[i - 1] : -1, z = cp[i];
  if (i + 1 == cp.size()) return true;  // LB3
  const int n = cp[i + 1];
  if (z == 0x0D) return n != 0x0A;                     // LB5
  if (z == 0x0A || z == 0x2028 || z == 0x2029) return true;  // LB4, LB5
  // Other mandatory breaks (U+000B, U+000C, U+0085) are not hard breaks to the rules.
  if (Ist(z, {L::BK, L::CR, L::LF, L::NL})) return std::nullopt;
  if (Hart(n)) return false;                           // LB6
  if (Ist(n, {L::BK, L::CR, L::LF, L::NL})) return std::nullopt;
  if (n == 0x20) return false;                         // LB7
  if (z == 0x200D) return false;                       // LB8a
  const bool basis = !Ist(z, {L::SP, L::ZW, L::BK, L::CR, L::LF, L::NL});
  if ((n == 0x200D || (Z::IstKombinierend(n) && Ist(n, {L::CM}))) && basis) return false;  // LB9
  if (Z::IstOeffnend(z) && Ist(z, {L::OP})) return false;  // LB14
  if (Z::IstSchliessend(n) && Ist(n, {L::CL, L::CP, L::EX, L::IS})) {
    // LB13, unless a zero width space comes before the spaces (LB8)
    std::size_t k = i;
    while (k > 0 && cp[k] == 0x20) --k;
    if (cp[k] != 0x200B) return false;
    return std::nullopt;
  }
  if (z == 0x20 && Buchstabe(p) && Buchstabe(n)) return true;  // LB18
  if (z == 0x200B && !Z::IstKombinierend(n) && !Z::IstSchliessend(n) && !Z::IstLeerraum(n) && n != 0x200B &&
      n != 0x200D)
    return true;  // LB8
  if ((z == 0x2D || z == 0x2010 || z == 0x2013) && Buchstabe(p) && Ist(p, {L::AL}) && Buchstabe(n)) return true;
  if ((Ideogramm(z) && (Ideogramm(n) || Buchstabe(n))) || (Buchstabe(z) && Ideogramm(n))) return true;  // LB31
  return std::nullopt;
}

TEST(ZeilenumbruchKonformitaet, LineBreakTestWhereTheRulesClaimUax14) {
  const testdaten::Eigenschaft umbruch("LineBreak.txt");
  const testdaten::Eigenschaft kategorie("extracted/DerivedGeneralCategory.txt");
  auto gleich = [&](int c) {
    return umbruch.Von(c) == NameVon(unicode::UmbruchklasseVon(char32_t(c))) &&
           kategorie.Von(c) == NameVon(unicode::Kategorie(char32_t(c)));
  };
  int zeilen = 0, uebersprungen = 0, grenzen = 0, falsch = 0, nr = 0;
  for (const auto& z : testdaten::Zeilen("auxiliary/LineBreakTest.txt")) {
    ++nr;
    const auto teil = testdaten::Felder(z, '#');
    if (teil.empty() || teil[0].empty()) continue;
    std::vector<int> cp;
    std::vector<bool> bruch;  // after each code point
    for (const auto& w : testdaten::Woerter(teil[0])) {
      if (w == "\u00D7" || w == "\u00F7") {
        if (!cp.empty()) bruch.push_back(w == "\u00F7");
      } else {
        cp.push_back(testdaten::Hex(w));
      }
    }
    if (cp.empty() || bruch.size() != cp.size()) continue;
    bool anders = false;
    for (const int c : cp) anders = anders || !gleich(c);
    if (anders) {
      ++uebersprungen;
      continue;
    }
    ++zeilen;
    std::vector<Umbruch> nach(cp.size());
    Zeilenumbruch::Bestimme(cp, nach);
    for (std::size_t i = 0; i < cp.size(); ++i) {
      const auto erwartet = Anspruch(cp, i);
      if (!erwartet) continue;
      ++grenzen;
      const bool unser = nach[i] != Umbruch::Keiner;
      if (bruch[i] != *erwartet || unser != *erwartet) {
        if (++falsch <= 20)
          ADD_FAILURE() << "LineBreakTest.txt:" << nr << " after index " << i << ": file " << bruch[i]
                        << ", claim " << *erwartet << ", ours " << unser;
      }
    }
  }
  EXPECT_GT(grenzen, 5000);
  EXPECT_EQ(falsch, 0);
  std::cout << "LineBreakTest.txt: " << zeilen << " lines, " << grenzen << " boundaries compared, "
            << uebersprungen << " lines skipped (Line_Break or General_Category differs in Unicode 17.0)\n";
}

}  // namespace
}  // namespace ostrel::text
