/*
 * Tests the parser for condition expressions from three sides: which texts it accepts and with
 * what error it refuses the others, what tree it builds, and how it types single words. Each test
 * goes through TryLies, which fills either an expression or an error message. The error table
 * needs only the message, so a helper reduces each result to a string that is empty on success.
 * The tree tests walk down from the root with dynamic casts, one operator at a time, and so pin
 * precedence and grouping too.
 */
#include "extensions/wenn_ausdruck.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::extensions {
namespace {

// Builds texts that sit exactly at a limit or one past it; a count of 0 gives an empty text.
std::string Wiederhole(std::string_view teil, int n) {
  std::string aus;
  for (int i = 0; i < n; ++i) aus += teil;
  return aus;
}

// The error of a text, or "" when it parses.
std::string FehlerVon(std::string_view text) {
  std::optional<WennAusdruck> ausdruck;
  std::optional<std::string> fehler;
  bool gut = WennAusdruck::TryLies(text, ausdruck, fehler);
  // The return value and both out parameters must agree. Only then can the empty string returned
  // below be read as "accepted".
  EXPECT_EQ(gut, ausdruck.has_value());
  EXPECT_EQ(gut, !fehler.has_value());
  return fehler.value_or("");
}

struct Fall {
  std::string text;
  std::string fehler;  // "" when accepted
};

TEST(WennAusdruck, AcceptsOrRefusesEachTextWithTheFirstError) {
  // Positions in the messages count from 1, and an error at the end names the place after the last
  // character: „(a“ reports 3. Negations and parentheses share one depth limit, so eight times
  // „(!“ makes 16 levels and passes, while one more „!“ fails. Comparisons don't chain: in „a == b
  // == c“ the second operator, at 8, is unexpected. A number too large for a double is refused,
  // but one too small is accepted.
  const Fall faelle[] = {
      {"   ", "Der Ausdruck ist leer."},
      {"", "Der Ausdruck ist leer."},
      {"\u3000\t", "Der Ausdruck ist leer."},
      {std::string(512, 'a'), ""},
      {std::string(513, 'a'), "Der Ausdruck hat mehr als 512 Zeichen."},
      {Wiederhole("!", 16) + "a", ""},
      {Wiederhole("!", 17) + "a", "Der Ausdruck ist tiefer als 16 Stufen."},
      {Wiederhole("(", 16) + "a" + Wiederhole(")", 16), ""},
      {Wiederhole("(", 17) + "a" + Wiederhole(")", 17), "Der Ausdruck ist tiefer als 16 Stufen."},
      {Wiederhole("(!", 8) + "a" + Wiederhole(")", 8), ""},
      {Wiederhole("(!", 8) + "!a" + Wiederhole(")", 8), "Der Ausdruck ist tiefer als 16 Stufen."},
      {"a &&", "Am Ende fehlt ein Wert."},
      {"a &&   ", "Am Ende fehlt ein Wert."},
      {"a = b", "Unerwartetes Zeichen an Stelle 3."},
      {"'abc", "Der Text ab Stelle 1 ist nicht geschlossen."},
      {"a == 'x", "Der Text ab Stelle 6 ist nicht geschlossen."},
      {"(a", "An Stelle 3 fehlt „)“."},
      {"( a   ", "An Stelle 7 fehlt „)“."},
      {"a == +1", "An Stelle 6 wird ein Wert erwartet, nicht „+“."},
      {"1.2.3", "„1.2.3“ ist keine Zahl."},
      {"1abc", "„1abc“ ist keine Zahl."},
      {"1e400", "„1e400“ ist keine Zahl."},
      {"-", "„-“ ist keine Zahl."},
      {"1e", "„1e“ ist keine Zahl."},
      {"2147483648", ""},
      {"-0", ""},
      {"1e-400", ""},
      {"1.5e3 == x", ""},
      {"5. == x", ""},
      {"!= a", "An Stelle 1 wird ein Wert erwartet, nicht „!“."},
      {"a == b == c", "Unerwartetes Zeichen an Stelle 8."},
      {"a != b", ""},
      {"!a == b", ""},
      {"editor.sprache-id == 'c#' && !schreibgeschuetzt || ansicht == baum", ""},
      {"True && TRUE", ""},
      {"'' == ''", ""},
      {"a || ", "Am Ende fehlt ein Wert."},
      {"a | b", "Unerwartetes Zeichen an Stelle 3."},
      {"a)", "Unerwartetes Zeichen an Stelle 2."},
      {"ä", "An Stelle 1 wird ein Wert erwartet, nicht „ä“."},
      // Positions count UTF-16 units: the emoji takes two.
      {"'😀' = x", "Unerwartetes Zeichen an Stelle 6."},
      {"'😀' == 😀", "An Stelle 9 wird ein Wert erwartet, nicht „😀“."},
      // The first error wins even when a later one would follow.
      {"(1abc", "„1abc“ ist keine Zahl."},
  };
  for (const Fall& f : faelle) EXPECT_EQ(FehlerVon(f.text), f.fehler) << "Text: " << f.text;
}

TEST(WennAusdruck, BuildsTheTreeWithConstantsKeysAndLeftAssociativeOperators) {
  std::optional<WennAusdruck> a;
  std::optional<std::string> fehler;
  ASSERT_TRUE(WennAusdruck::TryLies(" a || b || !c == 'x y' && -0 != 2.5 ", a, fehler));
  // The text is kept as given, with its outer blanks; printing returns it instead of rebuilding it
  // from the tree.
  EXPECT_EQ(a->Text, " a || b || !c == 'x y' && -0 != 2.5 ");
  EXPECT_EQ(a->ToString(), a->Text);

  // (a || b) || (!(c == 'x y') && (-0 != 2.5))
  auto* oben = dynamic_cast<const WennAusdruck::Oder*>(a->Wurzel.get());
  // Each pointer cast is asserted before the next step dereferences it. The reference casts
  // further down throw std::bad_cast instead if a node has another type.
  ASSERT_NE(oben, nullptr);
  auto* links = dynamic_cast<const WennAusdruck::Oder*>(oben->Links.get());
  ASSERT_NE(links, nullptr);
  EXPECT_EQ(dynamic_cast<const WennAusdruck::Schluessel&>(*links->Links).Name, "a");
  auto* und = dynamic_cast<const WennAusdruck::Und*>(oben->Rechts.get());
  ASSERT_NE(und, nullptr);
  // The negation encloses the comparison, so !c == 'x y' means !(c == 'x y') and not (!c) == 'x
  // y'.
  auto* nicht = dynamic_cast<const WennAusdruck::Nicht*>(und->Links.get());
  ASSERT_NE(nicht, nullptr);
  auto* gleich = dynamic_cast<const WennAusdruck::Vergleich*>(nicht->Operand.get());
  ASSERT_NE(gleich, nullptr);
  EXPECT_TRUE(gleich->Gleich);
  EXPECT_EQ(std::get<std::string>(dynamic_cast<const WennAusdruck::Fest&>(*gleich->Rechts).Wert), "x y");
  auto* ungleich = dynamic_cast<const WennAusdruck::Vergleich*>(und->Rechts.get());
  ASSERT_NE(ungleich, nullptr);
  EXPECT_FALSE(ungleich->Gleich);
  // -0 becomes the integer 0, not the double -0.0; std::get throws if the variant holds another
  // type.
  EXPECT_EQ(std::get<std::int32_t>(dynamic_cast<const WennAusdruck::Fest&>(*ungleich->Links).Wert), 0);
  EXPECT_EQ(std::get<double>(dynamic_cast<const WennAusdruck::Fest&>(*ungleich->Rechts).Wert), 2.5);
}

TEST(WennAusdruck, ReadsWordsAsTruthValuesNumbersOrKeys) {
  auto fest = [](std::string_view text) {
    std::optional<WennAusdruck> a;
    std::optional<std::string> fehler;
    EXPECT_TRUE(WennAusdruck::TryLies(text, a, fehler)) << text;
    // Returned by value, so the root outlives the local expression; the checks below read the node
    // while that temporary still exists.
    return a->Wurzel;
  };
  EXPECT_EQ(std::get<bool>(dynamic_cast<const WennAusdruck::Fest&>(*fest("true")).Wert), true);
  EXPECT_EQ(std::get<bool>(dynamic_cast<const WennAusdruck::Fest&>(*fest("false")).Wert), false);
  // Only the lower-case spellings are truth values. Other casings are ordinary keys and keep their
  // case.
  EXPECT_EQ(dynamic_cast<const WennAusdruck::Schluessel&>(*fest("True")).Name, "True");
  EXPECT_EQ(dynamic_cast<const WennAusdruck::Schluessel&>(*fest("TRUE")).Name, "TRUE");
  // One above the largest 32-bit integer, so it becomes a double. The minus sign belongs to the
  // number: -2147483648 is read as a whole and still fits.
  EXPECT_EQ(std::get<double>(dynamic_cast<const WennAusdruck::Fest&>(*fest("2147483648")).Wert), 2147483648.0);
  EXPECT_EQ(std::get<std::int32_t>(dynamic_cast<const WennAusdruck::Fest&>(*fest("-2147483648")).Wert), INT32_MIN);
  EXPECT_EQ(std::get<double>(dynamic_cast<const WennAusdruck::Fest&>(*fest("1e-400")).Wert), 0.0);
  EXPECT_EQ(dynamic_cast<const WennAusdruck::Schluessel&>(*fest("editor.sprache-id")).Name, "editor.sprache-id");
}

}  // namespace
}  // namespace ostrel::extensions
