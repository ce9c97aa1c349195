// What text boxes draw, compared with a golden: placeholder, caret, selection with and
// without focus, composition underline, spelling waves, a wrapped box scrolled down and
// Hebrew right to left with its caret; and a box's text against its layout drawn
// straight by the text engine.

#include <gtest/gtest.h>

#include <algorithm>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "text/text_zeichner.h"
#include "ui/controls/text/text_ansicht.h"
#include "ui/controls/text/text_box.h"

namespace ostrel::ui {
namespace {

// Puts nine text boxes into one 460 by 300 frame, brings each into its own state and compares the
// rendered pixels with a stored picture. Box fixes font, size, border and padding, and dazu places
// the result in the frame. Focus, selections and the composition are set once the bank exists, and
// layout runs again before anything is drawn. After that the view of one plain box is drawn alone
// and has to match, pixel for pixel, a layout of the same text made directly. Both ways end in the
// same rasteriser at scale 1.0, so a difference can only come from what was recorded.
graphics::BrushPtr Farbe(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, r, g, b});
}

// Rejects exactly two words and accepts all others, so the waves in the picture do not depend on
// any installed dictionary. The answers never change, and so get_Stand can stay at 0.
class Pruefer : public rechtschreibung::IRechtschreibpruefer {
 public:
  int get_Stand() const override { return 0; }
  bool IstBekannt(std::u16string_view w) override { return w != u"Fehlr" && w != u"Wort"; }
  std::vector<std::u16string> Vorschlaege(std::u16string_view) override { return {}; }
  void Hinzufuegen(std::u16string_view) override {}
  void Ignoriere(std::u16string_view) override {}
};

std::shared_ptr<TextBox> Box(std::u16string text, std::u16string familie = u"DejaVu Sans") {
  auto b = std::make_shared<TextBox>();
  b->SetValue(TextBox::FontFamilyProperty, std::move(familie));
  b->SetValue(TextBox::FontSizeProperty, 15.0);
  b->SetValue(Control::BorderBrushProperty, Farbe(120, 120, 120));
  b->SetValue(Control::BorderThicknessProperty, Thickness(1));
  b->SetValue(Control::PaddingProperty, Thickness(4, 2, 4, 2));
  b->set_Text(std::move(text));
  return b;
}

// Records the visual and rasterises it over what the surface already holds, so a caller that wants
// a background fills it beforehand.
void Zeichne(Visual& v, raster::PixelFlaeche& f) {
  graphics::DrawingContext dc;
  v.Zeichne(&dc);
  raster::Rasterisierer().Zeichne(*dc.Close(), f, f.get_Gesamt(), 1.0);
}

