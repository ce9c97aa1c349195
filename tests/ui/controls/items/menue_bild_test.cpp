// Pictures through the headless host: a context menu (check mark, icon, gesture text,
// separator, an open submenu), tooltips below and above the pointer, an opaque
// popup, a button's menu flyout below and beside it, and a vertical tool bar. Each entry lies where the placement model says, and no pixel outside the
// entries changed when they opened.
#include <gtest/gtest.h>

#include "raster/pixel_flaeche.h"
#include "tests/ui/hosts/gezeigt_sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/controls/items/auswahlgruppen.h"
#include "ui/controls/items/leisten.h"
#include "ui/controls/items/menu_flyout.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/popup.h"
#include "ui/controls/symbole.h"
#include "ui/controls/tool_tip.h"
#include "ui/hosts/darstellung.h"
#include "ui/hosts/headless/headless_host.h"
#include "tests/ui/themes/textthema.h"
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
  ostrel::ui::test::InstalliereTextthema();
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
  Fluent::Installiere();  // the tooltips in the theme's look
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

// A text longer than the theme's tooltip width breaks its lines within that width:
// every word whole, no line wider than the room inside the frame, nothing cut off.
TEST(MenueBild, EinLangerTooltipBrichtInnerhalbSeinerBreiteUm) {
  Fluent::Installiere();
  Bildbank t;
  const std::u16string text =
      u"Gebraucht von Android, iOS, TypeScript und JavaScript, Sprachserver-Anbindung und Web-Werkzeuge";
  ToolTipService::SetToolTip(t.ziel.get(), text);
  Fensterbank w(t.wurzel, 480, 320);
  Bildschirm b(w);
  const auto vorher = b.Zeige();
  w.zeit = 1000;
  w.Bewege(30, 30);
  w.Rahmen(1401);
  auto* dienst = ToolTipService::Von(w.wurzel.get());
  ASSERT_NE(dienst->get_Gezeigt(), nullptr);
  const auto nachher = b.Zeige();
  ToolTip& tipp = dienst->get_EigenerToolTip();
  const Rect huelle = Popup::Huelle(tipp);
  EXPECT_EQ(huelle.X, 30);
  EXPECT_EQ(huelle.Y, 50);
  EXPECT_LE(huelle.Width, 320);  // "Theme.QuickInfoBreite"
  const auto darsteller = tipp.GetTemplateChild<ContentPresenter>(u"PART_Inhalt", true);
  ASSERT_TRUE(darsteller && darsteller->get_TextBlock());
  const TextBlock& zeilen = *darsteller->get_TextBlock();
  EXPECT_EQ(zeilen.GetValue(TextBlock::TextProperty), text);
  const text::TextLayout* layout = zeilen.get_Layout();
  ASSERT_NE(layout, nullptr);
  ASSERT_GE(layout->Zeilen.size(), 2u);
  // The room for text: the theme's width less the frame (1 each side) and the padding
  // (9, 9); the frame's own box is rounded to whole units.
  const double raum = 320 - 2 - 18;
  EXPECT_NEAR(huelle.Width, layout->Breite + 2 + 18, 0.5);
  int zeichen = 0;
  for (const auto& z : layout->Zeilen) {
    EXPECT_LE(z.X + z.Breite, raum);
    // Each line ends at a space or a hyphen, or with the text: no word is split.
    const int ende = z.Start + z.Laenge;
    if (ende < layout->Anzahl) {
      const char16_t vor = text[static_cast<std::size_t>(ende - 1)];
      EXPECT_TRUE(vor == u' ' || vor == u'-') << "Zeile endet mitten im Wort bei " << ende;
    }
    zeichen += z.Laenge;
  }
  EXPECT_EQ(zeichen, static_cast<int>(text.size()));
  EXPECT_NEAR(huelle.Height, layout->Hoehe + 2 + 14, 0.5);
  AussenGleich(vorher, nachher, 480, {huelle});
  EXPECT_TRUE(GezeigtWieSollbild(*b.fenster, "ui/controls/items/tooltip_lang"));
}

