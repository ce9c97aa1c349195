// Cell text: the buffer written from the first difference, the fast path and the
// formatter path, shortening on both, the fallback ellipsis, alignment, the data-grid
// registrations, allocation-free rewrites and redraws, and pictures of both paths.

#include "ui/controls/text/zelltext.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/fehler.h"
#include "bench/zuteilungen.h"
#include "graphics/zeichenliste.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "text/schrift.h"
#include "text/schriftbibliothek.h"
#include "text/text_formatierer.h"

namespace ostrel::ui {
namespace {

// These tests drive a cell text directly, without a window, and read back which path it took, how
// much text it kept and what it drew. A cell is built, laid out at a chosen width, then queried or
// rendered, and the layout has to come first because the path and the shortening are checked
// against that width. Expected widths come from the formatter rather than from fixed numbers, so
// the formatter serves as the reference for the fast path. The last test also compares rendered
// pixels.
constexpr double Unendlich = std::numeric_limits<double>::infinity();

std::shared_ptr<Zelltext> Zelle(std::u16string_view text, std::u16string familie = u"DejaVu Sans") {
  auto z = std::make_shared<Zelltext>();
  z->SetValue(TextElement::FontFamilyProperty, std::move(familie));
  z->SetValue(TextElement::FontSizeProperty, 14.0);
  z->SetzeText(text);
  return z;
}

// Measures with the library and font the cell itself resolves, and with unlimited width so that
// nothing wraps or is cut. The size 14 repeats the one set in Zelle; if only one of them changes,
// every width derived here stops matching the cells.
double Breite(const Zelltext& z, std::u16string_view s) {
  const text::TextFormatierer f(TextElement::WirksameBibliothek(&z));
  return f.Formatiere(s, TextElement::LoeseSchrift(&z), text::TextAusrichtung::Anfang, 14, Unendlich).Breite;
}

void Ordne(UIElement& e, double w, double h = 24) {
  e.Measure(w, h);
  e.Arrange(0, 0, w, h);
}

// Calls OnRender directly, so the list holds the cell's own commands and nothing else; tests rely
// on that when they count commands.
std::shared_ptr<const graphics::DrawingList> Zeichnung(Zelltext& z) {
  graphics::DrawingContext dc;
  z.OnRender(dc);
  return dc.Close();
}

TEST(Zelltext, TheBufferAndItsLimits) {
  auto z = Zelle(u"");
  const auto v0 = z->get_Version();
  z->SetzeText(u"12");
  z->SetzeText(u"12");
  // Two writes, one step: the second "12" equals the buffer and must leave the version alone.
  EXPECT_EQ(z->get_Version(), v0 + 1);
  // CR and LF together become one space, so four code units shrink to three.
  z->SetzeText(u"1\r\n2");
  EXPECT_EQ(z->get_Text(), u"1 2");
  // Tab and U+2028 each turn into a space, while the vertical tab is kept as it is.
  z->SetzeText(u"a\tb\u2028c\vd");
  EXPECT_EQ(z->get_Text(), u"a b c\vd");
  z->SetzeText(std::u16string(5000, u'x'));
  EXPECT_EQ(z->get_Text().size(), 4096u);
  // The emoji is a surrogate pair at indexes 4095 and 4096, so a plain cut at 4096 would keep half
  // of it. The pair is dropped whole, and the "z" behind it goes too, leaving 4095 units.
  std::u16string paar(4095, u'y');
  paar += u"\U0001F600z";
  z->SetzeText(paar);
  EXPECT_EQ(z->get_Text(), std::u16string(4095, u'y'));
  // A short text after a long one must leave no tail of the old buffer.
  z->SetzeText(u"ab");
  EXPECT_EQ(z->get_Text(), u"ab");
  EXPECT_THROW(z->SetValue(Zelltext::TextAlignmentProperty, text::TextAusrichtung::Blocksatz), ArgumentFehler);
}

TEST(Zelltext, FastPathAndFormatterPath) {
  struct Fall {
    const char* was;
    std::u16string text;
    std::u16string familie;
    // The "right to left" row reuses the Latin text of the first row, so the flow direction alone
    // accounts for leaving the fast path.
    bool rtl, schnell;
  } faelle[] = {
      {"Latin", u"März", u"DejaVu Sans", false, true},
      {"digits and dashes", u"12–31 €", u"DejaVu Sans", false, true},
      {"Arabic", u"مرحبا", u"Noto Sans Arabic", false, false},
      {"combining accent", u"e\u0301", u"DejaVu Sans", false, false},
      {"emoji", u"\U0001F600", u"DejaVu Sans", false, false},
      {"right to left", u"März", u"DejaVu Sans", true, false},
  };
  for (const auto& f : faelle) {
    auto z = Zelle(f.text, f.familie);
    if (f.rtl) z->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
    Ordne(*z, 300);
    EXPECT_EQ(z->get_Schnell(), f.schnell) << f.was;
  }
  // A trailing space does not count on the fast path; the width equals the formatter's.
  auto z = Zelle(u"März ");
  Ordne(*z, 300);
  ASSERT_TRUE(z->get_Schnell());
  EXPECT_NEAR(z->get_Wunschgroesse().Width, Breite(*z, u"März"), 1e-6);
}

TEST(Zelltext, ShorteningOnBothPaths) {
  auto z = Zelle(u"Donnerstag");
  // Room for four letters and the ellipsis; the extra 0.5 absorbs rounding but is too little for a
  // fifth letter.
  Ordne(*z, Breite(*z, u"Donn…") + 0.5);
  ASSERT_TRUE(z->get_Schnell());
  EXPECT_TRUE(z->get_Gekuerzt());
  EXPECT_EQ(z->get_Behalten(), 4);
  Ordne(*z, 3);
  EXPECT_TRUE(z->get_Gekuerzt());
  EXPECT_EQ(z->get_Behalten(), 0);  // the ellipsis alone
  auto l = Zeichnung(*z);
  ASSERT_EQ(l->get_Commands().size(), 1u);
  EXPECT_EQ(l->get_Commands()[0].GlyphRun->get_Count(), 1);
  // The same cell laid out wide again must drop its shortened state.
  Ordne(*z, 300);
  EXPECT_FALSE(z->get_Gekuerzt());
  // A space before the cut never ends the kept text.
  auto s = Zelle(u"Mo Dienstag");
  // Half a unit too narrow for the "D", so the cut falls after "Mo " at 3; the space is then
  // dropped and 2 remain.
  Ordne(*s, Breite(*s, u"Mo D…") - 0.5);
  EXPECT_EQ(s->get_Behalten(), 2);

  auto v = Zelle(u"e\u0301tude longue");
  Ordne(*v, Breite(*v, u"e\u0301tude…") + 0.5);
  ASSERT_FALSE(v->get_Schnell());
  EXPECT_TRUE(v->get_Gekuerzt());
  // The count is in UTF-16 units: "étude" shows five letters, but the accent is a unit of its own,
  // which makes 6.
  EXPECT_EQ(v->get_Behalten(), 6);
  Ordne(*v, 2);
  EXPECT_EQ(v->get_Behalten(), 0);
}

TEST(Zelltext, AFontWithoutTheEllipsisTakesItFromTheFallback) {
  // A library of its own with just two fonts, so the ellipsis can come only from the second one.
  auto bibliothek = std::make_shared<text::Schriftbibliothek>(1 << 26, 100, 100, 1 << 22, 1 << 28);
  ASSERT_GT(bibliothek->HinzufuegenDatei(OSTREL_OHNE_AUSLASSUNG, 0), 0);
  ASSERT_GT(bibliothek->HinzufuegenDatei("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0), 0);
  auto z = Zelle(u"Donnerstag", u"Ostrel Ohne Auslassung");
  z->SetValue(TextElement::SchriftbibliothekProperty, bibliothek);
  Ordne(*z, 50);
  ASSERT_TRUE(z->get_Schnell());
  ASSERT_TRUE(z->get_Gekuerzt());
  // Glyph 0 shows that the cell's font really lacks U+2026; otherwise the two runs below would
  // prove nothing about the fallback.
  EXPECT_EQ(TextElement::LoeseSchrift(z.get())->get_Font()->Cmap().GlyphOderNull(0x2026), 0);
  const auto l = Zeichnung(*z);
  ASSERT_EQ(l->get_Commands().size(), 2u);  // the kept glyphs, then the fallback's "…"
  EXPECT_EQ(l->get_Commands()[0].GlyphRun->get_Count(), z->get_Behalten());
  EXPECT_NE(l->get_Commands()[1].GlyphRun->get_Typeface(), l->get_Commands()[0].GlyphRun->get_Typeface());
}

TEST(Zelltext, AlignmentCentresTheDrawnWidth) {
  auto z = Zelle(u"Donnerstag");
  z->SetValue(Zelltext::TextAlignmentProperty, text::TextAusrichtung::Mitte);
  // The cell is shortened and about 0.5 is left over. Alignment has to share out that remainder,
  // measured from the drawn "Donn…" and not from the full word.
  const double w = Breite(*z, u"Donn…") + 0.5;
  Ordne(*z, w, 40);
  // Only sets the alignment and draws again, with no new layout in between, so a change has to
  // show in the next drawing.
  auto ursprung = [&](text::TextAusrichtung a) {
    z->SetValue(Zelltext::TextAlignmentProperty, a);
    const auto l = Zeichnung(*z);
    return std::pair{l->get_Commands()[0].GlyphRun->get_OriginX(), l->get_Commands()[0].GlyphRun->get_OriginY()};
  };
  const auto links = ursprung(text::TextAusrichtung::Links);
  const auto rechts = ursprung(text::TextAusrichtung::Rechts);
  const auto mitte = ursprung(text::TextAusrichtung::Mitte);
  EXPECT_EQ(links.first, 0);
  EXPECT_GT(rechts.first, 0);
  EXPECT_NEAR(mitte.first, rechts.first / 2, 1e-9);
  // Centred vertically: 20 more room moves the baseline down by 10.
  Ordne(*z, w, 60);
  EXPECT_NEAR(ursprung(text::TextAusrichtung::Mitte).second - mitte.second, 10, 1e-9);
}

TEST(Zelltext, RewritingUnchangedTextAndRedrawingAllocateNothing) {
  auto z = Zelle(u"17");
  Ordne(*z, 40);
  // A first drawing outside the count, so that work done only once is not charged to the loops
  // below.
  Zeichnung(*z);
  const auto liste = graphics::DrawingList::CreateReusable();
  graphics::DrawingContext dc;
  dc.Open(liste);
  const long vorher = zuteilungen.load();
  for (int i = 0; i < 100; ++i) z->SetzeText(u"17");
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  // Drawing a warm fast-path cell into a context that reuses its list.
  for (int i = 0; i < 20; ++i) z->OnRender(dc);
  // The uncounted round of 20 drawings lets the reusable list grow to the size the counted round
  // needs. The counter is read after reopening, so only the drawing itself is measured.
  dc.Close();
  dc.Open(liste);
  const auto v = zuteilungen.load();
  for (int i = 0; i < 20; ++i) z->OnRender(dc);
  EXPECT_EQ(zuteilungen.load() - v, 0);
  EXPECT_TRUE(z->get_Schnell());
}

TEST(Zelltext, DataGridRegistrations) {
  DataGridRow r;
  EXPECT_FALSE(r.GetValue(DataGridRow::IsSelectedPropertyKey->get_Property()));
  EXPECT_EQ(r.GetValue(DataGridRow::AlternationIndexPropertyKey->get_Property()), 0);
  EXPECT_FALSE(r.GetValue(UIElement::FocusableProperty));
  EXPECT_FALSE(r.GetValue(UIElement::IsTabStopProperty));
  DataGridColumnHeader k;
  EXPECT_FALSE(k.GetValue(UIElement::FocusableProperty));
  EXPECT_FALSE(k.GetValue(UIElement::IsTabStopProperty));
  // The value is an optional, so false here means that no sort direction is set.
  EXPECT_FALSE(k.GetValue(DataGridColumnHeader::SortDirectionPropertyKey->get_Property()));
  k.SetValue(DataGridColumnHeader::SortDirectionPropertyKey, std::optional(ListSortDirection::Descending));
  EXPECT_EQ(k.GetValue(DataGridColumnHeader::SortDirectionPropertyKey->get_Property()), ListSortDirection::Descending);
  EXPECT_EQ(static_cast<int>(ListSortDirection::Descending), 1);
  EXPECT_EQ(NameVon(ListSortDirection::Ascending), "Ascending");
}

TEST(Zelltext, PicturesOfBothPathsAndTheFastPathEqualsOneGlyphRun) {
  constexpr int W = 300, H = 60;
  raster::PixelFlaeche bild(W, H);
  for (auto& p : bild.get_Pixel()) p = 0xFFFFFFFFu;
  raster::Rasterisierer r;
  // The cell draws relative to its own origin; the pushed translation puts it in its place in the
  // shared picture, and Pop must balance it before the list is closed.
  auto male = [&](Zelltext& z, double x, double y, double w) {
    Ordne(z, w, 24);
    graphics::DrawingContext dc;
    dc.PushTransform(graphics::Matrix::CreateTranslation(x, y));
    z.OnRender(dc);
    dc.Pop();
    r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  };
  auto schnell = Zelle(u"Donnerstag");
  male(*schnell, 5, 5, 60);
  auto voll = Zelle(u"e\u0301tude longue");
  male(*voll, 150, 5, 60);
  auto ganz = Zelle(u"31");
  ganz->SetValue(Zelltext::TextAlignmentProperty, text::TextAusrichtung::Mitte);
  male(*ganz, 5, 32, 40);
  EXPECT_TRUE(schnell->get_Schnell());
  EXPECT_FALSE(voll->get_Schnell());
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/text/zellen", W, H, bild.get_Pixel()));

  // The fast-path cell is one glyph run: drawn straight, the same pixels.
  raster::PixelFlaeche a(80, 30), b(80, 30);
  {
    graphics::DrawingContext dc;
    // Still uses the 40 by 24 layout from the picture above, now without a translation.
    ganz->OnRender(dc);
    r.Zeichne(*dc.Close(), a, a.get_Gesamt(), 1.0);
  }
  {
    const auto& lauf = *ganz->get_Lauf();
    // Rebuilt from the run's parts, including its origin, so the copy lands on the same pixels
    // without going through the cell's drawing code.
    auto kopie = std::make_shared<const graphics::GlyphRun>(lauf.get_Typeface(), lauf.get_GlyphIds(), lauf.get_Positions(),
                                                            lauf.get_EmSize(), lauf.get_OriginX(), lauf.get_OriginY());
    graphics::DrawingContext dc;
    dc.DrawGlyphRun(TextElement::get_StandardVordergrund(), kopie);
    r.Zeichne(*dc.Close(), b, b.get_Gesamt(), 1.0);
  }
  EXPECT_TRUE(std::equal(a.get_Pixel().begin(), a.get_Pixel().end(), b.get_Pixel().begin()));
  // Two blank surfaces would also be equal, so at least one pixel must have been painted.
  EXPECT_TRUE(std::any_of(a.get_Pixel().begin(), a.get_Pixel().end(), [](auto p) { return p != 0; }));
}

}  // namespace
}  // namespace ostrel::ui
