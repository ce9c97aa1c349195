// ComboBox: registrations, the two template builders, and the drop-down through the
// headless window: opening and closing by click, keys and a press outside, choosing
// with pointer and keys, the box's item and the highlighted row.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/fehler.h"
#include "tests/ui/controls/items/listenbank.h"
#include "ui/controls/control_template.h"
#include "ui/controls/items/combo_box.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui {
namespace {

using M = ModifierKeys;

TEST(ComboBox, Registrations) {
  ComboBox c;
  EXPECT_EQ(c.GetValue(ComboBox::MaxDropDownHeightProperty), 300);
  // Infinity comes first and zero last on purpose: the rejected values below are then expected to
  // leave exactly this zero behind.
  for (const double gut : {std::numeric_limits<double>::infinity(), 0.0}) {
    c.SetValue(ComboBox::MaxDropDownHeightProperty, gut);
    EXPECT_EQ(c.GetValue(ComboBox::MaxDropDownHeightProperty), gut);
  }
  for (const double schlecht : {-1.0, std::nan("")}) {
    EXPECT_THROW(c.SetValue(ComboBox::MaxDropDownHeightProperty, schlecht), ArgumentFehler);
    EXPECT_EQ(c.GetValue(ComboBox::MaxDropDownHeightProperty), 0);
  }
  EXPECT_EQ(c.GetValue(ComboBox::TextProperty), std::u16string());
  // An empty optional is accepted but reads back as an empty string, so readers of the text need
  // no null case.
  c.SetValue(ComboBox::TextProperty, std::nullopt);
  EXPECT_EQ(c.GetValue(ComboBox::TextProperty), std::u16string());
  EXPECT_TRUE(c.GetValue(ComboBox::IsTextSearchEnabledProperty));
  c.SetValue(ComboBox::IsReadOnlyProperty, true);  // no edit box: only the property
  c.SetValue(ComboBox::PlaceholderTextProperty, std::u16string(u"wählen"));
  EXPECT_TRUE(c.GetValue(ComboBox::IsReadOnlyProperty));
  EXPECT_EQ(c.GetValue(ItemsControl::ItemsPanelProperty), ComboBox::Panelvorlage());
  EXPECT_THROW(ComboBox::Box(nullptr), NullArgumentFehler);
  EXPECT_THROW(ComboBox::Klappe(nullptr, nullptr), NullArgumentFehler);
  EXPECT_FALSE(ComboBoxItem().get_IsHighlighted());
}

TEST(ComboBox, GivenListBorderIsUsedUnchanged) {
  auto c = std::make_shared<ComboBox>();
  auto eigener = std::make_shared<Border>();
  std::shared_ptr<VorlagenKontext> kontext;
  // This template holds nothing but the drop-down built around the caller's own border. The
  // context is kept through shared_from_this because the lookups below happen after the callback
  // has returned.
  c->SetValue(Control::TemplateProperty,
              ControlTemplate::Fuer<ComboBox>([&](ComboBox&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
                auto g = std::make_shared<DockPanel>();
                g->get_Children().Add(ComboBox::Klappe(&k, eigener).get());
                kontext = k.shared_from_this();
                return g;
              }));
  // The control gets a brush before its template is built. If the builder bound the given border
  // to the control's background, that brush would show up on the border below.
  c->SetValue(Control::BackgroundProperty, ListBoxItem::Trefferpinsel());
  c->Measure(100, 100);
  ASSERT_TRUE(kontext);
  EXPECT_EQ(kontext->FindeTeil(u"PART_Liste"), eigener);
  // Two checks complement each other: no binding may target the given border, and its background
  // must still be unset, which also rules out a one-time copy.
  for (const auto& z : kontext->get_GebundeneZiele()) EXPECT_NE(z.Ziel.lock(), eigener);
  EXPECT_FALSE(eigener->GetValue(Border::BackgroundProperty));
  auto* viewer = dynamic_cast<ScrollViewer*>(eigener->get_Child().get());
  ASSERT_NE(viewer, nullptr);
  // Changed after the template was built, so the viewer's limit has to follow through a binding
  // and not through a value read once.
  c->SetValue(ComboBox::MaxDropDownHeightProperty, 120.0);
  EXPECT_EQ(viewer->GetValue(FrameworkElement::MaxHeightProperty), 120);
  auto* popup = dynamic_cast<Klappfenster*>(kontext->FindeTeil(u"PART_Popup").get());
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->GetValue(Popup::StaysOpenProperty));
  // No target of its own (it would hold the control): its parent, the root, is it.
  EXPECT_EQ(popup->GetValue(Popup::PlacementTargetProperty), nullptr);
  EXPECT_EQ(popup->get_Inhalt(), eigener.get());
  // Parked while closed, in the holder that gives it its width once open.
  ASSERT_NE(eigener->get_VisualParent(), nullptr);
  EXPECT_EQ(eigener->get_VisualParent()->get_VisualParent(), popup);
}

