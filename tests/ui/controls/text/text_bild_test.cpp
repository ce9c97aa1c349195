// What text blocks draw, compared with goldens: wrapping, both ellipses, alignments,
// Arabic right to left, two-coloured runs, links in their states and selections; and a
// plain block's pixels against its layout drawn straight by the text engine.

#include <gtest/gtest.h>

#include <algorithm>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "text/text_formatierer.h"
#include "text/text_zeichner.h"
#include "ui/controls/text/text_block.h"
#include "ui/core/resource_dictionary.h"

namespace ostrel::ui {
namespace {

// Alpha is fixed at 255, so colours drawn over the white canvas do not mix with it except at
// smoothed edges.
graphics::BrushPtr Farbe(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, r, g, b});
}

// Family and size are set on the block itself, so the pictures do not hang on an inherited font. T
// lets the same helper build selectable blocks.
template <class T = TextBlock>
std::shared_ptr<T> Block(std::u16string text, std::u16string familie = u"DejaVu Sans") {
  auto t = std::make_shared<T>();
  t->SetValue(TextBlock::FontFamilyProperty, std::move(familie));
  t->SetValue(TextBlock::FontSizeProperty, 15.0);
  t->set_Text(std::move(text));
  return t;
}

struct Bild {
  raster::PixelFlaeche flaeche;
  Bild(int w, int h) : flaeche(w, h) {
    // Starts from opaque white. The surfaces compared at the end of the test skip this step, and
    // there 0 means that nothing was drawn.
    for (auto& p : flaeche.get_Pixel()) p = 0xFFFFFFFFu;
  }
  // Records the visual first; Close ends the recording and yields the drawing that is then
  // rasterised.
  void Zeichne(Visual& v) {
    graphics::DrawingContext dc;
    v.Zeichne(&dc);
    raster::Rasterisierer r;
    r.Zeichne(*dc.Close(), flaeche, flaeche.get_Gesamt(), 1.0);
  }
};

// The seven colours all differ, so a link or selection drawn in the wrong state changes the
// picture. The dictionary is set on the frame, and the blocks below it set none of these brushes
// themselves.
std::shared_ptr<ResourceDictionary> Farben() {
  auto d = ResourceDictionary::Neu();
  d->Setze<const graphics::Brush>(TextBlock::VerweisSchluessel(), Farbe(0, 90, 200));
  d->Setze<const graphics::Brush>(TextBlock::VerweisUeberSchluessel(), Farbe(0, 50, 140));
  d->Setze<const graphics::Brush>(TextBlock::VerweisGedruecktSchluessel(), Farbe(200, 0, 90));
  d->Setze<const graphics::Brush>(TextBlock::FokusAussenSchluessel(), Farbe(0, 0, 0));
  d->Setze<const graphics::Brush>(SelectableTextBlock::AuswahlFlaecheSchluessel(), Farbe(0, 120, 212));
  d->Setze<const graphics::Brush>(SelectableTextBlock::AuswahlFlaecheOhneFokusSchluessel(), Farbe(200, 200, 200));
  d->Setze<const graphics::Brush>(SelectableTextBlock::AuswahlTextSchluessel(), Farbe(255, 255, 255));
  return d;
}

