/*
 * Checks where a line may or must end, mostly by running short texts through Bestimme and
 * comparing the kind of break stored after each code point. Entry i describes the boundary behind
 * code point i, so each expected list is as long as its text and the end of a non-empty text
 * counts as Pflicht. Further tests ask the rule for one boundary and the character sets directly,
 * without a buffer. The last one calls Bestimme itself, because there the length of the result
 * buffer is the point.
 */
#include "text/zeilenumbruch.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/fehler.h"

namespace ostrel::text {
namespace {

using U = Umbruch;

std::vector<Umbruch> Umbrueche(std::u32string_view t) {
  const std::vector<int> cp(t.begin(), t.end());
  // Prefilled with Erlaubt, so an entry Bestimme left unwritten would fail wherever the table
  // expects Keiner or Pflicht.
  std::vector<Umbruch> nach(cp.size(), U::Erlaubt);
  Zeilenumbruch::Bestimme(cp, nach);
  return nach;
}

TEST(Zeilenumbruch, Rules) {
  struct Fall {
    const char* name;
    std::u32string text;
    std::vector<Umbruch> nach;
  } faelle[] = {
      {"empty", U"", {}},
      {"one code point", U"a", {U::Pflicht}},
      {"CR LF", U"a\r\nb", {U::Keiner, U::Keiner, U::Pflicht, U::Pflicht}},
      {"a lone CR", U"a\rb", {U::Keiner, U::Pflicht, U::Pflicht}},
      {"LF, line and paragraph separators", U"a\nb\u2028c\u2029d",
       {U::Keiner, U::Pflicht, U::Keiner, U::Pflicht, U::Keiner, U::Pflicht, U::Pflicht}},
      {"letter space letter", U"a b", {U::Keiner, U::Erlaubt, U::Pflicht}},
      {"two spaces: only the second", U"a  b", {U::Keiner, U::Keiner, U::Erlaubt, U::Pflicht}},
      {"closing punctuation stays with the word", U"a !", {U::Keiner, U::Keiner, U::Pflicht}},
      {"a closing parenthesis too", U"a )b", {U::Keiner, U::Keiner, U::Keiner, U::Pflicht}},
      {"never after opening punctuation", U"(a", {U::Keiner, U::Pflicht}},
      {"hyphen inside a word", U"a-b", {U::Keiner, U::Erlaubt, U::Pflicht}},
      {"hyphen between digits", U"1-2", {U::Keiner, U::Keiner, U::Pflicht}},
      {"hyphen (U+2010) and en dash inside words", U"a\u2010b\u2013c",
       {U::Keiner, U::Erlaubt, U::Keiner, U::Erlaubt, U::Pflicht}},
      {"zero width space", U"a\u200Bb", {U::Keiner, U::Erlaubt, U::Pflicht}},
      {"never next to a zero width joiner", U"a\u200D b", {U::Keiner, U::Keiner, U::Erlaubt, U::Pflicht}},
      {"two ideographs", U"\u4E00\u4E01", {U::Erlaubt, U::Pflicht}},
      {"ideograph before a letter and after one", U"a\u4E00b", {U::Erlaubt, U::Erlaubt, U::Pflicht}},
      {"ideographic full stop: closing wins", U"\u4E00\u3002", {U::Keiner, U::Pflicht}},
      {"Hangul syllables and kana", U"\uAC00\u3042", {U::Erlaubt, U::Pflicht}},
      {"a combining mark after a letter", U"a\u0301b", {U::Keiner, U::Keiner, U::Pflicht}},
      {"a combining mark after a space", U"a \u0301", {U::Keiner, U::Keiner, U::Pflicht}},
      {"skin-tone modifier", U"\U0001F44D\U0001F3FB", {U::Keiner, U::Pflicht}},
      {"no-break space", U"a\u00A0b", {U::Keiner, U::Keiner, U::Pflicht}},
      {"figure space and narrow no-break space", U"a\u2007b\u202Fc",
       {U::Keiner, U::Keiner, U::Keiner, U::Keiner, U::Pflicht}},
      {"ideographic space and the Ogham mark", U"a\u3000b\u1680c",
       {U::Keiner, U::Erlaubt, U::Keiner, U::Erlaubt, U::Pflicht}},
      {"no break before whitespace", U"a \tb", {U::Keiner, U::Keiner, U::Erlaubt, U::Pflicht}},
      {"slashes, numbers and soft hyphens give none", U"a/b1\u00ADc",
       {U::Keiner, U::Keiner, U::Keiner, U::Keiner, U::Keiner, U::Pflicht}},
  };
  for (const auto& f : faelle) EXPECT_EQ(Umbrueche(f.text), f.nach) << f.name;
}

// The arguments are the code point before, the one at the boundary and the next, with -1 for a
// missing neighbour. A hyphen needs a letter on both sides, so losing either one turns Erlaubt
// into Keiner.
TEST(Zeilenumbruch, RuleAtTheEdgesOfTheText) {
  EXPECT_EQ(Zeilenumbruch::Regel(-1, '-', 'a'), U::Keiner);  // nothing before: no letter
  EXPECT_EQ(Zeilenumbruch::Regel('a', '-', -1), U::Keiner);
  // A space, unlike the hyphen, needs nothing before it.
  EXPECT_EQ(Zeilenumbruch::Regel(-1, ' ', 'a'), U::Erlaubt);
}

TEST(Zeilenumbruch, SetsAcceptAnyInt) {
  // Negative numbers, values past U+10FFFF and a lone surrogate must all get a plain false.
  for (const int c : {-1, 0x110000, 0x7FFFFFFF, 0xD800}) {
    EXPECT_FALSE(Zeilenumbruch::IstBuchstabe(c)) << c;
    EXPECT_FALSE(Zeilenumbruch::IstKombinierend(c)) << c;
    EXPECT_FALSE(Zeilenumbruch::IstLeerraum(c)) << c;
  }
  // The upper end 0x3FFFF is inclusive.
  EXPECT_TRUE(Zeilenumbruch::IstIdeogramm(0x3FFFF));
  EXPECT_FALSE(Zeilenumbruch::IstIdeogramm(0x40000));
  EXPECT_TRUE(Zeilenumbruch::IstSchliessend(0xFF63));
  EXPECT_TRUE(Zeilenumbruch::IstOeffnend(0xFF62));
  EXPECT_TRUE(Zeilenumbruch::IstHarterUmbruch(0x2029));
  // Form feed is a mandatory break in UAX #14 but not to these rules.
  EXPECT_FALSE(Zeilenumbruch::IstHarterUmbruch(0x000C));
}

TEST(Zeilenumbruch, AShortBufferIsRefused) {
  const std::vector<int> cp = {'a', 'b'};
  // One slot for two code points. FAIL leaves the test if no exception comes.
  std::vector<Umbruch> nach(1);
  try {
    Zeilenumbruch::Bestimme(cp, nach);
    FAIL();
  } catch (const ArgumentFehler& f) {
    EXPECT_STREQ(f.what(), "Der Ergebnispuffer ist kürzer als der Text.");
    EXPECT_EQ(f.Parameter(), "nach");
  }
  // A longer buffer is accepted, and only as many entries as the text has are written.
  std::vector<Umbruch> laenger(3, U::Erlaubt);
  Zeilenumbruch::Bestimme(cp, laenger);
  EXPECT_EQ(laenger[2], U::Erlaubt);  // beyond the text: untouched
}

}  // namespace
}  // namespace ostrel::text
