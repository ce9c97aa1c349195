// Properties over random texts and edits: the ellipsis keeps the longest fitting
// prefix and never splits a pair; a selection's ends stay on cluster boundaries inside
// the shown text; link areas stay one per link run, in order, none stale. And the
// allocation-free paths: an unchanged block re-measured and re-arranged.

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <atomic>

#include "bench/zuteilungen.h"
#include "tests/ui/input/fensterbank.h"
#include "text/text_formatierer.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/wortgrenzen.h"

namespace ostrel::ui {
namespace {

// As a width it sets no limit, so a layout's Breite is the natural width of its text.
constexpr double Unendlich = std::numeric_limits<double>::infinity();

// The size of 14 matches the one the tests pass to Formatiere and Kuerze, so block and reference
// measure alike.
template <class T = TextBlock>
std::shared_ptr<T> Block(std::u16string text) {
  auto t = std::make_shared<T>();
  t->SetValue(TextBlock::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
  t->SetValue(TextBlock::FontSizeProperty, 14.0);
  t->set_Text(std::move(text));
  return t;
}

// The cast makes negative choices usable: with eight parts, -1 becomes 4294967295 and picks index
// 7. The list of parts must not be empty, or the modulo divides by zero.
std::u16string Zufall(const std::vector<int>& wahl, std::span<const std::u16string_view> teile) {
  std::u16string t;
  for (int w : wahl) t += teile[static_cast<unsigned>(w) % teile.size()];
  return t;
}

RC_GTEST_PROP(TextBlockEigenschaft, EllipsisKeepsTheLongestFittingPrefix, (const std::vector<int>& wahl, unsigned b)) {
  static constexpr std::u16string_view teile[] = {u"a", u"m", u" ", u"1", u"\U0001F600", u"W", u"."};
  const auto text = Zufall(wahl, teile).substr(0, 60);
  auto t = Block(u"");
  const auto schrift = TextElement::LoeseSchrift(t.get());
  const text::TextFormatierer f(TextElement::WirksameBibliothek(t.get()));
  // Measures with the library, font and size that Kuerze is given, on an unlimited width.
  auto breite = [&](std::u16string_view s) {
    return f.Formatiere(s, schrift, text::TextAusrichtung::Anfang, 14, Unendlich).Breite;
  };
  const double w = static_cast<double>(b % 400);
  const auto kurz = t->Kuerze(text, schrift, 14, w, nullptr);
  // Stays "…" when nothing fits, even at width 0. Kuerze is called directly here, so the expected
  // text ends in "…" even where the whole text would have fitted.
  std::u16string erwartet = u"…";
  for (std::size_t n = 1; n <= text.size(); ++n) {  // a linear scan with the same width
    if (n < text.size() && text[n] >= 0xDC00 && text[n] <= 0xDFFF) continue;
    // Spaces before the "…" are dropped: for "a 1" the prefixes of length 1 and 2 both give "a…".
    // The path shortening, by contrast, keeps them.
    auto k = text.substr(0, n);
    while (!k.empty() && k.back() == u' ') k.pop_back();
    k += u'…';
    // The scan does not stop at the first prefix that is too wide, so it need not assume that a
    // longer prefix is always wider.
    if (breite(k) <= w) erwartet = k;
  }
  RC_ASSERT(kurz == erwartet);
  // Narrowed by the text's own layout, the same answer.
  const auto ganz = f.Formatiere(text, schrift, text::TextAusrichtung::Anfang, 14, Unendlich);
  // The layout may only speed up the search; passing it must not change the result.
  RC_ASSERT(t->Kuerze(text, schrift, 14, w, nullptr, &ganz) == erwartet);
  // The unit before "…" must not be the first half of a pair. The size check covers a result that
  // is "…" alone.
  RC_ASSERT(!(kurz.size() >= 2 && kurz[kurz.size() - 2] >= 0xD800 && kurz[kurz.size() - 2] <= 0xDBFF));
}

RC_GTEST_PROP(TextBlockEigenschaft, PathEllipsisNarrowedByTheLayoutGivesTheSameAnswer,
              (const std::vector<int>& wahl, unsigned b)) {
  // Mixes both separators, drive and home prefixes and spaces, so paths arise with and without a
  // root and with runs of separators.
  static constexpr std::u16string_view teile[] = {u"/", u"\\", u"ordner", u"a", u"C:", u"~", u"datei.txt", u" "};
  const auto pfad = Zufall(wahl, teile).substr(0, 80);
  auto t = Block(u"");
  const auto schrift = TextElement::LoeseSchrift(t.get());
  const text::TextFormatierer f(TextElement::WirksameBibliothek(t.get()));
  const auto ganz = f.Formatiere(pfad, schrift, text::TextAusrichtung::Anfang, 14, Unendlich);
  const double w = static_cast<double>(b % 300);
  // There is no separate expected value: the call without a layout is the reference for the one
  // with it.
  RC_ASSERT(t->KuerzePfad(pfad, schrift, 14, w, nullptr, &ganz) == t->KuerzePfad(pfad, schrift, 14, w, nullptr));
}

RC_GTEST_PROP(TextBlockEigenschaft, SelectionEndsStayOnClusterBoundaries,
              (const std::vector<int>& wahl, const std::vector<std::pair<int, int>>& auswahlen)) {
  // Holds parts that join with their neighbours, such as a combining accent, a joined emoji and a
  // flag, and also a lone high surrogate, so clusters can form across the seams.
  static constexpr std::u16string_view teile[] = {u"a", u"\u0301", u"\U0001F469\u200D\U0001F467", u" ", u"\r\n",
                                                  u"\U0001F1E9\U0001F1EA", u"\xD800", u"b"};
  auto t = Block<SelectableTextBlock>(Zufall(wahl, teile));
  for (const auto& [a, e] : auswahlen) {
    // The ends are arbitrary: negative, past the text or in reverse order.
    t->Waehle(a, e);
    const auto& inhalt = t->get_Inhalt();
    const int n = static_cast<int>(inhalt.size());
    // One more entry than units, because the end of the text is a valid position too.
    std::vector<bool> grenze(static_cast<std::size_t>(n) + 1, false);
    // Marks where clusters start. For "a", U+0301, "b" the steps are 2 and 1, so 0 and 2 are
    // marked here and 3 by the next line; 1, between letter and accent, stays forbidden.
    for (int p = 0; p < n; p += Wortgrenzen::GraphemBreite(inhalt.data(), n, p)) grenze[static_cast<std::size_t>(p)] = true;
    grenze[static_cast<std::size_t>(n)] = true;
    for (int ende : {t->get_SelectionStart(), t->get_SelectionEnd()}) {
      RC_ASSERT(ende >= 0);
      RC_ASSERT(ende <= n);
      RC_ASSERT(grenze[static_cast<std::size_t>(ende)]);
    }
    // Replaces the text for three of the four values. It comes last in the pass because inhalt, n
    // and grenze describe the old text; the next pass reads them anew.
    if (*rc::gen::inRange(0, 4)) t->set_Text(Zufall(*rc::gen::arbitrary<std::vector<int>>(), teile));
  }
}

RC_GTEST_PROP(TextBlockEigenschaft, LinkAreasStayOnePerLinkRun, (const std::vector<std::pair<int, int>>& schritte)) {
  auto block = Block(u"");
  block->SetValue(TextBlock::TextWrappingProperty, TextWrapping::Wrap);
  // At 300 wide the texts soon wrap, so a link can span lines and must still have one area.
  test::Fensterbank bank(block, 300, 200);
  auto& inl = block->get_Inlines();
  for (const auto& [art, wert] : schritte) {
    const auto n = inl.get_Count();
    switch (static_cast<unsigned>(art) % 5) {
      // Modulo n + 1 lets an insertion land after the last inline as well.
      case 0: inl.Insert(n ? static_cast<int>(static_cast<unsigned>(wert) % (n + 1)) : 0, std::make_shared<ui::Run>(u"text ")); break;
      case 1: inl.Insert(n ? static_cast<int>(static_cast<unsigned>(wert) % (n + 1)) : 0, std::make_shared<Hyperlink>(u"ein Verweis ")); break;
      case 2: if (n) inl.RemoveAt(static_cast<int>(static_cast<unsigned>(wert) % n)); break;
      case 3:
        // The chosen inline may be a plain run, hence the cast. An odd wert empties the link, an
        // even one makes it long.
        if (n)
          if (auto* l = dynamic_cast<Hyperlink*>(inl[static_cast<int>(static_cast<unsigned>(wert) % n)].get()))
            l->set_Text(wert % 2 ? u"" : u"ein viel längerer Verweis über Zeilen ");
        break;
      case 4: bank.Layout(); break;
    }
    // Laying out after only some steps lets several edits pile up before the areas are rebuilt.
    if (static_cast<unsigned>(wert) % 3 == 0) bank.Layout();
  }
  // Runs and areas are compared next, so the last edits must be laid out first.
  bank.Layout();
  std::vector<const Inline*> links;
  // Counts links in the laid-out runs, not in the inlines, since that is what the areas must
  // match.
  for (const auto& l : block->get_Laeufe())
    if (dynamic_cast<const Hyperlink*>(l.Element)) links.push_back(l.Element);
  const auto& flaechen = block->get_Verweise();
  RC_ASSERT(flaechen.size() == links.size());
  // The areas are the block's only visual children, so a leftover one would show in the count.
  RC_ASSERT(block->get_Kinderzahl() == static_cast<std::int32_t>(flaechen.size()));
  for (std::size_t i = 0; i < flaechen.size(); ++i) {
    RC_ASSERT(flaechen[i]->get_Link() == links[i]);
    RC_ASSERT(flaechen[i]->get_VisualParent() == block.get());
    // An area kept from an earlier rebuild would carry another generation than the first.
    RC_ASSERT(flaechen[i]->get_Generation() == flaechen[0]->get_Generation());
  }
}

TEST(TextBlockZuteilungen, AnUnchangedBlockRearrangesWithoutAllocating) {
  auto t = Block(u"Installation wird vorbereitet");
  auto kurz = Block(u"Installation wird vorbereitet");
  kurz->SetValue(TextBlock::TextTrimmingProperty, TextTrimming::CharacterEllipsis);
  auto mitte = Block(u"zentriert");
  mitte->SetValue(TextBlock::TextAlignmentProperty, text::TextAusrichtung::Mitte);
  // A centred block keeps the layout of its last arrange, so it is only re-arranged
  // here: measuring it at infinity in between would format it again.
  mitte->Measure(120, 40);
  auto runde = [&] {
    for (auto* b : {t.get(), kurz.get(), mitte.get()}) {
      if (b != mitte.get()) {
        b->InvalidateMeasure();
        b->Measure(120, 40);
      }
      b->InvalidateArrange();
      b->Arrange(0, 0, 120, 40);
    }
  };
  // Two rounds run before counting, so that one-time work such as the first formatting is not
  // counted.
  runde();
  runde();
  const long vorher = zuteilungen.load();
  // Only the difference counts, as the counter already includes everything allocated before.
  for (int i = 0; i < 50; ++i) runde();
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  // Confirms that the block was shortened at 120, so the rounds covered the trimming path too.
  EXPECT_EQ(kurz->Inhalt().back(), u'…');
}

TEST(TextBlockZuteilungen, AnInheritedFontChangeReachesTheResolvedFont) {
  auto rahmen = std::make_shared<test::Feld>("rahmen", 300, 40);
  auto t = std::make_shared<TextBlock>();
  t->set_Text(u"fett");
  rahmen->AddVisualChild(t.get());
  // Set on the frame only; the block has no font values of its own and must inherit them.
  rahmen->SetValue(TextElement::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
  test::Fensterbank bank(rahmen, 300, 40);
  const auto vorher = t->get_Layout()->Zeilen.at(0).Laeufe.at(0).Schrift;
  rahmen->SetValue(TextElement::FontWeightProperty, 700);
  // The layout still holds the old font until this pass, so it has to run before the second
  // reading.
  bank.Layout();
  const auto nachher = t->get_Layout()->Zeilen.at(0).Laeufe.at(0).Schrift;
  EXPECT_NE(vorher, nachher);
  // Being different is not enough: the layout must use the very font that the block resolves to
  // now.
  EXPECT_EQ(nachher, TextElement::LoeseSchrift(t.get()));
}

}  // namespace
}  // namespace ostrel::ui
