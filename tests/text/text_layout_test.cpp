// The text formatter and the operations on its layouts, over DejaVu Sans and the Noto
// faces of the system: line breaking at the edges (empty text, CR LF, width 0, long
// words, trailing spaces), alignment and justification, right-to-left paragraphs, mixed
// sections and inline objects, fonts per cluster, carets, hit tests, selections and
// drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "base/fehler.h"
#include "base/text.h"
#include "graphics/pinsel.h"
#include "graphics/zeichenkontext.h"
#include "tests/text/layout_hilfen.h"
#include "text/bidi_algorithm.h"
#include "text/schriftbibliothek.h"
#include "text/text_formatierer.h"
#include "text/text_zeichner.h"

namespace ostrel::text {
namespace {

using graphics::Rect;
using test::Systemschrift;
// With this width only hard breaks end a line, so a text without them gives exactly one.
constexpr double Unbegrenzt = std::numeric_limits<double>::infinity();
constexpr double Nah = 1e-9;

// Holds the default font and helpers that measure expected values through the formatter itself.
// Expectations are therefore relations between layouts, such as three and a half times the width
// of "a", and not fixed pixel numbers.
class TextLayoutTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests may use dejavu without
  // checking it.
  void SetUp() override {
    dejavu = Systemschrift(test::DejaVuSans);
    ASSERT_TRUE(dejavu) << test::DejaVuSans << " fehlt (fonts-dejavu-core, tools/setup)";
  }
  TextLayout Form(std::u16string_view text, double breite, TextAusrichtung a = TextAusrichtung::Links,
                  const SchriftPtr& s = nullptr) const {
    return TextFormatierer().Formatiere(text, s ? s : dejavu, a, 16, breite);
  }
  // Measures the visible width of the first line only: trailing spaces do not count and text after
  // a hard break is ignored.
  double Breite(std::u16string_view text) const { return Form(text, Unbegrenzt).Zeilen[0].Breite; }
  // Computes the expected height of a line from the font's metrics, which scale with the size.
  // Half of Zeilenabstand goes above the baseline and half below; Abstieg is subtracted, so a
  // negative value adds height. With 0.2, 0.9 and -0.2 at size 10 the result is 10 + 3 = 13.
  double Zeilenhoehe(const SchriftPtr& s, double groesse) const {
    const double halb = s->get_Zeilenabstand() / 2;
    return std::max((halb + s->get_Aufstieg()) * groesse, 0.0) + (halb - s->get_Abstieg()) * groesse;
  }
  // Reduces a layout to start and length per line, in code points, so that line breaks can be
  // compared as one value.
  static std::vector<std::pair<int, int>> Zeilen(const TextLayout& l) {
    std::vector<std::pair<int, int>> z;
    for (const auto& zeile : l.Zeilen) z.emplace_back(zeile.Start, zeile.Laenge);
    return z;
  }

  SchriftPtr dejavu;
};

// Each case must raise an error with the expected kind and parameter name. Where a call has two
// faults, the expected one shows which check comes first: an infinite indent together with an
// empty section list reports the form.
TEST_F(TextLayoutTest, RefusesBadArgumentsInTheirOrder) {
  const TextFormatierer f;
  const TextAbschnitt gut{3, dejavu, 16, 0};
  // Returns a call to be made later. Sections, form and width are copied into it because they are
  // parameters of this lambda and gone by then; f is held by reference and outlives the table.
  auto lang = [&](std::vector<TextAbschnitt> a, AbsatzForm form = {}, double breite = 100) {
    return [=, &f] { f.Formatiere(u"abc", a, TextAusrichtung::Links, form, breite); };
  };
  auto objekt = [&](double b, double h) {
    TextAbschnitt a = gut;
    a.ObjektBreite = b;
    a.ObjektHoehe = h;
    return std::vector<TextAbschnitt>{a};
  };
  const std::string groesse = "Die Grösse muss grösser als 0 und höchstens 1e6 sein.";
  const std::string objektmeldung = "Breite und Höhe eines Objekts müssen 0 bis 1e6 sein.";
  const std::string hoehe = "Die Zeilenhöhe muss 0 (aus der Schrift) bis 1e6 sein.";
  struct Fall {
    const char* was;
    std::function<void()> aufruf;
    std::string art, parameter, meldung;
  } faelle[] = {
      {"null font, short form", [&] { f.Formatiere(u"a", nullptr, TextAusrichtung::Links, 16, 10); },
       "NullArgumentFehler", "schrift", ""},
      {"size 0, short form", [&] { f.Formatiere(u"a", dejavu, TextAusrichtung::Links, 0, 10); }, "BereichsFehler",
       "groesse", groesse},
      {"indent infinite before no section", lang({}, {std::nullopt, Unbegrenzt, 0, false}), "BereichsFehler", "form",
       "Der Einzug muss endlich sein."},
      {"line height negative", lang({gut}, {std::nullopt, 0, -1, false}), "BereichsFehler", "form", hoehe},
      {"line height above 1e6", lang({gut}, {std::nullopt, 0, 2e6, false}), "BereichsFehler", "form", hoehe},
      {"no section", lang({}), "ArgumentFehler", "abschnitte", "Es braucht mindestens einen Abschnitt."},
      {"section without font", lang({gut, {1, nullptr, 16, 0}}), "NullArgumentFehler", "abschnitte",
       "Ein Abschnitt hat keine Schrift."},
      {"negative length", lang({{-1, dejavu, 16, 0}}), "BereichsFehler", "abschnitte",
       "Eine Abschnittslänge ist negativ."},
      {"size above 1e6", lang({{3, dejavu, 1.5e6, 0}}), "BereichsFehler", "abschnitte", groesse},
      {"size NaN", lang({{3, dejavu, std::nan(""), 0}}), "BereichsFehler", "abschnitte", groesse},
      {"object width negative", lang(objekt(-1, 0)), "BereichsFehler", "abschnitte", objektmeldung},
      {"object width infinite", lang(objekt(Unbegrenzt, 0)), "BereichsFehler", "abschnitte", objektmeldung},
      {"object height NaN", lang(objekt(5, std::nan(""))), "BereichsFehler", "abschnitte", objektmeldung},
      {"text section with NaN height", lang({{3, dejavu, 16, 0, std::nan(""), std::nan("")}}), "BereichsFehler",
       "abschnitte", objektmeldung},
      {"width NaN", lang({gut}, {}, std::nan("")), "BereichsFehler", "maxBreite", "Die Breite darf nicht NaN sein."},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.was);
    // ArgumentFehler also has to catch the null and range errors, whose exact kind is then told
    // apart by Art(). An exception of another type leaves the loop and fails the test.
    try {
      fall.aufruf();
      ADD_FAILURE() << "no error";
    } catch (const ArgumentFehler& e) {
      EXPECT_EQ(e.Art(), fall.art);
      EXPECT_EQ(e.Parameter(), fall.parameter);
      // An empty expected message means that the text is not checked.
      if (!fall.meldung.empty()) {
        EXPECT_EQ(e.Meldung(), fall.meldung);
      }
    }
  }
  EXPECT_NO_THROW(f.Formatiere(u"a", dejavu, TextAusrichtung::Links, 16, -5));  // below 0 counts as 0
}

