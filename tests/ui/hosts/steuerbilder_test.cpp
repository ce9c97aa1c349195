// The controls' faces in a real window frame: borders, an expander closed and open,
// cards per elevation and the built-in icons, laid out in one window on the headless
// host, presented through the window binding and the per-window renderer. The frame
// must equal the golden and, pixel for pixel, the same tree recorded once and
// rasterised straight onto the host's clear colour: the host adds nothing and loses
// nothing on the way to the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/pinsel.h"
#include "raster/rasterisierer.h"
#include "tests/ui/hosts/gezeigt_sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/controls/card.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/symbole.h"
#include "ui/controls/text/text_element.h"
#include "ui/hosts/fensterbindung.h"
#include "ui/hosts/headless/headless_host.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui {
namespace {

graphics::BrushPtr Farbe(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, r, g, b});
}

constexpr int Breite = 720, Hoehe = 330;

// One window of every face, placed by fixed rectangles so that a layout change in a
// panel cannot move the picture.
struct Schaufenster {
  std::shared_ptr<test::Feld> tafel = test::NeuesFeld("tafel");
  std::vector<std::shared_ptr<UIElement>> teile;

  void Lege(std::shared_ptr<UIElement> e, Rect r) {
    tafel->AddVisualChild(e.get());
    tafel->lagen.push_back(r);
    teile.push_back(std::move(e));
  }

  Schaufenster() {
    Fluent::Installiere();
    tafel->SetValue(TextElement::ForegroundProperty, Farbe(24, 24, 24));

    const CornerRadius radien[] = {CornerRadius(0), CornerRadius(8), CornerRadius(2, 12, 0, 6)};
    const Thickness dicken[] = {Thickness(1), Thickness(3), Thickness(1, 3, 0, 2)};
    for (int i = 0; i < 9; ++i) {
      auto b = std::make_shared<Border>();
      b->SetValue(Border::BackgroundProperty, Farbe(250, 236, 200));
      b->SetValue(Border::BorderBrushProperty, Farbe(150, 90, 30));
      b->SetValue(Border::CornerRadiusProperty, radien[i / 3]);
      b->SetValue(Border::BorderThicknessProperty, dicken[i % 3]);
      Lege(b, {8.0 + i * 60, 8, 52, 44});
    }

    for (int offen = 0; offen < 2; ++offen) {
      auto e = std::make_shared<Expander>();
      e->set_Header(u"Mehr");
      auto inhalt = std::make_shared<Border>();
      inhalt->SetValue(Border::BackgroundProperty, Farbe(200, 225, 250));
      inhalt->SetValue(FrameworkElement::HeightProperty, 60.0);
      e->set_Content(inhalt);
      e->SetValue(Control::BackgroundProperty, Farbe(235, 235, 235));
      e->SetValue(Control::PaddingProperty, Thickness(6));
      e->set_IsExpanded(offen == 1);
      Lege(e, {8.0 + offen * 220, 62, 200, 110});
    }

    for (int stufe = 0; stufe <= 5; ++stufe) {
      auto c = std::make_shared<Card>();
      c->SetValue(Card::ElevationProperty, stufe);
      c->SetValue(Control::PaddingProperty, Thickness(8));
      Lege(c, {450.0 + (stufe % 3) * 88, 62.0 + (stufe / 3) * 58, 76, 50});
    }

    // Every icon at 16 and at 24 pixels.
    for (std::size_t i = 0; i < 2 * Symbole::Anzahl; ++i) {
      auto p = std::make_shared<PathIcon>();
      p->SetValue(PathIcon::DataProperty, Symbole::Alle()[i % Symbole::Anzahl]);
      const bool klein = i < Symbole::Anzahl;
      const std::size_t n = klein ? i : i - Symbole::Anzahl, jeZeile = klein ? 35 : 25;
      const double x = 8.0 + static_cast<double>(n % jeZeile) * (klein ? 20 : 28);
      const double y = (klein ? 186.0 : 232.0) + static_cast<double>(n / jeZeile) * (klein ? 22 : 31);
      Lege(p, {x, y, klein ? 16.0 : 24.0, klein ? 16.0 : 24.0});
    }
  }
};

TEST(Steuerbilder, DieGesichterImFensterGleichDemSollbildUndDerGeradenZeichnung) {
  Schaufenster s;
  HeadlessHost host;
  FensterOptionen o;
  o.Breite = Breite;
  o.Hoehe = Hoehe;
  auto fenster = host.ErzeugeHeadlessFenster(o);
  auto bindung = std::make_unique<Fensterbindung>(*fenster, s.tafel);
  ASSERT_TRUE(fenster->Takte(16));
  EXPECT_TRUE(test::GezeigtWieSollbild(*fenster, "ui/hosts/steuerbilder"));

  // The same tree, laid out by the window, recorded once and rasterised onto white.
  raster::PixelFlaeche gerade(Breite, Hoehe);
  std::fill(gerade.get_Pixel().begin(), gerade.get_Pixel().end(), 0xFFFFFFFFu);
  graphics::DrawingContext dc;
  s.tafel->Zeichne(&dc);
  raster::Rasterisierer r;
  r.Zeichne(*dc.Close(), gerade, gerade.get_Gesamt(), 1.0);
  const auto& gezeigt = fenster->get_GezeigteFlaeche()->get_Pixel();
  ASSERT_EQ(gezeigt.size(), gerade.get_Pixel().size());
  std::size_t anders = 0;
  for (std::size_t i = 0; i < gezeigt.size(); ++i) anders += gezeigt[i] != gerade.get_Pixel()[i];
  EXPECT_EQ(anders, 0u);
  bindung.reset();
}

}  // namespace
}  // namespace ostrel::ui
