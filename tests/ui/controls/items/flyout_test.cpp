// The menu flyout through scripted host events: a button's and a drop-down button's
// flyout opening at the button by Placement, IsOpen and IsFlyoutOpen in step, Escape
// and light dismiss, the keyboard opening, and ContextFlyout before the element's own
// context menu in the lookup.
#include <gtest/gtest.h>

#include "base/text.h"
#include "graphics/pinsel.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/button.h"
#include "ui/controls/drop_down_button.h"
#include "ui/controls/items/menu_flyout.h"

namespace ostrel::ui {
namespace {

using namespace test;

std::shared_ptr<MenuItem> Punkt(std::u16string kopf) {
  auto m = std::make_shared<MenuItem>();
  m->set_Header(std::move(kopf));
  return m;
}

template <class K>
struct Flyoutbank {
  std::shared_ptr<Feld> wurzel = NeuesFeld("w");
  std::shared_ptr<K> knopf = std::make_shared<K>();
  std::shared_ptr<MenuFlyout> flyout = std::make_shared<MenuFlyout>();
  std::unique_ptr<Fensterbank> w;
  std::vector<std::string> klicks;
  explicit Flyoutbank(Rect lage = Rect{100, 100, 80, 30}) {
    wurzel->lagen = {lage};
    wurzel->AddVisualChild(knopf.get());
    knopf->SetValue(Control::BackgroundProperty, graphics::BrushPtr(std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 200, 200, 200})));
    for (const char16_t* k : {u"_Neu", u"_Offen", u"_Weg"}) {
      auto p = Punkt(k);
      p->AddHandler(MenuItem::ClickEvent, [this, k](UIElement&, RoutedEventArgs&) {
        klicks.push_back(Utf16ZuUtf8(k));
      });
      flyout->get_Items().Add(Wert(p));
    }
    w = std::make_unique<Fensterbank>(wurzel, 400, 300);
  }
  void Klick(double x, double y) {
    w->Druecke(x, y);
    w->Lasse(x, y);
    w->Layout();
  }
  graphics::Point MenueLage() const { return flyout->get_Menue()->get_LokalZuWurzel().Transform(0, 0); }
};

TEST(MenuFlyout, KnopfOeffnetNachPlacement) {
  struct Fall {
    FlyoutPlacementMode p;
    bool unten, oben, rechts, links;
  };
  for (const Fall f : {Fall{FlyoutPlacementMode::Bottom, true, false, false, false},
                       Fall{FlyoutPlacementMode::Auto, true, false, false, false},
                       Fall{FlyoutPlacementMode::Top, false, true, false, false},
                       Fall{FlyoutPlacementMode::Right, false, false, true, false},
                       Fall{FlyoutPlacementMode::Left, false, false, false, true}}) {
    Flyoutbank<Button> t;
    t.flyout->SetValue(FlyoutBase::PlacementProperty, f.p);
    t.knopf->SetValue(Button::FlyoutProperty, FlyoutBasePtr(t.flyout));
    ASSERT_TRUE(t.w->eingabe.Fokussiere(t.knopf.get()));
    t.w->Taste(Key::Enter);
    t.w->Layout();
    ASSERT_TRUE(t.flyout->GetValue(FlyoutBase::IsOpenProperty)) << NameVon(f.p);
    ASSERT_TRUE(t.flyout->get_Menue()->get_IsOpen());
    EXPECT_EQ(t.flyout->get_Menue()->get_PlacementTarget(), t.knopf);
    const auto l = t.MenueLage();
    const Rect m = Popup::Huelle(*t.flyout->get_Menue());
    const graphics::Point soll = f.unten    ? graphics::Point{100, 130}
                                 : f.oben   ? graphics::Point{100, 100 - m.Height}
                                 : f.rechts ? graphics::Point{180, 100}
                                            : graphics::Point{100 - m.Width, 100};
    EXPECT_EQ(l, soll) << NameVon(f.p);
    t.w->Taste(Key::Escape);
    EXPECT_FALSE(t.flyout->GetValue(FlyoutBase::IsOpenProperty));
    EXPECT_EQ(t.w->eingabe.get_Fokus(), t.knopf.get());
  }
}

