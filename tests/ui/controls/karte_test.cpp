// Cards: defaults, the shadow per elevation, edge and face brushes with their theme
// fallbacks, the click by pointer (press and release over the card) and key, and a
// picture of cards at elevations 0 to 5.
#include <gtest/gtest.h>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/controls/card.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Alpha comes first, as in graphics::Color: Farbe(255, 1, 2, 3) is an opaque, nearly black brush.
graphics::BrushPtr Farbe(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{a, r, g, b});
}
// The cast is unchecked, so p must be non-null and hold a SolidColorBrush; with another kind of
// brush the read is undefined.
graphics::Color FarbeVon(const graphics::BrushPtr& p) {
  return static_cast<const graphics::SolidColorBrush&>(*p).get_Color();
}

TEST(Card, StandardwerteSchattenUndPinsel) {
  Fluent::Installiere();
  auto c = std::make_shared<Card>();
  EXPECT_FALSE(c->GetValue(UIElement::FocusableProperty));
  EXPECT_EQ(c->GetValue(Control::PaddingProperty), Thickness(16));
  EXPECT_EQ(c->GetValue(Control::CornerRadiusProperty), CornerRadius(8));
  EXPECT_EQ(c->GetValue(Control::BorderThicknessProperty), Thickness(1));
  EXPECT_EQ(c->GetValue(Card::ElevationProperty), 1);
  // The two neighbours of the range 0 to 5: setting either must throw instead of being clamped.
  for (std::int32_t e : {-1, 6}) EXPECT_THROW(c->SetValue(Card::ElevationProperty, e), ArgumentFehler) << e;
  struct Fall {
    std::int32_t e;
    std::uint8_t alpha;
  };
  // The expected alphas fit 14 per step of elevation: 3 * 14 = 42 and 5 * 14 = 70.
  for (const auto& f : {Fall{0, 0}, Fall{3, 42}, Fall{5, 70}}) {
    c->SetValue(Card::ElevationProperty, f.e);
    // Elevation 3 gives (0, 3, 0, -3): the opposite margins shift the shadow down by 3 and keep
    // its height.
    EXPECT_EQ(Card::SchattenRand(*c), Thickness(0, f.e, 0, -f.e));
    EXPECT_EQ(FarbeVon(Card::SchattenPinsel(*c)), (graphics::Color{f.alpha, 0, 0, 0}));
  }
  // No BorderBrush and no Background: the Fluent theme's edge and surface.
  EXPECT_EQ(FarbeVon(Card::KantenPinsel(*c)), (graphics::Color{0x0F, 0, 0, 0}));
  EXPECT_EQ(FarbeVon(Card::FlaechenPinsel(*c)), (graphics::Color{0xB3, 255, 255, 255}));
  // And no "Fluent.Rand" in a theme without entries: light grey and white.
  c->SetValue(FrameworkElement::ThemeProperty, ThemePtr(std::make_shared<Theme>(u"Leer")));
  EXPECT_EQ(FarbeVon(Card::KantenPinsel(*c)), (graphics::Color{255, 229, 229, 229}));
  EXPECT_EQ(FarbeVon(Card::FlaechenPinsel(*c)), (graphics::Color{255, 255, 255, 255}));
  c->ClearValue(FrameworkElement::ThemeProperty);
  auto d = ResourceDictionary::Neu();
  d->Setze<const graphics::Brush>(Card::FlaecheUeber(), Farbe(255, 1, 2, 3));
  c->set_Resources(d);
  c->SetValue(Card::IsClickableProperty, true);
  // Focusable was false at the start and is not set here, so its change comes from IsClickable
  // alone.
  EXPECT_TRUE(c->GetValue(UIElement::FocusableProperty));
  EXPECT_EQ(AutomationDaten::Von(c.get()).get_Rolle(), AutomationRolle::Schaltflaeche);
  EXPECT_EQ(AutomationDaten::Von(c.get()).get_Aktionen(), AutomationAktionen::Ausloesen);
}

TEST(Card, KlickNurWennKlickbar) {
  Fluent::Installiere();
  auto c = std::make_shared<Card>();
  c->set_Content(u"Karte");
  // The count runs on through the whole test, so each check below states a total, not a
  // difference.
  int klicks = 0;
  c->AddHandler(Card::ClickEvent, [&](UIElement&, RoutedEventArgs&) { ++klicks; });
  Fensterbank w(c, 200, 100);
  w.Druecke(50, 30);
  w.Lasse(50, 30);
  w.Taste(Key::Enter);
  EXPECT_EQ(klicks, 0);  // not clickable: ignored
  c->SetValue(Card::IsClickableProperty, true);
  w.Layout();
  w.Druecke(50, 30);
  // Pressed is visible only between press and release, and the click has not been counted yet.
  EXPECT_TRUE(c->get_Gedrueckt());
  w.Lasse(50, 30);
  EXPECT_EQ(klicks, 1);
  w.Druecke(50, 30);
  w.Lasse(500, 30);  // released outside
  EXPECT_EQ(klicks, 1);
  // Keys go to the focused element; without focus the key checks below would prove nothing, hence
  // ASSERT.
  ASSERT_TRUE(w.eingabe.Fokussiere(c.get()));
  w.Taste(Key::Space);
  // The total may rise by one for both keys together: Space clicks, Enter held with Shift does
  // not.
  w.Taste(Key::Enter, ModifierKeys::Shift);
  EXPECT_EQ(klicks, 2);
}

TEST(Card, BildJeErhebung) {
  Fluent::Installiere();
  // One cell of 90 by 90 per elevation. A card of 76 by 70 at (7, 6) leaves 7 on both sides and 14
  // below for the shadow.
  raster::PixelFlaeche bild(6 * 90, 90);
  for (auto& p : bild.get_Pixel()) p = 0xFFF3F3F3u;
  raster::Rasterisierer r;
  for (int e = 0; e <= 5; ++e) {
    auto c = std::make_shared<Card>();
    c->SetValue(Card::ElevationProperty, e);
    c->SetValue(Control::PaddingProperty, Thickness(8));
    // The card stands in no window, so the test must run Measure and then Arrange itself before
    // drawing.
    c->Measure(76, 70);
    c->Arrange(0, 0, 76, 70);
    graphics::DrawingContext dc;
    dc.PushTransform(graphics::Matrix::CreateTranslation(7 + e * 90, 6));
    c->Zeichne(&dc);
    dc.Pop();
    r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  }
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/controls/karten", 6 * 90, 90, bild.get_Pixel()));
  // Below a card of elevation 5 lies its shadow; elevation 0 leaves the background.
  EXPECT_NE(bild.get_Pixel()[(6 + 72) * 540 + 5 * 90 + 40], 0xFFF3F3F3u);
  // Row 78 is two below the card's bottom edge at 6 + 70 = 76. Elevation 5 moves the shadow's edge
  // down to 81, so cell 5 is tinted there and cell 0 is not.
  EXPECT_EQ(bild.get_Pixel()[(6 + 72) * 540 + 40], 0xFFF3F3F3u);
}

}  // namespace
}  // namespace ostrel::ui
