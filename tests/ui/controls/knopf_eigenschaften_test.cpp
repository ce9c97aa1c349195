// Radio buttons over random operations (clicks, arrow keys, IsChecked and GroupName
// changes, selected values, removals and re-insertions) in nested panels, one of them a
// group container: per effective group at most one member is checked, the tab stops are
// the checked member alone or every member, and the container's SelectedValue is the
// checked member's Value. And toggle buttons under random clicks and writes follow the
// toggle cycle with one event per change.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/toggle_button.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

using namespace test;

struct Welt {
  std::shared_ptr<StackPanel> wurzel = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<StackPanel>> panels;  // wurzel, p1, p1a (in p1), p2 (the container)
  std::vector<std::shared_ptr<RadioButton>> r;
  std::vector<int> ort;  // index into panels, -1 while removed
  std::unique_ptr<Fensterbank> w;

  Welt(const std::vector<int>& orte, const std::vector<int>& namen) {
    panels.push_back(wurzel);
    for (int i = 0; i < 3; ++i) panels.push_back(std::make_shared<StackPanel>());
    wurzel->get_Children().Add(panels[1].get());
    panels[1]->get_Children().Add(panels[2].get());
    wurzel->get_Children().Add(panels[3].get());
    panels[3]->SetValue(RadioButtonGroup::GroupNameProperty, std::u16string(u"c"));
    for (std::size_t i = 0; i < orte.size(); ++i) {
      auto k = std::make_shared<RadioButton>();
      k->SetValue(FrameworkElement::HeightProperty, 10.0);
      k->SetValue(RadioButton::ValueProperty, Wert(static_cast<std::int32_t>(i)));
      k->SetValue(RadioButton::GroupNameProperty, Name(namen[i]));
      panels[static_cast<std::size_t>(orte[i])]->get_Children().Add(k.get());
      r.push_back(k);
      ort.push_back(orte[i]);
    }
    w = std::make_unique<Fensterbank>(wurzel, 200, 400);
  }
  static std::u16string Name(int n) { return n == 0 ? u"" : n == 1 ? u"x" : u"y"; }

  // The effective group of an attached button: its name, or its parent for no name.
  std::string Gruppe(std::size_t i) const {
    const std::u16string n = r[i]->get_WirksamerName();
    if (!n.empty()) return "n:" + Utf16ZuUtf8(n);
    return "p:" + std::to_string(ort[i]);
  }

  void Pruefe() const {
    std::map<std::string, std::vector<std::size_t>> gruppen;
    for (std::size_t i = 0; i < r.size(); ++i)
      if (ort[i] >= 0) gruppen[Gruppe(i)].push_back(i);
    for (const auto& [name, mitglieder] : gruppen) {
      int angekreuzt = 0;
      for (std::size_t i : mitglieder) angekreuzt += r[i]->get_IsChecked() == true;
      RC_ASSERT(angekreuzt <= 1);
      for (std::size_t i : mitglieder) {
        const bool halt = r[i]->GetValue(UIElement::IsTabStopProperty);
        RC_ASSERT(halt == (angekreuzt == 0 || r[i]->get_IsChecked() == true));
      }
    }
    // The container's group: members without their own name below p2.
    for (std::size_t i = 0; i < r.size(); ++i)
      if (ort[i] == 3 && r[i]->GetValue(RadioButton::GroupNameProperty).empty() && r[i]->get_IsChecked() == true)
        RC_ASSERT(panels[3]->GetValue(RadioButtonGroup::SelectedValueProperty) == r[i]->GetValue(RadioButton::ValueProperty));
  }
};

// The case the random operations found: the checked member of a group container is
// removed; the others, now with none checked, are tab stops again.
TEST(RadioGruppe, DieUebrigenEinesBehaeltersWerdenWiederTabhalte) {
  Welt welt({3, 3}, {0, 0});
  welt.r[0]->set_IsChecked(true);
  welt.w->Layout();
  EXPECT_FALSE(welt.r[1]->GetValue(UIElement::IsTabStopProperty));
  welt.panels[3]->get_Children().Remove(welt.r[0].get());
  welt.ort[0] = -1;
  welt.w->Layout();
  EXPECT_TRUE(welt.r[1]->GetValue(UIElement::IsTabStopProperty));
}