// A status bar, a tool bar with its overflow open below it, a chip group (one chip
// checked) and a segmented control (the middle segment selected). The overflow popup
// lies below the bar, and nothing outside it changed when it opened.
TEST(MenueBild, LeistenChipsUndSegmente) {
  ostrel::ui::test::InstalliereTextthema();
  auto wurzel = NeuesFeld("w");
  auto grund = std::make_shared<Border>();
  grund->SetValue(Border::BackgroundProperty, Farbe(255, 255, 255, 255));
  auto werkzeuge = std::make_shared<ToolBar>();
  werkzeuge->SetValue(Control::BackgroundProperty, Farbe(255, 238, 238, 238));
  werkzeuge->SetValue(FrameworkElement::WidthProperty, 200.0);
  for (auto t : {u"Neu", u"Öffnen", u"Sichern", u"Drucken"}) {
    auto k = std::make_shared<Button>();
    k->set_Content(Wert(t));
    k->SetValue(FrameworkElement::WidthProperty, 64.0);
    k->SetValue(Control::BackgroundProperty, Farbe(255, 220, 230, 245));
    werkzeuge->get_Items().Add(Wert(k));
  }
  auto status = std::make_shared<StatusBar>();
  status->SetValue(Control::BackgroundProperty, Farbe(255, 0, 120, 212));
  status->SetValue(Control::ForegroundProperty, Farbe(255, 255, 255, 255));
  status->SetValue(Control::PaddingProperty, Thickness(8, 2, 8, 2));
  status->SetValue(FrameworkElement::WidthProperty, 480.0);
  for (auto t : {u"Bereit", u"3 Pakete", u"Ostrel Studio 2.1"}) {
    auto b = std::make_shared<TextBlock>();
    b->set_Text(t);
    b->SetValue(FrameworkElement::MarginProperty, Thickness(0, 0, 24, 0));
    status->get_Items().Add(Wert(b));
  }
  auto chips = std::make_shared<ChipGroup>();
  chips->SetValue(FrameworkElement::WidthProperty, 260.0);
  for (auto t : {u"Alle", u"Bilder", u"Texte", u"Pakete"}) {
    auto c = std::make_shared<Chip>();
    c->set_Content(Wert(t));
    c->SetValue(Control::BackgroundProperty, Farbe(255, 243, 243, 243));
    c->SetValue(Control::BorderBrushProperty, Farbe(255, 160, 160, 160));
    c->SetValue(Control::BorderThicknessProperty, Thickness(1));
    c->SetValue(Control::CornerRadiusProperty, CornerRadius(12));
    c->SetValue(Control::PaddingProperty, Thickness(10, 4, 10, 4));
    chips->get_Items().Add(Wert(c));
  }
  auto segmente = std::make_shared<SegmentedControl>();
  segmente->SetValue(FrameworkElement::WidthProperty, 240.0);
  segmente->SetValue(Control::BorderBrushProperty, Farbe(255, 160, 160, 160));
  segmente->SetValue(Control::BorderThicknessProperty, Thickness(1));
  std::vector<std::shared_ptr<SegmentedControlItem>> seg;
  for (auto t : {u"Tag", u"Woche", u"Monat"}) {
    seg.push_back(std::make_shared<SegmentedControlItem>());
    seg.back()->set_Content(Wert(t));
    seg.back()->SetValue(Control::PaddingProperty, Thickness(8, 4, 8, 4));
    segmente->get_Items().Add(Wert(seg.back()));
  }
  wurzel->lagen = {Rect{0, 0, 480, 320}, Rect{20, 20, 200, 32}, Rect{20, 140, 260, 70}, Rect{20, 230, 240, 30},
                   Rect{0, 292, 480, 28}};
  for (UIElement* e : std::initializer_list<UIElement*>{grund.get(), werkzeuge.get(), chips.get(), segmente.get(),
                                                         status.get()})
    wurzel->AddVisualChild(e);
  Fensterbank w(wurzel, 480, 320);
  Bildschirm b(w);
  b.Zeige();
  // The checked chip and the selected segment (the theme would colour them; the test
  // marks the selected segment's ground itself).
  chips->set_SelectedIndex(1);
  segmente->set_SelectedIndex(1);
  seg[1]->SetValue(Control::BackgroundProperty, Farbe(255, 204, 228, 247));
  const auto vorher = b.Zeige();
  ASSERT_TRUE(werkzeuge->get_HasOverflowItems());
  werkzeuge->set_IsOverflowOpen(true);
  const auto nachher = b.Zeige();
  auto* liste = werkzeuge->get_UeberlaufListe();
  ASSERT_NE(liste, nullptr);
  ASSERT_GT(liste->get_Children().get_Count(), 0);
  const Rect leiste = Popup::Huelle(*werkzeuge);
  auto* flaeche = static_cast<UIElement*>(liste->get_VisualParent());
  ASSERT_NE(flaeche, nullptr);
  const Rect u = Popup::Huelle(*flaeche);
  EXPECT_EQ(u.Y, leiste.Y + leiste.Height);
  AussenGleich(vorher, nachher, 480, {u});
  EXPECT_TRUE(GezeigtWieSollbild(*b.fenster, "ui/controls/items/leisten_chips_segmente"));
  werkzeuge->set_IsOverflowOpen(false);
}