// A layout formatted into again and again holds what a fresh one would: texts one after
// the other with more and fewer lines, runs and code points, both directions, digits
// after right-to-left letters, wrapping and none. Texts without right-to-left letters,
// Arabic digits or embeddings resolve every level to 0.
TEST_F(TextLayoutTest, FormattingIntoAKeptLayoutEqualsAFreshOne) {
  // nurLinks marks the texts whose embedding levels must all be 0; the others contain
  // right-to-left letters or an embedding control.
  struct Fall {
    std::u16string text;
    double breite;
    bool nurLinks;
  } faelle[] = {
      {u"Zeile 12 lorem ipsum (dolor) sit amet, 3.5 %", Unbegrenzt, true},
      {u"eins zwei drei vier f\u00FCnf sechs sieben acht", 60, true},
      {u"", Unbegrenzt, true},
      {u"\u05E9\u05DC\u05D5\u05DD 123 abc", Unbegrenzt, false},
      {u"abc \u0627\u0644\u0639\u0631\u0628\u064A\u0629 \u0661\u0662 def", 80, false},
      {u"x\u202Ey\u202Cz", Unbegrenzt, false},
      {u"\u03B1\u03B2\u03B3 \u0436\u0437 \u4E2D\u6587 \U0001F600!", Unbegrenzt, true},
      {u"a\r\nb\nlang lang lang lang", 40, true},
      {u"kurz", Unbegrenzt, true},
  };
  const TextFormatierer f;
  TextLayout behalten;
  // The second round formats the first text into what the last one left behind, so every text also
  // follows a layout that has already held all of them.
  for (int runde = 0; runde < 2; ++runde)
    for (const Fall& fall : faelle) {
      SCOPED_TRACE(Utf16ZuUtf8(fall.text));
      f.Formatiere(fall.text, dejavu, TextAusrichtung::Anfang, 16, fall.breite, behalten);
      const TextLayout frisch = f.Formatiere(fall.text, dejavu, TextAusrichtung::Anfang, 16, fall.breite);
      // These comparisons are exact, without a tolerance: both layouts come from the same input,
      // so even the last bit of a sum must agree.
      EXPECT_EQ(behalten.Anzahl, frisch.Anzahl);
      EXPECT_EQ(behalten.Breite, frisch.Breite);
      EXPECT_EQ(behalten.Hoehe, frisch.Hoehe);
      EXPECT_EQ(behalten.LinkeKante, frisch.LinkeKante);
      EXPECT_EQ(behalten.RechteKante, frisch.RechteKante);
      EXPECT_EQ(behalten.RechtsNachLinksFlags, frisch.RechtsNachLinksFlags);
      EXPECT_EQ(behalten.Graphemanfang, frisch.Graphemanfang);
      EXPECT_EQ(behalten.HarterUmbruch, frisch.HarterUmbruch);
      EXPECT_EQ(behalten.Utf16Index, frisch.Utf16Index);
      EXPECT_EQ(behalten.CodepunktVon, frisch.CodepunktVon);
      // The sizes are asserted before the loops because the indexes that follow are used on both
      // vectors.
      ASSERT_EQ(behalten.Zeilen.size(), frisch.Zeilen.size());
      for (std::size_t z = 0; z < frisch.Zeilen.size(); ++z) {
        const TextZeile &a = behalten.Zeilen[z], &b = frisch.Zeilen[z];
        EXPECT_EQ(std::tie(a.X, a.Y, a.Grundlinie, a.Hoehe, a.Breite, a.Start, a.Laenge, a.RechtsNachLinks),
                  std::tie(b.X, b.Y, b.Grundlinie, b.Hoehe, b.Breite, b.Start, b.Laenge, b.RechtsNachLinks));
        ASSERT_EQ(a.Laeufe.size(), b.Laeufe.size());
        for (std::size_t k = 0; k < b.Laeufe.size(); ++k) {
          const GlyphenLauf &la = a.Laeufe[k], &lb = b.Laeufe[k];
          EXPECT_EQ(la.Schrift, lb.Schrift);
          EXPECT_EQ(std::tie(la.Groesse, la.Kennung, la.X, la.Breite), std::tie(lb.Groesse, lb.Kennung, lb.X, lb.Breite));
          EXPECT_EQ(la.Glyphen, lb.Glyphen);
          EXPECT_EQ(la.Cluster, lb.Cluster);
          ASSERT_EQ(la.Positionen.size(), lb.Positionen.size());
          for (std::size_t g = 0; g < lb.Positionen.size(); ++g) {
            EXPECT_EQ(la.Positionen[g].X, lb.Positionen[g].X);
            EXPECT_EQ(la.Positionen[g].Y, lb.Positionen[g].Y);
          }
          // The run drawn at an origin shows its own glyphs, not those formatted before.
          const auto lauf = la.AlsGlyphRun(0, 0);
          const auto ids = lauf->get_GlyphIds();
          EXPECT_EQ(std::vector<std::int32_t>(ids.begin(), ids.end()), lb.Glyphen);
        }
      }
      // Bidi works on code points, so the UTF-16 text is decoded first; the step c.laenge takes a
      // surrogate pair as one entry. The levels are resolved for a left-to-right paragraph, level
      // 0.
      if (fall.nurLinks) {
        std::vector<int> cp;
        for (std::size_t i = 0; i < fall.text.size();) {
          const Codepunkt c = LiesCodepunkt(fall.text, i);
          cp.push_back(static_cast<int>(c.wert));
          i += c.laenge;
        }
        for (const int stufe : BidiAlgorithm::Resolve(cp, 0).Levels) EXPECT_EQ(stufe, 0);
      }
    }
}

