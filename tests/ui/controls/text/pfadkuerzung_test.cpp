// Path shortening with an additive width function (one unit per code unit, or per
// character weights): roots, candidates, the cut at the end, and the rule that the
// first fitting candidate wins.

#include "ui/controls/text/pfadkuerzung.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <string>
#include <vector>

#include "base/fehler.h"

namespace ostrel::ui {
namespace {

using P = Pfadkuerzung;

// Each call runs its own range-for, so calling it twice on one sequence is what shows that
// enumeration can start over.
std::vector<std::u16string> Liste(const P::Kandidatenfolge& f) {
  std::vector<std::u16string> v;
  for (auto k : f) v.push_back(k);
  return v;
}

// Counts UTF-16 code units: "…" is 1 wide and a surrogate pair 2, so the widths in the tables can
// be added up by hand.
double Einheiten(const std::u16string& s) { return static_cast<double>(s.size()); }

// A root counts its closing separator when it has one: "\\server\freigabe\" is 2 + 6 + 1 + 8 + 1 =
// 18, but without that last backslash the root is 0. A backslash anywhere decides the separator,
// so in "C:/a\b" the slash is ordinary text and the root stops after "C:", at 2.
TEST(Pfadkuerzung, RootsAndSeparators) {
  struct Fall {
    std::u16string pfad;
    char16_t trenner;
    int wurzel;
  } faelle[] = {
      {u"C:\\Users\\nutzer\\Bericht.docx", u'\\', 3}, {u"\\\\server\\freigabe\\ordner\\datei.txt", u'\\', 18},
      {u"\\\\server", u'\\', 0},                       {u"\\\\server\\freigabe", u'\\', 0},
      {u"~/a/b/c", u'/', 2},                           {u"a/b/c", u'/', 0},
      {u"/home/x", u'/', 1},                           {u"C:datei.txt", u'/', 2},
      {u"C:/a\\b", u'\\', 2},                          {u"1:/a", u'/', 0},
      {u"", u'/', 0},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(P::Trenner(f.pfad), f.trenner);
    // Takes the expected separator, not the result of Trenner, so the two checks fail
    // independently.
    EXPECT_EQ(P::WurzelLaenge(f.pfad, f.trenner), f.wurzel);
  }
}

// Each candidate drops one more leading segment after the root, and the last segment always stays:
// five segments after "/" give four candidates.
TEST(Pfadkuerzung, CandidatesInOrderAndReEnumerable) {
  const auto folge = P::Kandidaten(u"/home/nutzer/projekte/alpha/datei.txt");
  const std::vector<std::u16string> erwartet = {u"/…/nutzer/projekte/alpha/datei.txt", u"/…/projekte/alpha/datei.txt",
                                                u"/…/alpha/datei.txt", u"/…/datei.txt"};
  EXPECT_EQ(Liste(folge), erwartet);
  EXPECT_EQ(Liste(folge), erwartet);  // a second enumeration starts afresh
  EXPECT_EQ(Liste(P::Kandidaten(u"C:\\Users\\nutzer\\Dokumente\\Bericht.docx")),
            (std::vector<std::u16string>{u"C:\\…\\nutzer\\Dokumente\\Bericht.docx", u"C:\\…\\Dokumente\\Bericht.docx",
                                         u"C:\\…\\Bericht.docx"}));
  EXPECT_EQ(Liste(P::Kandidaten(u"\\\\server\\freigabe\\ordner\\datei.txt")),
            (std::vector<std::u16string>{u"\\\\server\\freigabe\\…\\datei.txt"}));
  EXPECT_EQ(Liste(P::Kandidaten(u"~/a/b/c")), (std::vector<std::u16string>{u"~/…/b/c", u"~/…/c"}));
  EXPECT_EQ(Liste(P::Kandidaten(u"a/b/c")), (std::vector<std::u16string>{u"…/b/c", u"…/c"}));
  // Runs of separators count as one, so the list equals that of "a/b/c".
  EXPECT_EQ(Liste(P::Kandidaten(u"a//b///c")), (std::vector<std::u16string>{u"…/b/c", u"…/c"}));
  EXPECT_TRUE(Liste(P::Kandidaten(u"C:datei.txt")).empty());
  // The root "C:" has no separator at its end, so "…" follows it directly and stands for "/a".
  EXPECT_EQ(Liste(P::Kandidaten(u"C:/a\\b")), (std::vector<std::u16string>{u"C:…\\b"}));
}

// A width equal to the limit fits. The long path is 37 units and its candidates 34, 27, 18 and 12,
// so a limit of 28 picks the second. At 8 even the last is too wide and is cut to 7 units plus
// "…".
TEST(Pfadkuerzung, Shortening) {
  struct Fall {
    const char* was;
    std::u16string pfad;
    double breite;
    std::u16string ergebnis;
  } faelle[] = {
      {"empty", u"", 0, u""},
      {"fits", u"/a/b", 4, u"/a/b"},
      {"first fitting candidate", u"/home/nutzer/projekte/alpha/datei.txt", 28, u"/…/projekte/alpha/datei.txt"},
      {"only the last segment", u"/home/nutzer/projekte/alpha/datei.txt", 12, u"/…/datei.txt"},
      {"last candidate cut at its end", u"/home/nutzer/projekte/alpha/datei.txt", 8, u"/…/date…"},
      {"no candidates: cut at the end", u"C:datei.txt", 5, u"C:da…"},
      {"even one character too wide", u"datei.txt", 1.5, u"…"},
      {"nothing fits at all", u"datei.txt", 0.5, u"…"},
      {"trailing spaces kept at the end", u"ab  cd", 4, u"ab …"},
      {"a surrogate pair is never split", u"ab\U0001F600cd", 3, u"ab…"},
      {"the pair kept whole", u"ab\U0001F600cd", 5, u"ab\U0001F600…"},
  };
  for (const auto& f : faelle) EXPECT_EQ(P::Kuerze(f.pfad, Einheiten, f.breite), f.ergebnis) << f.was;
  // Throws although "a" would fit in 1, so a missing width function is not excused by a short
  // path.
  EXPECT_THROW(P::Kuerze(u"a", P::BreiteVon{}, 1), NullArgumentFehler);
  try {
    P::AmEnde(u"a", P::BreiteVon{}, 1);
    FAIL();
  } catch (const NullArgumentFehler& f) {
    EXPECT_EQ(f.Parameter(), "breiteVon");
  }
}

TEST(Pfadkuerzung, TheWidthFunctionIsAskedOncePerCandidateUntilOneFits) {
  std::vector<std::u16string> gefragt;
  auto breite = [&](const std::u16string& s) {
    gefragt.push_back(s);
    return Einheiten(s);
  };
  // The whole path (37) is asked first, then the first candidate, which fits at exactly 34: two
  // calls.
  EXPECT_EQ(P::Kuerze(u"/home/nutzer/projekte/alpha/datei.txt", breite, 34), u"/…/nutzer/projekte/alpha/datei.txt");
  EXPECT_EQ(gefragt.size(), 2u);
}

// With an additive width, the result is the first fitting candidate, or the longest
// prefix of the last one (or the path) with "…" when none fits.
RC_GTEST_PROP(Pfadkuerzung, FirstFittingCandidateOrLongestPrefix, (const std::vector<int>& wahl, unsigned breiteWahl)) {
  static const std::u16string teile[] = {u"/", u"\\", u"a", u"bc", u"~", u":", u"C", u" ", u"\U0001F600"};
  std::u16string pfad;
  // The cast to unsigned keeps the index valid for negative choices.
  for (int w : wahl) pfad += teile[static_cast<unsigned>(w) % std::size(teile)];
  auto gewicht = [](const std::u16string& s) {
    double b = 0;
    // Uneven weights keep width and length apart: a separator is 0.5, a surrogate pair 3 and "…"
    // 1.
    for (char16_t c : s) b += c == u'/' || c == u'\\' ? 0.5 : (c >= 0xD800 && c <= 0xDFFF ? 1.5 : 1.0);
    return b;
  };
  // Runs from 0, where not even "…" fits, to two more than the path's length.
  const double breite = static_cast<double>(breiteWahl % (pfad.size() + 3));
  const auto ergebnis = P::Kuerze(pfad, gewicht, breite);
  if (pfad.empty() || gewicht(pfad) <= breite) {
    RC_ASSERT(ergebnis == pfad);
    return;
  }
  const auto folge = P::Kandidaten(pfad);
  for (auto k : folge)
    if (gewicht(k) <= breite) {
      RC_ASSERT(ergebnis == k);
      return;
    }
  const std::u16string basis = folge.empty() ? pfad : folge.Letzter();
  std::size_t laengste = 0;  // linear scan with the same width function
  for (std::size_t n = 1; n <= basis.size(); ++n) {
    // A cut before a low surrogate would split a pair, so that length is no choice.
    if (n < basis.size() && basis[n] >= 0xDC00 && basis[n] <= 0xDFFF) continue;
    // Weights are positive, so the last length that fits is the longest; if none does, 0 leaves
    // "…" alone.
    if (gewicht(basis.substr(0, n) + u"…") <= breite) laengste = n;
  }
  RC_ASSERT(ergebnis == basis.substr(0, laengste) + u"…");
}

}  // namespace
}  // namespace ostrel::ui