// A window with fixed geometry, so that tests can aim by coordinates. The box is 200 wide and
// covers y 0 to 24; open, the list starts at 24 with rows 20 high, so the middle of row i lies at
// 24 + 20 * i + 10. Items 0 to 3 are texts, item 4 is a ready-made ComboBoxItem.
struct Combobank {
  std::shared_ptr<ComboBox> c = std::make_shared<ComboBox>();
  std::shared_ptr<test::Feld> unten = test::NeuesFeld("unten", 300, 200);
  std::shared_ptr<DockPanel> wurzel = std::make_shared<DockPanel>();
  std::unique_ptr<test::Fensterbank> bank;
  Combobank() {
    c->SetValue(ItemsControl::ItemsPanelProperty, test::Zwanzigerzeilen());
    c->SetValue(FrameworkElement::HeightProperty, 24.0);
    c->SetValue(FrameworkElement::WidthProperty, 200.0);
    c->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
    c->SetValue(DockPanel::DockProperty, Dock::Top);
    for (const Wert& w : test::Texte(4, u"Wahl ")) c->get_Items().Add(w);
    auto eigener = std::make_shared<ComboBoxItem>();
    eigener->set_Content(Wert(u"Eigener"));
    c->get_Items().Add(Wert(eigener));
    wurzel->get_Children().Add(c.get());
    wurzel->get_Children().Add(unten.get());
    bank = std::make_unique<test::Fensterbank>(wurzel, 300, 300);
  }
  // The method's name hides the type inside this struct, hence the qualified ui::Popup.
  ui::Popup* Popup() { return c->GetTemplateChild<ui::Popup>(u"PART_Popup").get(); }
  // The layout pass after the release lets an opened or closed drop-down settle before the caller
  // looks at it or aims the next click.
  void Klick(double x, double y) {
    bank->Druecke(x, y);
    bank->Lasse(x, y);
    bank->Layout();
  }
  bool Taste(Key k, M m = M::None) {
    const bool h = bank->Taste(k, m);
    bank->Layout();
    return h;
  }
  // Yields null when the row has no container or the container is of another type, so check the
  // result before the first use.
  ComboBoxItem* Zeile(std::int32_t i) {
    return dynamic_cast<ComboBoxItem*>(c->get_ItemContainerGenerator().ContainerFromIndex(i));
  }
};

TEST(ComboBox, ClickOpensChoosingClosesAndFocusReturns) {
  Combobank b;
  // Press and release are separate here, unlike in Klick, to see that neither of them takes the
  // focus from the box.
  b.bank->Druecke(50, 12);
  EXPECT_EQ(b.bank->eingabe.get_Fokus(), b.c.get()) << "nach Druck";
  b.bank->Lasse(50, 12);
  EXPECT_EQ(b.bank->eingabe.get_Fokus(), b.c.get()) << "nach Los";
  b.bank->Layout();
  EXPECT_TRUE(b.c->get_IsDropDownOpen());
  ASSERT_TRUE(b.Popup()->get_IsOpen());
  ASSERT_NE(b.Zeile(2), nullptr);
  // Below the box, in the popup's entry of the overlay layer.
  EXPECT_EQ(b.Popup()->get_Child()->get_VisualParent(), b.Popup()->get_Eintrag().get());
  EXPECT_GE(b.Popup()->get_Child()->get_Lage().Width, 200);
  EXPECT_EQ(Popup::Huelle(*b.Zeile(0)).Y, 24);
  EXPECT_EQ(b.bank->eingabe.get_Fokus(), b.c.get());
  // y is 74, the middle of row 2, which spans 64 to 84. Moving there highlights the row without
  // choosing it.
  b.bank->Bewege(50, 24 + 2 * 20 + 10);
  EXPECT_TRUE(b.Zeile(2)->get_IsHighlighted());
  b.Klick(50, 24 + 2 * 20 + 10);  // row 2 below the box
  EXPECT_EQ(b.c->get_SelectedIndex(), 2);
  EXPECT_EQ(b.c->get_SelectionBoxItem(), Wert(u"Wahl 2"));
  EXPECT_FALSE(b.c->get_IsDropDownOpen());
  EXPECT_FALSE(b.Popup()->get_IsOpen());
  EXPECT_EQ(b.bank->eingabe.get_Fokus(), b.c.get());
  // y is 94, inside row 3 when open. A parked list that still took the pointer would change the
  // selection to 3.
  b.Klick(50, 24 + 3 * 20 + 10);  // where row 3 was: the parked list is not hit
  EXPECT_EQ(b.c->get_SelectedIndex(), 2);
  EXPECT_FALSE(b.c->get_IsDropDownOpen());
  // The box lies outside the popup, so a press on it could close the list and the same click then
  // toggle it open again. The second click has to end closed.
  b.Klick(50, 12);
  b.Klick(50, 12);  // a second click on the box closes
  EXPECT_FALSE(b.c->get_IsDropDownOpen());
}