TEST_F(TextLayoutTest, EmptyTextIsOneEmptyLineOfTheFirstSectionsHeight) {
  const TextLayout l = Form(u"", 100);
  ASSERT_EQ(l.Zeilen.size(), 1u);
  EXPECT_EQ(l.Anzahl, 0);
  EXPECT_EQ(l.Breite, 0);
  EXPECT_NEAR(l.Hoehe, Zeilenhoehe(dejavu, 16), Nah);
  EXPECT_EQ(l.Zeilen[0].Laenge, 0);
  EXPECT_EQ(l.Caret(0), (Rect{0, 0, 0, l.Hoehe}));
  // An index past the end answers like the end of the text.
  EXPECT_EQ(l.Caret(5), (Rect{0, 0, 0, l.Hoehe}));
  EXPECT_EQ(l.IndexBei(50, 50), 0);
  // Both index tables have one entry more than they have elements, so the end of the text can be
  // looked up too. For empty text only that entry is left.
  EXPECT_EQ(l.Utf16Index, std::vector<int>{0});
  EXPECT_EQ(l.CodepunktVon, std::vector<int>{0});
  const TextLayout ungeformt;  // not made by the formatter: answers without lines
  std::vector<Rect> r;
  ungeformt.Auswahl(0, 3, &r);
  EXPECT_TRUE(r.empty());
  EXPECT_EQ(ungeformt.Caret(2), Rect{});
  EXPECT_EQ(ungeformt.IndexBei(1, 1), 0);
}

TEST_F(TextLayoutTest, HardBreaksMakeParagraphsAndCrLfCountsOnce) {
  // A break belongs to the line it ends, and text that ends in a break gets one more, empty line:
  // "a\n" gives {0, 2} and {2, 0}. CR LF is one break, but LF CR is two, so "a\n\rb" has a line
  // holding only the CR.
  struct Fall {
    std::u16string text;
    std::vector<std::pair<int, int>> zeilen;
  } faelle[] = {
      {u"a\r\nb", {{0, 3}, {3, 1}}},      {u"a\n", {{0, 2}, {2, 0}}},     {u"a\n\nb", {{0, 2}, {2, 1}, {3, 1}}},
      {u"\r", {{0, 1}, {1, 0}}},          {u"a\u2029b", {{0, 2}, {2, 1}}}, {u"a\n\rb", {{0, 2}, {2, 1}, {3, 1}}},
      {u"a\r\n", {{0, 3}, {3, 0}}},
  };
  for (const auto& f : faelle) {
    const TextLayout l = Form(f.text, Unbegrenzt);
    EXPECT_EQ(Zeilen(l), f.zeilen) << Utf16ZuUtf8(f.text);
    // Empty lines are as tall as the others, so the height is the number of lines times one line's
    // height.
    EXPECT_NEAR(l.Hoehe, Zeilenhoehe(dejavu, 16) * f.zeilen.size(), 1e-6);
  }
  const TextLayout l = Form(u"ab\r\ncd", Unbegrenzt);
  EXPECT_EQ(l.Caret(3), l.Caret(2));  // the LF belongs to the CR's cluster
  // Break characters take no width: the caret before the CR stands at the line's visible end.
  EXPECT_EQ(l.Caret(2).X, l.Zeilen[0].Breite);
  EXPECT_EQ(l.HarterUmbruch, (std::vector<std::uint8_t>{0, 0, 1, 1, 0, 0}));
}

TEST_F(TextLayoutTest, WidthZeroPutsOneClusterOnEachLine) {
  // A space never starts a line here: it hangs on the "b" before it, hence {1, 2}. The next two
  // cases show that a cluster is not split even without room, be it a letter with its mark or a
  // Devanagari consonant with its vowel sign.
  EXPECT_EQ(Zeilen(Form(u"ab cd", 0)), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {3, 1}, {4, 1}}));
  EXPECT_EQ(Zeilen(Form(u"e\u0301x", 0)), (std::vector<std::pair<int, int>>{{0, 2}, {2, 1}}));
  if (const auto deva = Systemschrift(test::NotoDevanagari)) {
    EXPECT_EQ(Zeilen(Form(u"\u0915\u093F\u0915\u093F", 0, TextAusrichtung::Links, deva)),
              (std::vector<std::pair<int, int>>{{0, 2}, {2, 2}}));
  }
}

