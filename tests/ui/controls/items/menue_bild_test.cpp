// Pictures through the headless host: a context menu (check mark, icon, gesture text,
// separator, an open submenu), tooltips below and above the pointer, and an opaque
// popup. Each entry lies where the placement model says, and no pixel outside the
// entries changed when they opened.
#include <gtest/gtest.h>

#include "raster/pixel_flaeche.h"
#include "tests/ui/hosts/gezeigt_sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/popup.h"
#include "ui/controls/symbole.h"
#include "ui/controls/tool_tip.h"
#include "ui/hosts/darstellung.h"
#include "ui/hosts/headless/headless_host.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui {
namespace {

using namespace test;

graphics::BrushPtr Farbe(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{a, r, g, b});
}

struct Bildschirm {
  Fensterbank& w;
  Darstellung d;
  HeadlessHost host;
  std::shared_ptr<HeadlessFenster> fenster = host.ErzeugeHeadlessFenster(FensterOptionen{});
  explicit Bildschirm(Fensterbank& bank) : w(bank), d(bank.wurzel) {}
  std::vector<std::uint32_t> Zeige() {
    w.Layout();
    const auto bereiche = d.Zeichne(w.breite, w.hoehe, 1);
    fenster->ZeigeBereiche(bereiche, d.get_Flaeche());
    const auto p = fenster->get_GezeigteFlaeche()->get_Pixel();
    return {p.begin(), p.end()};
  }
};

// Pixels outside the given boxes are the same in both frames.
void AussenGleich(const std::vector<std::uint32_t>& vorher, const std::vector<std::uint32_t>& nachher, int breite,
                  const std::vector<Rect>& kisten) {
  ASSERT_EQ(vorher.size(), nachher.size());
  int anders = 0;
  for (std::size_t i = 0; i < vorher.size(); ++i) {
    const double x = static_cast<double>(static_cast<int>(i) % breite) + 0.5, y = static_cast<double>(static_cast<int>(i) / breite) + 0.5;
    bool drin = false;
    for (const Rect& r : kisten) drin = drin || (x >= r.X && x < r.X + r.Width && y >= r.Y && y < r.Y + r.Height);
    if (!drin && vorher[i] != nachher[i]) ++anders;
  }
  EXPECT_EQ(anders, 0);
}

struct Bildbank {
  std::shared_ptr<Feld> wurzel = NeuesFeld("w");
  std::shared_ptr<Border> grund = std::make_shared<Border>();
  std::shared_ptr<Border> ziel = std::make_shared<Border>();
  Bildbank() {
    grund->SetValue(Border::BackgroundProperty, Farbe(255, 255, 255, 255));
    ziel->SetValue(Border::BackgroundProperty, Farbe(255, 0, 120, 212));
    wurzel->lagen = {Rect{0, 0, 480, 320}, Rect{20, 20, 120, 30}};
    wurzel->AddVisualChild(grund.get());
    wurzel->AddVisualChild(ziel.get());
  }
};

TEST(MenueBild, KontextmenueMitUntermenue) {
  Fluent::Installiere();
  Bildbank t;
  auto menue = std::make_shared<ContextMenu>();
  menue->SetValue(Control::BackgroundProperty, Farbe(255, 249, 249, 249));
  menue->SetValue(Control::BorderBrushProperty, Farbe(255, 200, 200, 200));
  menue->SetValue(Control::BorderThicknessProperty, Thickness(1));
  menue->SetValue(Control::PaddingProperty, Thickness(4));
  const auto punkt = [&](std::u16string kopf) {
    auto m = std::make_shared<MenuItem>();
    m->set_Header(std::move(kopf));
    m->SetValue(Control::PaddingProperty, Thickness(8, 4, 8, 4));
    return m;
  };
  auto haken = punkt(u"_Zeilenumbruch");
  haken->SetValue(MenuItem::IsCheckableProperty, true);
  haken->SetValue(MenuItem::IsCheckedProperty, true);
  auto icon = punkt(u"_Kopieren");
  icon->SetValue(MenuItem::IconProperty, Symbole::Plus());
  icon->SetValue(MenuItem::InputGestureTextProperty, std::u16string(u"Strg+C"));
  auto unter = punkt(u"_Ansicht");
  unter->get_Items().Add(Wert(punkt(u"_Liste")));
  unter->get_Items().Add(Wert(punkt(u"_Kacheln")));
  for (auto& m : {haken, icon}) menue->get_Items().Add(Wert(m));
  menue->get_Items().Add(Wert(std::make_shared<Separator>()));
  menue->get_Items().Add(Wert(unter));
  ContextMenuService::SetContextMenu(t.ziel.get(), menue);
  Fensterbank w(t.wurzel, 480, 320);
  Bildschirm b(w);
  const auto vorher = b.Zeige();
  ContextMenuService::Oeffne(*menue, t.ziel, PlacementMode::Bottom, 0, 0);
  w.Layout();
  unter->set_IsSubmenuOpen(true);
  const auto nachher = b.Zeige();
  // The menu below the target, the submenu to the right of its header.
  const Rect m = Popup::Huelle(*menue);
  EXPECT_EQ(m.X, 20);
  EXPECT_EQ(m.Y, 50);
  ASSERT_NE(unter->get_PopupTeil(), nullptr);
  auto* flaeche = unter->get_PopupTeil()->get_Child();
  ASSERT_NE(flaeche, nullptr);
  const Rect k = Popup::Huelle(*unter);
  const Rect s = Popup::Huelle(*flaeche);
  EXPECT_EQ(s.X, k.X + k.Width);
  EXPECT_EQ(s.Y, k.Y);
  AussenGleich(vorher, nachher, 480, {m, s});
  EXPECT_TRUE(GezeigtWieSollbild(*b.fenster, "ui/controls/items/kontextmenue"));
  menue->set_IsOpen(false);
}