TEST(TextBoxBild, StatesInOneFrame) {
  constexpr int W = 460, H = 300;
  auto rahmen = std::make_shared<test::Feld>("rahmen", W, H);
  std::vector<std::shared_ptr<TextBox>> boxen;
  // The frame gets one entry in lagen per child, in the same order, so both have to be added
  // together. It takes only a raw pointer; boxen keeps the boxes alive.
  auto dazu = [&](std::shared_ptr<TextBox> b, Rect lage) {
    b->SetValue(FrameworkElement::WidthProperty, lage.Width);
    b->SetValue(FrameworkElement::HeightProperty, lage.Height);
    rahmen->AddVisualChild(b.get());
    rahmen->lagen.push_back(lage);
    boxen.push_back(b);
    return b;
  };
  auto platzhalter = dazu(Box(u""), {10, 10, 200, 26});
  platzhalter->SetValue(Control::TemplateProperty, TextBoxBase::get_PlatzhalterVorlage());
  platzhalter->SetValue(TextBoxBase::PlaceholderTextProperty, std::u16string(u"Komponenten suchen"));
  auto caret = dazu(Box(u"Mit Caret"), {230, 10, 200, 26});
  auto fokus = dazu(Box(u"Auswahl mit Fokus"), {10, 50, 200, 26});
  auto ohne = dazu(Box(u"Auswahl ohne Fokus"), {230, 50, 200, 26});
  auto komp = dazu(Box(u"ab"), {10, 90, 200, 26});
  auto welle = dazu(Box(u"Ein Fehlr im Wort"), {230, 90, 200, 26});
  welle->SetValue(TextBoxBase::SpellCheckDictionaryProperty, RechtschreibprueferPtr(std::make_shared<Pruefer>()));
  welle->SetValue(TextBoxBase::IsSpellCheckEnabledProperty, true);
  auto umbruch = dazu(Box(u"Ein längerer Text, der in dieser Box in mehrere Zeilen umbricht und "
                          u"deshalb nach unten gescrollt wird, bis das Ende sichtbar ist."),
                      {10, 130, 200, 60});
  umbruch->SetValue(TextBoxBase::TextWrappingProperty, TextWrapping::Wrap);
  auto hebraeisch = dazu(Box(u"שלום עולם", u"Noto Sans Hebrew"), {230, 130, 200, 30});
  hebraeisch->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  auto gerade = dazu(Box(u"Gerade gezeichnet"), {10, 220, 200, 26});

  test::Fensterbank bank(rahmen, W, H);
  // Selects the same first 7 characters, "Auswahl", as in the focused box, so the picture shows
  // the two selection looks side by side.
  ohne->Select(0, 7);
  fokus->Focus();
  fokus->Select(0, 7);
  TextCompositionEventArgs k(UIElement::TextCompositionEvent);
  // The caret goes between a and b first, since the composition is inserted there. The event is
  // handed straight to the box, which does not have the focus; cursor 3 is the end of the three
  // composed characters.
  komp->Select(1, 0);
  k.Phase = 1;
  k.KompositionsText = u"かんじ";
  k.KompositionsCursor = 3;
  TextBoxBase::Komposition(*komp, k);
  // Puts the caret at the very end, which makes the box scroll down; the offset check below relies
  // on it.
  umbruch->Select(umbruch->get_Puffer().Laenge, 0);
  hebraeisch->Select(2, 0);
  caret->Select(3, 0);
  bank.Layout();
  bank.Layout();
  // The two carets that are not focused are shown for the picture.
  for (auto* b : {caret.get(), hebraeisch.get()})
    b->get_Ansicht().get_Caret().SetValue(Visual::VisibilityProperty, Visibility::Visible);
  ASSERT_NE(umbruch->get_Inhaltstraeger(), nullptr);
  EXPECT_GT(umbruch->get_Inhaltstraeger()->get_Offset().Y, 0);
  EXPECT_TRUE(platzhalter->GetValue(TextBoxBase::PlatzhalterSichtbarProperty));

  raster::PixelFlaeche bild(W, H);
  // Opaque white, so the soft edges of the glyphs blend against a known ground.
  for (auto& p : bild.get_Pixel()) p = 0xFFFFFFFFu;
  Zeichne(*rahmen, bild);
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/text/textboxen", W, H, bild.get_Pixel()));

  // The text of an unfocused box is exactly one layout of its whole text as the text
  // engine draws it.
  auto& ansicht = gerade->get_Ansicht();
  // Uses the box's own font, alignment and size and the width the view formats for, so that the
  // lines come out alike. The box's outer width would be too large, as border and padding take
  // their share.
  const text::TextLayout ganz =
      text::TextFormatierer(TextElement::WirksameBibliothek(gerade.get()), false)
          .Formatiere(gerade->get_Puffer().get_Text(), TextElement::LoeseSchrift(gerade.get()),
                      gerade->GetValue(TextBoxBase::TextAlignmentProperty), TextElement::WirksameGroesse(gerade.get()),
                      ansicht.get_Formatbreite());
  // Neither surface is filled, so a pixel nothing was drawn on stays 0; the last check counts on
  // that.
  raster::PixelFlaeche allein(W, H), straight(W, H);
  Zeichne(ansicht, allein);
  {
    graphics::DrawingContext dc;
    const graphics::Rect& o = ansicht.get_Lage();
    // The view draws at its place inside the box, the bare layout at 0, 0. Shifting by the view's
    // position brings both onto the same pixels.
    dc.PushTransform(graphics::Matrix::CreateTranslation(o.X, o.Y));
    text::TextZeichner::DrawTextLayout(&dc, TextElement::WirksamerVordergrund(gerade.get()), &ganz, 0, 0);
    dc.Pop();
    raster::Rasterisierer().Zeichne(*dc.Close(), straight, straight.get_Gesamt(), 1.0);
  }
  EXPECT_TRUE(std::equal(allein.get_Pixel().begin(), allein.get_Pixel().end(), straight.get_Pixel().begin()));
  // Two empty pictures would be equal as well; this makes sure that text was drawn at all.
  EXPECT_TRUE(std::any_of(allein.get_Pixel().begin(), allein.get_Pixel().end(), [](auto p) { return p != 0; }));
}

}  // namespace
}  // namespace ostrel::ui