TEST_F(TextLayoutTest, LongWordsBreakAtTheLastClusterThatFits) {
  const double a = Breite(u"a");
  // Half a letter is left over in each line, so rounding cannot change the result: three fit, then
  // three, then the remaining two.
  EXPECT_EQ(Zeilen(Form(u"aaaaaaaa", 3.5 * a)), (std::vector<std::pair<int, int>>{{0, 3}, {3, 3}, {6, 2}}));
  // The third cluster carries a mark: it moves to the next line whole.
  EXPECT_EQ(Zeilen(Form(u"aaa\u0301aa", 2.5 * a)), (std::vector<std::pair<int, int>>{{0, 2}, {2, 3}, {5, 1}}));
  // A word after a space moves down whole before it is broken.
  EXPECT_EQ(Zeilen(Form(u"a aaaaa", 3.5 * a)), (std::vector<std::pair<int, int>>{{0, 2}, {2, 3}, {5, 2}}));
}

TEST_F(TextLayoutTest, TrailingSpacesHaveEdgesButNoWidth) {
  const double ab = Breite(u"ab");
  const TextLayout l = Form(u"ab   ", ab + 1);
  ASSERT_EQ(l.Zeilen.size(), 1u);
  EXPECT_NEAR(l.Zeilen[0].Breite, ab, Nah);
  EXPECT_EQ(l.Zeilen[0].Laenge, 5);
  // The width of a space is taken as the difference of two texts that both end in a letter.
  const double leer = Breite(u"a a") - Breite(u"aa");  // alone, a space has no visible width
  EXPECT_GT(leer, 0);
  // The spaces at 2, 3 and 4 lie side by side from the visible end on: the one at 3 reaches from
  // ab + leer to ab + 2 * leer.
  for (int i = 2; i < 5; ++i) {
    EXPECT_NEAR(l.LinkeKante[i], ab + (i - 2) * leer, 1e-6);
    EXPECT_NEAR(l.RechteKante[i], ab + (i - 1) * leer, 1e-6);
  }
  EXPECT_GT(l.RechteKante[4], ab + 1);  // beyond the room, yet no wrap
  // All three spaces stay on the first line, and the next line starts directly with the "c".
  EXPECT_EQ(Zeilen(Form(u"ab   cd", ab + 1)), (std::vector<std::pair<int, int>>{{0, 5}, {5, 2}}));
}

