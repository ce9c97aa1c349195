// Extended grapheme clusters: the rules one by one on characters that show them, and
// the whole of GraphemeBreakTest.txt of the system's Unicode data. That file is older
// than our tables: a line is skipped when one of its characters has another
// Grapheme_Cluster_Break or Extended_Pictographic value in our tables, or when it holds
// an Indic consonant together with a linker (the conjunct property is newer than the
// file, so only there can the file's answer differ from the current rules).

#include "base/graphem.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "base/unicode.h"
#include "tests/text/unicode_daten.h"

namespace ostrel::unicode {
namespace {

namespace td = ostrel::text::testdaten;

// Cluster starts of a text, as a string of '|' (begins) and '.' (continues).
std::string Anfaenge(std::u32string_view t) {
  std::string s;
  Graphemgrenzen g;
  for (char32_t c : t) s += g.Beginnt(c) ? '|' : '.';
  return s;
}

TEST(Graphem, EachRuleOnTheCharactersThatShowIt) {
  struct Fall {
    const char* regel;
    std::u32string text;
    std::string anfaenge;
  } faelle[] = {
      {"GB3 CR LF", U"\r\n", "|."},
      {"GB4/5 controls stand alone", U"a\r\u0308\n", "||||"},
      {"GB6-8 Hangul syllables", U"\u1100\u1161\u11A8\uAC00\u11A8\uAC01", "|..|.|"},
      {"GB9 combining marks and ZWJ", U"e\u0301\u200Dx", "|..|"},
      {"GB9a spacing mark", U"\u0915\u093E", "|."},
      {"GB9b prepend", U"\u0600a", "|."},
      {"GB9c conjunct ka virama ssa", U"\u0915\u094D\u0937", "|.."},
      {"GB9c with a nukta between", U"\u0915\u093C\u094D\u0937", "|..."},
      {"GB9c needs a linker", U"\u0915\u0937", "||"},
      {"GB9c after ZWJ and linker", U"\u0915\u094D\u200D\u0937", "|..."},
      {"GB11 emoji ZWJ sequence", U"\U0001F469\u200D\U0001F467\u0308", "|..."},
      {"GB11 needs the pictograph", U"a\u200D\U0001F467", "|.|"},
      {"GB12/13 flags pair up", U"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1E6", "|.|.|"},
      {"GB999 otherwise", U"ab", "||"},
  };
  for (const auto& f : faelle) EXPECT_EQ(Anfaenge(f.text), f.anfaenge) << f.regel;
}

TEST(Graphem, EndOfAClusterAndMarksOverAWholeText) {
  const std::u32string t = U"a\u0301\U0001F1E9\U0001F1EAb";
  EXPECT_EQ(GraphemEnde(t, 0), 2u);
  EXPECT_EQ(GraphemEnde(t, 2), 4u);
  EXPECT_EQ(GraphemEnde(t, 4), 5u);
  EXPECT_EQ(GraphemEnde(t, 5), 5u);
  bool a[5];
  Graphemanfaenge(t, a);
  EXPECT_TRUE(a[0] && !a[1] && a[2] && !a[3] && a[4]);
}

TEST(Graphem, GraphemeBreakTestOfTheSystemsUnicodeData) {
  const auto anders = td::GraphemGeaendert();
  int geprueft = 0, uebersprungen = 0, nr = 0;
  for (const auto& z : td::Zeilen("auxiliary/GraphemeBreakTest.txt")) {
    ++nr;
    const auto felder = td::Felder(z, '\t');
    if (felder.empty()) continue;
    const auto woerter = td::Woerter(felder[0]);
    std::u32string text;
    std::string erwartet;
    for (std::size_t i = 1; i < woerter.size(); i += 2) {
      text += char32_t(td::Hex(woerter[i]));
      erwartet += woerter[i - 1] == "÷" ? '|' : '.';
    }
    bool konsonant = false, linker = false, ueberspringen = false;
    for (char32_t c : text) {
      ueberspringen |= anders(int(c));
      konsonant |= KonjunktionsklasseVon(c) == Konjunktionsklasse::Consonant;
      linker |= KonjunktionsklasseVon(c) == Konjunktionsklasse::Linker;
    }
    if (ueberspringen || (konsonant && linker)) {
      ++uebersprungen;
      continue;
    }
    ++geprueft;
    EXPECT_EQ(Anfaenge(text), erwartet) << "GraphemeBreakTest.txt:" << nr;
  }
  EXPECT_GT(geprueft, 500);
  std::cout << "GraphemeBreakTest.txt: " << geprueft << " lines compared, " << uebersprungen
            << " skipped (characters changed since)\n";
}

}  // namespace
}  // namespace ostrel::unicode
