// Handlers that drop what runs them (for the sanitizer builds): a chip's click that
// removes the chip and drops its group, a tool bar's overflow stand-in whose button
// drops the bar, a card's close part that drops the card, and a menu flyout dropped
// while its menu is open.
#include <gtest/gtest.h>

#include "graphics/pinsel.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/benachrichtigung.h"
#include "ui/controls/button.h"
#include "ui/controls/control_template.h"
#include "ui/controls/items/auswahlgruppen.h"
#include "ui/controls/items/leisten.h"
#include "ui/controls/items/menu_flyout.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

using namespace test;

// The click handler removes the chip from its group, the group from the tree and the test's last
// reference to the group, all while the click is still being raised.
TEST(GruppenLebensdauer, ChipKlickEntferntChipUndGruppe) {
  auto wurzel = NeuesFeld("w");
  auto gruppe = std::make_shared<ChipGroup>();
  wurzel->lagen = {Rect{0, 0, 300, 40}};
  wurzel->AddVisualChild(gruppe.get());
  std::weak_ptr<Chip> schwach;
  for (auto t : {u"Alle", u"Bilder"}) {
    auto c = std::make_shared<Chip>();
    c->set_Content(Wert(t));
    gruppe->get_Items().Add(Wert(c));
    // Overwritten in each pass, so it ends up naming the last chip.
    schwach = c;
  }
  Fensterbank w(wurzel, 400, 100);
  std::weak_ptr<ChipGroup> g = gruppe;
  auto chip = schwach.lock();
  chip->AddHandler<RoutedEventArgs>(ButtonBase::ClickEvent, [&](UIElement& s, RoutedEventArgs&) {
    // This local reference keeps the group alive through the removals even after the outer one is
    // reset; it is released when the handler returns, with the chip's click still on the stack.
    auto k = g.lock();
    k->get_Items().RemoveAt(k->get_ItemContainerGenerator().IndexFromContainer(&static_cast<UIElement&>(s)));
    wurzel->RemoveVisualChild(k.get());
    gruppe.reset();
  });
  ASSERT_TRUE(chip->Focus());
  // The test must not hold the chip itself, or its removal could never free it during the key
  // press.
  chip.reset();
  w.Taste(Key::Enter);
  w.Layout();
  // One more key after the removal shows that input still works with the formerly focused chip out
  // of the tree.
  w.Taste(Key::Right);
  // The items code lets the chip go only after the call chain (through the thread's
  // dispatcher); the group went with the handler.
  EXPECT_TRUE(g.expired());
}

TEST(GruppenLebensdauer, UeberlaufErsatzLaesstLeisteFallen) {
  auto wurzel = NeuesFeld("w");
  auto leiste = std::make_shared<ToolBar>();
  wurzel->lagen = {Rect{0, 0, 90, 30}};
  leiste->SetValue(FrameworkElement::WidthProperty, 90.0);
  wurzel->AddVisualChild(leiste.get());
  std::vector<std::shared_ptr<Button>> k;
  for (auto t : {u"A", u"B", u"C"}) {
    k.push_back(std::make_shared<Button>());
    k.back()->set_Content(Wert(t));
    k.back()->SetValue(FrameworkElement::WidthProperty, 50.0);
    leiste->get_Items().Add(Wert(k.back()));
  }
  Fensterbank w(wurzel, 400, 300);
  w.Layout();
  // Three buttons of 50 need 150 in a bar of 90, so the last one must have moved to the overflow;
  // the rest of the test depends on that.
  ASSERT_TRUE(ToolBar::GetIsOverflowItem(k[2].get()));
  std::weak_ptr<ToolBar> schwach = leiste;
  k[2]->AddHandler<RoutedEventArgs>(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) {
    // Removed from the tree first, since the raw pointer is needed for it and the reset may end
    // the bar. Clearing the vector then drops the test's hold on the very button whose handler is
    // running.
    wurzel->RemoveVisualChild(leiste.get());
    leiste.reset();
    k.clear();
  });
  schwach.lock()->set_IsOverflowOpen(true);
  w.Layout();
  auto* liste = schwach.lock()->get_UeberlaufListe();
  ASSERT_NE(liste, nullptr);
  auto ersatz = std::static_pointer_cast<Button>(
      liste->get_Children().get_Item(liste->get_Children().get_Count() - 1)->shared_from_this());
  ersatz->OnClick();
  w.Layout();
  ersatz.reset();
  EXPECT_TRUE(schwach.expired());
}

