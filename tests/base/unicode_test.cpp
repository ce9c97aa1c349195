/*
 * Holds the Unicode property lookups to expected values, first against a large generated sample of
 * six properties, then against hand-picked tables of edge cases such as range ends, unassigned
 * code points and values beyond U+10FFFF. The tests share no state but the constant sample, so
 * they can run in any order. Enumerated results are largely compared through NameVon, and loops
 * add the code point in hex to a failure, so that the message identifies the row. Script numbers,
 * the bracket list and the data version are pinned as well, because other code may rely on more
 * than the single lookups.
 */
#include "base/unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>

namespace ostrel::unicode {
namespace {

using K = Allgemeinkategorie;

// The generated rows fill this aggregate by position, so the order of the fields must match what
// the generator writes. Enumerated values are held as names, which keeps the sample independent of
// how the enums are numbered.
struct Stichprobe {
  char32_t c;
  const char* kategorie;
  bool leerraum;
  char32_t gross, klein;
  const char* schrift;
  const char* bidi;
};

// Values read straight from the Unicode data package by tools/ucd/generate.js, beside the tables.
constexpr Stichprobe Stichproben[] = {
#include "tests/base/unicode_stichproben.inc"
};

// One enumerated property against code points and the values they must have; values
// compare by name, so a failure prints "ET" rather than a number.
template <class E>
struct Wert {
  char32_t c;
  E e;
};
// Callers must name E, as in PruefeWerte<B>, because it cannot be deduced from nested braces; the
// type of the lookup function is deduced.
template <class E, class Eigenschaft>
void PruefeWerte(Eigenschaft eigenschaft, std::initializer_list<Wert<E>> faelle) {
  // EXPECT rather than ASSERT lets the loop go on and report each wrong row. The cast makes the
  // code point print as a hex number, since C++20 has no stream output for char32_t.
  for (const auto& f : faelle) EXPECT_EQ(NameVon(eigenschaft(f.c)), NameVon(f.e)) << std::hex << std::uint32_t(f.c);
}

TEST(Unicode, TablesAgreeWithTheUcdFilesForTheGeneratorsSample) {
  // An empty or truncated include would let the loop below pass with little or nothing checked, so
  // the size is asserted first.
  ASSERT_GT(std::size(Stichproben), 1000u);
  for (const auto& p : Stichproben) {
    // The trace stays active to the end of the iteration and thus labels all six expectations
    // below.
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << std::uppercase << std::uint32_t(p.c));
    // The expected side is a C string, so NameVon has to return a type whose == compares text;
    // with two plain pointers EXPECT_EQ would compare addresses.
    EXPECT_EQ(NameVon(Kategorie(p.c)), p.kategorie);
    EXPECT_EQ(IstLeerraum(p.c), p.leerraum);
    EXPECT_EQ(Gross(p.c), p.gross);
    EXPECT_EQ(Klein(p.c), p.klein);
    EXPECT_EQ(NameVon(SchriftVon(p.c)), p.schrift);
    EXPECT_EQ(NameVon(BidiklasseVon(p.c)), p.bidi);
  }
}

// The four scripts new in Unicode 17.0: tables built from older data read them as
// unassigned, so these pin the version.
TEST(Unicode, KnowsTheAdditionsOfVersion17) {
  // The last row lies one past 0x10959, where the properties part ways: the category drops to Cn
  // and the script to Unknown, but the bidi class stays R, because unassigned code points in a
  // right-to-left block keep its direction.
  struct Fall {
    char32_t c;
    K k;
    Schrift s;
    Bidiklasse b;
  } faelle[] = {
      {0x10940, K::Lo, Schrift::Sidetic, Bidiklasse::R},      // SIDETIC LETTER N01
      {0x10959, K::Lo, Schrift::Sidetic, Bidiklasse::R},
      {0x1E6C0, K::Lo, Schrift::Tai_Yo, Bidiklasse::L},
      {0x16EA0, K::Lu, Schrift::Beria_Erfe, Bidiklasse::L},
      {0x11DB0, K::Lo, Schrift::Tolong_Siki, Bidiklasse::L},
      {0x1095A, K::Cn, Schrift::Unknown, Bidiklasse::R},      // after Sidetic: unassigned
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::Message() << std::hex << std::uint32_t(f.c));
    EXPECT_EQ(NameVon(Kategorie(f.c)), NameVon(f.k));
    EXPECT_EQ(NameVon(SchriftVon(f.c)), NameVon(f.s));
    EXPECT_EQ(NameVon(BidiklasseVon(f.c)), NameVon(f.b));
  }
  EXPECT_EQ(UnicodeFassung, "17.0");
}