TEST_F(TextLayoutTest, JustificationStretchesWrappedLinesWithSpacesOnly) {
  // The room is 5 more than "aa bb cc" needs, so the two inner spaces have to take up that rest.
  // The space at index 8 ends the line and gets none of the room.
  const double raum = Breite(u"aa bb cc") + 5;
  const TextLayout l = Form(u"aa bb cc dd", raum, TextAusrichtung::Blocksatz);
  ASSERT_EQ(Zeilen(l), (std::vector<std::pair<int, int>>{{0, 9}, {9, 2}}));
  EXPECT_NEAR(l.Zeilen[0].Breite, raum, Nah);
  EXPECT_NEAR(l.RechteKante[7], raum, 1e-6);  // the last visible letter reaches the room's end
  EXPECT_NEAR(l.Zeilen[1].Breite, Breite(u"dd"), Nah);  // the paragraph's last line is not stretched
  EXPECT_NEAR(l.Breite, raum, Nah);
  // The edges checked above serve carets and selections; the glyphs are placed through the runs.
  // Both must be stretched alike, or the caret would stand beside the drawn letter.
  double glyphenEnde = 0;
  for (const auto& lauf : l.Zeilen[0].Laeufe) glyphenEnde = std::max(glyphenEnde, lauf.X + lauf.Breite);
  EXPECT_NEAR(glyphenEnde, raum, 1e-6);

  // Lines left at their natural width and place: a paragraph's last line, also when it
  // has room to spare and a space to stretch, and a line without whitespace.
  const double a = Breite(u"a");
  struct Fall {
    const char* name;
    std::u16string_view text;
    double raum;
    std::size_t zeile;
    std::u16string_view sichtbar;
  };
  const Fall faelle[] = {
      {"letzte Zeile ohne Leerraum", u"aa bb cc dd", raum, 1, u"dd"},
      {"letzte Zeile mit Leerraum", u"aa bb cc dd ee", raum, 1, u"dd ee"},
      {"letzte Zeile vor einem harten Umbruch", u"aa bb\ncc dd", raum, 0, u"aa bb"},
      {"Zeile ohne Leerraum", u"aaaaaaa", 3.5 * a, 0, u"aaa"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const TextLayout n = Form(f.text, f.raum, TextAusrichtung::Blocksatz);
    ASSERT_GT(n.Zeilen.size(), f.zeile);
    EXPECT_NEAR(n.Zeilen[f.zeile].Breite, Breite(f.sichtbar), 1e-6);
    EXPECT_EQ(n.Zeilen[f.zeile].X, 0);
  }
}

TEST_F(TextLayoutTest, AlignmentOfLeftToRightAndRightToLeftLines) {
  const auto hebr = Systemschrift(test::NotoHebraeisch);
  ASSERT_TRUE(hebr) << test::NotoHebraeisch << " fehlt (tools/setup)";
  const std::u16string text = u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD";
  // Anfang and Ende follow the paragraph's direction, while Links and Rechts are fixed sides.
  // Blocksatz has only one line here, which is also the paragraph's last, so it is not stretched
  // and stands at the start side, the right.
  struct Fall {
    TextAusrichtung a;
    bool rechtsbuendig;
  } faelle[] = {{TextAusrichtung::Anfang, true},  {TextAusrichtung::Links, false}, {TextAusrichtung::Rechts, true},
                {TextAusrichtung::Ende, false},   {TextAusrichtung::Blocksatz, true}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(NameVon(f.a));
    const TextLayout l = Form(text, 1000, f.a, hebr);
    ASSERT_EQ(l.Zeilen.size(), 1u);
    const auto& z = l.Zeilen[0];
    EXPECT_TRUE(z.RechtsNachLinks);
    EXPECT_NEAR(z.X, f.rechtsbuendig ? 1000 - z.Breite : 0, 1e-6);
    EXPECT_NEAR(l.Caret(0).X, z.X + z.Breite, 1e-6);  // the first letter's caret is at the right end
    // The caret after the last letter is at the left end. Caret takes UTF-16 indexes, and
    // text.size() is the index of the end.
    EXPECT_NEAR(l.Caret(static_cast<int>(text.size())).X, z.X, 1e-6);
  }
  const TextLayout mitte = Form(u"abc", 100, TextAusrichtung::Mitte);
  EXPECT_NEAR(mitte.Zeilen[0].X, (100 - mitte.Zeilen[0].Breite) / 2, Nah);
  const TextLayout ende = Form(u"abc", 100, TextAusrichtung::Ende);
  EXPECT_NEAR(ende.Zeilen[0].X, 100 - ende.Zeilen[0].Breite, Nah);
  // Forced right-to-left: Latin text takes the paragraph's direction for alignment.
  const TextLayout rnl = TextFormatierer(std::shared_ptr<Schriftbibliothek>{}, true).Formatiere(u"abc", dejavu, TextAusrichtung::Anfang, 16, 100);
  EXPECT_TRUE(rnl.Zeilen[0].RechtsNachLinks);
  EXPECT_NEAR(rnl.Zeilen[0].X, 100 - rnl.Zeilen[0].Breite, Nah);
  // Unlimited width aligns in the layout's width: the shorter line moves right.
  const TextLayout zwei = Form(u"abcdef\nab", Unbegrenzt, TextAusrichtung::Rechts);
  // With no finite room the widest line, "abcdef", gives the edge to which "ab" is moved.
  EXPECT_NEAR(zwei.Zeilen[1].X + zwei.Zeilen[1].Breite, zwei.Zeilen[0].Breite, 1e-6);
}

TEST_F(TextLayoutTest, IndentAndLineHeight) {
  AbsatzForm form;
  form.Einzug = 30;
  // The section covers 7 code points: three letters, the line feed and three letters.
  const TextAbschnitt ganz{7, dejavu, 16, 0};
  const TextLayout l = TextFormatierer().Formatiere(u"abc\nabc", {&ganz, 1}, TextAusrichtung::Links, form, 200);
  EXPECT_EQ(l.Zeilen[0].X, 30);
  // The second line starts a new paragraph, yet it is not indented: the indent applies to the
  // first line of the text.
  EXPECT_EQ(l.Zeilen[1].X, 0);
  // The indent counts towards the width of the layout, but not towards that of the line.
  EXPECT_NEAR(l.Breite, l.Zeilen[0].Breite + 30, Nah);
  EXPECT_NEAR(l.LinkeKante[0], 30, Nah);

  const double eigen = Zeilenhoehe(dejavu, 16);
  // A height of 0 takes the font's own, and another value is a minimum: 50 enlarges the line, 5
  // changes nothing. Only with erzwingen does 5 really make the lines overlap.
  struct Fall {
    double hoehe;
    bool erzwingen;
    double erwartet;
  } faelle[] = {{0, false, eigen}, {50, false, 50}, {5, false, eigen}, {5, true, 5}};
  for (const auto& f : faelle) {
    AbsatzForm h;
    h.Zeilenhoehe = f.hoehe;
    h.ZeilenhoeheErzwingen = f.erzwingen;
    const TextLayout z = TextFormatierer().Formatiere(u"abc\nabc", {&ganz, 1}, TextAusrichtung::Links, h, 200);
    EXPECT_NEAR(z.Zeilen[1].Y, f.erwartet, 1e-9) << f.hoehe;
    EXPECT_NEAR(z.Hoehe, 2 * f.erwartet, 1e-9);
    // The difference to the font's own height is split evenly above and below, so the letters stay
    // centred in the line. With a forced height of 5 the term is negative and moves the baseline
    // up.
    EXPECT_NEAR(z.Zeilen[0].Grundlinie - z.Zeilen[0].Y, dejavu->get_Aufstieg() * 16 + (f.erwartet - eigen) / 2, 1e-9);
  }
}

TEST_F(TextLayoutTest, MixedSectionsAndInlineObjects) {
  const TextAbschnitt abschnitte[] = {{3, dejavu, 10, 1}, {3, dejavu, 30, 2}};
  const TextLayout l = TextFormatierer().Formatiere(u"abcdef", abschnitte, TextAusrichtung::Links, {}, Unbegrenzt);
  // The largest section decides the height of the whole line.
  EXPECT_NEAR(l.Zeilen[0].Hoehe, Zeilenhoehe(dejavu, 30), Nah);
  ASSERT_EQ(l.Zeilen[0].Laeufe.size(), 2u);
  EXPECT_EQ(l.Zeilen[0].Laeufe[0].Kennung, 1);
  EXPECT_EQ(l.Zeilen[0].Laeufe[1].Groesse, 30);

  // The object covers the one code point U+FFFC; 5 is its Kennung, 20 its width and 100 its
  // height.
  TextAbschnitt objekt{1, dejavu, 16, 5, 20, 100};
  const TextAbschnitt mit[] = {{2, dejavu, 16, 0}, objekt, {2, dejavu, 16, 0}};
  const TextLayout o = TextFormatierer().Formatiere(u"ab\uFFFCcd", mit, TextAusrichtung::Links, {}, Unbegrenzt);
  const auto& z = o.Zeilen[0];
  // The object stands on the baseline with its full height above it.
  EXPECT_NEAR(z.Grundlinie - z.Y, 100, Nah);  // the object is taller than the font
  ASSERT_EQ(z.Laeufe.size(), 3u);
  // An object gets a run of its own without glyphs, which only holds its place of 20 in the line.
  EXPECT_TRUE(z.Laeufe[1].Glyphen.empty());
  EXPECT_EQ(z.Laeufe[1].Breite, 20);
  EXPECT_NEAR(o.RechteKante[2] - o.LinkeKante[2], 20, Nah);
  EXPECT_NEAR(o.LinkeKante[2], Breite(u"ab"), 1e-6);
  // Code points past the last section belong to it; sections of length 0 cover nothing.
  const TextAbschnitt kurz[] = {{0, dejavu, 50, 9}, {1, dejavu, 16, 3}};
  // The section of length 0 leaves no trace, neither a run nor its tag 9. The last one is declared
  // for "a" only, but carries on over "bc", so everything is one run with tag 3.
  const TextLayout k = TextFormatierer().Formatiere(u"abc", kurz, TextAusrichtung::Links, {}, Unbegrenzt);
  ASSERT_EQ(k.Zeilen[0].Laeufe.size(), 1u);
  EXPECT_EQ(k.Zeilen[0].Laeufe[0].Kennung, 3);
}

TEST_F(TextLayoutTest, MarksKeepTheirBasesFont) {
  const auto hebr = Systemschrift(test::NotoHebraeisch);
  ASSERT_TRUE(hebr) << test::NotoHebraeisch << " fehlt (tools/setup)";
  // A chooser that would give the combining acute and the Hebrew letter another font.
  const TextFormatierer f([&](int c, const SchriftPtr&) -> SchriftPtr {
    // A null answer keeps the font of the section.
    return c == 0x0301 || c == 0x05D0 ? hebr : nullptr;
  });
  auto schriften = [&](std::u16string_view text) {
    std::vector<const Schrift*> s;
    const TextLayout l = f.Formatiere(text, dejavu, TextAusrichtung::Links, 16, Unbegrenzt);
    // The layout ends with this lambda, but the raw pointers stay valid because dejavu and hebr
    // still hold both fonts.
    for (const auto& lauf : l.Zeilen[0].Laeufe) s.push_back(lauf.Schrift.get());
    return s;
  };
  EXPECT_EQ(schriften(u"e\u0301"), std::vector<const Schrift*>{dejavu.get()});
  // A mark at the start of the text has no base to follow, so here the chooser's answer counts for
  // it.
  EXPECT_EQ(schriften(u"\u0301e"), (std::vector<const Schrift*>{hebr.get(), dejavu.get()}));
  EXPECT_EQ(schriften(u"x\u05D0"), (std::vector<const Schrift*>{dejavu.get(), hebr.get()}));
}

TEST_F(TextLayoutTest, TheLibraryGivesEmojiTheColourFace) {
  const auto b = std::make_shared<Schriftbibliothek>(
      Schriftbibliothek::StandardLesedeckel, Schriftbibliothek::StandardDateideckel,
      Schriftbibliothek::StandardSchriftdeckel, Schriftbibliothek::StandardAbbildschwelle,
      Schriftbibliothek::StandardAbbilddeckel);
  ASSERT_NE(b->HinzufuegenDatei(test::NotoEmoji, 1), 0) << test::NotoEmoji << " fehlt (tools/setup)";
  // No chooser is passed: the formatter asks the library for a font instead.
  const TextFormatierer f(b);
  EXPECT_EQ(f.get_Bibliothek(), b);
  const TextLayout l = f.Formatiere(u"a\U0001F600\u0301b", dejavu, TextAusrichtung::Links, 16, Unbegrenzt);
  const auto& laeufe = l.Zeilen[0].Laeufe;
  // The emoji splits the line into three runs, although all of the text was given the same font.
  ASSERT_EQ(laeufe.size(), 3u);
  EXPECT_EQ(laeufe[0].Schrift, dejavu);
  EXPECT_EQ(laeufe[1].Schrift->get_Familie(), "Noto Color Emoji");
  EXPECT_EQ(laeufe[1].Cluster, (std::vector<std::int32_t>{1, 1}));  // the mark stays with the emoji
  EXPECT_EQ(laeufe[2].Schrift, dejavu);
}

// The text has 7 UTF-16 units but 6 code points: the emoji takes units 1 and 2, the mark is unit
// 5. Caret and IndexBei work with units, so 2 and 5 are positions where no caret may stand.
TEST_F(TextLayoutTest, CaretsInsideSurrogatePairsAndClusters) {
  const TextLayout l = Form(u"a\U0001F600be\u0301c", Unbegrenzt);
  EXPECT_EQ(l.Anzahl, 6);
  // CodepunktVon leads from units to code points, with units 1 and 2 both giving 1. Utf16Index
  // leads back and skips 2, the second half of the pair.
  EXPECT_EQ(l.CodepunktVon, (std::vector<int>{0, 1, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(l.Utf16Index, (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
  EXPECT_EQ(l.Caret(2), l.Caret(1));  // inside the surrogate pair
  EXPECT_EQ(l.Caret(5), l.Caret(4));  // on the combining mark
  EXPECT_GT(l.Caret(3).X, l.Caret(1).X);
  // Indexes outside the text are moved to its nearer end, here 0 and 7.
  EXPECT_EQ(l.Caret(-3), l.Caret(0));
  EXPECT_EQ(l.Caret(99), l.Caret(7));
  // Steps of half a unit across the line, and a little beyond it, make sure that no hit lands
  // inside the pair or on the mark.
  for (double x = 0; x < l.Breite + 5; x += 0.5) {
    const int i = l.IndexBei(x, 1);
    EXPECT_NE(i, 2);
    EXPECT_NE(i, 5);
  }
  // An unpaired surrogate reads as U+FFFD, one code point.
  const TextLayout einzeln = Form(std::u16string(u"a") + char16_t(0xD800) + u"b", Unbegrenzt);
  EXPECT_EQ(einzeln.Anzahl, 3);
}

TEST_F(TextLayoutTest, TheWrapIndexBelongsToTheNextLine) {
  const TextLayout l = Form(u"aaa bbb", Breite(u"aaa b"));
  ASSERT_EQ(Zeilen(l), (std::vector<std::pair<int, int>>{{0, 4}, {4, 3}}));
  const Rect c = l.Caret(4);
  EXPECT_EQ(c.X, l.Zeilen[1].X);
  EXPECT_EQ(c.Y, l.Zeilen[1].Y);
  EXPECT_EQ(l.ZeileVonCp(4), 1);
  EXPECT_EQ(l.ZeileVonCp(3), 0);
  const double mitte0 = l.Zeilen[0].Hoehe / 2;
  EXPECT_EQ(l.IndexBei(1e9, mitte0), 3);  // the line's last grapheme start, not the wrap index
  // A point far to the left still gives the start of its own line, not the end of the one before.
  EXPECT_EQ(l.IndexBei(-1e300, l.Zeilen[1].Y + 1), 4);
  EXPECT_EQ(l.IndexBei(1e9, 1e9), 7);
}

TEST_F(TextLayoutTest, HitTestsBelowTheLastLineAndWithNaN) {
  const TextLayout l = Form(u"ab\ncd", Unbegrenzt);
  // Below the last line the height no longer matters, and x alone chooses within "cd": 3 at the
  // left, 5 at the right.
  EXPECT_EQ(l.IndexBei(0, 1e6), 3);
  EXPECT_EQ(l.IndexBei(1e6, 1e6), 5);
  EXPECT_EQ(l.IndexBei(std::nan(""), std::nan("")), 0);
  EXPECT_EQ(l.IndexBei(1e6, 1), 2);  // before the line feed
  const TextLayout ende = Form(u"ab\n", Unbegrenzt);
  // The empty line after the final break can be hit as well; its only position is 3, the end of
  // the text.
  EXPECT_EQ(ende.IndexBei(0, 1e6), 3);
  EXPECT_EQ(ende.IndexBei(0, -1e6), 0);
  // The nearest caret wins, the earlier one on a tie.
  const TextLayout w = Form(u"ab", Unbegrenzt);
  // Slightly left of the edge between "a" and "b" the caret at that edge is the nearer one;
  // slightly right of the line's start it is caret 0.
  EXPECT_EQ(w.IndexBei(w.RechteKante[0] - 0.1, 1), 1);
  EXPECT_EQ(w.IndexBei(w.LinkeKante[0] + 0.1, 1), 0);
}

TEST_F(TextLayoutTest, SelectionRectanglesMergeWithinALine) {
  std::vector<Rect> r;
  const TextLayout l = Form(u"abc def", Unbegrenzt);
  l.Auswahl(3, 3, &r);
  EXPECT_TRUE(r.empty());
  // The ends may come in either order, and seven characters including the space give a single
  // rectangle, not one per character.
  l.Auswahl(7, 0, &r);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NEAR(r[0].X, 0, Nah);
  EXPECT_NEAR(r[0].Width, l.Zeilen[0].Breite, 1e-6);
  EXPECT_EQ(r[0].Height, l.Zeilen[0].Hoehe);

  r.clear();
  const TextLayout zwei = Form(u"aaa bbb", Breite(u"aaa b"));
  // The selection runs over the wrap, so each line contributes its own rectangle.
  zwei.Auswahl(1, 6, &r);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].Y, 0);
  EXPECT_EQ(r[1].Y, zwei.Zeilen[1].Y);
  EXPECT_GT(r[0].X + r[0].Width, zwei.Zeilen[0].Breite);  // the trailing space is selectable

  r.clear();
  const TextLayout umbruch = Form(u"a\nb", Unbegrenzt);
  umbruch.Auswahl(1, 2, &r);  // only the line feed: zero wide
  EXPECT_TRUE(r.empty());

  if (const auto hebr = Systemschrift(test::NotoHebraeisch)) {
    const TextFormatierer f([&](int c, const SchriftPtr&) -> SchriftPtr { return c >= 0x0590 && c < 0x0600 ? hebr : nullptr; });
    const TextLayout bidi = f.Formatiere(u"abc \u05D0\u05D1\u05D2 def", dejavu, TextAusrichtung::Links, 16, Unbegrenzt);
    r.clear();
    // The range goes from "c" through the Hebrew word to "d" and changes direction twice. Only a
    // lower bound is asked for, so the number of pieces may grow.
    bidi.Auswahl(2, 9, &r);
    EXPECT_GE(r.size(), 2u);
  }
  EXPECT_THROW(l.Auswahl(0, 1, nullptr), NullArgumentFehler);
}

TEST_F(TextLayoutTest, GlyphRunsAreCachedForFourOrigins) {
  const TextLayout l = Form(u"abc", Unbegrenzt);
  const GlyphenLauf& lauf = l.Zeilen[0].Laeufe[0];
  const auto erst = lauf.AlsGlyphRun(1, 2);
  EXPECT_EQ(lauf.AlsGlyphRun(1, 2), erst);
  // NaN is not equal to itself, so a plain comparison of origins would never find this entry again
  // and would build a new run for every call.
  const auto nan = lauf.AlsGlyphRun(std::nan(""), 0);
  EXPECT_EQ(lauf.AlsGlyphRun(std::nan(""), 0), nan);
  EXPECT_EQ(erst->get_OriginX(), 1);
  EXPECT_EQ(erst->get_Count(), 3);
  // The origins (1, 2) and (NaN, 0) are already held. 10 and 11 fill the four places, and 12
  // pushes out (1, 2), the oldest.
  for (int i = 0; i < 3; ++i) lauf.AlsGlyphRun(10 + i, 0);  // the fifth origin replaces the first
  EXPECT_NE(lauf.AlsGlyphRun(1, 2), erst);
}

TEST_F(TextLayoutTest, DrawsRunsWithBrushesByTag) {
  // The tags 7 and -1 lie outside the three brushes on purpose.
  const TextAbschnitt abschnitte[] = {{2, dejavu, 16, 7}, {2, dejavu, 16, -1}, {2, dejavu, 16, 1}};
  const TextLayout l = TextFormatierer().Formatiere(u"abcdef", abschnitte, TextAusrichtung::Links, {}, Unbegrenzt);
  auto pinsel = [](std::uint8_t r) {
    return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, r, 0, 0});
  };
  const std::vector<graphics::BrushPtr> drei = {pinsel(1), pinsel(2), pinsel(3)};
  graphics::DrawingContext dc;
  TextZeichner::DrawTextLayout(&dc, drei, &l, 5, 6);
  const auto liste = dc.Close();
  const auto befehle = liste->get_Commands();
  ASSERT_EQ(befehle.size(), 3u);
  // Tags are limited to the valid brush indexes: 7 becomes 2 and -1 becomes 0. A remainder would
  // have given 1 for 7, so this case tells the two apart.
  EXPECT_EQ(befehle[0].Brush, drei[2]);
  EXPECT_EQ(befehle[1].Brush, drei[0]);
  EXPECT_EQ(befehle[2].Brush, drei[1]);
  EXPECT_EQ(befehle[0].GlyphRun->get_OriginX(), 5);
  // A glyph run starts at the baseline, so the line's Grundlinie is added to the y that was passed
  // for the top of the layout.
  EXPECT_NEAR(befehle[0].GlyphRun->get_OriginY(), 6 + l.Zeilen[0].Grundlinie, Nah);

  graphics::DrawingContext leer;
  // Without brushes nothing is drawn, and it is not an error.
  TextZeichner::DrawTextLayout(&leer, std::span<const graphics::BrushPtr>{}, &l, 0, 0);
  EXPECT_EQ(leer.Close()->get_Commands().size(), 0u);

  // Returns the parameter named by the error, or an empty string if the call went through; that
  // matches none of the names expected below.
  auto parameter = [](auto aufruf) {
    try {
      aufruf();
    } catch (const NullArgumentFehler& e) {
      return e.Parameter();
    }
    return std::string();
  };
  // With several null arguments the first one in the parameter list is reported: dc, then brush,
  // then layout.
  EXPECT_EQ(parameter([&] { TextZeichner::DrawTextLayout(nullptr, nullptr, nullptr, 0, 0); }), "dc");
  EXPECT_EQ(parameter([&] { TextZeichner::DrawTextLayout(&dc, nullptr, nullptr, 0, 0); }), "brush");
  EXPECT_EQ(parameter([&] { TextZeichner::DrawTextLayout(&dc, drei[0], nullptr, 0, 0); }), "layout");
  EXPECT_EQ(parameter([&] { TextZeichner::DrawTextLayout(&dc, drei, nullptr, 0, 0); }), "layout");
}

TEST_F(TextLayoutTest, AMirroredContextFlipsEachLineAboutItsCentre) {
  const TextLayout l = Form(u"abc", 100, TextAusrichtung::Rechts);
  graphics::DrawingContext dc;
  dc.set_Gespiegelt(true);
  TextZeichner::DrawTextLayout(&dc, std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 0, 0, 0}),
                               &l, 10, 0);
  const auto liste = dc.Close();
  const auto befehle = liste->get_Commands();
  // One line with one run gives three commands: the transform, the glyphs and the pop that ends
  // the transform.
  ASSERT_EQ(befehle.size(), 3u);
  EXPECT_EQ(befehle[0].Kind, graphics::DrawingCommandKind::PushTransform);
  // The matrix maps x to 2 * left + width - x, which swaps the two ends of the line and keeps its
  // place. With left 60 and width 40 the offset is 160: 60 goes to 100 and 100 to 60.
  EXPECT_EQ(befehle[0].Transform, (graphics::Matrix{-1, 0, 0, 1, 2 * (10 + l.Zeilen[0].X) + l.Zeilen[0].Breite, 0}));
  EXPECT_EQ(befehle[2].Kind, graphics::DrawingCommandKind::Pop);
}

}  // namespace
}  // namespace ostrel::text