TEST(GruppenLebensdauer, SchliessenLaesstKarteFallen) {
  auto wurzel = NeuesFeld("w");
  auto karte = std::make_shared<NotificationCard>();
  karte->SetValue(Control::TemplateProperty,
                  ControlTemplate::Fuer<Control>([](Control&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
                    auto stapel = std::make_shared<StackPanel>();
                    auto knopf = k.Teil(u"PART_Schliessen", std::make_shared<Button>());
                    knopf->SetValue(Control::BackgroundProperty, graphics::BrushPtr(std::make_shared<graphics::SolidColorBrush>(
                                                                     graphics::Color{255, 200, 200, 200})));
                    knopf->SetValue(FrameworkElement::HeightProperty, 20.0);
                    stapel->get_Children().Add(knopf.get());
                    return stapel;
                  }));
  wurzel->lagen = {Rect{0, 0, 200, 40}};
  wurzel->AddVisualChild(karte.get());
  Fensterbank w(wurzel, 400, 100);
  std::weak_ptr<NotificationCard> schwach = karte;
  int zu = 0;
  auto abo = karte->add_SchliessenGeklickt([&](NotificationCard& c) {
    ++zu;
    // The card has to leave the tree before the reset, because the reference passed in may be
    // dangling afterwards.
    wurzel->RemoveVisualChild(&c);
    karte.reset();
  });
  auto knopf = karte->GetTemplateChild<Button>(u"PART_Schliessen");
  ASSERT_NE(knopf, nullptr);
  ASSERT_TRUE(knopf->Focus());
  // Only the focus was needed; keeping the pointer would hold the close button alive through the
  // click that is meant to drop it.
  knopf.reset();
  w.Taste(Key::Enter);
  w.Layout();
  // Exactly one call, even though the card disappears while its event is being raised.
  EXPECT_EQ(zu, 1);
  EXPECT_TRUE(schwach.expired());
}

TEST(GruppenLebensdauer, FlyoutFaelltBeiOffenemMenue) {
  auto wurzel = NeuesFeld("w");
  auto knopf = std::make_shared<Button>();
  wurzel->lagen = {Rect{50, 50, 80, 30}};
  wurzel->AddVisualChild(knopf.get());
  auto flyout = std::make_shared<MenuFlyout>();
  auto m = std::make_shared<MenuItem>();
  m->set_Header(u"_Neu");
  flyout->get_Items().Add(Wert(m));
  knopf->SetValue(Button::FlyoutProperty, FlyoutBasePtr(flyout));
  Fensterbank w(wurzel, 400, 300);
  ASSERT_TRUE(knopf->Focus());
  w.Taste(Key::Enter);
  w.Layout();
  std::weak_ptr<ContextMenu> menue = flyout->get_Menue();
  ASSERT_TRUE(menue.lock()->get_IsOpen());
  // The property and the local pointer both hold the flyout, so both are given up while the menu
  // is open.
  knopf->ClearValue(Button::FlyoutProperty);
  flyout.reset();
  // The open menu outlives its flyout in the overlay and still places and closes.
  w.Layout();
  w.Taste(Key::Down);
  w.Taste(Key::Escape);
  w.Layout();
  const auto offen = menue.lock();
  // Either outcome is accepted, a menu already freed or one that still exists but is closed; the
  // test does not fix when it is released. The focus must be back on the button in both cases.
  EXPECT_TRUE(!offen || !offen->get_IsOpen());
  EXPECT_EQ(w.eingabe.get_Fokus(), knopf.get());
}

}  // namespace
}  // namespace ostrel::ui
