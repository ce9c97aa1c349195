/*
 * Runs scripted edits on a TextPuffer and checks the text, the number of undo steps, the caret and
 * the zeroing of unused cells. The table test gives each case a fresh buffer, lets tu edit it,
 * compares text and step count, and then hands the same buffer to pruefe, which may undo, redo or
 * type on. PruefeNullen looks into the storage through TextPuffer::Innen. Further tests cover the
 * hard length limit, cuts at cluster and pair boundaries, edits that bypass the history, and
 * typing without allocations once the buffer is warm.
 */
#include "ui/controls/text/text_puffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "bench/zuteilungen.h"
#include "ui/controls/text/text_puffer_intern.h"

namespace ostrel::ui {
namespace {

using Art = TextPuffer::Schrittart;

// Sends one UTF-16 unit per call, so joining them into one undo step is left to the buffer. A
// surrogate pair would arrive as two halves; callers pass single-unit characters.
void Tippe(TextPuffer& p, std::u16string_view s) {
  for (char16_t c : s) p.Ersetze(std::u16string_view(&c, 1), Art::Tippen);
}

// Every cell outside the used ranges of the text array and the history store is zero.
void PruefeNullen(const TextPuffer& p) {
  // A failing ASSERT leaves only this helper; the calling test runs on.
  auto feld = TextPuffer::Innen::TextFeld(p);
  for (std::size_t i = static_cast<std::size_t>(p.Laenge); i < feld.size(); ++i) ASSERT_EQ(feld[i], 0) << i;
  auto ablage = TextPuffer::Innen::Ablage(p);
  for (std::size_t i = static_cast<std::size_t>(TextPuffer::Innen::Benutzt(p)); i < ablage.size(); ++i)
    ASSERT_EQ(ablage[i], 0) << i;
  for (char16_t c : TextPuffer::Innen::Kopie(p)) ASSERT_EQ(c, 0);
  auto schritte = TextPuffer::Innen::Schritte(p);
  // Without steps the store must be unused; otherwise it ends where the new text of the last step
  // ends.
  std::int32_t ende = schritte.empty() ? 0 : schritte.back().NeuAnfang + schritte.back().NeuLaenge;
  ASSERT_EQ(TextPuffer::Innen::Benutzt(p), ende);
}

// text and schritte describe the state right after tu, before pruefe changes anything. pruefe may
// be null.
struct Fall {
  const char* name;
  std::function<void(TextPuffer&)> tu;
  std::u16string text;
  std::int32_t schritte;
  std::function<void(TextPuffer&)> pruefe;
};

TEST(TextPuffer, Kantenfaelle) {
  const Fall faelle[] = {
      {"drei getippt sind ein Schritt",
       [](TextPuffer& p) { p.SetzeText(u"xy"); p.Waehle(1, 1); Tippe(p, u"abc"); }, u"xabcy", 1,
       [](TextPuffer& p) {
         // One undo takes back all three letters and puts the caret where typing began. The second
         // fails because SetzeText records no step.
         ASSERT_TRUE(p.Rueckgaengig());
         EXPECT_EQ(p.ToString(), u"xy");
         EXPECT_EQ(p.Caret, 1);
         EXPECT_FALSE(p.Rueckgaengig());
       }},
      {"Waehle an derselben Stelle trennt",
       [](TextPuffer& p) { Tippe(p, u"ab"); p.Waehle(2, 2); Tippe(p, u"c"); }, u"abc", 2, nullptr},
      {"Backspace dreimal",
       [](TextPuffer& p) { p.SetzeText(u"abcdef"); p.Waehle(5, 5); for (int i = 0; i < 3; ++i) p.LoescheRueckwaerts(false); },
       u"abf", 1,
       [](TextPuffer& p) {
         // The three deletions took e, d and c. Their single step restores caret and anchor to 5,
         // where the first one started.
         ASSERT_TRUE(p.Rueckgaengig());
         EXPECT_EQ(p.ToString(), u"abcdef");
         EXPECT_EQ(p.Caret, 5);
         EXPECT_EQ(p.Anker, 5);
       }},
      {"Backspace dann Delete",
       [](TextPuffer& p) { p.SetzeText(u"abcd"); p.Waehle(2, 2); p.LoescheRueckwaerts(false); p.LoescheVorwaerts(false); },
       u"ad", 2, nullptr},
      {"Delete dreimal",
       [](TextPuffer& p) { p.SetzeText(u"abcd"); p.Waehle(0, 0); for (int i = 0; i < 3; ++i) p.LoescheVorwaerts(false); },
       u"d", 1, [](TextPuffer& p) { p.Rueckgaengig(); EXPECT_EQ(p.ToString(), u"abcd"); }},
      {"Auswahl per Backspace verschmilzt nicht",
       [](TextPuffer& p) { p.SetzeText(u"abcdef"); p.Waehle(1, 3); p.LoescheRueckwaerts(false); p.LoescheRueckwaerts(false); },
       u"def", 2,
       [](TextPuffer& p) { EXPECT_EQ(TextPuffer::Innen::Schritte(p)[0].Typ, Art::Ersetzen); }},
      {"MaxLaenge 5 mit drei Buchstaben",
       [](TextPuffer& p) { p.SetzeText(u"abcd"); p.Waehle(4, 4); p.MaxLaenge = 5; p.Ersetze(u"xyz", Art::Ersetzen); },
       u"abcdx", 1, nullptr},
      {"Buchstabe mit zwei Zeichen in eine freie Einheit",
       [](TextPuffer& p) {
         // One unit is free, but the letter and its two accents form a cluster of three. Nothing
         // fits and nothing is selected, so the call reports no change.
         p.SetzeText(u"abcd"); p.Waehle(4, 4); p.MaxLaenge = 5;
         EXPECT_FALSE(p.Ersetze(u"e\u0301\u0302", Art::Tippen));
       },
       u"abcd", 0, nullptr},
      {"MaxLaenge 0 heisst die harte Grenze",
       [](TextPuffer& p) { p.MaxLaenge = 0; p.Ersetze(std::u16string(70000, u'q'), Art::Ersetzen); }, std::u16string(70000, u'q'), 1,
       nullptr},
      {"Waehle mitten im Paar",
       [](TextPuffer& p) { p.SetzeText(u"a\U0001F600b"); EXPECT_EQ(p.Waehle(2, 2), 1); EXPECT_EQ(p.Anker, 1); },
       u"a\U0001F600b", 0, nullptr},
      {"Undo-Grenze 100: der 101. Schritt verdraengt den ersten",
       [](TextPuffer& p) { for (int i = 0; i < 101; ++i) { p.Waehle(p.Laenge, p.Laenge); Tippe(p, u"a"); } },
       std::u16string(101, u'a'), 100,
       [](TextPuffer& p) {
         // Waehle before every letter keeps the 101 steps apart. With the first one dropped, 100
         // undos leave its letter standing.
         while (p.Rueckgaengig()) {}
         EXPECT_EQ(p.ToString(), u"a");
         PruefeNullen(p);
       }},
      {"Grenze 0 verwirft alles",
       [](TextPuffer& p) {
         Tippe(p, u"ab"); p.Waehle(0, 0); Tippe(p, u"c");
         // Drops both recorded steps. The d typed afterwards still reaches the text but leaves no
         // step.
         p.set_RueckgaengigGrenze(0);
         p.Waehle(3, 3); Tippe(p, u"d");
       },
       u"cabd", 0, [](TextPuffer& p) { EXPECT_FALSE(p.Rueckgaengig()); PruefeNullen(p); }},
      {"1.048.577 eingefuegt leert das Protokoll",
       [](TextPuffer& p) { Tippe(p, u"ab"); p.Ersetze(std::u16string(1'048'577, u'z'), Art::Ersetzen); },
       u"ab" + std::u16string(1'048'577, u'z'), 0,
       [](TextPuffer& p) {
         EXPECT_FALSE(p.Rueckgaengig());
         PruefeNullen(p);
         // Recording resumes after the oversized insertion, so this letter is the only step.
         Tippe(p, u"c");
         EXPECT_EQ(p.get_Schritte(), 1);
       }},
      {"600.000 zweimal behaelt nur das zweite",
       [](TextPuffer& p) {
         // Each insertion fits into the history alone, but not both together, so the older step
         // has to go.
         p.Ersetze(std::u16string(600'000, u'a'), Art::Ersetzen);
         p.Ersetze(std::u16string(600'000, u'b'), Art::Ersetzen);
       },
       std::u16string(600'000, u'a') + std::u16string(600'000, u'b'), 1,
       [](TextPuffer& p) {
         PruefeNullen(p);
         ASSERT_TRUE(p.Rueckgaengig());
         EXPECT_EQ(p.ToString(), std::u16string(600'000, u'a'));
         EXPECT_FALSE(p.Rueckgaengig());
       }},
      {"Undo dann Bearbeiten verwirft Redo",
       [](TextPuffer& p) {
         // Undo removes the c, and typing x discards its redo entry. The x does not join the ab
         // step, hence two steps.
         Tippe(p, u"ab"); p.Waehle(2, 2); Tippe(p, u"c");
         p.Rueckgaengig();
         Tippe(p, u"x");
       },
       u"abx", 2, [](TextPuffer& p) { EXPECT_FALSE(p.Wiederholen()); PruefeNullen(p); }},
      {"Zeilen nach CR LF",
       [](TextPuffer& p) { p.SetzeText(u"ab\r\ncd"); }, u"ab\r\ncd", 0,
       [](TextPuffer& p) {
         // Units are a0 b1 CR2 LF3 c4 d5. Position 3, between CR and LF, counts as a line start of
         // its own, while a line end lies before the CR. A negative position is treated as 0.
         EXPECT_EQ(p.ZeilenAnfang(4), 4);
         EXPECT_EQ(p.ZeilenAnfang(3), 3);
         EXPECT_EQ(p.ZeilenAnfang(2), 0);
         EXPECT_EQ(p.ZeilenEnde(5), 6);
         EXPECT_EQ(p.ZeilenEnde(0), 2);
         EXPECT_EQ(p.ZeilenEnde(-7), 2);
       }},
      {"Undo und Redo gehen ueber MaxLaenge",
       [](TextPuffer& p) { p.SetzeText(u"abcdef"); p.Waehle(0, 6); p.Ersetze(u"x", Art::Ersetzen); p.MaxLaenge = 2; },
       u"x", 1,
       [](TextPuffer& p) {
         // The limit of 2 applies to new input only; undo brings back all six units together with
         // the old selection.
         ASSERT_TRUE(p.Rueckgaengig());
         EXPECT_EQ(p.ToString(), u"abcdef");
         EXPECT_EQ(p.get_AuswahlAnfang(), 0);
         EXPECT_EQ(p.get_AuswahlEnde(), 6);
         ASSERT_TRUE(p.Wiederholen());
         EXPECT_EQ(p.ToString(), u"x");
         EXPECT_EQ(p.Caret, 1);
       }},
      {"eigener Text als Quelle",
       [](TextPuffer& p) { p.SetzeText(u"abcdefghijklmnopqrstu"); p.Waehle(21, 21); p.Ersetze(p.get_Text(), Art::Ersetzen); },
       u"abcdefghijklmnopqrstuabcdefghijklmnopqrstu", 1, [](TextPuffer& p) { PruefeNullen(p); }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TextPuffer p;
    f.tu(p);
    EXPECT_EQ(p.ToString(), f.text);
    EXPECT_EQ(p.get_Schritte(), f.schritte);
    // Checked before pruefe as well, since pruefe may rewrite the cells.
    PruefeNullen(p);
    if (f.pruefe) f.pruefe(p);
  }
}

TEST(TextPuffer, SetzeTextUeberDerHartenGrenze) {
  // The text is one unit too long. An ordinary letter in the last permitted cell stays; a high
  // surrogate there would lose its low half, so the whole pair goes and the length is one less.
  struct { char16_t an_grenze; std::int32_t laenge; } faelle[] = {{u'a', 16'777'216}, {0xD83D, 16'777'215}};
  for (auto f : faelle) {
    std::u16string text(16'777'217, u'x');
    text[16'777'215] = f.an_grenze;
    if (f.an_grenze == 0xD83D) text[16'777'216] = 0xDE00;
    TextPuffer p;
    // Gives the history a step, so the failing undo below shows that SetzeText empties it.
    Tippe(p, u"q");
    p.SetzeText(text);
    EXPECT_EQ(p.Laenge, f.laenge);
    EXPECT_FALSE(p.Rueckgaengig());
    p.Waehle(p.Laenge, p.Laenge);
    // Only the text shortened by the pair has a free unit for the z.
    EXPECT_EQ(p.Ersetze(u"z", Art::Tippen), f.laenge < TextPuffer::MaxText);
    PruefeNullen(p);
  }
}

TEST(TextPuffer, GekuerztUndAusgerichtet) {
  EXPECT_EQ(TextPuffer::Gekuerzt(u"e\u0301x", 1), 0);
  EXPECT_EQ(TextPuffer::Gekuerzt(u"e\u0301x", 2), 2);
  // Three emoji of two units and two joiners make one cluster of 8 units, so a limit of 7 keeps
  // nothing.
  EXPECT_EQ(TextPuffer::Gekuerzt(u"\U0001F468\u200D\U0001F469\u200D\U0001F467", 7), 0);
  EXPECT_EQ(TextPuffer::Gekuerzt(u"\U0001F468\u200D\U0001F469\u200D\U0001F467", 8), 8);
  EXPECT_EQ(TextPuffer::Gekuerzt(u"abc", 10), 3);
  TextPuffer p(u"\U0001F600\U0001F600");
  // Moves back out of a pair, and clamps to the range 0 to 4.
  EXPECT_EQ(p.Ausgerichtet(1), 0);
  EXPECT_EQ(p.Ausgerichtet(3), 2);
  EXPECT_EQ(p.Ausgerichtet(9), 4);
  EXPECT_EQ(p.Ausgerichtet(-1), 0);
}

TEST(TextPuffer, ErsetzeOhneProtokollKlammert) {
  TextPuffer p(u"a\U0001F600b");
  // Position 2 is inside the emoji and moves back to 1; the length -4 counts as 0. Two units go
  // in, and the caret ends behind them at 1 + 2 = 3.
  EXPECT_EQ(p.ErsetzeOhneProtokoll(2, -4, u"xy"), 2);
  EXPECT_EQ(p.ToString(), u"axy\U0001F600b");
  EXPECT_EQ(p.Caret, 3);
  EXPECT_EQ(p.get_Schritte(), 0);
  PruefeNullen(p);
}

TEST(TextPuffer, WarmesTippenUndLoeschenTeiltNichtsZu) {
  TextPuffer p(std::u16string(4000, u'a'));
  // With room for two steps, the warm-up rounds already push old steps out, so the measured round
  // meets the same work again.
  p.set_RueckgaengigGrenze(2);
  p.Waehle(2000, 2000);
  Tippe(p, std::u16string(300, u'b'));
  for (int i = 0; i < 300; ++i) p.LoescheRueckwaerts(false);
  p.Waehle(2000, 2000);
  Tippe(p, std::u16string(300, u'b'));
  for (int i = 0; i < 300; ++i) p.LoescheRueckwaerts(false);
  p.Waehle(2000, 2000);
  // Built before the counter is read, so its own allocation is not counted.
  const std::u16string c(300, u'c');
  const long vorher = zuteilungen.load();
  Tippe(p, c);
  // The caret already stands at 2000 + 300; the call only separates the deletions from the typing.
  p.Waehle(2300, 2300);
  for (int i = 0; i < 300; ++i) p.LoescheRueckwaerts(false);
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
}

}  // namespace
}  // namespace ostrel::ui