// The text engine's shapers compare script numbers: Unknown 0, then ordinal order.
TEST(Unicode, ScriptNumbersAreUnknownThenOrdinalOrder) {
  // A script inserted into the alphabet moves each later number up by one, so these rows also show
  // where a shift begins: if Hebrew still is 56 but Latin is not 75, the change lies between them.
  struct Fall {
    Schrift s;
    int nummer;
  } faelle[] = {
      {Schrift::Unknown, 0}, {Schrift::Adlam, 1},     {Schrift::Ahom, 2},   {Schrift::Arabic, 4},
      {Schrift::Common, 26}, {Schrift::Devanagari, 33}, {Schrift::Hebrew, 56}, {Schrift::Inherited, 59},
      {Schrift::Latin, 75},  {Schrift::Zanabazar_Square, 174},
  };
  for (const auto& f : faelle) EXPECT_EQ(static_cast<int>(f.s), f.nummer) << NameVon(f.s);
  // The count includes Unknown, so the highest number is 174, the one expected above for
  // Zanabazar_Square.
  ASSERT_EQ(AnzahlSchrift, 175);
  // Starts at 2 because the first pair would compare "Unknown" with "Adlam", which is not
  // ascending. The last pair compared is 173 and 174.
  for (int i = 2; i < AnzahlSchrift; ++i) EXPECT_LT(SchriftNamen[i - 1], SchriftNamen[i]);
}

TEST(Unicode, BracketPairsOfTheBidiAlgorithm) {
  const auto paare = Klammerpaare();
  // Must stop the test on failure, since front() and back() are undefined on an empty range.
  ASSERT_EQ(paare.size(), 64u);
  EXPECT_EQ(paare.front().oeffnend, U'(');
  EXPECT_EQ(paare.front().schliessend, U')');
  EXPECT_EQ(paare.back().oeffnend, 0xFF62u);
  EXPECT_EQ(paare.back().schliessend, 0xFF63u);
  // Strictly ascending opening brackets allow a binary search and also rule out duplicates.
  for (std::size_t i = 1; i < paare.size(); ++i) EXPECT_LT(paare[i - 1].oeffnend, paare[i].oeffnend);
  // The two pairs whose closing bracket is not the next code point.
  auto finde = [&](char32_t c) {
    return std::find_if(paare.begin(), paare.end(), [&](const Klammerpaar& p) { return p.oeffnend == c; });
  };
  // Adding one to the opening bracket is not enough to find its partner: 0x298D closes three
  // further on at 0x2990, and 0x298F closes one before itself at 0x298E. 0x2329 is the simple
  // case, closing at 0x232A.
  EXPECT_EQ(finde(0x298D)->schliessend, 0x2990u);
  EXPECT_EQ(finde(0x298F)->schliessend, 0x298Eu);
  EXPECT_EQ(finde(0x2329)->schliessend, 0x232Au);
}