TEST(TextBild, BlocksLinksAndSelections) {
  constexpr int W = 460, H = 420;
  auto rahmen = std::make_shared<test::Feld>("rahmen", W, H);
  rahmen->set_Resources(Farben());
  std::vector<std::shared_ptr<TextBlock>> bloecke;
  // The position and the block are appended together, so lagen and bloecke share one index.
  // AddVisualChild gets a raw pointer; bloecke keeps a shared one, which matters for the link
  // blocks whose local variable ends with each loop pass.
  auto dazu = [&](std::shared_ptr<TextBlock> t, Rect lage) {
    t->SetValue(FrameworkElement::WidthProperty, lage.Width);
    t->SetValue(FrameworkElement::HeightProperty, lage.Height);
    rahmen->AddVisualChild(t.get());
    rahmen->lagen.push_back(lage);
    // The move has to come last, since the lines above still use t.
    bloecke.push_back(std::move(t));
  };
  auto umbruch = Block(u"Ein längerer Satz, der an der Breite des Blocks in Zeilen umbricht.");
  umbruch->SetValue(TextBlock::TextWrappingProperty, TextWrapping::Wrap);
  dazu(umbruch, {10, 10, 200, 60});
  auto ende = Block(u"Installation wird vorbereitet und geprüft");
  ende->SetValue(TextBlock::TextTrimmingProperty, TextTrimming::CharacterEllipsis);
  dazu(ende, {230, 10, 200, 20});
  auto pfad = Block(u"/home/nutzer/projekte/ostrel/studio/datei.txt");
  pfad->SetValue(TextBlock::TextTrimmingProperty, TextTrimming::PathEllipsis);
  dazu(pfad, {230, 40, 200, 20});
  auto mitte = Block(u"zentriert");
  mitte->SetValue(TextBlock::TextAlignmentProperty, text::TextAusrichtung::Mitte);
  dazu(mitte, {10, 80, 200, 20});
  auto rechts = Block(u"rechtsbündig");
  rechts->SetValue(TextBlock::TextAlignmentProperty, text::TextAusrichtung::Rechts);
  dazu(rechts, {230, 80, 200, 20});
  auto arabisch = Block(u"مرحبا بالعالم", u"Noto Sans Arabic");
  // No alignment is set, so the picture shows where a right-to-left line stands by default.
  arabisch->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  dazu(arabisch, {10, 110, 200, 30});
  auto hebraeisch = Block(u"שלום עולם", u"Noto Sans Hebrew");
  hebraeisch->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  dazu(hebraeisch, {230, 110, 200, 30});
  auto bunt = Block(u"");
  // The trailing space belongs to the first run; the second follows on the same line in its own
  // colour.
  auto rot = std::make_shared<ui::Run>(u"rot ");
  rot->SetValue(TextElement::ForegroundProperty, Farbe(200, 30, 30));
  auto gruen = std::make_shared<ui::Run>(u"und grün");
  gruen->SetValue(TextElement::ForegroundProperty, Farbe(20, 140, 40));
  bunt->get_Inlines().Add(rot);
  bunt->get_Inlines().Add(gruen);
  dazu(bunt, {10, 150, 200, 20});
  std::vector<std::shared_ptr<Hyperlink>> links;
  for (int i = 0; i < 4; ++i) {
    auto t = Block(u"");
    t->get_Inlines().Add(std::make_shared<ui::Run>(u"Siehe "));
    links.push_back(std::make_shared<Hyperlink>(i == 0 ? u"schlicht" : i == 1 ? u"darüber" : i == 2 ? u"gedrückt" : u"fokussiert"));
    t->get_Inlines().Add(links.back());
    // The blocks start at x = 10, 120, 230 and 340, each 105 wide, so the last ends at 445, inside
    // the 460 of the frame. The 10.0 makes the sum a double, as the braces allow no narrowing from
    // int.
    dazu(t, {10.0 + 110 * i, 190, 105, 24});
  }
  // States are set on the links directly, without pointer events. Links 0, 1 and 3 share the mode
  // BeiZeiger but only 1 has the pointer over it, so the picture holds that mode both ways; link 2
  // keeps the default underline.
  links[1]->set_ZeigerUeber(true);
  links[1]->set_Unterstreichung(Hyperlink::Unterstreichung::BeiZeiger);
  links[2]->set_Gedrueckt(true);
  links[0]->set_Unterstreichung(Hyperlink::Unterstreichung::BeiZeiger);
  links[3]->set_Unterstreichung(Hyperlink::Unterstreichung::BeiZeiger);
  auto aktiv = Block<SelectableTextBlock>(u"Ausgewählt mit Fokus");
  dazu(aktiv, {10, 240, 200, 24});
  auto ruhig = Block<SelectableTextBlock>(u"Ausgewählt ohne Fokus");
  dazu(ruhig, {230, 240, 200, 24});
  auto gerade = Block(u"Gerade gezeichnet");
  dazu(gerade, {10, 300, 200, 24});

  test::Fensterbank bank(rahmen, W, H);
  // Both blocks select 0 to 10, the word "Ausgewählt", so the two selections differ only in their
  // state.
  aktiv->Waehle(0, 10);
  ruhig->Waehle(0, 10);
  // The one keyboard focus goes to a link below, so this block needs another way to look active.
  aktiv->set_MenueIstOffen(true);  // counts as active without focus
  // The last link takes keyboard focus: Tab walks the focusable elements in order.
  while (bank.eingabe.get_Fokus() != bloecke[11]->get_Verweise().at(0).get()) {
    // Ends the test if Tab goes unhandled; otherwise the loop would never finish. Eight blocks
    // come before the links, so index 11 is the fourth link block, "fokussiert".
    ASSERT_TRUE(bank.Taste(Key::Tab));
  }
  // The golden shows the focus frame, so its absence is reported here rather than as a mere pixel
  // difference.
  ASSERT_TRUE(bloecke[11]->get_Verweise()[0]->get_Fokusrahmen());
  bank.Layout();
  // Proves that the text really was too wide for its 200 units, so the golden shows a shortened
  // line.
  EXPECT_EQ(ende->Inhalt().back(), u'…');
  // Root, ellipsis, separator: leading folders were dropped, rather than the path being cut only
  // at its end.
  EXPECT_EQ(pfad->Inhalt().substr(0, 3), u"/…/");

  Bild bild(W, H);
  bild.Zeichne(*rahmen);
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/text/bloecke", W, H, bild.flaeche.get_Pixel()));

  // A plain block draws exactly its layout as the text engine draws it.
  raster::PixelFlaeche allein(W, H), straight(W, H);
  {
    graphics::DrawingContext dc;
    gerade->Zeichne(&dc);
    raster::Rasterisierer().Zeichne(*dc.Close(), allein, allein.get_Gesamt(), 1.0);
  }
  {
    graphics::DrawingContext dc;
    // The block draws itself at its place in the frame, {10, 300}, so the bare layout needs the
    // same shift to land on the same pixels.
    dc.PushTransform(graphics::Matrix::CreateTranslation(10, 300));
    // Brush and layout come from the block, so only the drawing is compared, not the formatting.
    text::TextZeichner::DrawTextLayout(&dc, TextElement::WirksamerVordergrund(gerade.get()), gerade->get_Layout(), 0, 0);
    dc.Pop();
    raster::Rasterisierer().Zeichne(*dc.Close(), straight, straight.get_Gesamt(), 1.0);
  }
  EXPECT_TRUE(std::equal(allein.get_Pixel().begin(), allein.get_Pixel().end(), straight.get_Pixel().begin()));
  // Two empty surfaces would also be equal; this makes sure that something was drawn.
  EXPECT_TRUE(std::any_of(allein.get_Pixel().begin(), allein.get_Pixel().end(), [](auto p) { return p != 0; }));
}

}  // namespace
}  // namespace ostrel::ui