RC_GTEST_PROP(RadioEigenschaft, GruppenHalteUndWert, ()) {
  const int n = *rc::gen::inRange(2, 9);
  const auto orte = *rc::gen::container<std::vector<int>>(static_cast<std::size_t>(n), rc::gen::inRange(0, 4));
  const auto namen = *rc::gen::container<std::vector<int>>(static_cast<std::size_t>(n), rc::gen::inRange(0, 3));
  Welt welt(orte, namen);
  welt.Pruefe();
  const int schritte = *rc::gen::inRange(1, 40);
  for (int s = 0; s < schritte; ++s) {
    const std::size_t i = static_cast<std::size_t>(*rc::gen::inRange(0, n));
    auto& k = *welt.r[i];
    const bool drin = welt.ort[i] >= 0;
    const int op = *rc::gen::inRange(0, 7);
    RC_LOG() << "r" << i << " op " << op << " ort " << welt.ort[i] << "\n";
    switch (op) {
      case 0:
        k.OnClick();
        break;
      case 1:
        if (drin && k.Focus()) {
          static const Key tasten[] = {Key::Left, Key::Up, Key::Right, Key::Down};
          welt.w->Taste(tasten[*rc::gen::inRange(0, 4)]);
        }
        break;
      case 2: {
        const int v = *rc::gen::inRange(0, 3);
        k.set_IsChecked(v == 2 ? std::nullopt : std::optional<bool>(v == 1));
        break;
      }
      case 3:
        // A checked button taking a name would meet a group that may have one checked
        // already; no rule settles that, so names change on unchecked buttons only.
        if (k.get_IsChecked() != true) k.SetValue(RadioButton::GroupNameProperty, Welt::Name(*rc::gen::inRange(0, 3)));
        break;
      case 4:
        if (drin) {
          welt.panels[static_cast<std::size_t>(welt.ort[i])]->get_Children().Remove(&k);
          welt.ort[i] = -1;
        }
        break;
      case 5:
        if (!drin) {
          // Insertion runs no group rule: the button comes back unchecked.
          k.set_IsChecked(false);
          const int p = *rc::gen::inRange(0, 4);
          welt.panels[static_cast<std::size_t>(p)]->get_Children().Add(&k);
          welt.ort[i] = p;
        }
        break;
      case 6:
        welt.panels[3]->SetValue(RadioButtonGroup::SelectedValueProperty,
                                 Wert(static_cast<std::int32_t>(*rc::gen::inRange(0, n + 1))));
        break;
    }
    welt.w->Layout();
    welt.Pruefe();
  }
}

RC_GTEST_PROP(ToggleEigenschaft, KlickFolgtOnToggleEinEreignisJeAenderung, ()) {
  auto t = std::make_shared<ToggleButton>();
  const bool drei = *rc::gen::arbitrary<bool>();
  t->SetValue(ToggleButton::IsThreeStateProperty, drei);
  std::vector<std::string> ereignisse;
  t->AddHandler(ToggleButton::CheckedEvent, [&](UIElement&, RoutedEventArgs&) { ereignisse.push_back("C"); });
  t->AddHandler(ToggleButton::UncheckedEvent, [&](UIElement&, RoutedEventArgs&) { ereignisse.push_back("U"); });
  t->AddHandler(ToggleButton::IndeterminateEvent, [&](UIElement&, RoutedEventArgs&) { ereignisse.push_back("I"); });
  std::optional<bool> modell = false;
  const int schritte = *rc::gen::inRange(1, 30);
  for (int s = 0; s < schritte; ++s) {
    const std::optional<bool> vorher = modell;
    if (*rc::gen::arbitrary<bool>()) {
      t->OnClick();
      if (modell == true)
        modell = drei ? std::nullopt : std::optional<bool>(false);
      else if (modell == false)
        modell = true;
      else
        modell = false;
    } else {
      const int v = *rc::gen::inRange(0, 3);
      modell = v == 2 ? std::nullopt : std::optional<bool>(v == 1);
      t->set_IsChecked(modell);
    }
    RC_ASSERT(t->get_IsChecked() == modell);
    const std::size_t erwartet = vorher == modell ? 0u : 1u;
    RC_ASSERT(ereignisse.size() == erwartet);
    if (erwartet) RC_ASSERT(ereignisse[0] == (!modell ? "I" : *modell ? "C" : "U"));
    ereignisse.clear();
  }
}

}  // namespace
}  // namespace ostrel::ui
