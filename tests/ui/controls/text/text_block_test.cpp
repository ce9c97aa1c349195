// TextBlock: the cache (counted formattings), shortening, alignment, inlines, link
// areas and their input, and the selectable block's selection, keys and copying.

#include "ui/controls/text/text_block.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "graphics/zeichenliste.h"
#include "tests/ui/input/fensterbank.h"
#include "text/schriftbibliothek.h"
#include "text/text_formatierer.h"
#include "ui/core/automation_daten.h"
#include "ui/core/resource_dictionary.h"
#include "ui/core/ressourcen_schluessel.h"
#include "ui/input/zwischenablage.h"

namespace ostrel::ui {
namespace {

// Drives the text blocks through real layout and input: a test builds a block with Block, lays it
// out with Ordne or in a Fensterbank, then reads back the layout, the content, the link areas or
// the selection. Widths to compare with mostly come from Breite, which formats with the block's
// own font, so few pixel numbers are fixed. Tests that need pointer, keys or focus use Verweisbank
// or Auswahlbank, which put the block in a 600 by 200 bank and count the events it raises. Link
// areas and line positions come out of a layout pass, so a test that changes something they depend
// on lays out again before reading them.
constexpr double Unendlich = std::numeric_limits<double>::infinity();

// Font family and size are set on the block itself, so results do not hang on inherited values. T
// lets the same setup serve SelectableTextBlock.
template <class T = TextBlock>
std::shared_ptr<T> Block(std::u16string text, double groesse = 14) {
  auto t = std::make_shared<T>();
  t->SetValue(TextBlock::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
  t->SetValue(TextBlock::FontSizeProperty, groesse);
  t->set_Text(std::move(text));
  return t;
}

// The width the block's own font gives a string (alignment Anfang, no wrapping).
double Breite(const TextBlock& t, std::u16string_view s) {
  const text::TextFormatierer f(TextElement::WirksameBibliothek(&t));
  return f.Formatiere(s, TextElement::LoeseSchrift(&t), text::TextAusrichtung::Anfang, TextElement::WirksameGroesse(&t),
                      Unendlich)
      .Breite;
}

// Runs both passes by hand for a block that stands alone without a bank. The same width goes to
// both, so a text is shortened for the width it is then placed in.
void Ordne(UIElement& e, double w, double h = 100) {
  e.Measure(w, h);
  e.Arrange(0, 0, w, h);
}

// Each call makes a new object and brushes are compared by pointer, so two calls with the same
// numbers are not equal. A test has to keep the brush it wants to find again.
graphics::BrushPtr Farbe(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, r, g, b});
}

TEST(TextBlock, PropertiesDefaultsAndRefusals) {
  auto t = Block(u"");
  EXPECT_EQ(t->get_Text(), u"");
  EXPECT_EQ(t->GetValue(TextBlock::TextAlignmentProperty), text::TextAusrichtung::Anfang);
  // Compares the property objects themselves: the block uses the one TextElement registers, so a
  // value set under either name is the same value.
  EXPECT_EQ(TextBlock::ForegroundProperty, TextElement::ForegroundProperty);
  EXPECT_EQ(TextBlock::FontVariationsProperty, TextElement::FontVariationsProperty);
  // The casts give numbers outside the enums' valid values; SetValue has to refuse them instead of
  // storing them.
  EXPECT_THROW(t->SetValue(TextBlock::TextWrappingProperty, static_cast<TextWrapping>(2)), ArgumentFehler);
  EXPECT_THROW(t->SetValue(TextBlock::TextTrimmingProperty, static_cast<TextTrimming>(3)), ArgumentFehler);
  EXPECT_THROW(t->SetValue(TextBlock::TextAlignmentProperty, static_cast<text::TextAusrichtung>(6)), ArgumentFehler);
  EXPECT_EQ(AutomationDaten::Von(t.get()).get_Rolle(), AutomationRolle::Text);
  t->set_Text(u"Name");
  // No layout has run yet: the accessible name follows Text directly.
  EXPECT_EQ(AutomationDaten::Von(t.get()).get_Name(), u"Name");
  EXPECT_TRUE(t->get_BleibtUngespiegelt());
}

TEST(TextBlock, ALeftBoundTextFormatsOnceAndACentredOneAgainInArrange) {
  auto links = Block(u"Hallo Welt");
  links->Measure(Unendlich, Unendlich);
  links->Arrange(0, 0, 300, 30);
  links->Arrange(0, 0, 200, 30);
  // Bound to the left edge, the line starts at X 0 whatever the width, so the arranges at 300 and
  // 200 both reuse what Measure formatted.
  EXPECT_EQ(links->get_Formatierungen(), 1);
  EXPECT_EQ(links->get_Layout()->Zeilen[0].X, 0);

  auto mitte = Block(u"Hallo Welt");
  mitte->SetValue(TextBlock::TextAlignmentProperty, text::TextAusrichtung::Mitte);
  mitte->Measure(Unendlich, Unendlich);
  EXPECT_EQ(mitte->get_Formatierungen(), 1);
  mitte->Arrange(0, 0, 300, 30);
  EXPECT_EQ(mitte->get_Formatierungen(), 3);  // at infinity to see whether it fits, then at the width
  const auto& z = mitte->get_Layout()->Zeilen[0];
  // Half of the space left over lies before the line: a text 80 wide would start at (300 - 80) / 2
  // = 110.
  EXPECT_NEAR(z.X, (300 - z.Breite) / 2, 0.5);

  // Only the alignment changes: measure stays valid, the next arrange formats again.
  links->SetValue(TextBlock::TextAlignmentProperty, text::TextAusrichtung::Rechts);
  EXPECT_FALSE(links->get_MessenNoetig());
  EXPECT_TRUE(links->get_AnordnenNoetig());
  links->Arrange(0, 0, 200, 30);
  // The count stood at 1 after the arranges above, so this single arrange adds two formattings, as
  // it did for the centred block.
  EXPECT_EQ(links->get_Formatierungen(), 3);
  EXPECT_NEAR(links->get_Layout()->Zeilen[0].X + links->get_Layout()->Zeilen[0].Breite, 200, 0.5);
  // Right to left, Anfang is not left-bound and lies at the right edge.
  auto rtl = Block(u"Hallo");
  rtl->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  EXPECT_FALSE(rtl->LinksBuendig(text::TextAusrichtung::Anfang));
  Ordne(*rtl, 200);
  EXPECT_NEAR(rtl->get_Layout()->Zeilen[0].X + rtl->get_Layout()->Zeilen[0].Breite, 200, 0.5);
}

TEST(TextBlock, CharacterEllipsis) {
  auto t = Block(u"Hallo Welt");
  t->SetValue(TextBlock::TextTrimmingProperty, TextTrimming::CharacterEllipsis);
  // A quarter pixel more than the exact width keeps rounding from spoiling the fit. The two
  // asserts make sure that the next longer candidate and the whole text are still too wide;
  // otherwise the first case would prove nothing.
  const double w = Breite(*t, u"Hallo W…") + 0.25;
  ASSERT_LT(w, Breite(*t, u"Hallo We…"));
  ASSERT_LT(w, Breite(*t, u"Hallo Welt"));
  // The third width lies halfway between "Hallo…" and "Hallo W…", so the W cannot fit. Whether or
  // not the space would still fit, it must not remain before the ellipsis.
  struct Fall {
    const char* was;
    double breite;
    std::u16string inhalt;
  } faelle[] = {
      {"fits Hallo W… but not Hallo We…", w, u"Hallo W…"},
      {"too small for any character", 2, u"…"},
      {"the trailing space goes", (Breite(*t, u"Hallo…") + Breite(*t, u"Hallo W…")) / 2, u"Hallo…"},
      {"fits whole", 500, u"Hallo Welt"},
  };
  // One block goes through all four widths in turn, so each shortening has to start from the full
  // Text: after being cut down to a lone ellipsis, the block must show "Hallo Welt" again at 500.
  for (const auto& f : faelle) {
    Ordne(*t, f.breite);
    EXPECT_EQ(t->Inhalt(), f.inhalt) << f.was;
    // At width 2 the ellipsis alone is wider than the block and is shown all the same, so the
    // limit is the larger of the two widths.
    EXPECT_LE(t->get_Layout()->Breite, std::max(f.breite, Breite(*t, u"…"))) << f.was;
  }
  // A surrogate pair at the cut is kept whole or dropped whole.
  auto paar = Block(u"ab\U0001F600cd");
  paar->SetValue(TextBlock::TextTrimmingProperty, TextTrimming::CharacterEllipsis);
  // Steps of one pixel move the cut through the string. The emoji takes the UTF-16 units 2 and 3,
  // so a cut counted in single units could fall between them and give a string that is not among
  // the five allowed.
  for (double b = 1; b < Breite(*paar, u"ab\U0001F600cd"); b += 1) {
    Ordne(*paar, b);
    const auto s = paar->Inhalt();
    EXPECT_TRUE(s == u"…" || s == u"a…" || s == u"ab…" || s == u"ab\U0001F600…" || s == u"ab\U0001F600c…")
        << b;
  }
}

TEST(TextBlock, NoTrimmingRunsPastAndWrappingNeverTrims) {
  auto t = Block(u"Ein ziemlich langer Satz ohne Ende");
  Ordne(*t, 60);
  EXPECT_EQ(t->Inhalt(), t->get_Text());
  EXPECT_GT(t->get_Layout()->Breite, 60);
  EXPECT_EQ(t->get_Layout()->Zeilen.size(), 1u);
  t->SetValue(TextBlock::TextWrappingProperty, TextWrapping::Wrap);
  // Trimming is switched on as well, but wrapping wins: the content stays the full text and the
  // surplus goes into further lines.
  t->SetValue(TextBlock::TextTrimmingProperty, TextTrimming::CharacterEllipsis);
  Ordne(*t, 60, 300);
  EXPECT_EQ(t->Inhalt(), t->get_Text());
  EXPECT_GT(t->get_Layout()->Zeilen.size(), 2u);
  // The desired width is the layout's, capped at the 60 offered, because a word too long for the
  // line may make the layout wider than that.
  EXPECT_EQ(t->get_Wunschgroesse().Width, std::min(60.0, t->get_Layout()->Breite));
}

TEST(TextBlock, PathEllipsisKeepsRootAndFile) {
  auto t = Block(u"/home/nutzer/projekte/alpha/datei.txt");
  t->SetValue(TextBlock::TextTrimmingProperty, TextTrimming::PathEllipsis);
  // One pixel more than the wanted string: home, nutzer and projekte give way to a single
  // ellipsis, while the root, alpha and the file name stay.
  Ordne(*t, Breite(*t, u"/…/alpha/datei.txt") + 1);
  EXPECT_EQ(t->Inhalt(), u"/…/alpha/datei.txt");
  // Breite is called again on the next line, but it uses a formatter of its own and does not raise
  // the block's count.
  const auto vorher = t->get_Formatierungen();
  Ordne(*t, Breite(*t, u"/…/alpha/datei.txt") + 1);
  EXPECT_EQ(t->get_Formatierungen(), vorher);  // the exact hit
}

TEST(TextBlock, NoFontNoLayout) {
  auto t = Block(u"x");
  // A fresh library to which no font is added, set on the block itself so that it is used in place
  // of any other.
  t->SetValue(TextElement::SchriftbibliothekProperty,
              std::make_shared<text::Schriftbibliothek>(1 << 20, 10, 10, 1 << 20, 1 << 20));
  Ordne(*t, 100);
  // The layout is null without a font, and both measuring and drawing have to allow for that: the
  // width is 0 and nothing is recorded.
  EXPECT_EQ(t->get_Layout(), nullptr);
  EXPECT_EQ(t->get_Wunschgroesse().Width, 0);
  graphics::DrawingContext dc;
  t->OnRender(dc);
  EXPECT_TRUE(dc.Close()->get_Commands().empty());
}

// An inline that claims many contributions at once, to reach the cap cheaply.
class Viele : public Inline {
  OSTREL_KLASSE(Viele, Inline)

