// The spell-check driver and its word splitter, with a checker that knows a fixed list
// of words and records what it was asked.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "base/text.h"
#include "text/textpruefung.h"
#include "text/woerterbuch.h"

namespace ostrel::rechtschreibung {
namespace {

class Liste : public IRechtschreibpruefer {
 public:
  explicit Liste(std::set<std::u16string> bekannt = {}) : bekannt_(std::move(bekannt)) {}
  int get_Stand() const override { return stand_; }
  // Notes the word before looking it up, so gefragt lists known and unknown words alike, in the
  // order they were asked and with repeats. Tests read it to see which words reached the checker
  // at all.
  bool IstBekannt(std::u16string_view w) override {
    gefragt.emplace_back(w);
    return bekannt_.contains(std::u16string(w));
  }
  std::vector<std::u16string> Vorschlaege(std::u16string_view) override { return {}; }
  // Counts up even when the set already holds the word; Ignoriere ends here too and moves the same
  // counter.
  void Hinzufuegen(std::u16string_view w) override {
    bekannt_.emplace(w);
    ++stand_;
  }
  void Ignoriere(std::u16string_view w) override { Hinzufuegen(w); }

  std::vector<std::u16string> gefragt;

 private:
  std::set<std::u16string> bekannt_;
  int stand_ = 0;
};

// Walks the sequence from Zerlege to its end and keeps the places in a vector, which can be
// compared with an expected list in one step.
std::vector<Wortstelle> Woerter(std::u16string_view text, std::u16string_view extra = {}) {
  std::vector<Wortstelle> w;
  for (const auto s : Woerterbuch::Zerlege(text, extra)) w.push_back(s);
  return w;
}

TEST(Woerterbuch, SplitsAtTheJoiningRules) {
  struct Fall {
    const char* was;
    std::u16string text;
    // Start and length of the expected words in UTF-16 units. The emoji takes two of them, units 1
    // and 2, so the b after it starts at 3; the combining acute counts as one, which makes the
    // accented word five long.
    std::vector<Wortstelle> woerter;
  } faelle[] = {
      {"two words", u"Hallo Welt", {{0, 5}, {6, 4}}},
      {"hyphenated word, full stop outside", u"Mund-zu-Mund.", {{0, 12}}},
      {"two hyphens then a letter", u"--a", {{2, 1}}},
      {"letter, two hyphens, letter", u"a--b", {{0, 1}, {3, 1}}},
      {"inner apostrophes join", u"geht's l\u2019eau", {{0, 6}, {7, 5}}},
      {"leading apostrophe is outside", u"'s", {{1, 1}}},
      {"abbreviation with inner full stops", u"z.B. gut", {{0, 3}, {5, 3}}},
      {"decimal number with a point", u"3.5 kg", {{0, 3}, {4, 2}}},
      {"combining acute stays inside", u"cafe\u0301 ok", {{0, 5}, {6, 2}}},
      {"emoji splits two letters", u"a\U0001F600b", {{0, 1}, {3, 1}}},
      {"a joiner needs a letter after it, not a mark", u"a-\u0301", {{0, 1}, {2, 1}}},
      {"only separators", u" ,;!? ", {}},
      {"empty", u"", {}},
  };
  for (const auto& f : faelle) EXPECT_EQ(Woerter(f.text), f.woerter) << f.was;
}

TEST(Woerterbuch, ExtraWordCharactersAndEnumeratingAgain) {
  EXPECT_EQ(Woerter(u"a_b c", u"_"), (std::vector<Wortstelle>{{0, 3}, {4, 1}}));
  EXPECT_EQ(Woerter(u"a_b c"), (std::vector<Wortstelle>{{0, 1}, {2, 1}, {4, 1}}));
  EXPECT_FALSE(Woerterbuch::Wortzeichen(0xD83D, u"\xD83D"));  // surrogates never, not even as extra
  EXPECT_TRUE(Woerterbuch::Wortzeichen(u'\u0903', {}));       // Mc
  EXPECT_FALSE(Woerterbuch::Wortzeichen(u'\u00B2', {}));      // No
  // One sequence is walked twice, and the second walk must start at the front again: 4 + 4 twice
  // gives 16, while a sequence used up by the first walk would give 8.
  const auto folge = Woerterbuch::Zerlege(u"eins zwei", {});
  int n = 0;
  for (auto w : folge) n += w.Laenge;
  for (auto w : folge) n += w.Laenge;
  EXPECT_EQ(n, 16);
}

TEST(Textpruefung, ReportsUnknownWordsWithTheirPlaces) {
  Liste p;
  const auto f = Textpruefung::PruefeText(&p, u"Hallo Welt", 100);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0], (Rechtschreibfehler{0, 5, u"Hallo"}));
  EXPECT_EQ(f[1], (Rechtschreibfehler{6, 4, u"Welt"}));
  EXPECT_EQ(f[0].ToString(), "Rechtschreibfehler { Start = 0, Laenge = 5, Wort = Hallo }");
  EXPECT_EQ((Rechtschreibfehler{3, 4, u"\u00FCber"}).ToString(), "Rechtschreibfehler { Start = 3, Laenge = 4, Wort = über }");
}

TEST(Textpruefung, NumbersAreNeverAskedAndKnownWordsPass) {
  Liste p({u"Seite"});
  // The splitter itself yields numbers as words, as 3.5 shows in its test, so leaving out 42 is up
  // to PruefeText.
  EXPECT_TRUE(Textpruefung::PruefeText(&p, u"Seite 42", 10).empty());
  EXPECT_EQ(p.gefragt, std::vector<std::u16string>{u"Seite"});
}

TEST(Textpruefung, MaximumStopsAfterTheWordThatReachesIt) {
  Liste p;
  // The limit is compared after a word has been handled: with 1 the list is full after the first
  // word, and with 0 the first unknown word still gets in before the comparison stops the walk.
  EXPECT_EQ(Textpruefung::PruefeText(&p, u"eins zwei", 1), (std::vector<Rechtschreibfehler>{{0, 4, u"eins"}}));
  EXPECT_EQ(Textpruefung::PruefeText(&p, u"eins zwei", 0).size(), 1u);
  Liste k({u"gut"});
  // The first word is known: a maximum of 0 stops after it, before the unknown one.
  EXPECT_TRUE(Textpruefung::PruefeText(&k, u"gut schlecht", 0).empty());
}

TEST(Textpruefung, EmptyTextAndMissingChecker) {
  Liste p;
  EXPECT_TRUE(Textpruefung::PruefeText(&p, u"", 10).empty());
  EXPECT_TRUE(p.gefragt.empty());
  try {
    Textpruefung::PruefeText(nullptr, u"x", 1);
    FAIL();
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "pruefer");
  }
}

TEST(Textpruefung, ExceptionsOfTheCheckerPassThrough) {
  struct Wirft : Liste {
    // An error of the checker must not be taken for an unknown word, so it has to leave PruefeText
    // with its type unchanged.
    bool IstBekannt(std::u16string_view) override { throw UngueltigeOperation("Wörterbuch fehlt."); }
  } p;
  EXPECT_THROW(Textpruefung::PruefeText(&p, u"x", 1), UngueltigeOperation);
}

}  // namespace
}  // namespace ostrel::rechtschreibung