TEST(Unicode, GivesEachOfTheThirtyGeneralCategories) {
  // The first thirty rows give each category once. The later ones catch off-by-one errors at range
  // ends: 0x10FFFD is still private use (Co), while 0x10FFFF is a noncharacter and so Cn.
  struct Fall {
    char32_t c;
    K k;
  } faelle[] = {
      {U'A', K::Lu},      {U'a', K::Ll},      {0x01C5, K::Lt},   {0x02B0, K::Lm},   {0x4E00, K::Lo},
      {0x0300, K::Mn},    {0x0903, K::Mc},    {0x20DD, K::Me},   {0x0663, K::Nd},   {0x2163, K::Nl},
      {0x00B2, K::No},    {U'_', K::Pc},      {U'-', K::Pd},     {U'(', K::Ps},     {U')', K::Pe},
      {0x00AB, K::Pi},    {0x00BB, K::Pf},    {U'!', K::Po},     {U'+', K::Sm},     {U'$', K::Sc},
      {U'^', K::Sk},      {0x00A9, K::So},    {U' ', K::Zs},     {0x2028, K::Zl},   {0x2029, K::Zp},
      {0x0000, K::Cc},    {0x00AD, K::Cf},    {0xD800, K::Cs},   {0xE000, K::Co},   {0x0378, K::Cn},
      // Ranges given by their ends in UnicodeData.txt, and their neighbours.
      {0x9FFF, K::Lo},    {0xAC00, K::Lo},    {0xD7A3, K::Lo},   {0xDFFF, K::Cs},   {0xF8FF, K::Co},
      {0xF0000, K::Co},   {0x10FFFD, K::Co},  {0xFFFFE, K::Cn},  {0x10FFFF, K::Cn}, {0xFFFF, K::Cn},
      {0x20000, K::Lo},   {0xE0001, K::Cf},   {0x1F600, K::So},  {0xFFFD, K::So},   {0xFEFF, K::Cf},
      // Beyond U+10FFFF behaves as unassigned.
      {0x110000, K::Cn},  {0xFFFFFFFF, K::Cn},
  };
  // Collects the expected categories, not the results, and so checks the table itself: if the last
  // row of a category is removed, or the enum and its count grow, the size no longer matches.
  std::set<K> gesehen;
  for (const auto& f : faelle) {
    EXPECT_EQ(Kategorie(f.c), f.k) << std::hex << std::uint32_t(f.c);
    gesehen.insert(f.k);
  }
  EXPECT_EQ(gesehen.size(), std::size_t(AnzahlAllgemeinkategorien));
}

TEST(Unicode, WhiteSpaceIsTheUnicodePropertyNotTheCategory) {
  // A lookup built on the separator categories Zs, Zl and Zp would fail here: 0x0009, 0x000D and
  // 0x0085 are Cc and yet white space, while 0x0008 and 0x001C, also Cc, are not.
  struct Fall {
    char32_t c;
    bool leer;
  } faelle[] = {
      {0x0009, true},  {0x000D, true},  {0x0020, true},  {0x0085, true},  {0x00A0, true},
      {0x1680, true},  {0x2000, true},  {0x200A, true},  {0x2028, true},  {0x2029, true},
      {0x202F, true},  {0x205F, true},  {0x3000, true},  {0x200B, false}, {0x180E, false},
      {0xFEFF, false}, {0x001C, false}, {0x0008, false}, {0x00AD, false}, {U'a', false},
      {0x110000, false},
  };
  for (const auto& f : faelle) EXPECT_EQ(IstLeerraum(f.c), f.leer) << std::hex << std::uint32_t(f.c);
}