 public:
  explicit Viele(std::int32_t n) : n_(n) {}
  void SammleText(std::u16string& text, std::vector<InlineLauf>& laeufe, std::int32_t& zaehler) const override {
    // Must come before the append: text.size() is the start of this run only as long as its x is
    // not yet in the text. The counter rises by n_ although only one character is added.
    laeufe.push_back({this, static_cast<std::int32_t>(text.size()), 1});
    text += u'x';
    zaehler += n_;
  }

 private:
  std::int32_t n_;
};

TEST(TextBlock, InlinesRaiseTheVersionAndReplaceTheText) {
  // This text stays stored under the inlines, which hide it, and shows again once they are
  // cleared.
  auto t = Block(u"verdeckt");
  auto& inl = t->get_Inlines();
  auto eins = std::make_shared<ui::Run>(u"Eins ");
  auto zwei = std::make_shared<ui::Run>(u"zwei");
  // Gathers the version after each change. The loop further down asks only that it rises every
  // time, not by how much.
  std::vector<std::uint64_t> versionen{t->get_InlineVersion()};
  inl.Add(eins);
  versionen.push_back(t->get_InlineVersion());
  inl.Add(zwei);
  versionen.push_back(t->get_InlineVersion());
  Ordne(*t, 300);
  EXPECT_EQ(t->Inhalt(), u"Eins zwei");
  // Each entry holds the inline, its start and its length in the joined text: "Eins " takes 0 to
  // 4, so "zwei" starts at 5 with 4 characters.
  EXPECT_EQ(t->get_Laeufe(), (std::vector<InlineLauf>{{eins.get(), 0, 5}, {zwei.get(), 5, 4}}));
  EXPECT_EQ(AutomationDaten::Von(t.get()).get_Name(), u"Eins zwei");
  const auto n = t->get_Formatierungen();
  Ordne(*t, 300);
  EXPECT_EQ(t->get_Formatierungen(), n);
  // A change inside a run reaches the block that owns it: the version rises and measuring becomes
  // due, without the collection itself being touched.
  zwei->set_Text(u"drei");
  versionen.push_back(t->get_InlineVersion());
  EXPECT_TRUE(t->get_MessenNoetig());
  EXPECT_EQ(t->Inhalt(), u"Eins drei");  // freshly collected before the next layout
  Ordne(*t, 300);
  EXPECT_EQ(t->get_Formatierungen(), n + 1);
  // eins already has an owner, so a second Add is refused; an inline can stand in a block only
  // once.
  EXPECT_THROW(inl.Add(eins), UngueltigeOperation);
  EXPECT_THROW(inl.Add(nullptr), NullArgumentFehler);
  inl.RemoveAt(0);
  versionen.push_back(t->get_InlineVersion());
  // Removal has to clear the owner, or the run would still count as taken.
  EXPECT_EQ(eins->get_Besitzer(), nullptr);
  for (std::size_t i = 1; i < versionen.size(); ++i) EXPECT_GT(versionen[i], versionen[i - 1]);
  inl.Clear();
  Ordne(*t, 300);
  EXPECT_EQ(t->Inhalt(), u"verdeckt");
  EXPECT_TRUE(t->get_Laeufe().empty());
  // The walk stops at 100,000 contributions.
  inl.Add(std::make_shared<Viele>(60'000));
  inl.Add(std::make_shared<Viele>(40'000));
  inl.Add(std::make_shared<Viele>(1));
  Ordne(*t, 300);
  // 60,000 and 40,000 reach the limit exactly and both still count. The third inline would add
  // just 1 and is left out, hence two characters and two runs.
  EXPECT_EQ(t->Inhalt(), u"xx");
  EXPECT_EQ(t->get_Laeufe().size(), 2u);
}

TEST(TextBlock, RunsDrawInTheirOwnColours) {
  auto t = Block(u"");
  auto rot = std::make_shared<ui::Run>(u"Rot ");
  rot->SetValue(TextElement::ForegroundProperty, Farbe(200, 0, 0));
  t->get_Inlines().Add(rot);
  t->get_Inlines().Add(std::make_shared<ui::Run>(u"Schwarz"));
  Ordne(*t, 300);
  graphics::DrawingContext dc;
  t->OnRender(dc);
  std::vector<graphics::BrushPtr> pinsel;
  const auto liste = dc.Close();
  // The glyph runs come in drawing order, so the first belongs to "Rot " and the last to
  // "Schwarz". A run of text may be drawn in several pieces, so the count is only bounded from
  // below.
  for (const auto& c : liste->get_Commands())
    if (c.Kind == graphics::DrawingCommandKind::DrawGlyphRun) pinsel.push_back(c.Brush);
  ASSERT_GE(pinsel.size(), 2u);
  EXPECT_EQ(pinsel.front(), rot->GetValue(TextElement::ForegroundProperty));
  // Neither the second run nor the block sets a brush, so the default foreground is used.
  EXPECT_EQ(pinsel.back(), TextElement::get_StandardVordergrund());
}

// A block holding "Siehe " and one link, pinned to the top left corner with a fixed width, so line
// breaks depend on breite and not on the bank. The click handler captures this, so the object must
// stay where it was built. Members are destroyed in reverse order: the subscription goes first,
// then the bank, then link and block.
struct Verweisbank {
  std::shared_ptr<TextBlock> block = Block(u"", 14);
  std::shared_ptr<Hyperlink> link = std::make_shared<Hyperlink>(u"ein Verweis über zwei Zeilen", u"https://ostrel.de/");
  std::optional<test::Fensterbank> bank;
  int klicks = 0;
  Abo abo;
  explicit Verweisbank(double breite = 400, TextWrapping umbruch = TextWrapping::NoWrap) {
    block->SetValue(TextBlock::TextWrappingProperty, umbruch);
    block->SetValue(FrameworkElement::WidthProperty, breite);
    block->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
    block->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
    block->get_Inlines().Add(std::make_shared<ui::Run>(u"Siehe "));
    block->get_Inlines().Add(link);
    abo = link->Click.Abonniere([this](Hyperlink&) { ++klicks; });
    // Comes last because the tests read the link areas straight after construction, and the bank's
    // layout has to see the finished inlines to make them.
    bank.emplace(block, 600, 200);
  }
  // Looked up anew on each call, since a layout may rebuild the list; at() throws if the block has
  // no link area.
  TextBlock::Verweisflaeche& Flaeche() { return *block->get_Verweise().at(0); }
  // i picks one of the link's rectangles, one per line. The result also serves as a position in
  // the window, because the block sits in its top left corner.
  graphics::Point Mitte(std::size_t i = 0) {
    const auto& r = Flaeche().get_Trefferrechtecke().at(i);
    return {r.X + r.Width / 2, r.Y + r.Height / 2};
  }
};

TEST(Verweise, ATwoLineLinkHasTwoRectanglesAndTheGapBetweenDoesNotHit) {
  // 140 is narrow enough to break the link once, which gives one hit rectangle and one underline
  // per line.
  Verweisbank b(140, TextWrapping::Wrap);
  ASSERT_EQ(b.block->get_Verweise().size(), 1u);
  auto& v = b.Flaeche();
  ASSERT_EQ(v.get_Trefferrechtecke().size(), 2u);
  EXPECT_EQ(v.get_Unterstreichungen().size(), 2u);
  const auto& r0 = v.get_Trefferrechtecke()[0];
  const auto& r1 = v.get_Trefferrechtecke()[1];
  // The bounds enclose both rectangles and so also take in space beside the shorter line. Trifft
  // therefore has to ask the rectangles and not the bounds.
  EXPECT_LE(v.get_Grenzen().X, std::min(r0.X, r1.X));
  EXPECT_GE(v.get_Grenzen().Y + v.get_Grenzen().Height, r1.Y + r1.Height);
  EXPECT_TRUE(v.Trifft({r0.X, r0.Y}).first);                              // left and top edges included
  EXPECT_FALSE(v.Trifft({r0.X + r0.Width, r0.Y + 1}).first);              // the right edge excluded
  EXPECT_FALSE(v.Trifft({r1.X + r1.Width + 2, r1.Y + 1}).first);          // inside the bounds, outside both
  EXPECT_EQ(AutomationDaten::Von(&v).get_Name(), u"ein Verweis über zwei Zeilen");
  EXPECT_EQ(AutomationDaten::Von(&v).get_Rolle(), AutomationRolle::Verweis);
  // The help text is the shown target, with an international host as punycode.
  EXPECT_EQ(AutomationDaten::Von(&v).get_Hilfetext(), u"https://ostrel.de/");
  // Host and path are encoded by different rules: the ü in the host goes into punycode, the space
  // in the path becomes %20.
  b.link->set_NavigateUri(u"https://bücher.example/a b");
  b.bank->Layout();
  EXPECT_EQ(AutomationDaten::Von(&b.Flaeche()).get_Hilfetext(), u"https://xn--bcher-kva.example/a%20b");
  // A rebuild reuses the area for the same link.
  const auto* vorher = &v;
  b.link->set_Text(u"ein Verweis über noch mehr als zwei Zeilen");
  b.bank->Layout();
  // Focus is held by the area object, so a new object for the same link would lose it at every
  // rebuild.
  EXPECT_EQ(&b.Flaeche(), vorher);
}

TEST(Verweise, ReleaseOutsideDoesNotActivateAndBackOverItDoes) {
  Verweisbank b;
  auto p = b.Mitte();
  b.bank->Druecke(p.X, p.Y);
  EXPECT_TRUE(b.link->get_Gedrueckt());
  // 80 further down is below the single line of text but still inside the bank. The link keeps
  // following the pointer while the button is down, so it loses its pressed look here without the
  // press being over.
  b.bank->Bewege(p.X, p.Y + 80, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  EXPECT_FALSE(b.link->get_Gedrueckt());
  b.bank->Lasse(p.X, p.Y + 80);
  EXPECT_EQ(b.klicks, 0);
  b.bank->Druecke(p.X, p.Y);
  b.bank->Bewege(p.X, p.Y + 80, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  b.bank->Bewege(p.X, p.Y, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  // Coming back with the button still down restores the pressed state, so the release that follows
  // counts. klicks is still 0 from the first round, which makes the 1 below belong to this one.
  EXPECT_TRUE(b.link->get_Gedrueckt());
  b.bank->Lasse(p.X, p.Y);
  EXPECT_EQ(b.klicks, 1);
  EXPECT_TRUE(b.link->get_IsVisited());
  EXPECT_FALSE(b.link->get_Gedrueckt());
}

TEST(Verweise, ColoursByStateAndTheHoverUnderline) {
  Verweisbank b;
  auto woerter = ResourceDictionary::Neu();
  const auto normal = Farbe(0, 0, 200), ueber = Farbe(0, 0, 120), gedrueckt = Farbe(0, 0, 60),
             besucht = Farbe(100, 0, 100), aus = Farbe(128, 128, 128);
  woerter->Setze<const graphics::Brush>(TextBlock::VerweisSchluessel(), normal);
  woerter->Setze<const graphics::Brush>(TextBlock::VerweisUeberSchluessel(), ueber);
  woerter->Setze<const graphics::Brush>(TextBlock::VerweisGedruecktSchluessel(), gedrueckt);
  woerter->Setze<const graphics::Brush>(TextBlock::VerweisBesuchtSchluessel(), besucht);
  woerter->Setze<const graphics::Brush>(TextBlock::TextAusSchluessel(), aus);
  b.block->set_Resources(woerter);
  auto& l = *b.link;
  // The states are piled up and none is taken back, so each step shows which one wins: disabled
  // before pressed, pressed before visited, visited before pointer over, and that before normal. A
  // Foreground set on the link beats them all.
  EXPECT_EQ(b.block->VerweisFarbe(l), normal);
  l.set_ZeigerUeber(true);
  EXPECT_EQ(b.block->VerweisFarbe(l), ueber);
  l.set_IsVisited(true);
  EXPECT_EQ(b.block->VerweisFarbe(l), besucht);
  l.set_Gedrueckt(true);
  EXPECT_EQ(b.block->VerweisFarbe(l), gedrueckt);
  l.set_IsEnabled(false);
  EXPECT_EQ(b.block->VerweisFarbe(l), aus);
  l.SetValue(TextElement::ForegroundProperty, Farbe(1, 2, 3));
  EXPECT_EQ(b.block->VerweisFarbe(l), l.GetValue(TextElement::ForegroundProperty));
  // The underline checks use the same link, so the states set by hand are taken back; above all,
  // pointer over has to start out false.
  l.ClearValue(TextElement::ForegroundProperty);
  l.set_IsEnabled(true);
  l.set_Gedrueckt(false);
  l.set_ZeigerUeber(false);

  // Counts the recorded commands. The link fits on one line here, so 1 means underlined and 0
  // means not.
  auto unterstrichen = [&] {
    graphics::DrawingContext dc;
    b.block->ZeichneUnterstreichungen(dc);
    return dc.Close()->get_Commands().size();
  };
  EXPECT_EQ(unterstrichen(), 1u);  // unset: always
  l.set_Unterstreichung(Hyperlink::Unterstreichung::Nie);
  EXPECT_EQ(unterstrichen(), 0u);
  l.set_Unterstreichung(Hyperlink::Unterstreichung::BeiZeiger);
  EXPECT_EQ(unterstrichen(), 0u);
  const auto p = b.Mitte();
  // From here on the hover state comes from real pointer input instead of the setter. The later
  // move to y 190 ends below the text but inside the bank.
  b.bank->Bewege(p.X, p.Y);
  EXPECT_TRUE(l.get_ZeigerUeber());
  EXPECT_EQ(unterstrichen(), 1u);
  b.bank->Bewege(p.X, 190);
  EXPECT_FALSE(l.get_ZeigerUeber());
  EXPECT_EQ(unterstrichen(), 0u);
}

TEST(Verweise, UnderlinesFollowTheSize) {
  // Distance and thickness both grow with the font size: at 14 the line lies 1.4 below the
  // baseline and is 1 thick, at 28 it is 2.8 and 2.
  for (const auto& [groesse, abstand, dicke] : {std::tuple{14.0, 1.4, 1.0}, std::tuple{28.0, 2.8, 2.0}}) {
    Verweisbank b(600);
    b.block->SetValue(TextBlock::FontSizeProperty, groesse);
    // The size changes after the bank has laid out once, so the underlines have to be made again
    // before they are read.
    b.bank->Layout();
    const auto& u = b.Flaeche().get_Unterstreichungen().at(0);
    EXPECT_NEAR(u.Y, b.block->get_Layout()->Zeilen[0].Grundlinie + abstand, 1e-9) << groesse;
    EXPECT_NEAR(u.Height, dicke, 1e-9) << groesse;
  }
}

TEST(Verweise, FocusRectangleThicknessAndKeyboardActivation) {
  Verweisbank b;
  auto woerter = ResourceDictionary::Neu();
  woerter->Setze<double>(TextBlock::FokusDickeSchluessel(), 5.0);
  b.block->set_Resources(woerter);
  b.bank->Taste(Key::Tab);
  auto& v = b.Flaeche();
  ASSERT_EQ(b.bank->eingabe.get_Fokus(), &v);
  EXPECT_TRUE(v.get_Fokusrahmen());
  // Draws only the link area and returns the bounds of what it records, in drawing order. For
  // entry 0, a horizontal edge, the height is the thickness; for entry 2, a vertical one, the
  // width.
  auto kanten = [&] {
    graphics::DrawingContext dc;
    v.OnRender(dc);
    std::vector<graphics::Rect> r;
    const auto liste = dc.Close();
    for (const auto& c : liste->get_Commands()) r.push_back(c.Geometry->get_Bounds());
    return r;
  };
  auto r = kanten();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].Height, 2);  // 5 is clamped to 2
  EXPECT_EQ(r[2].Width, 2);
  // Goes to the focused area and counts as a click without any pointer.
  b.bank->Taste(Key::Enter);
  EXPECT_EQ(b.klicks, 1);
  // A rectangle 3 pixels high draws 1-pixel edges.
  const_cast<std::vector<graphics::Rect>&>(v.get_Trefferrechtecke())[0].Height = 3;
  r = kanten();
  EXPECT_EQ(r[0].Height, 1);
  EXPECT_EQ(r[2].Width, 1);
  // The side edges fill what the top and bottom edges leave: 3 - 1 - 1 = 1. Edges 2 thick would
  // need 4 and overlap.
  EXPECT_EQ(r[2].Height, 1);
}

TEST(Verweise, AFocusedAreaThatARebuildDropsPassesFocusOn) {
  Verweisbank b;
  auto davor = std::make_shared<Hyperlink>(u"erster");
  // Put in front of the existing link, so it is the first one Tab reaches.
  b.block->get_Inlines().Insert(0, davor);
  b.bank->Layout();
  ASSERT_EQ(b.block->get_Verweise().size(), 2u);
  b.bank->Taste(Key::Tab);
  auto* erste = b.bank->eingabe.get_Fokus();
  ASSERT_EQ(erste, b.block->get_Verweise()[0].get());
  // The focused link loses its area at the next layout. Focus has to be on the remaining area
  // afterwards and not on the one that went away.
  b.block->get_Inlines().RemoveAt(0);
  b.bank->Layout();
  ASSERT_EQ(b.block->get_Verweise().size(), 1u);
  EXPECT_EQ(b.bank->eingabe.get_Fokus(), b.block->get_Verweise()[0].get());
  // Without inlines every area goes, focus first.
  b.block->get_Inlines().Clear();
  b.bank->Layout();
  EXPECT_TRUE(b.block->get_Verweise().empty());
  // The areas are visual children of the block, so they have to leave the child list as well as
  // get_Verweise.
  EXPECT_EQ(b.block->get_Kinderzahl(), 0);
}

TEST(Verweise, AnActivationThatRemovesItsTextBlock) {
  auto rahmen = std::make_shared<test::Feld>("rahmen", 600, 200);
  auto block = Block(u"");
  auto link = std::make_shared<Hyperlink>(u"weg damit");
  block->get_Inlines().Add(link);
  rahmen->AddVisualChild(block.get());
  test::Fensterbank bank(rahmen, 600, 200);
  // Weak, so the test can watch the block go without keeping it alive.
  std::weak_ptr<TextBlock> schwach = block;
  // Takes the block off its parent and drops the test's references to block and link while the
  // activation that called the handler is still running. Whatever runs after the handler can use
  // them only if it holds them itself.
  Abo abo = link->Click.Abonniere([&](Hyperlink&) {
    rahmen->RemoveVisualChild(block.get());
    block.reset();
    link.reset();
  });
  const auto& r = block->get_Verweise().at(0)->get_Trefferrechtecke().at(0);
  // Copied into plain numbers, because r refers into an area that does not outlive the block.
  const double x = r.X + 2, y = r.Y + 2;
  bank.Druecke(x, y);
  bank.Lasse(x, y);
  EXPECT_TRUE(schwach.expired());
}

// A clipboard in memory. An empty optional means nothing was written, which differs from an empty
// string, so a cancelled copy can be told from the copy of an empty text.
class Ablage : public IZwischenablage {
 public:
  std::optional<std::u16string> LeseText() override { return text; }
  bool SchreibeText(std::u16string t) override {
    text = std::move(t);
    return true;
  }
  std::optional<std::u16string> text;
};

// A selectable block in a bank, with its selection events counted in meldungen. The clipboard is
// attached to the bank's input manager, so Copy reaches it only while the block belongs to the
// bank. The handler captures this, so the object must not move.
struct Auswahlbank {
  std::shared_ptr<SelectableTextBlock> block;
  std::optional<test::Fensterbank> bank;
  std::shared_ptr<Ablage> ablage = std::make_shared<Ablage>();
  int meldungen = 0;
  Abo abo;
  explicit Auswahlbank(std::u16string text) : block(Block<SelectableTextBlock>(std::move(text))) {
    block->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
    block->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
    abo = block->SelectionChanged.Abonniere([this](SelectableTextBlock&) { ++meldungen; });
    bank.emplace(block, 600, 200);
    bank->eingabe.set_Zwischenablage(ablage);
  }
  // Given as stored, not sorted: after a drag to the left the start is larger than the end, as in
  // (9, 0).
  std::pair<int, int> Auswahl() const { return {block->get_SelectionStart(), block->get_SelectionEnd()}; }
  // Lets the tests click by character index instead of pixel position, whatever the font's widths
  // are.
  double X(int index) const { return block->get_Layout()->Caret(index).X; }
};

TEST(SelectableTextBlock, CoercionOntoTheContentAndItsClusters) {
  Auswahlbank b(u"0123456789");
  struct Fall {
    const char* was;
    int start, ende;
    std::pair<int, int> auswahl;
  } faelle[] = {
      {"negative start", -5, 3, {0, 3}},
      {"end beyond the text", 2, 1000, {2, 10}},
  };
  for (const auto& f : faelle) {
    b.block->Waehle(f.start, f.ende);
    EXPECT_EQ(b.Auswahl(), f.auswahl) << f.was;
  }
  // Select takes a start and a length, Waehle two positions. A negative length counts as 0, so -2
  // leaves an empty selection at 3.
  b.block->Select(3, -2);
  EXPECT_EQ(b.Auswahl(), std::make_pair(3, 3));
  // Start plus length would not fit in 32 bits here; the end must still come out as 10, the length
  // of the text.
  b.block->Select(2, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(b.Auswahl(), std::make_pair(2, 10));
  // A shorter text pulls the selection in: the end drops from 10 to 4, the start at 2 is still
  // valid and stays.
  b.block->set_Text(u"0123");
  EXPECT_EQ(b.Auswahl(), std::make_pair(2, 4));
  b.block->set_Text(u"a\U0001F600b");
  b.block->Waehle(2, 2);
  EXPECT_EQ(b.Auswahl(), std::make_pair(1, 3));  // start before the pair, end behind it
  // The e and its combining accent form one cluster of two units, so an empty selection at 1 grows
  // to the whole of it, just as with the surrogate pair.
  b.block->set_Text(u"e\u0301x");
  b.block->Waehle(1, 1);
  EXPECT_EQ(b.Auswahl(), std::make_pair(0, 2));
}

TEST(SelectableTextBlock, SelectionChangedOncePerOperationAndNestedAtMost16Deep) {
  Auswahlbank b(u"Hallo Welt");
  b.block->Waehle(1, 4);
  EXPECT_EQ(b.meldungen, 1);
  // The same range again changes nothing, so it reports nothing.
  b.block->Waehle(1, 4);
  EXPECT_EQ(b.meldungen, 1);
  int tiefe = 0, hoechste = 0;
  Abo abo = b.block->SelectionChanged.Abonniere([&](SelectableTextBlock& t) {
    hoechste = std::max(hoechste, ++tiefe);
    // Switching between 5 and 6 is a real change every time, so the handler would call itself
    // without end if the block did not stop reporting at its depth limit. tiefe goes up on entry
    // and down on leaving, so hoechste records the deepest nesting.
    t.SetValue(SelectableTextBlock::SelectionEndProperty, t.get_SelectionEnd() == 5 ? 6 : 5);
    --tiefe;
  });
  b.block->SetValue(SelectableTextBlock::SelectionEndProperty, 2);
  EXPECT_EQ(hoechste, SelectableTextBlock::HoechsteMeldetiefe);
}

TEST(SelectableTextBlock, ASelectionChangedHandlerThatSetsText) {
  Auswahlbank b(u"Hallo Welt");
  // Replaces the text while Waehle is still reporting. "kurz" has 4 characters, so the end of 10
  // just set has to be brought down to at most 4.
  Abo abo = b.block->SelectionChanged.Abonniere([&](SelectableTextBlock& t) { t.set_Text(u"kurz"); });
  b.block->Waehle(0, 10);
  EXPECT_EQ(b.block->get_Inhalt(), u"kurz");
  EXPECT_LE(b.block->get_SelectionEnd(), 4);
}

TEST(SelectableTextBlock, ClicksDragsAndKeys) {
  Auswahlbank b(u"eins zwei drei");
  const double y = b.block->get_Layout()->Caret(0).Y + 5;
  // Three clicks select all without capturing; a fourth stays at three.
  for (int i = 0; i < 4; ++i) {
    b.bank->Druecke(b.X(6), y);
    b.bank->Lasse(b.X(6), y);
  }
  EXPECT_EQ(b.Auswahl(), std::make_pair(0, 14));
  EXPECT_EQ(b.bank->eingabe.get_Fokus(), b.block.get());
  // A drag after a double click extends by whole words both ways.
  b.bank->zeit += 1000;
  b.bank->Druecke(b.X(6), y);
  b.bank->Lasse(b.X(6), y);
  b.bank->Druecke(b.X(6), y);
  EXPECT_EQ(b.Auswahl(), std::make_pair(5, 9));
  // Index 11 lies in "drei", which ends at 14, so the end jumps to 14 and not to 11.
  b.bank->Bewege(b.X(11), y, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  EXPECT_EQ(b.Auswahl(), std::make_pair(5, 14));
  b.bank->Bewege(b.X(1), y, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  // Dragging to the left of the word turns the selection round: the start moves to 9, the end of
  // "zwei", so that the word first clicked stays selected.
  EXPECT_EQ(b.Auswahl(), std::make_pair(9, 0));
  b.bank->Lasse(b.X(1), y);
  // Keys.
  b.block->Waehle(5, 5);
  b.bank->Taste(Key::Right, ModifierKeys::Shift);
  EXPECT_EQ(b.Auswahl(), std::make_pair(5, 6));
  b.bank->Taste(Key::Right, static_cast<ModifierKeys>(static_cast<int>(ModifierKeys::Shift) |
                                                       static_cast<int>(ModifierKeys::Control)));
  // With Control the end goes from 6 to 10, the start of the next word, and takes the space along.
  // The start stays at 5 through all the Shift steps.
  EXPECT_EQ(b.Auswahl(), std::make_pair(5, 10));
  b.bank->Taste(Key::Home, ModifierKeys::Shift);
  EXPECT_EQ(b.Auswahl(), std::make_pair(5, 0));
  b.bank->Taste(Key::C, ModifierKeys::Control);
  // The selection runs backwards from 5 to 0, yet the copy comes in text order.
  EXPECT_EQ(b.ablage->text, u"eins ");
  EXPECT_TRUE(b.bank->Taste(Key::Escape));
  EXPECT_FALSE(b.block->get_CanCopy());
  EXPECT_FALSE(b.bank->Taste(Key::Escape));  // nothing selected: left for others
  b.bank->Taste(Key::A, ModifierKeys::Control);
  EXPECT_EQ(b.Auswahl(), std::make_pair(0, 14));
}

TEST(SelectableTextBlock, ShiftRightOnARightToLeftLineMovesBackwards) {
  Auswahlbank b(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD");
  b.block->Focus();
  b.block->Waehle(4, 4);
  b.bank->Taste(Key::Right, ModifierKeys::Shift);
  // The arrow keys go by what is seen: on this line, right means earlier in the text, so the end
  // goes from 4 to 3, and Left brings it back to 4.
  EXPECT_EQ(b.Auswahl(), std::make_pair(4, 3));
  b.bank->Taste(Key::Left, ModifierKeys::Shift);
  EXPECT_EQ(b.Auswahl(), std::make_pair(4, 4));
}

TEST(SelectableTextBlock, CopyingCancelledShortenedAndFocusToItsMenu) {
  Auswahlbank b(u"Hallo Welt");
  b.block->Waehle(0, 5);
  EXPECT_TRUE(b.block->Copy());
  EXPECT_EQ(b.ablage->text, u"Hallo");
  // Marking the event as handled is how a listener cancels the copy.
  auto abbrechen = [](UIElement&, RoutedEventArgs& a) { a.set_Handled(true); };
  b.block->AddHandler(SelectableTextBlock::CopyingToClipboardEvent, std::function<void(UIElement&, RoutedEventArgs&)>(abbrechen));
  // Emptied first, or the "Hallo" of the earlier copy would still be there and hide whether the
  // second one wrote anything.
  b.ablage->text.reset();
  EXPECT_FALSE(b.block->Copy());
  EXPECT_FALSE(b.ablage->text);

  Auswahlbank k(u"Hallo Welt");
  k.block->SetValue(TextBlock::TextTrimmingProperty, TextTrimming::CharacterEllipsis);
  k.block->SetValue(FrameworkElement::WidthProperty, Breite(*k.block, u"Hallo W…") + 1);
  k.bank->Layout();
  EXPECT_EQ(k.block->get_Inhalt(), u"Hallo W…");
  // The range refers to the shown text of 8 characters, not to Text, so the end is cut to 8 and
  // the copy contains the ellipsis.
  k.block->Waehle(0, 100);
  EXPECT_TRUE(k.block->Copy());
  EXPECT_EQ(k.ablage->text, u"Hallo W…");
  // The menu: labels, the copy entry follows the selection, focus to the open menu keeps it.
  EXPECT_EQ(k.block->get_KopierenEintrag().Header, u"Kopieren");
  EXPECT_EQ(k.block->get_AllesEintrag().Header, u"Alles auswählen");
  k.block->Focus();
  k.block->set_MenueIstOffen(true);
  k.block->MenueOffen();
  EXPECT_TRUE(k.block->get_KopierenEintrag().IsEnabled);
  // The loss of focus is raised by hand in place of a real menu taking it; the open flag set above
  // tells the block to keep its selection.
  RoutedEventArgs verloren(UIElement::LostFocusEvent);
  k.block->RaiseEvent(&verloren);
  EXPECT_TRUE(k.block->get_CanCopy());
}

TEST(SelectableTextBlock, ACopyingHandlerThatDropsTheElement) {
  // Built in place, because the constructor's handler captures the object's address.
  std::optional<Auswahlbank> b(std::in_place, u"Hallo Welt");
  b->block->Waehle(0, 5);
  auto ablage = b->ablage;
  std::shared_ptr<SelectableTextBlock>* halter = &b->block;
  b->block->AddHandler(SelectableTextBlock::CopyingToClipboardEvent,
                       std::function<void(UIElement&, RoutedEventArgs&)>([&](UIElement&, RoutedEventArgs&) {
                         // Root, bank and test each hold on to the block, so all three let go
                         // here, while Copy is still running.
                         b->bank->wurzel->LoeseInhalt();
                         b->bank->inhalt.reset();
                         halter->reset();
                       }));
  // A raw pointer, so the call itself keeps nothing alive. It may dangle once Copy returns and is
  // not used again.
  auto* roh = b->block.get();
  EXPECT_FALSE(roh->Copy());  // detached by the handler: no input manager, no clipboard
  EXPECT_FALSE(ablage->text);
}

TEST(SelectableTextBlock, ATouchPressWaitsForTheMenuAndTripleClicksDoNotCapture) {
  Auswahlbank b(u"eins zwei drei");
  const double y = b.block->get_Layout()->Caret(0).Y + 5;
  b.block->Waehle(0, 3);
  b.bank->Druecke(b.X(6), y, 7, ZeigerArt::Touch);
  EXPECT_FALSE(b.block->get_CanCopy());  // a touch press clears the selection
  b.block->MenueOffen();                  // press and hold opened the menu
  // The menu selects the word under the finger: the press was at index 6, inside "zwei", which
  // runs from 5 to 9. The copy entry is then enabled at once.
  EXPECT_EQ(b.Auswahl(), std::make_pair(5, 9));
  EXPECT_TRUE(b.block->get_KopierenEintrag().IsEnabled);
  b.bank->Lasse(b.X(6), y, 7, ZeigerArt::Touch);
  for (int i = 0; i < 3; ++i) {
    b.bank->Druecke(b.X(1), y);
    // The third press gets no release, so the button is still down when the move arrives; a
    // captured pointer would drag the selection along.
    if (i < 2) b.bank->Lasse(b.X(1), y);
  }
  EXPECT_EQ(b.Auswahl(), std::make_pair(0, 14));
  // Not captured: a move away selects nothing new.
  b.bank->Bewege(b.X(12), y, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  EXPECT_EQ(b.Auswahl(), std::make_pair(0, 14));
}

TEST(SelectableTextBlock, CharacterRectangles) {
  Auswahlbank b(u"ab\U0001F600");
  const auto r = b.block->ZeichenRechteck(0);
  EXPECT_NEAR(r.X, b.X(0), 1e-9);
  // A character's rectangle reaches from its own caret position to the next one.
  EXPECT_NEAR(r.Width, b.X(1) - b.X(0), 1e-9);
  // 99 is far beyond the text; the answer is still a rectangle at least 1 wide. Without any text,
  // as below, the width is 0 instead.
  EXPECT_GE(b.block->ZeichenRechteck(99).Width, 1);
  Auswahlbank leer(u"");
  EXPECT_EQ(leer.block->ZeichenRechteck(0).Width, 0);
}

}  // namespace
}  // namespace ostrel::ui
