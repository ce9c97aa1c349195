/*
 * Sets up a suggestion box in a laid-out window for tests of typing, keys, clicks and focus. The
 * constructor sets the properties first, then builds the window and last focuses the text field,
 * which exists only once the box has its template. Tippe and Taste lay the window out again after
 * the input, so the list and the popup are current when a test looks at them. Once a test has
 * dropped the box, Tippe, Vorschlaege and Klappe must not be called, as they reach it through the
 * member.
 */
#pragma once
// A suggestion box (or search box) of 200 × 24 at the top of a 300 × 300 headless
// window over five fruits (or the given items), a focusable field below it, with the field focused; records
// the box's SelectionChanged as "-removed+added" lines.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "base/text.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/items/auto_complete_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/layout/dock_panel.h"

namespace ostrel::ui::test {

inline std::vector<Wert> Fruechte() {
  return {Wert(u"Apfel"), Wert(u"Aprikose"), Wert(u"Banane"), Wert(u"apfelsaft"), Wert(u"Birne")};
}

template <class T = AutoCompleteBox>
struct Suchbank {
  std::shared_ptr<T> a = std::make_shared<T>();
  std::shared_ptr<Feld> unten = NeuesFeld("unten", 300, 200);
  std::shared_ptr<DockPanel> wurzel = std::make_shared<DockPanel>();
  std::shared_ptr<BeobachtbareListe> quelle;
  std::unique_ptr<Fensterbank> bank;
  std::vector<std::string> wechsel;
  explicit Suchbank(std::vector<Wert> elemente = Fruechte())
      : quelle(std::make_shared<BeobachtbareListe>(std::move(elemente))) {
    a->SetValue(FrameworkElement::HeightProperty, 24.0);
    a->SetValue(FrameworkElement::WidthProperty, 200.0);
    a->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
    a->SetValue(DockPanel::DockProperty, Dock::Top);
    a->SetValue(AutoCompleteBox::ItemsSourceProperty, ElementQuellePtr(quelle));
    // Without a delay the suggestions are there right after typing; a test of the delay sets its
    // own.
    if constexpr (std::is_same_v<T, SearchBox>) a->SetValue(SearchBox::SearchDelayProperty, 0);
    unten->SetValue(UIElement::FocusableProperty, true);
    a->AddHandler(AutoCompleteBox::SelectionChangedEvent, [this](UIElement&, SelectionChangedEventArgs& e) {
      std::string s;
      // Removed items come first, so replacing Aprikose by Banane gives "-Aprikose+Banane". A
      // value without text leaves just the sign.
      for (const Wert& w : *e.get_RemovedItems()) s += "-" + Utf16ZuUtf8(w.get_Text().value_or(u""));
      for (const Wert& w : *e.get_AddedItems()) s += "+" + Utf16ZuUtf8(w.get_Text().value_or(u""));
      wechsel.push_back(s);
    });
    wurzel->get_Children().Add(a.get());
    wurzel->get_Children().Add(unten.get());
    bank = std::make_unique<Fensterbank>(wurzel, 300, 300);
    a->get_Textfeld()->Focus();
  }
  void Tippe(const std::u16string& t) {
    // Replaces the whole text of the field in one go instead of sending keys.
    a->get_Textfeld()->set_Text(t);
    bank->Layout();
  }
  bool Taste(Key k) {
    const bool h = bank->Taste(k);
    bank->Layout();
    return h;
  }
  std::vector<std::string> Vorschlaege() {
    std::vector<std::string> v;
    auto& items = a->get_Vorschlagsliste()->get_Items();
    for (std::int32_t i = 0; i < items.get_Count(); ++i) v.push_back(Utf16ZuUtf8(items.get_Item(i).get_Text().value_or(u"")));
    return v;
  }
  ui::Popup* Klappe() { return a->template GetTemplateChild<ui::Popup>(u"PART_Popup").get(); }
};

}  // namespace ostrel::ui::test