TEST(Unicode, SimpleCaseMappingsKeepOneCodePointAndKnowNoLanguage) {
  // A code point without a mapping comes back unchanged. The two directions are not inverse: final
  // sigma 0x03C2 goes up to 0x03A3, which goes down to 0x03C3. Title case 0x01C5 changes both
  // ways. The last row is 0x110041; a lookup that cut off the high bits would take it for 'A' and
  // lower-case it, but it must stay as it is.
  struct Fall {
    char32_t c, gross, klein;
  } faelle[] = {
      {U'a', U'A', U'a'},
      {U'Z', U'Z', U'z'},
      {0x00DF, 0x00DF, 0x00DF},    // ß has no one-letter capital in the simple mapping
      {0x1E9E, 0x1E9E, 0x00DF},    // ẞ lower-cases to ß
      {0x0130, 0x0130, U'i'},      // İ → i (no dot above: the simple mapping)
      {0x0131, U'I', 0x0131},      // ı → I
      {U'I', U'I', U'i'},          // invariant: no Turkish rules
      {0x03C2, 0x03A3, 0x03C2},    // final ς → Σ
      {0x03A3, 0x03A3, 0x03C3},    // Σ → σ, never ς
      {0x01C5, 0x01C4, 0x01C6},    // ǅ title case
      {0x017F, U'S', 0x017F},      // ſ → S
      {0x212A, 0x212A, U'k'},      // Kelvin sign → k
      {0xFB00, 0xFB00, 0xFB00},    // ﬀ has only a full (two-letter) mapping
      {0x10428, 0x10400, 0x10428}, // Deseret, beyond the BMP
      {0x1E922, 0x1E900, 0x1E922}, // Adlam
      {0x00B5, 0x039C, 0x00B5},    // µ → Μ
      {0x0041 + 0x110000, 0x0041 + 0x110000, 0x0041 + 0x110000},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(Gross(f.c), f.gross) << std::hex << std::uint32_t(f.c);
    EXPECT_EQ(Klein(f.c), f.klein) << std::hex << std::uint32_t(f.c);
  }
}

TEST(Unicode, LettersAndDecimalDigitsFollowTheCategory) {
  // Only Nd counts as a decimal digit, so superscript two 0x00B2 (No) and the Roman numeral 0x2163
  // (Nl) are neither letter nor digit. The combining mark 0x0300 is not a letter either.
  struct Fall {
    char32_t c;
    bool buchstabe, ziffer;
  } faelle[] = {
      {U'a', true, false},   {0x01C5, true, false}, {0x02B0, true, false}, {0x4E00, true, false},
      {U'7', false, true},   {0x0663, false, true}, {0x1D7CE, false, true}, {0x00B2, false, false},
      {0x2163, false, false}, {0x0300, false, false}, {U'_', false, false}, {0xE000, false, false},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(IstBuchstabe(f.c), f.buchstabe) << std::hex << std::uint32_t(f.c);
    EXPECT_EQ(IstDezimalziffer(f.c), f.ziffer) << std::hex << std::uint32_t(f.c);
    EXPECT_EQ(IstBuchstabeOderZiffer(f.c), f.buchstabe || f.ziffer);
  }
}

TEST(Unicode, BidiClassesIncludingTheDefaultsOfUnassignedCodePoints) {
  using B = Bidiklasse;
  // The first 23 rows give each bidi class once. The rest show that unassigned code points have no
  // single default: 0x0378 gets L, but 0x20CF, in the currency block, gets ET, so a table that
  // covers assigned code points alone would fail.
  PruefeWerte<B>(BidiklasseVon, {
      {U'A', B::L},      {0x05D0, B::R},    {0x0627, B::AL},   {U'1', B::EN},     {U'+', B::ES},
      {U'$', B::ET},     {0x0660, B::AN},   {U',', B::CS},     {0x0300, B::NSM},  {0x200B, B::BN},
      {0x2029, B::B},    {U'\t', B::S},     {U' ', B::WS},     {U'!', B::ON},     {0x202A, B::LRE},
      {0x202D, B::LRO},  {0x202B, B::RLE},  {0x202E, B::RLO},  {0x202C, B::PDF},  {0x2066, B::LRI},
      {0x2067, B::RLI},  {0x2068, B::FSI},  {0x2069, B::PDI},
      // unassigned: the block's default direction, noncharacters and ignorables BN
      {0x05FF, B::R},    {0x07BB, B::AL},   {0x085F, B::R},    {0x20CF, B::ET},   {0x10FFF, B::R},
      {0x1EFFF, B::R},   {0x3FFFD, B::L},   {0xFDD0, B::BN},   {0xE0FFF, B::BN},  {0x0378, B::L},
  });
}