TEST(MenuFlyout, LageTabelle) {
  using P = FlyoutPlacementMode;
  struct Fall {
    P p;
    Rect ziel;
    bool rtl;
    graphics::Point lage;
  };
  // A layer of 400 × 300, a menu of 100 × 80.
  const Fall faelle[] = {
      {P::Bottom, {50, 50, 60, 20}, false, {50, 70}},
      {P::Auto, {50, 250, 60, 20}, false, {50, 170}},    // no room below: above
      {P::Bottom, {50, 10, 60, 280}, false, {50, 220}},  // room on neither side: below, kept inside
      {P::Top, {50, 150, 60, 20}, false, {50, 70}},
      {P::Top, {50, 30, 60, 20}, false, {50, 50}},       // no room above: below
      {P::Left, {150, 50, 60, 20}, false, {50, 50}},
      {P::Left, {50, 50, 60, 20}, false, {110, 50}},     // flipped to the right
      {P::Right, {150, 50, 60, 20}, false, {210, 50}},
      {P::Right, {320, 50, 60, 20}, false, {220, 50}},   // flipped to the left
      {P::Full, {100, 100, 200, 100}, false, {150, 110}},
      {P::Bottom, {300, 50, 60, 20}, true, {260, 70}},   // right to left: right edges meet
      {P::Bottom, {10, 50, 60, 20}, true, {0, 70}},      // kept inside on the left
      {P::Bottom, {350, 50, 60, 20}, false, {300, 70}},  // kept inside on the right
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(MenuFlyout::LageAmZiel(f.p, f.ziel, f.rtl, 400, 300, 100, 80), f.lage)
        << NameVon(f.p) << " " << f.ziel.X << "," << f.ziel.Y;
  // Larger than the layer: its top left stays in the layer's corner.
  EXPECT_EQ(MenuFlyout::LageAmZiel(P::Bottom, {50, 50, 60, 20}, false, 400, 300, 500, 400), (graphics::Point{0, 0}));
}

TEST(MenuFlyout, KlappknopfHaeltIsFlyoutOpenImSchritt) {
  Flyoutbank<DropDownButton> t;
  t.knopf->SetValue(DropDownButton::FlyoutProperty, FlyoutBasePtr(t.flyout));
  EXPECT_EQ(Klappteil::BesitzerVon(*t.flyout), t.knopf.get());
  ASSERT_TRUE(t.w->eingabe.Fokussiere(t.knopf.get()));
  // Alt+Down and F4 open from the keyboard.
  t.w->Taste(Key::Down, ModifierKeys::Alt);
  t.w->Layout();
  ASSERT_TRUE(t.knopf->GetValue(DropDownButton::IsFlyoutOpenProperty));
  EXPECT_EQ(t.MenueLage(), (graphics::Point{100, 130}));
  // Down walks the flyout's items, Enter chooses and closes.
  t.w->Taste(Key::Down);
  t.w->Taste(Key::Down);
  t.w->Taste(Key::Enter);
  EXPECT_EQ(t.klicks, std::vector<std::string>{"_Offen"});
  EXPECT_FALSE(t.knopf->GetValue(DropDownButton::IsFlyoutOpenProperty));
  EXPECT_FALSE(t.flyout->GetValue(FlyoutBase::IsOpenProperty));
  EXPECT_EQ(t.w->eingabe.get_Fokus(), t.knopf.get());
  t.w->Taste(Key::F4);
  t.w->Layout();
  ASSERT_TRUE(t.knopf->GetValue(DropDownButton::IsFlyoutOpenProperty));
  // A press on the button while open is a light dismiss, swallowed: no reopening.
  t.Klick(140, 115);
  EXPECT_FALSE(t.knopf->GetValue(DropDownButton::IsFlyoutOpenProperty));
  t.Klick(140, 115);
  EXPECT_TRUE(t.knopf->GetValue(DropDownButton::IsFlyoutOpenProperty));
  t.flyout->Verberge();
  EXPECT_FALSE(t.knopf->GetValue(DropDownButton::IsFlyoutOpenProperty));
  // A flyout kind that shows nothing leaves the button closed.
  auto stumm = std::make_shared<FlyoutBase>();
  t.knopf->SetValue(DropDownButton::FlyoutProperty, stumm);
  t.Klick(140, 115);
  EXPECT_FALSE(t.knopf->GetValue(DropDownButton::IsFlyoutOpenProperty));
  EXPECT_EQ(MenuFlyout::MenueVon(*stumm), nullptr);
}

TEST(MenuFlyout, ContextFlyoutVorDemKontextmenue) {
  Flyoutbank<DropDownButton> t;
  auto eigenes = std::make_shared<ContextMenu>();
  eigenes->get_Items().Add(Wert(Punkt(u"_Eigen")));
  ContextMenuService::SetContextMenu(t.knopf.get(), eigenes);
  // A kind that shows nothing is passed over: the element's own menu.
  t.knopf->SetValue(FlyoutBase::ContextFlyoutProperty, std::make_shared<FlyoutBase>());
  auto fund = ContextMenuService::Finde(t.knopf.get());
  ASSERT_TRUE(fund);
  EXPECT_EQ(fund->Menue, eigenes);
  t.knopf->SetValue(FlyoutBase::ContextFlyoutProperty, FlyoutBasePtr(t.flyout));
  fund = ContextMenuService::Finde(t.knopf.get());
  ASSERT_TRUE(fund);
  EXPECT_EQ(fund->Element, t.knopf.get());
  EXPECT_EQ(fund->Menue, t.flyout->get_Menue());
  // A right-button release opens it at the pointer.
  t.w->Maus(EingabeArt::ZeigerGedrueckt, 150, 120, ZeigerTasten::Rechts, ZeigerTasten::Rechts);
  t.w->Maus(EingabeArt::ZeigerLosgelassen, 150, 120, ZeigerTasten::Keine, ZeigerTasten::Rechts);
  t.w->Layout();
  ASSERT_TRUE(t.flyout->GetValue(FlyoutBase::IsOpenProperty));
  EXPECT_FALSE(eigenes->get_IsOpen());
  EXPECT_EQ(t.MenueLage(), (graphics::Point{150, 120}));
  t.w->Taste(Key::Escape);
  EXPECT_FALSE(t.flyout->GetValue(FlyoutBase::IsOpenProperty));
  // A disabled owner has none.
  t.knopf->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_FALSE(ContextMenuService::Finde(t.knopf.get()));
}

// The flyout holds its menu; the menu holds neither flyout nor button once closed.
TEST(MenuFlyout, KeinKreis) {
  std::weak_ptr<MenuFlyout> f;
  std::weak_ptr<ContextMenu> m;
  std::weak_ptr<Button> k;
  {
    Flyoutbank<Button> t;
    t.knopf->SetValue(Button::FlyoutProperty, FlyoutBasePtr(t.flyout));
    ASSERT_TRUE(t.w->eingabe.Fokussiere(t.knopf.get()));
    t.w->Taste(Key::Enter);
    ASSERT_TRUE(t.flyout->GetValue(FlyoutBase::IsOpenProperty));
    t.w->Taste(Key::Escape);
    f = t.flyout;
    m = t.flyout->get_Menue();
    k = t.knopf;
  }
  EXPECT_TRUE(f.expired());
  EXPECT_TRUE(m.expired());
  EXPECT_TRUE(k.expired());
}

}  // namespace
}  // namespace ostrel::ui