TEST(ComboBox, PressOutsideCloses) {
  Combobank b;
  b.c->set_IsDropDownOpen(true);
  b.bank->Layout();
  ASSERT_TRUE(b.Popup()->get_IsOpen());
  // The point is right of the 200 wide box and below the list, which ends at 24 + 5 * 20 = 124.
  b.Klick(280, 290);
  EXPECT_FALSE(b.Popup()->get_IsOpen());
  // The popup closes by itself here, and the control's own property has to follow it.
  EXPECT_FALSE(b.c->get_IsDropDownOpen());
}

TEST(ComboBox, Keys) {
  struct Fall {
    bool offen;
    Key taste;
    M m;
    bool offenDanach;
    std::int32_t auswahl;
  };
  // Each row starts with item 1 selected, which leaves room to move both ways: closed, Down gives
  // 2 and Up gives 0. Opening, closing and cancelling must leave the 1 alone, and so must Enter
  // while the highlight has not moved.
  const Fall faelle[] = {
      {false, Key::Down, M::Alt, true, 1},    {true, Key::Up, M::Alt, false, 1},    {false, Key::F4, M::None, true, 1},
      {true, Key::F4, M::None, false, 1},     {true, Key::Escape, M::None, false, 1},
      {false, Key::Down, M::None, false, 2},  {false, Key::Up, M::None, false, 0},
      {true, Key::Enter, M::None, false, 1},  {false, Key::Escape, M::None, false, 1},
  };
  for (const auto& f : faelle) {
    // A fresh window for each case keeps an open list or moved selection from leaking into the
    // next one.
    Combobank b;
    b.c->set_SelectedIndex(1);
    b.c->Focus();
    b.c->set_IsDropDownOpen(f.offen);
    b.bank->Layout();
    b.Taste(f.taste, f.m);
    EXPECT_EQ(b.c->get_IsDropDownOpen(), f.offenDanach) << static_cast<int>(f.taste);
    EXPECT_EQ(b.Popup()->get_IsOpen(), f.offenDanach);
    EXPECT_EQ(b.c->get_SelectedIndex(), f.auswahl) << static_cast<int>(f.taste);
  }
  Combobank b;  // open: Down moves the highlight, Enter takes it
  b.c->Focus();
  b.c->set_SelectedIndex(0);
  b.Taste(Key::F4);
  // The highlight starts at the selected row 0, so two steps lead to row 2. The selection stays 0
  // until Enter commits the highlight.
  b.Taste(Key::Down);
  b.Taste(Key::Down);
  EXPECT_EQ(b.c->get_SelectedIndex(), 0);
  EXPECT_EQ(b.c->get_Hervorgehoben(), 2);
  EXPECT_TRUE(b.Zeile(2)->get_IsHighlighted());
  EXPECT_FALSE(b.Zeile(0)->get_IsHighlighted());
  b.Taste(Key::Enter);
  EXPECT_EQ(b.c->get_SelectedIndex(), 2);
  b.c->set_SelectedIndex(4);
  EXPECT_EQ(b.c->get_SelectionBoxItem(), Wert(u"Eigener"));  // a ComboBoxItem's content
}

}  // namespace
}  // namespace ostrel::ui