TEST(Unicode, ScriptsAndTheirExtensions) {
  using S = Schrift;
  PruefeWerte<S>(SchriftVon, {
      {U'A', S::Latin},    {0x03A9, S::Greek},  {0x0430, S::Cyrillic}, {0x0627, S::Arabic},
      {0x4E00, S::Han},    {U'1', S::Common},   {0x0300, S::Inherited}, {0x0378, S::Unknown},
      {0x3FFFD, S::Unknown}, {0x1E900, S::Adlam},
  });

  // A code point with no extension list of its own yields its script as the sole element. The size
  // is asserted because latein[0] is read next.
  auto latein = Schrifterweiterungen(U'A');
  ASSERT_EQ(latein.size(), 1u);
  EXPECT_EQ(latein[0], S::Latin);
  auto tatweel = Schrifterweiterungen(0x0640);  // Common, used by Arabic, Syriac and more
  EXPECT_EQ(SchriftVon(0x0640), S::Common);
  // A lower bound, so the test still holds when later data adds scripts to the list.
  EXPECT_GT(tatweel.size(), 2u);
  EXPECT_NE(std::find(tatweel.begin(), tatweel.end(), S::Arabic), tatweel.end());
  EXPECT_NE(std::find(tatweel.begin(), tatweel.end(), S::Syriac), tatweel.end());
  // The extensions replace the script value rather than add to it: 0x0640 has the script Common,
  // yet Common is absent from its list.
  EXPECT_EQ(std::find(tatweel.begin(), tatweel.end(), S::Common), tatweel.end());
  auto komma = Schrifterweiterungen(0x3001);  // ideographic comma
  EXPECT_NE(std::find(komma.begin(), komma.end(), S::Han), komma.end());
  EXPECT_NE(std::find(komma.begin(), komma.end(), S::Hiragana), komma.end());
}

TEST(Unicode, LineBreakClassesIncludingIdeographicDefaults) {
  using L = Umbruchklasse;
  // These are the raw property values. SA, SG and XX, which rule LB1 of the line breaking
  // algorithm turns into other classes, come back unresolved, so a line breaker has to do that
  // step itself.
  PruefeWerte<L>(UmbruchklasseVon, {
      {U' ', L::SP},    {U'\n', L::LF},    {U'\r', L::CR},   {U'A', L::AL},    {U'1', L::NU},
      {U'(', L::OP},    {U')', L::CP},     {0x4E00, L::ID},  {0x00A0, L::GL},  {0x200B, L::ZW},
      {0x2060, L::WJ},  {0x1F1E6, L::RI},  {0x200D, L::ZWJ}, {0x0E01, L::SA},  {0x05D0, L::HL},
      {0x000C, L::BK},  {0x0085, L::NL},   {0x0300, L::CM},  {0xD800, L::SG},  {U'-', L::HY},
      // unassigned: ID in the ideographic and emoji ranges, PR among the currency signs
      {0x3FFFD, L::ID}, {0x1F02C, L::ID},  {0x1FFFD, L::ID}, {0x20CF, L::PR},  {0x0378, L::XX},
      {0xE000, L::XX},
  });
}

