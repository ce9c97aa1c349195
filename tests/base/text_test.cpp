/*
 * Checks the text functions over UTF-8 and UTF-16: conversion, ordinal and case-blind comparison,
 * case mapping, shortening, trimming and joining. UTF-16 is the reference: order and length of
 * UTF-8 text have to match what the converted text gives, also for damaged bytes. Table tests
 * therefore often run a row in one encoding, convert it with Utf8ZuUtf16 or Utf16ZuUtf8 and run it
 * again in the other. Two tests use pseudo-random texts from a set seed, so that a failure
 * repeats.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace ostrel {
namespace {

// Reduces a comparison result to -1, 0 or 1, so the tests depend on its sign and not its size.
int Zeichen(int v) { return (v > 0) - (v < 0); }

// ----- Conversion ----------------------------------------------------------------------

struct Umwandlung {
  const char* name;
  std::string utf8;
  std::u16string utf16;
  // Cannot be read off utf16: a real U+FFFD in the input is valid, while the same unit from a bad
  // piece is not.
  bool gueltig;
};

// A bad piece is the longest start of a possible sequence: F0 9F 98 lacks one byte and gives one
// U+FFFD, but A0 may not follow ED, so ED A0 80 gives three. Literals such as "\xC3" "A" are split
// because the hex escape would take the A as a further digit.
const Umwandlung Umwandlungen[] = {
    {"empty", "", u"", true},
    {"ASCII", "abc", u"abc", true},
    {"two bytes", "\xC3\xA4", u"\u00E4", true},
    {"three bytes", "\xE2\x82\xAC", u"\u20AC", true},
    {"four bytes become a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00", true},
    {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", true},
    {"a real U+FFFD", "\xEF\xBF\xBD", u"\uFFFD", true},
    {"stray continuation byte", "a\x80z", u"a\uFFFDz", false},
    {"two stray continuation bytes", "\x80\xBF", u"\uFFFD\uFFFD", false},
    {"truncated two-byte sequence at the end", "a\xC3", u"a\uFFFD", false},
    {"truncated sequence before ASCII", "\xC3" "A", u"\uFFFDA", false},
    {"overlong lead C0", "\xC0\xAF", u"\uFFFD\uFFFD", false},
    {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"truncated four-byte sequence is one U+FFFD", "\xF0\x9F\x98", u"\uFFFD", false},
    {"truncated four-byte sequence before ASCII", "\xF0\x9F\x98" "A", u"\uFFFDA", false},
    {"byte FF", "\xFF", u"\uFFFD", false},
    {"lead F5", "\xF5\x80", u"\uFFFD\uFFFD", false},
};

TEST(Text, Utf8ToUtf16ReplacesEachMaximalBadPieceWithOneFffd) {
  for (const auto& u : Umwandlungen) {
    SCOPED_TRACE(u.name);
    EXPECT_EQ(Utf8ZuUtf16(u.utf8), u.utf16);
    EXPECT_EQ(Utf16Laenge(u.utf8), u.utf16.size());
    EXPECT_EQ(IstGueltigesUtf8(u.utf8), u.gueltig);
    // The way back is checked only for valid text, since a replaced piece has lost its bytes.
    if (u.gueltig) {
      EXPECT_EQ(Utf16ZuUtf8(u.utf16), u.utf8);
    }
  }
}

// A high half needs a low half right after it: in D83D D83D DE00 the first is replaced and the
// other two form the pair.
TEST(Text, Utf16ToUtf8ReplacesLoneSurrogates) {
  struct Fall {
    std::u16string utf16;
    std::string utf8;
  } faelle[] = {
      {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {u"a\xD800", "a\xEF\xBF\xBD"},
      {u"\xD800z", "\xEF\xBF\xBDz"},
      {u"\xDC00", "\xEF\xBF\xBD"},
      {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // reversed pair: two lone halves
      {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {u"\u00FC\u0080\u07FF\u0800", "\xC3\xBC\xC2\x80\xDF\xBF\xE0\xA0\x80"},
  };
  for (const auto& f : faelle) EXPECT_EQ(Utf16ZuUtf8(f.utf16), f.utf8);
}

TEST(Text, ReadsCodePointsWithTheirLengthInBothForms) {
  // The a stands at 0, ä at 1, the emoji at 3 and a cut-off E2 82 at 7.
  std::string u8 = "a\xC3\xA4\xF0\x9F\x98\x80\xE2\x82";
  Codepunkt c = LiesCodepunkt(u8, 0);
  EXPECT_EQ(c.wert, U'a');
  EXPECT_EQ(c.laenge, 1u);
  c = LiesCodepunkt(u8, 1);
  EXPECT_EQ(c.wert, 0xE4u);
  EXPECT_EQ(c.laenge, 2u);
  c = LiesCodepunkt(u8, 3);
  EXPECT_EQ(c.wert, 0x1F600u);
  EXPECT_EQ(c.laenge, 4u);
  EXPECT_TRUE(c.gueltig);
  c = LiesCodepunkt(u8, 7);
  EXPECT_EQ(c.wert, Ersatzzeichen);
  // The damaged piece reports both bytes, so a loop that adds laenge steps over it as a whole.
  EXPECT_EQ(c.laenge, 2u);
  EXPECT_FALSE(c.gueltig);

  std::u16string u16 = u"\xD83D\xDE00\xD800";
  c = LiesCodepunkt(u16, 0);
  EXPECT_EQ(c.wert, 0x1F600u);
  EXPECT_EQ(c.laenge, 2u);
  // Starting inside a pair finds a lone low half; the reader does not look back.
  c = LiesCodepunkt(u16, 1);
  EXPECT_EQ(c.wert, Ersatzzeichen);
  EXPECT_FALSE(c.gueltig);
  c = LiesCodepunkt(u16, 2);
  EXPECT_EQ(c.wert, Ersatzzeichen);
  EXPECT_EQ(c.laenge, 1u);
}

TEST(Text, AppendingASurrogateOrTooLargeValueWritesFffd) {
  std::string a;
  std::u16string b;
  for (char32_t c : {char32_t(0xD800), char32_t(0x110000)}) {
    HaengeAn(a, c);
    HaengeAn(b, c);
  }
  EXPECT_EQ(a, "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(b, u"\uFFFD\uFFFD");
}

// ----- Ordinal order --------------------------------------------------------------------

struct Ordnung {
  std::string a, b;
  int erwartet;
};

// UTF-16 order differs from byte order above U+FFFF. U+10000 is D800 DC00 in UTF-16 and sorts
// before U+E000 and U+FFFD, although its first byte F0 is greater than EE and EF.
const Ordnung Ordnungen[] = {
    {"", "", 0},
    {"a", "b", -1},
    {"ab", "a", 1},
    {"A", "a", -1},
    {"\xEF\xBF\xBD", "\xF0\x90\x80\x80", 1},      // U+FFFD after U+10000: D800 < FFFD
    {"\xEE\x80\x80", "\xF0\x90\x80\x80", 1},      // U+E000 after U+10000
    {"\xED\x9F\xBF", "\xF0\x90\x80\x80", -1},     // U+D7FF before U+10000
    {"x\xEF\xBC\xA1", "x\xF0\x9F\x98\x80y", 1},   // the difference decides, not the length
    {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81", -1},
    {"\xC3", "\xC3\xA4", 1},                       // a lone lead reads as U+FFFD, after ä
    {"\xF0\x90" "A", "\xF0\x90\x80" "A", 0},       // both read as U+FFFD A
    {"\xC0", "\xC1", 0},                           // both U+FFFD
    {"\xC0" "a", "\xC1" "b", -1},
    {"a\x80", "a", 1},
};

TEST(Text, OrdinalOrderOfUtf8IsUtf16CodeUnitOrder) {
  for (const auto& o : Ordnungen) {
    SCOPED_TRACE(testing::PrintToString(o.a) + " vs " + testing::PrintToString(o.b));
    EXPECT_EQ(Zeichen(OrdinalVergleich(o.a, o.b)), o.erwartet);
    EXPECT_EQ(Zeichen(OrdinalVergleich(o.b, o.a)), -o.erwartet);
    EXPECT_EQ(Zeichen(OrdinalVergleich(Utf8ZuUtf16(o.a), Utf8ZuUtf16(o.b))), o.erwartet);
  }
}

// Texts built from pieces that share leading bytes, invalid ones included, so the
// search for the first difference lands inside sequences of every kind.
std::vector<std::string> Zufallstexte(std::size_t anzahl, unsigned saat) {
  // Pieces can join when put side by side: F0 90 80 followed by 80 reads as U+10000.
  const char* stuecke[] = {"a", "b", "\xC3\xA4", "\xC3\xA5", "\xC3", "\x80", "\xEF\xBF\xBD", "\xEF\xBF\xBC",
                           "\xEE\x80\x80", "\xF0\x90\x80\x80", "\xF0\x90\x80\x81", "\xF0\x90", "\xF0\x90\x80",
                           "\xED\xA0\x80", "\xE2\x82\xAC", "\xC0", " ", "A", "\xC3\x84", "\xCF\x82", "\xCE\xA3"};
  // std::mt19937 gives the same numbers for a seed on every platform, so the texts repeat.
  std::mt19937 zufall(saat);
  std::vector<std::string> texte;
  for (std::size_t i = 0; i < anzahl; ++i) {
    std::string t;
    std::size_t laenge = zufall() % 6;
    for (std::size_t k = 0; k < laenge; ++k) t += stuecke[zufall() % std::size(stuecke)];
    texte.push_back(t);
  }
  return texte;
}

TEST(Text, OrdinalOrderOfUtf8MatchesTheConvertedTextsForMixedAndDamagedInput) {
  // 400 texts make 160,000 ordered pairs, each text with itself included.
  auto texte = Zufallstexte(400, 17);
  for (const auto& a : texte) {
    for (const auto& b : texte) {
      // The comparison of the converted texts is taken as right here; the Ordnungen table pins its
      // results.
      int erwartet = Zeichen(OrdinalVergleich(Utf8ZuUtf16(a), Utf8ZuUtf16(b)));
      ASSERT_EQ(Zeichen(OrdinalVergleich(a, b)), erwartet) << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
      ASSERT_EQ(Zeichen(VergleicheOhneFall(a, b)), Zeichen(VergleicheOhneFall(Utf8ZuUtf16(a), Utf8ZuUtf16(b))))
          << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
    }
  }
}

TEST(Text, OrdinalComparatorSortsMapKeysInUtf16Order) {
  // By bytes U+10000 would come last; as D800 DC00 it comes before U+FFFD.
  std::map<std::string, int, OrdinalKleiner> m{{"\uFFFD", 1}, {"\U00010000", 2}, {"z", 3}};
  std::vector<std::string> reihe;
  for (const auto& [k, v] : m) reihe.push_back(k);
  EXPECT_EQ(reihe, (std::vector<std::string>{"z", "\U00010000", "\uFFFD"}));
  // Looking up by string_view compiles only with a transparent comparator, which saves building a
  // std::string for the key.
  EXPECT_EQ(m.count(std::string_view("z")), 1u);
}

// ----- Ignoring case -------------------------------------------------------------------

struct OhneFall {
  // UTF-16, so that rows can hold lone surrogates, which valid UTF-8 cannot express.
  std::u16string a, b;
  int erwartet;
};

// Units are compared after simple upper-casing: "_" is 5F and follows A (41), though it precedes a
// (61). The row with a NUL passes its length of 3, since the literal alone would end at the NUL.
const OhneFall OhneFallFaelle[] = {
    {u"abc", u"ABC", 0},
    {u"stra\u00DFe", u"STRA\u00DFE", 0},
    {u"stra\u00DFe", u"STRASSE", 1},         // ß stays ß; no full mapping to SS
    {u"\u1E9E", u"\u00DF", 1},               // ẞ upper-cases to itself, ß too: they differ
    {u"\u03C2", u"\u03A3", 0},               // final sigma
    {u"\u03C3", u"\u03C2", 0},
    {u"\u01C5", u"\u01C6", 0},               // ǅ and ǆ both upper-case to Ǆ
    {u"i", u"\u0130", -1},                    // I (0049) before İ (0130)
    {u"\u0131", u"I", 0},                     // ı upper-cases to I
    {u"_", u"a", 1},                          // compared as upper case: "_" after "A"
    {u"a", u"B", -1},
    {u"\U00010428", u"\U00010400", 0},        // Deseret, surrogate pairs
    {u"\uFFFD", u"\U00010000", 1},
    {u"\uFF41", u"\U00010428", 1},            // fullwidth ａ → Ａ (FF21) after D801
    {u"ab", std::u16string(u"AB\0", 3), -1},  // a NUL is a unit like others
    {u"\xD800", u"\xD800", 0},                 // lone surrogates compare as units
    {u"\xDC00", u"\U00010400", 1},
};

TEST(Text, IgnoringCaseComparesTheSimpleUpperCaseInUtf16Order) {
  for (const auto& f : OhneFallFaelle) {
    SCOPED_TRACE(Utf16ZuUtf8(f.a) + " vs " + Utf16ZuUtf8(f.b));
    EXPECT_EQ(Zeichen(VergleicheOhneFall(f.a, f.b)), f.erwartet);
    EXPECT_EQ(Zeichen(VergleicheOhneFall(f.b, f.a)), -f.erwartet);
    EXPECT_EQ(GleichOhneFall(f.a, f.b), f.erwartet == 0);
    // Lone halves would turn into U+FFFD in UTF-8 and test another text. Only a is searched,
    // because b may hold DC00 as part of a pair, as in U+10400, which is D801 DC00.
    bool einsam = f.a.find(u'\xD800') != std::u16string::npos || f.a.find(u'\xDC00') != std::u16string::npos;
    if (!einsam) {
      std::string a = Utf16ZuUtf8(f.a), b = Utf16ZuUtf8(f.b);
      EXPECT_EQ(Zeichen(VergleicheOhneFall(a, b)), f.erwartet);
      EXPECT_EQ(GleichOhneFall(a, b), f.erwartet == 0);
      if (f.erwartet == 0) {
        // Equal texts must hash equally, or a hash set would miss the other spelling.
        EXPECT_EQ(HashOhneFall(a), HashOhneFall(b));
        // The hash is also the same for both encodings of one text.
        EXPECT_EQ(HashOhneFall(f.a), HashOhneFall(a));
      }
    }
  }
}

TEST(Text, IgnoringCaseAgreesWithPlainUpperCasingAtEveryPositionOfLongAsciiTexts) {
  // The letters' neighbours in ASCII ('@' '[' '`' '{' DEL) catch an off-by-one in a
  // range check that works on several bytes at a time.
  const std::string zeichen = "@AZ[`az{\x7F_0 ";
  auto gross = [](std::string t) {
    for (char& c : t)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return t;
  };
  const std::string basis = "lib/Ostrel.Studio/Erweiterungen/Modul.dll/xyz";
  // Moves the tested characters through all 45 positions, so an error tied to one offset of a
  // block shows. With 12 by 12 characters this makes 6480 pairs.
  for (std::size_t pos = 0; pos < basis.size(); ++pos) {
    for (char x : zeichen) {
      for (char y : zeichen) {
        // Elsewhere b differs from a at most in case, so the verdict rests on the characters at
        // pos.
        std::string a = basis, b = GrossInvariant(basis);
        a[pos] = x;
        b[pos] = y;
        int erwartet = Zeichen(gross(a).compare(gross(b)));
        ASSERT_EQ(Zeichen(VergleicheOhneFall(a, b)), erwartet) << a << " vs " << b;
        ASSERT_EQ(Zeichen(VergleicheOhneFall(Utf8ZuUtf16(a), Utf8ZuUtf16(b))), erwartet) << a << " vs " << b;
      }
    }
  }
}

TEST(Text, IgnoreCaseSetFindsEitherSpelling) {
  // Hash and equality must both ignore case: with only one of them, "ostrel.studio" could be
  // missed.
  std::unordered_set<std::string, OhneFallHash, OhneFallGleich> s{"Ostrel.Studio"};
  EXPECT_EQ(s.count("ostrel.studio"), 1u);
  EXPECT_EQ(s.count("OSTREL.STUDIO"), 1u);
  EXPECT_EQ(s.count("ostrel.studi"), 0u);
  std::map<std::string, int, OhneFallKleiner> m{{"B", 1}};
  EXPECT_EQ(m.count("b"), 1u);
}

// ----- Case mapping --------------------------------------------------------------------

TEST(Text, InvariantCaseMapsEachCodePointAndKeepsDamagedPieces) {
  struct Fall {
    // The two mappings are not inverse: ẞ becomes ß in lower case, but ß stays ß in upper case.
    std::string text, gross, klein;
  } faelle[] = {
      {"Stra\u00DFe", "STRA\u00DFE", "stra\u00DFe"},
      {"\u1E9E", "\u1E9E", "\u00DF"},
      {"\u0130stanbul", "\u0130STANBUL", "istanbul"},      // İ → i, no combining dot
      {"\u0131", "I", "\u0131"},
      {"\u039F\u0394\u039F\u03A3", "\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C3"},  // no final-sigma rule
      {"\u03C2", "\u03A3", "\u03C2"},
      {"\u01C5", "\u01C4", "\u01C6"},
      {"\U00010428x", "\U00010400X", "\U00010428x"},
      {"a\xFF" "b\xC3", "A\xFF" "B\xC3", "a\xFF" "b\xC3"},
      {"\uFB00", "\uFB00", "\uFB00"},
      {"\uFFFD", "\uFFFD", "\uFFFD"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(GrossInvariant(f.text), f.gross);
    EXPECT_EQ(KleinInvariant(f.text), f.klein);
    // Damaged rows stay out, since converting them would replace the bytes that case mapping
    // keeps.
    if (IstGueltigesUtf8(f.text)) {
      EXPECT_EQ(GrossInvariant(Utf8ZuUtf16(f.text)), Utf8ZuUtf16(f.gross));
      EXPECT_EQ(KleinInvariant(Utf8ZuUtf16(f.text)), Utf8ZuUtf16(f.klein));
    }
  }
  // A lone surrogate passes through unchanged here, unlike in the conversions.
  EXPECT_EQ(GrossInvariant(std::u16string_view(u"a\xD800" u"b")), u"A\xD800" u"B");
  EXPECT_EQ(KleinInvariant(std::u16string_view(u"A\xDC00" u"B")), u"a\xDC00" u"b");
}

// ----- Shortening ----------------------------------------------------------------------

TEST(Text, ShortensToNUnitsPlusEllipsisWithoutSplittingAPair) {
  struct Fall {
    std::u16string text;
    // Counted in UTF-16 units for both forms of the text, with the ellipsis on top.
    std::size_t n;
    std::u16string erwartet;
  } faelle[] = {
      {u"abcdef", 3, u"abc\u2026"},
      {u"abc", 3, u"abc"},
      {u"abcd", 0, u"\u2026"},
      {u"", 0, u""},
      {u"ab\U0001F600c", 3, u"ab\u2026"},          // unit 3 is the pair's first half
      {u"ab\U0001F600c", 4, u"ab\U0001F600\u2026"},
      {u"ab\U0001F600", 4, u"ab\U0001F600"},       // exactly four units: unchanged
      {u"ab\U0001F600", 3, u"ab\u2026"},
      {u"\U0001F600\U0001F600", 1, u"\u2026"},
      {u"\u00E4\u00F6\u00FC\u00DF", 2, u"\u00E4\u00F6\u2026"},
  };
  // The text ab😀c has 5 units. With n = 3 the cut would fall between the pair's halves, so it
  // moves back to 2 and gives ab…; with n = 4 the whole pair stays.
  for (const auto& f : faelle) {
    SCOPED_TRACE(Utf16ZuUtf8(f.text) + " / " + std::to_string(f.n));
    EXPECT_EQ(Kuerze(f.text, f.n), f.erwartet);
    // The UTF-8 form gets the same n: äöüß with 2 keeps two characters, which are four bytes.
    EXPECT_EQ(Kuerze(Utf16ZuUtf8(f.text), f.n), Utf16ZuUtf8(f.erwartet));
  }
  // A lone surrogate is one unit like any other; a damaged UTF-8 piece counts as one.
  EXPECT_EQ(Kuerze(std::u16string_view(u"a\xD800" u"bc"), 2), u"a\xD800\u2026");
  EXPECT_EQ(Kuerze(std::string_view("ab\xFF" "cd"), 3), "ab\xFF\u2026");
}

// ----- White space ---------------------------------------------------------------------

TEST(Text, TrimsUnicodeWhiteSpaceOnly) {
  struct Fall {
    // beide is the text after trimming both sides, anfang after trimming only its start, ende only
    // its end.
    std::string text, beide, anfang, ende;
  } faelle[] = {
      {" \t\n a b \r\n", "a b", "a b \r\n", " \t\n a b"},
      {"\u00A0\u3000x\u2029", "x", "x\u2029", "\u00A0\u3000x"},
      {"\u0085x\u0085", "x", "x\u0085", "\u0085x"},
      {"\u200Bx\u200B", "\u200Bx\u200B", "\u200Bx\u200B", "\u200Bx\u200B"},  // zero width space is not white space
      {"\uFEFFx", "\uFEFFx", "\uFEFFx", "\uFEFFx"},
      {"", "", "", ""},
      {" \u2000 ", "", "", ""},
      {"x\u202F\u205F\u1680", "x", "x\u202F\u205F\u1680", "x"},
      {"\U0001F600 ", "\U0001F600", "\U0001F600 ", "\U0001F600"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(Trimme(f.text), f.beide);
    EXPECT_EQ(TrimmeAnfang(f.text), f.anfang);
    EXPECT_EQ(TrimmeEnde(f.text), f.ende);
    std::u16string t = Utf8ZuUtf16(f.text);
    EXPECT_EQ(Trimme(t), Utf8ZuUtf16(f.beide));
    EXPECT_EQ(TrimmeAnfang(t), Utf8ZuUtf16(f.anfang));
    EXPECT_EQ(TrimmeEnde(t), Utf8ZuUtf16(f.ende));
  }
  // A stray continuation byte A0 is not the end of U+00A0: it stays.
  EXPECT_EQ(TrimmeEnde(std::string_view("x \xA0")), "x \xA0");
  EXPECT_EQ(TrimmeEnde(std::string_view("x\xC2\xA0")), "x");
  // The lone half is not white space, so it also shields the space before it.
  EXPECT_EQ(TrimmeEnde(std::u16string_view(u"x \xDC00")), u"x \xDC00");
}

TEST(Text, OnlyWhiteSpaceIncludesTheEmptyText) {
  struct Fall {
    std::string text;
    // A zero width space and a stray A0 byte count as content.
    bool leer;
  } faelle[] = {
      {"", true}, {" \t\u3000\u00A0", true}, {"\u200B", false}, {" a ", false}, {"\xA0", false},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(IstNurLeerraum(f.text), f.leer) << f.text;
    if (IstGueltigesUtf8(f.text)) {
      EXPECT_EQ(IstNurLeerraum(Utf8ZuUtf16(f.text)), f.leer) << f.text;
    }
  }
}

TEST(Text, JoinsPartsWithTheSeparatorBetweenEachTwo) {
  struct Fall {
    std::vector<std::string> teile;
    std::string_view trenner;
    std::string text;
  } faelle[] = {
      {{}, ", ", ""},
      {{"a"}, ", ", "a"},
      {{"a", "b", "c"}, ", ", "a, b, c"},
      {{"--installiere", "studio"}, " ", "--installiere studio"},
      // Empty parts keep their place: the separator never depends on what came before.
      {{"", "b"}, " ", " b"},
      {{"a", "", "c"}, "/", "a//c"},
      {{"x", "y"}, "", "xy"},
  };
  for (const auto& f : faelle) EXPECT_EQ(Verkette(f.teile, f.trenner), f.text) << f.text;
  // Any range of things that view as text.
  const std::string_view feste[] = {"links", "rechts"};
  EXPECT_EQ(Verkette(feste, ", "), "links, rechts");
}

TEST(Text, ControlCharactersAreCategoryCc) {
  // Runs well past 9F, so both control blocks and the characters around them are covered.
  for (char32_t c = 0; c < 0x200; ++c) {
    EXPECT_EQ(IstSteuerzeichen(c), c <= 0x1F || (c >= 0x7F && c <= 0x9F)) << static_cast<int>(c);
  }
  // Zero width space is a format character, category Cf, and so no control character.
  EXPECT_FALSE(IstSteuerzeichen(U'\u200B'));
  EXPECT_FALSE(IstSteuerzeichen(U'\uFFFD'));
}

// The converters write into one buffer with fast paths for ASCII runs and two-byte
// characters; they must agree with decoding code point by code point, damaged input included.
TEST(Text, BufferedConversionsAgreeWithCodePointDecoding) {
  // A constant start value makes the run repeatable. It must not be 0, since shifts and xors would
  // then yield 0 forever.
  std::uint64_t zustand = 0x9E3779B97F4A7C15ull;
  auto zufall = [&] {
    zustand ^= zustand << 13;
    zustand ^= zustand >> 7;
    zustand ^= zustand << 17;
    return zustand;
  };
  const unsigned char bausteine[] = {'a', 'Z', 0x7F, 0xC2, 0xDF, 0xC0, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5,
                                     0x80, 0xBF, 0xA0, 0x9F, 0x90, 0x8F, 0xFF, 0x00};
  for (int fall = 0; fall < 20000; ++fall) {
    std::string t;
    const int n = static_cast<int>(zufall() % 24);
    for (int i = 0; i < n; ++i) {
      auto r = zufall();
      // About one draw in three takes a byte from the list, the others take any byte value.
      t += static_cast<char>(r % 3 == 0 ? bausteine[(r >> 8) % sizeof bausteine] : (r >> 16) & 0xFF);
    }
    std::u16string erwartet;
    // The slow reference: decode one code point at i, append it, step by its length. LiesCodepunkt
    // must report at least 1, or the loop would not end.
    for (std::size_t i = 0; i < t.size();) {
      Codepunkt c = LiesCodepunkt(t, i);
      HaengeAn(erwartet, c.wert);
      i += c.laenge;
    }
    ASSERT_EQ(Utf8ZuUtf16(t), erwartet) << fall;
    std::u16string u;
    for (int i = 0; i < n; ++i) {
      auto r = zufall();
      const char16_t einheiten[] = {u'a', 0x7F, 0x80, 0x7FF, 0x800, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFD, 0xFFFF};
      // An odd r takes a unit from the list, which holds the limits of the surrogate ranges; an
      // even one takes any unit.
      u += r % 2 ? einheiten[(r >> 8) % std::size(einheiten)] : static_cast<char16_t>(r >> 16);
    }
    std::string erwartet8;
    for (std::size_t i = 0; i < u.size();) {
      Codepunkt c = LiesCodepunkt(u, i);
      HaengeAn(erwartet8, c.wert);
      i += c.laenge;
    }
    ASSERT_EQ(Utf16ZuUtf8(u), erwartet8) << fall;
    // Text is valid exactly when the round trip keeps it: a bad piece comes back as EF BF BD,
    // which differs from the input, while a real U+FFFD survives.
    ASSERT_EQ(IstGueltigesUtf8(t), Utf16ZuUtf8(Utf8ZuUtf16(t)) == t) << fall;
  }
}

}  // namespace
}  // namespace ostrel
