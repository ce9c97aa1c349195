// AutoCompleteBox and SearchBox: every coercion and validation, the suggestion list's
// drop-down, and the search field's parts with the icon on either side.
#include <gtest/gtest.h>

#include <cmath>

#include "base/fehler.h"
#include "ui/controls/button.h"
#include "ui/controls/items/auto_complete_box.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/control_template.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/layout/dock_panel.h"

namespace ostrel::ui {
namespace {

TEST(AutoCompleteBox, Coercions) {
  AutoCompleteBox a;
  struct Fall {
    std::int32_t gesetzt, gelesen;
  };
  for (const Fall f : {Fall{-5, -1}, Fall{-1, -1}, Fall{0, 0}, Fall{3, 3}}) {
    a.SetValue(AutoCompleteBox::MinimumPrefixLengthProperty, f.gesetzt);
    EXPECT_EQ(a.GetValue(AutoCompleteBox::MinimumPrefixLengthProperty), f.gelesen);
  }
  a.SetValue(AutoCompleteBox::MinimumPopulateDelayProperty, Zeitspanne::AusMillisekunden(-3));
  EXPECT_EQ(a.GetValue(AutoCompleteBox::MinimumPopulateDelayProperty), Zeitspanne());
  a.SetValue(AutoCompleteBox::MinimumPopulateDelayProperty, Zeitspanne::AusSekunden(20));
  EXPECT_EQ(a.GetValue(AutoCompleteBox::MinimumPopulateDelayProperty), Zeitspanne::AusSekunden(10));
  a.SetValue(AutoCompleteBox::MinimumPopulateDelayProperty, Zeitspanne::AusMillisekunden(250));
  EXPECT_EQ(a.GetValue(AutoCompleteBox::MinimumPopulateDelayProperty), Zeitspanne::AusMillisekunden(250));
  a.SetValue(AutoCompleteBox::TextProperty, std::nullopt);
  EXPECT_EQ(a.GetValue(AutoCompleteBox::TextProperty), std::u16string());
  EXPECT_EQ(a.GetValue(AutoCompleteBox::FilterModeProperty), AutoCompleteFilterMode::StartsWith);
  a.SetValue(AutoCompleteBox::FilterModeProperty, AutoCompleteFilterMode::Custom);
  EXPECT_THROW(a.SetValue(AutoCompleteBox::FilterModeProperty, static_cast<AutoCompleteFilterMode>(14)), ArgumentFehler);
  for (const double h : {-1.0, std::nan("")})
    EXPECT_THROW(a.SetValue(AutoCompleteBox::MaxDropDownHeightProperty, h), ArgumentFehler);
  EXPECT_THROW(a.SetValue(AutoCompleteBox::MaxLengthProperty, -1), ArgumentFehler);
  SearchBox s;
  for (const Fall f : {Fall{-1, 0}, Fall{20'000, 10'000}, Fall{150, 150}, Fall{0, 0}}) {
    s.SetValue(SearchBox::SearchDelayProperty, f.gesetzt);
    EXPECT_EQ(s.GetValue(SearchBox::SearchDelayProperty), f.gelesen);
  }
  EXPECT_FALSE(s.GetValue(SearchBox::FeldFokussiertProperty));
  EXPECT_THROW(AutoCompleteBox::Klappe(nullptr, nullptr), NullArgumentFehler);
  EXPECT_THROW(SearchBox::Baue(nullptr, nullptr, nullptr, nullptr, nullptr), NullArgumentFehler);
}

TEST(AutoCompleteBox, SuggestionListInItsDropDown) {
  auto a = std::make_shared<AutoCompleteBox>();
  a->Measure(200, 40);
  auto liste = a->GetTemplateChild<ListBox>(u"PART_SelectingItemsControl");
  auto popup = a->GetTemplateChild<Klappfenster>(u"PART_Popup");
  ASSERT_TRUE(liste && popup);
  EXPECT_FALSE(liste->GetValue(UIElement::FocusableProperty));
  EXPECT_FALSE(liste->GetValue(Control::BackgroundProperty));
  EXPECT_TRUE(popup->GetValue(Klappfenster::StaysOpenProperty));
  EXPECT_EQ(popup->get_PlacementTarget(), a.get());
  a->SetValue(AutoCompleteBox::MaxDropDownHeightProperty, 90.0);
  EXPECT_EQ(liste->GetValue(FrameworkElement::MaxHeightProperty), 90);
  EXPECT_NE(a->GetTemplateChild<FrameworkElement>(u"PART_TextBox"), nullptr);
}

TEST(SearchBox, IconSideMarginsAndClearButton) {
  for (const bool rechts : {false, true}) {
    auto s = std::make_shared<SearchBox>();
    s->SetValue(Control::TemplateProperty,
                ControlTemplate::Fuer<SearchBox>([rechts](SearchBox&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
                  return SearchBox::Baue(&k, nullptr, [rechts](Control&) { return rechts; }, nullptr, nullptr);
                }));
    s->Measure(200, 40);
    auto symbol = s->GetTemplateChild<PathIcon>(u"PART_Suchsymbol");
    auto knopf = s->GetTemplateChild<Button>(u"PART_Loeschknopf");
    ASSERT_TRUE(symbol && knopf);
    EXPECT_EQ(symbol->GetValue(DockPanel::DockProperty), rechts ? Dock::Right : Dock::Left);
    EXPECT_EQ(symbol->GetValue(FrameworkElement::MarginProperty), rechts ? Thickness(4, 0, 10, 0) : Thickness(10, 0, 4, 0));
    EXPECT_FALSE(symbol->GetValue(Visual::IsHitTestVisibleProperty));
    EXPECT_EQ(knopf->GetValue(DockPanel::DockProperty), Dock::Right);
    EXPECT_EQ(knopf->GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
    s->SetValue(AutoCompleteBox::TextProperty, std::u16string(u"suche"));
    EXPECT_EQ(knopf->GetValue(Visual::VisibilityProperty), Visibility::Visible);
    EXPECT_NE(s->GetTemplateChild<FrameworkElement>(u"PART_TextBox"), nullptr);
  }
}

}  // namespace
}  // namespace ostrel::ui