TEST(Unicode, GraphemeClusterPropertiesForTheBreakRules) {
  using G = Graphemklasse;
  // The three properties are independent and a row may set several: 0x094D is Extend for clusters
  // but Linker for conjuncts, and 0x200D is ZWJ for one and Extend for the other. Hangul syllables
  // come in groups of 28 from 0xAC00, the first of each being LV and the other 27 LVT; hence
  // 0xAC00 and 0xAC01 differ.
  struct Fall {
    char32_t c;
    G g;
    bool piktogramm;
    Konjunktionsklasse konjunktion;
  } faelle[] = {
      {U'\r', G::CR, false, Konjunktionsklasse::None},
      {U'\n', G::LF, false, Konjunktionsklasse::None},
      {0x0000, G::Control, false, Konjunktionsklasse::None},
      {0x0300, G::Extend, false, Konjunktionsklasse::Extend},
      {0x200D, G::ZWJ, false, Konjunktionsklasse::Extend},
      {0x1F1E6, G::Regional_Indicator, false, Konjunktionsklasse::None},
      {0x0600, G::Prepend, false, Konjunktionsklasse::None},
      {0x0903, G::SpacingMark, false, Konjunktionsklasse::None},
      {0x1100, G::L, false, Konjunktionsklasse::None},
      {0x1160, G::V, false, Konjunktionsklasse::None},
      {0x11A8, G::T, false, Konjunktionsklasse::None},
      {0xAC00, G::LV, false, Konjunktionsklasse::None},
      {0xAC01, G::LVT, false, Konjunktionsklasse::None},
      {U'a', G::Other, false, Konjunktionsklasse::None},
      {0x1F600, G::Other, true, Konjunktionsklasse::None},
      {0x00A9, G::Other, true, Konjunktionsklasse::None},
      {0x1FFFD, G::Other, true, Konjunktionsklasse::None},  // reserved, yet pictographic
      {0x0915, G::Other, false, Konjunktionsklasse::Consonant},
      {0x094D, G::Extend, false, Konjunktionsklasse::Linker},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::Message() << std::hex << std::uint32_t(f.c));
    EXPECT_EQ(NameVon(GraphemklasseVon(f.c)), NameVon(f.g));
    EXPECT_EQ(IstErweitertesPiktogramm(f.c), f.piktogramm);
    EXPECT_EQ(NameVon(KonjunktionsklasseVon(f.c)), NameVon(f.konjunktion));
  }
}

TEST(Unicode, JoiningTypesAndIndicCategoriesForShaping) {
  // Joining types reach beyond Arabic: the nonspacing marks 0x0941, 0x0947 and 0x094D are
  // transparent (T), while the spacing vowel signs 0x093F and 0x0940 are U. Left for 0x093F means
  // that it is drawn before its consonant although it is stored after it.
  struct Fall {
    char32_t c;
    Verbindungsart v;
    Silbenklasse s;
    Zeichenposition p;
  } faelle[] = {
      {0x0628, Verbindungsart::D, Silbenklasse::Other, Zeichenposition::NA},
      {0x0627, Verbindungsart::R, Silbenklasse::Other, Zeichenposition::NA},
      {0x0640, Verbindungsart::C, Silbenklasse::Other, Zeichenposition::NA},
      {0x064B, Verbindungsart::T, Silbenklasse::Other, Zeichenposition::NA},
      {U'a', Verbindungsart::U, Silbenklasse::Other, Zeichenposition::NA},
      {0x0915, Verbindungsart::U, Silbenklasse::Consonant, Zeichenposition::NA},
      {0x094D, Verbindungsart::T, Silbenklasse::Virama, Zeichenposition::Bottom},
      {0x093F, Verbindungsart::U, Silbenklasse::Vowel_Dependent, Zeichenposition::Left},
      {0x0940, Verbindungsart::U, Silbenklasse::Vowel_Dependent, Zeichenposition::Right},
      {0x0941, Verbindungsart::T, Silbenklasse::Vowel_Dependent, Zeichenposition::Bottom},
      {0x0947, Verbindungsart::T, Silbenklasse::Vowel_Dependent, Zeichenposition::Top},
      {0x0905, Verbindungsart::U, Silbenklasse::Vowel_Independent, Zeichenposition::NA},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::Message() << std::hex << std::uint32_t(f.c));
    EXPECT_EQ(NameVon(VerbindungsartVon(f.c)), NameVon(f.v));
    EXPECT_EQ(NameVon(SilbenklasseVon(f.c)), NameVon(f.s));
    EXPECT_EQ(NameVon(ZeichenpositionVon(f.c)), NameVon(f.p));
  }
}

TEST(Unicode, CategoriesPrintByShortName) {
  // Tests with NameVon on both sides would still pass if two values shared one name; literals tie
  // the names down.
  EXPECT_EQ(NameVon(K::Lu), "Lu");
  EXPECT_EQ(NameVon(K::Cn), "Cn");
  EXPECT_EQ(UnicodeFassung, "17.0");
}

}  // namespace
}  // namespace ostrel::unicode