TEST(MenueBild, TooltipsUndDeckendesPopup) {
  Fluent::Installiere();
  Bildbank t;
  auto unten = std::make_shared<Border>();
  unten->SetValue(Border::BackgroundProperty, Farbe(255, 16, 124, 16));
  t.wurzel->lagen.push_back(Rect{300, 280, 120, 30});
  t.wurzel->AddVisualChild(unten.get());
  ToolTipService::SetToolTip(t.ziel.get(), u"Oben im Fenster");
  ToolTipService::SetToolTip(unten.get(), u"Unten im Fenster");
  auto popup = std::make_shared<Popup>();
  t.ziel->set_Child(popup);
  auto inhalt = std::make_shared<Border>();
  inhalt->SetValue(FrameworkElement::WidthProperty, 100.0);
  inhalt->SetValue(FrameworkElement::HeightProperty, 60.0);
  inhalt->SetValue(Border::CornerRadiusProperty, CornerRadius(6));
  inhalt->SetValue(Border::BorderBrushProperty, Farbe(255, 0, 0, 0));
  inhalt->SetValue(Border::BorderThicknessProperty, Thickness(1));
  popup->Haenge(inhalt);
  popup->SetValue(Popup::DeckendProperty, true);
  popup->SetValue(Popup::PlacementProperty, PlacementMode::Right);
  Fensterbank w(t.wurzel, 480, 320);
  Bildschirm b(w);
  const auto vorher = b.Zeige();
  popup->set_IsOpen(true);
  w.zeit = 1000;
  w.Bewege(40, 30);  // on the upper target: the tooltip 20 below the pointer
  w.Rahmen(1401);
  auto* dienst = ToolTipService::Von(w.wurzel.get());
  ASSERT_NE(dienst->get_Gezeigt(), nullptr);
  const auto mitte = b.Zeige();
  const Rect p = Popup::Huelle(*popup->get_Grund());
  EXPECT_EQ(p.X, 140);
  EXPECT_EQ(p.Y, 20);
  const Rect tt = Popup::Huelle(dienst->get_EigenerToolTip());
  EXPECT_EQ(tt.X, 40);
  EXPECT_EQ(tt.Y, 50);
  AussenGleich(vorher, mitte, 480, {p, tt});
  // Near the bottom a second service tooltip opens above the pointer; it replaces the first.
  // The host ticks every frame while a tooltip shows; the last one seen is the closing time.
  w.Rahmen(1990);
  w.zeit = 2000;
  w.Bewege(320, 300);
  w.Rahmen(2002);
  ASSERT_EQ(dienst->get_Ziel(), unten.get());
  ASSERT_NE(dienst->get_Gezeigt(), nullptr);
  const auto spaeter = b.Zeige();
  const Rect tu = Popup::Huelle(dienst->get_EigenerToolTip());
  EXPECT_EQ(tu.X, 320);
  EXPECT_EQ(tu.Y, 300 - tu.Height - 4);
  AussenGleich(vorher, spaeter, 480, {p, tu});
  EXPECT_TRUE(GezeigtWieSollbild(*b.fenster, "ui/controls/items/tooltips"));
  popup->set_IsOpen(false);
}

}  // namespace
}  // namespace ostrel::ui
