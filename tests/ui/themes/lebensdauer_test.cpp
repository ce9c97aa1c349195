// Lifetimes around the list family's templates (run under AddressSanitizer too): a
// selection handler that switches the theme, a submenu closed mid-fade and dropped, a
// combo box removed with its drop-down open.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/items/combo_box.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/items/menue.h"
#include "ui/layout/stack_panel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_listen.h"

namespace ostrel::ui {
namespace {

class FluentLebensdauer : public ::testing::Test {
 protected:
  void SetUp() override { Fluent::Installiere(); }
};

// The handler changes the theme of the list while the selection change is still being reported, so
// the rows get new values under the feet of the code that called it. At the end the selected row
// must show the colour of the theme then in force.
TEST_F(FluentLebensdauer, ASelectionHandlerSwitchesTheTheme) {
  const FluentListenTabelle& t = FluentListen::Tabelle();
  auto liste = std::make_shared<ListBox>();
  liste->SetValue(FrameworkElement::StyleProperty, t.ListBoxStil);
  // The rows are held here as well, so that one can be inspected after the run.
  std::vector<std::shared_ptr<ListBoxItem>> zeilen;
  for (int i = 0; i < 5; ++i) {
    auto z = std::make_shared<ListBoxItem>();
    z->SetValue(FrameworkElement::StyleProperty, t.ListBoxItemStil);
    z->set_Content(Wert(std::u16string(u"Zeile")));
    liste->get_Items().Add(Wert(std::static_pointer_cast<UIElement>(z)));
    zeilen.push_back(z);
  }
  int gerufen = 0;
  liste->AddHandler<SelectionChangedEventArgs>(Selector::SelectionChangedEvent,
                                               [&](UIElement& e, SelectionChangedEventArgs&) {
                                                 ++gerufen;
                                                 const bool dunkel = gerufen % 2 == 1;
                                                 // Odd calls set the dark theme and even calls set an
                                                 // empty theme pointer. The eighth call is even, so
                                                 // the run ends without a theme of the list's own.
                                                 e.SetValue(FrameworkElement::ThemeProperty,
                                                            dunkel ? Fluent::Standardtheme(true) : ThemePtr());
                                               });
  test::Fensterbank bank(liste, 200, 300);
  std::int64_t zeit = 1000;
  bank.Rahmen(zeit);
  for (int i = 0; i < 8; ++i) {
    // The indices run 0, 1, 2, 3, 4, 0, 1, 2. Neighbours differ, so each step is a real change and
    // the count reaches 8; the last selected row is 2, the one read below.
    liste->set_SelectedIndex(i % 5);
    bank.Rahmen(zeit += 30);
  }
  // These frames let the fades finish; earlier the background could still be a mixed colour.
  for (int i = 0; i < 10; ++i) bank.Rahmen(zeit += 50);
  EXPECT_EQ(gerufen, 8);
  auto flaeche = zeilen[2]->GetTemplateChild<Border>(u"PART_Flaeche");
  ASSERT_TRUE(flaeche);
  // The expected brush is looked up from the row itself, so it follows whatever theme the row has
  // ended up under.
  graphics::BrushPtr gewaehlt;
  ASSERT_TRUE(zeilen[2]->TryFindResource(ThemeFarben::Alle().ZeileGewaehlt, gewaehlt));
  const auto* ist = dynamic_cast<const graphics::SolidColorBrush*>(flaeche->GetValue(Border::BackgroundProperty).get());
  ASSERT_TRUE(ist);
  EXPECT_EQ(ist->get_Color(), static_cast<const graphics::SolidColorBrush&>(*gewaehlt).get_Color());
}

// Opening and closing 30 and 20 time units apart leaves fades under way when the item is removed.
// The ten frames after that drive the clock past them with the item's handles gone.
TEST_F(FluentLebensdauer, ASubmenuClosedMidFadeAndDropped) {
  auto tafel = std::make_shared<StackPanel>();
  std::shared_ptr<MenuItem> kopf = std::make_shared<MenuItem>();
  kopf->SetValue(FrameworkElement::StyleProperty, FluentListen::Tabelle().MenuItemStil);
  auto kind = std::make_shared<MenuItem>();
  kind->SetValue(FrameworkElement::StyleProperty, FluentListen::Tabelle().MenuItemStil);
  kopf->get_Items().Add(Wert(std::static_pointer_cast<UIElement>(kind)));
  tafel->get_Children().Add(kopf.get());
  test::Fensterbank bank(tafel, 300, 200);
  std::int64_t zeit = 1000;
  bank.Rahmen(zeit);
  kopf->set_IsSubmenuOpen(true);
  kopf->SetValue(UIElement::IsPointerOverPropertyKey, true);
  bank.Rahmen(zeit += 30);
  kopf->set_IsSubmenuOpen(false);
  kopf->SetValue(UIElement::IsPointerOverPropertyKey, false);
  bank.Rahmen(zeit += 20);  // mid-fade
  tafel->get_Children().Remove(kopf.get());
  // The test's own pointers have to go too, or they would keep the items alive and hide a late
  // access.
  kopf.reset();
  kind.reset();
  for (int i = 0; i < 10; ++i) bank.Rahmen(zeit += 30);
  SUCCEED();
}

TEST_F(FluentLebensdauer, AComboBoxRemovedWithItsDropDownOpen) {
  auto tafel = std::make_shared<StackPanel>();
  auto feld = std::make_shared<ComboBox>();
  feld->SetValue(FrameworkElement::StyleProperty, FluentListen::Tabelle().ComboBoxStil);
  for (int i = 0; i < 3; ++i) feld->get_Items().Add(Wert(std::u16string(u"Eintrag")));
  tafel->get_Children().Add(feld.get());
  test::Fensterbank bank(tafel, 300, 200);
  std::int64_t zeit = 1000;
  bank.Rahmen(zeit);
  feld->set_IsDropDownOpen(true);
  bank.Rahmen(zeit += 30);
  bank.Rahmen(zeit += 30);
  tafel->get_Children().Remove(feld.get());
  feld.reset();
  for (int i = 0; i < 10; ++i) bank.Rahmen(zeit += 30);
  // Getting here is the result; a late access shows as a crash or a sanitizer report.
  SUCCEED();
}

}  // namespace
}  // namespace ostrel::ui