// A button's menu flyout in the theme's look, open below and to the right of the
// button: the menu's corner meets the button's, and nothing outside the menu changed.
TEST(MenueBild, MenuFlyoutAmKnopf) {
  Fluent::Installiere();
  struct Fall {
    FlyoutPlacementMode p;
    const char* bild;
  };
  for (const Fall f : {Fall{FlyoutPlacementMode::Bottom, "ui/controls/items/menu_flyout_unten"},
                       Fall{FlyoutPlacementMode::Right, "ui/controls/items/menu_flyout_rechts"}}) {
    auto wurzel = NeuesFeld("w");
    auto grund = std::make_shared<Border>();
    grund->SetValue(Border::BackgroundProperty, Farbe(255, 255, 255, 255));
    auto knopf = std::make_shared<Button>();
    knopf->set_Content(Wert(u"Neu"));
    wurzel->lagen = {Rect{0, 0, 480, 320}, Rect{40, 40, 100, 32}};
    wurzel->AddVisualChild(grund.get());
    wurzel->AddVisualChild(knopf.get());
    auto flyout = std::make_shared<MenuFlyout>();
    flyout->SetValue(FlyoutBase::PlacementProperty, f.p);
    for (auto k : {u"_Paket", u"_Ordner"}) {
      auto m = std::make_shared<MenuItem>();
      m->set_Header(k);
      flyout->get_Items().Add(Wert(m));
    }
    flyout->get_Items().Add(Wert(std::make_shared<Separator>()));
    auto plus = std::make_shared<MenuItem>();
    plus->set_Header(u"_Vorlage");
    plus->SetValue(MenuItem::IconProperty, Symbole::Plus());
    plus->SetValue(MenuItem::InputGestureTextProperty, std::u16string(u"Strg+N"));
    flyout->get_Items().Add(Wert(plus));
    knopf->SetValue(Button::FlyoutProperty, FlyoutBasePtr(flyout));
    Fensterbank w(wurzel, 480, 320);
    Bildschirm b(w);
    const auto vorher = b.Zeige();
    flyout->Zeige(*knopf);
    w.Layout();
    ASSERT_TRUE(flyout->get_Menue()->get_IsOpen()) << NameVon(f.p);
    const auto nachher = b.Zeige();
    // The button is as wide as its text; the menu meets its hull, not its slot.
    const Rect m = Popup::Huelle(*flyout->get_Menue()), kh = Popup::Huelle(*knopf);
    const graphics::Point soll = f.p == FlyoutPlacementMode::Bottom ? graphics::Point{kh.X, kh.Y + kh.Height}
                                                                    : graphics::Point{kh.X + kh.Width, kh.Y};
    EXPECT_EQ((graphics::Point{m.X, m.Y}), soll) << NameVon(f.p);
    AussenGleich(vorher, nachher, 480, {m});
    EXPECT_TRUE(GezeigtWieSollbild(*b.fenster, f.bild));
    flyout->Verberge();
  }
}

// A vertical tool bar in the theme's look: one column of buttons with a separator
// between them; the last button does not fit and the overflow button shows at the
// bottom of the bar.
TEST(MenueBild, SenkrechteWerkzeugleiste) {
  Fluent::Installiere();
  auto wurzel = NeuesFeld("w");
  auto grund = std::make_shared<Border>();
  grund->SetValue(Border::BackgroundProperty, Farbe(255, 255, 255, 255));
  auto leiste = std::make_shared<ToolBar>();
  leiste->SetValue(ToolBar::OrientationProperty, Orientation::Vertical);
  leiste->SetValue(FrameworkElement::HeightProperty, 180.0);
  std::vector<std::shared_ptr<Button>> k;
  const auto knopf = [&](const char16_t* t) {
    k.push_back(std::make_shared<Button>());
    k.back()->set_Content(Wert(t));
    k.back()->SetValue(FrameworkElement::WidthProperty, 72.0);
    leiste->get_Items().Add(Wert(k.back()));
  };
  knopf(u"Neu");
  knopf(u"Öffnen");
  leiste->get_Items().Add(Wert(std::make_shared<Separator>()));
  for (auto t : {u"Sichern", u"Drucken", u"Senden", u"Löschen"}) knopf(t);
  wurzel->lagen = {Rect{0, 0, 240, 260}, Rect{20, 20, 96, 180}};
  wurzel->AddVisualChild(grund.get());
  wurzel->AddVisualChild(leiste.get());
  Fensterbank w(wurzel, 240, 260);
  Bildschirm b(w);
  b.Zeige();
  ASSERT_TRUE(leiste->get_HasOverflowItems());
  EXPECT_FALSE(ToolBar::GetIsOverflowItem(k[0].get()));
  EXPECT_TRUE(ToolBar::GetIsOverflowItem(k.back().get()));
  auto ueber = leiste->GetTemplateChild<Button>(u"PART_Ueberlauf");
  ASSERT_NE(ueber, nullptr);
  EXPECT_EQ(ueber->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  const Rect l = Popup::Huelle(*leiste), u = Popup::Huelle(*ueber);
  EXPECT_LE(u.Y + u.Height, l.Y + l.Height);
  for (auto& e : k) {
    if (ToolBar::GetIsOverflowItem(e.get())) continue;
    EXPECT_LE(Popup::Huelle(*e).Y + Popup::Huelle(*e).Height, u.Y);
  }
  EXPECT_TRUE(GezeigtWieSollbild(*b.fenster, "ui/controls/items/werkzeugleiste_senkrecht"));
}

}  // namespace
}  // namespace ostrel::ui
