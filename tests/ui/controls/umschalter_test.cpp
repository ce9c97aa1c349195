// Toggle buttons, check boxes, radio buttons and radio button groups: the toggle cycle,
// events and automation state, the groups by sibling and by name across panels, tab
// stops, arrow keys (wrap, skipped members, modifiers, right to left), name changes,
// removals, the first exception of a group update, and the container's selected value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/input/fensterbank.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/toggle_button.h"
#include "ui/layout/stack_panel.h"
#include "tests/ui/themes/textthema.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui {
namespace {

using namespace test;

std::string Zustand(const std::optional<bool>& v) { return !v ? "?" : *v ? "1" : "0"; }

// Records Checked, Unchecked and Indeterminate as "C", "U", "I" with the button's tag.
struct Ereignisse {
  std::vector<std::string> zeilen;
  void Hoere(ToggleButton& b, std::string name) {
    b.AddHandler(ToggleButton::CheckedEvent, [this, name](UIElement&, RoutedEventArgs&) { zeilen.push_back(name + "C"); });
    b.AddHandler(ToggleButton::UncheckedEvent, [this, name](UIElement&, RoutedEventArgs&) { zeilen.push_back(name + "U"); });
    b.AddHandler(ToggleButton::IndeterminateEvent,
                 [this, name](UIElement&, RoutedEventArgs&) { zeilen.push_back(name + "I"); });
  }
  std::string Text() {
    std::string s;
    for (const auto& z : zeilen) s += (s.empty() ? "" : " ") + z;
    zeilen.clear();
    return s;
  }
};

TEST(ToggleButton, KreislaufEreignisseUndAutomation) {
  ostrel::ui::test::InstalliereTextthema();
  struct Fall {
    bool dreiStufen;
    const char* folge;
    const char* ereignisse;
  };
  for (const auto& f : {Fall{false, "1 0 1", "C U C"}, Fall{true, "1 ? 0", "C I U"}}) {
    auto t = std::make_shared<ToggleButton>();
    t->SetValue(ToggleButton::IsThreeStateProperty, f.dreiStufen);
    Ereignisse e;
    e.Hoere(*t, "");
    std::string folge;
    for (int i = 0; i < 3; ++i) {
      t->OnClick();
      folge += (folge.empty() ? "" : " ") + Zustand(t->get_IsChecked());
    }
    EXPECT_EQ(folge, f.folge);
    EXPECT_EQ(e.Text(), f.ereignisse);
  }
  // Indeterminate set in code on a two-state button raises Indeterminate.
  auto c = std::make_shared<CheckBox>();
  Ereignisse e;
  e.Hoere(*c, "");
  c->set_IsChecked(std::nullopt);
  EXPECT_EQ(e.Text(), "I");
  const auto& d = AutomationDaten::Von(c.get());
  EXPECT_EQ(d.get_Zustand(), AutomationZustand::Unbestimmt);
  c->set_IsChecked(true);
  EXPECT_EQ(d.get_Zustand(), AutomationZustand::Angekreuzt);
  c->set_IsChecked(false);
  EXPECT_EQ(d.get_Zustand(), AutomationZustand::Keiner);
  EXPECT_EQ(d.get_Rolle(), AutomationRolle::Kontrollkaestchen);
  auto t = std::make_shared<ToggleButton>();
  EXPECT_EQ(AutomationDaten::Von(t.get()).get_Rolle(), AutomationRolle::Umschaltflaeche);
  EXPECT_EQ(AutomationDaten::Von(t.get()).get_Aktionen(), AutomationAktionen::Umschalten);
}

TEST(ToggleButton, ErsterFehlerNachDemEreignis) {
  ostrel::ui::test::InstalliereTextthema();
  struct Werfer : ToggleButton {
    void OnIsCheckedChanged(std::optional<bool>) override { throw std::runtime_error("eins"); }
  };
  auto t = std::make_shared<Werfer>();
  bool gesehen = false;
  t->AddHandler(ToggleButton::CheckedEvent, [&](UIElement&, RoutedEventArgs&) {
    gesehen = true;
    throw std::logic_error("zwei");
  });
  try {
    t->set_IsChecked(true);
    FAIL();
  } catch (const std::runtime_error& f) {
    EXPECT_STREQ(f.what(), "eins");
  }
  EXPECT_TRUE(gesehen);
  EXPECT_EQ(t->get_IsChecked(), std::optional<bool>(true));
}

// Radio buttons in panels inside one window; names "a0", "a1", … per panel.
struct Radios {
  std::shared_ptr<StackPanel> wurzel = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<StackPanel>> panels;
  std::vector<std::shared_ptr<RadioButton>> knoepfe;
  Ereignisse e;
  std::unique_ptr<Fensterbank> w;

  std::shared_ptr<RadioButton> Neu(std::size_t panel, std::u16string gruppe = u"") {
    while (panels.size() <= panel) {
      panels.push_back(std::make_shared<StackPanel>());
      wurzel->get_Children().Add(panels.back().get());
    }
    auto r = std::make_shared<RadioButton>();
    r->SetValue(FrameworkElement::HeightProperty, 20.0);
    if (!gruppe.empty()) r->SetValue(RadioButton::GroupNameProperty, gruppe);
    panels[panel]->get_Children().Add(r.get());
    e.Hoere(*r, std::to_string(knoepfe.size()));
    knoepfe.push_back(r);
    return r;
  }
  void Zeige() { w = std::make_unique<Fensterbank>(wurzel, 200, 400); }
  std::string Haken() const {
    std::string s;
    for (const auto& k : knoepfe) s += Zustand(k->get_IsChecked());
    return s;
  }
  std::string Halte() const {
    std::string s;
    for (const auto& k : knoepfe) s += k->GetValue(UIElement::IsTabStopProperty) ? "T" : "-";
    return s;
  }
  void Taste(std::size_t von, Key k, ModifierKeys m = ModifierKeys::None) {
    ASSERT_TRUE(knoepfe[von]->Focus());
    w->Taste(k, m);
  }
};

TEST(RadioButton, GeschwisterGruppe) {
  ostrel::ui::test::InstalliereTextthema();
  Radios r;
  for (int i = 0; i < 3; ++i) r.Neu(0);
  r.Zeige();
  EXPECT_EQ(r.Halte(), "TTT");
  r.knoepfe[0]->set_IsChecked(true);
  r.knoepfe[1]->OnClick();
  EXPECT_EQ(r.Haken(), "010");
  EXPECT_EQ(r.e.Text(), "0C 0U 1C");
  EXPECT_EQ(r.Halte(), "-T-");
  // Clicking the checked one: Click, but no Checked or Unchecked.
  int klicks = 0;
  r.knoepfe[1]->AddHandler(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) { ++klicks; });
  r.knoepfe[1]->OnClick();
  EXPECT_EQ(klicks, 1);
  EXPECT_EQ(r.e.Text(), "");
  r.knoepfe[2]->set_IsChecked(true);
  r.knoepfe[1]->set_IsChecked(true);
  EXPECT_EQ(r.Haken(), "010");
  EXPECT_EQ(r.e.Text(), "1U 2C 2U 1C");  // the others are cleared before the event
  // An indeterminate member is no tab stop while another is checked.
  r.knoepfe[0]->set_IsChecked(std::nullopt);
  EXPECT_EQ(r.Halte(), "-T-");
  // A local IsTabStop wins over the group's Theme value.
  r.knoepfe[2]->SetValue(UIElement::IsTabStopProperty, true);
  r.knoepfe[1]->set_IsChecked(false);
  r.knoepfe[1]->set_IsChecked(true);
  EXPECT_EQ(r.Halte(), "-TT");
}

TEST(RadioButton, NamenUeberPanelsUndAlleinstehend) {
  ostrel::ui::test::InstalliereTextthema();
  Radios r;
  r.Neu(0, u"g");
  r.Neu(1, u"g");
  r.Neu(1);  // unnamed: a group with its sibling only
  r.Neu(1);
  r.Zeige();
  r.knoepfe[0]->set_IsChecked(true);
  r.knoepfe[2]->set_IsChecked(true);
  r.knoepfe[1]->set_IsChecked(true);
  EXPECT_EQ(r.Haken(), "0110");
  EXPECT_EQ(r.Halte(), "-TT-");
  // Alone without a parent: a group by itself, always a tab stop.
  auto allein = std::make_shared<RadioButton>();
  allein->set_IsChecked(true);
  EXPECT_TRUE(allein->GetValue(UIElement::IsTabStopProperty));
  // A container's inherited group name groups with named buttons of the window.
  auto behaelter = std::make_shared<StackPanel>();
  behaelter->SetValue(RadioButtonGroup::GroupNameProperty, std::u16string(u"g"));
  auto drin = std::make_shared<RadioButton>();
  behaelter->get_Children().Add(drin.get());
  r.wurzel->get_Children().Add(behaelter.get());
  r.w->Layout();
  EXPECT_EQ(drin->get_WirksamerName(), u"g");
  drin->set_IsChecked(true);
  EXPECT_EQ(r.Haken(), "0010");
  r.wurzel->get_Children().Remove(behaelter.get());
}

TEST(RadioButton, Pfeiltasten) {
  ostrel::ui::test::InstalliereTextthema();
  struct Fall {
    const char* name;
    std::size_t von;
    Key taste;
    ModifierKeys mod;
    std::function<void(Radios&)> vorher;
    const char* haken;  // after the key
    bool behandelt;
  };
  const std::vector<Fall> faelle = {
      {"vor", 0, Key::Down, ModifierKeys::None, nullptr, "0100", true},
      {"zurueck", 1, Key::Up, ModifierKeys::None, nullptr, "1000", true},
      {"vom letzten zum ersten", 3, Key::Right, ModifierKeys::None, nullptr, "1000", true},
      {"vom ersten zum letzten", 0, Key::Left, ModifierKeys::None, nullptr, "0001", true},
      {"Umschalt", 0, Key::Down, ModifierKeys::Shift, nullptr, "0000", false},
      {"andere Taste", 0, Key::A, ModifierKeys::None, nullptr, "0000", false},
      {"gesperrt, nicht fokussierbar, eingeklappt",
       0,
       Key::Down,
       ModifierKeys::None,
       [](Radios& r) {
         r.knoepfe[1]->SetValue(UIElement::IsEnabledProperty, false);
         r.knoepfe[2]->SetValue(UIElement::FocusableProperty, false);
         r.knoepfe[3]->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
       },
       "0000", false},
      {"gesperrter uebersprungen", 0, Key::Down, ModifierKeys::None,
       [](Radios& r) { r.knoepfe[1]->SetValue(UIElement::IsEnabledProperty, false); }, "0010", true},
      {"rechts nach links", 1, Key::Left, ModifierKeys::None,
       [](Radios& r) { r.wurzel->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft); },
       "0010", true},
  };
  for (const auto& f : faelle) {
    Radios r;
    for (int i = 0; i < 4; ++i) r.Neu(0);
    r.Zeige();
    if (f.vorher) f.vorher(r);
    r.w->Layout();
    bool behandelt = false;
    r.wurzel->AddHandler(UIElement::KeyDownEvent, [&](UIElement&, KeyEventArgs& a) { behandelt = a.get_Handled(); },
                         true);
    r.Taste(f.von, f.taste, f.mod);
    EXPECT_EQ(r.Haken(), f.haken) << f.name;
    EXPECT_EQ(behandelt, f.behandelt) << f.name;
  }
}

TEST(RadioButton, NamensWechselUndEntfernen) {
  ostrel::ui::test::InstalliereTextthema();
  Radios r;
  for (int i = 0; i < 3; ++i) r.Neu(0, u"alt");
  r.Zeige();
  r.knoepfe[0]->set_IsChecked(true);
  EXPECT_EQ(r.Halte(), "T--");
  // The checked button leaves: its old group gets its tab stops back.
  r.knoepfe[0]->SetValue(RadioButton::GroupNameProperty, std::u16string(u"neu"));
  EXPECT_EQ(r.Halte(), "TTT");
  r.knoepfe[0]->SetValue(RadioButton::GroupNameProperty, std::u16string(u"alt"));
  EXPECT_EQ(r.Halte(), "T--");
  // Removing the checked button makes the others tab stops.
  r.panels[0]->get_Children().Remove(r.knoepfe[0].get());
  EXPECT_EQ(r.Halte(), "TTT");
  // Unnamed siblings too.
  Radios s;
  for (int i = 0; i < 3; ++i) s.Neu(0);
  s.Zeige();
  s.knoepfe[2]->set_IsChecked(true);
  EXPECT_EQ(s.Halte(), "--T");
  s.panels[0]->get_Children().Remove(s.knoepfe[2].get());
  EXPECT_EQ(s.Halte(), "TTT");
}

TEST(RadioButton, ErsterFehlerBeimLeerenUndWeiter) {
  ostrel::ui::test::InstalliereTextthema();
  Radios r;
  for (int i = 0; i < 3; ++i) r.Neu(0);
  r.Zeige();
  r.knoepfe[0]->set_IsChecked(true);
  r.knoepfe[0]->AddHandler(ToggleButton::UncheckedEvent,
                           [](UIElement&, RoutedEventArgs&) { throw std::runtime_error("erster"); });
  EXPECT_THROW(r.knoepfe[1]->set_IsChecked(true), std::runtime_error);
  EXPECT_EQ(r.Haken(), "010");
  EXPECT_EQ(r.Halte(), "-T-");  // the tab stops were updated all the same
}

TEST(RadioButtonGroup, AusgewaehlterWertInBeideRichtungen) {
  ostrel::ui::test::InstalliereTextthema();
  Radios r;
  r.wurzel->SetValue(RadioButtonGroup::GroupNameProperty, std::u16string(u"wahl"));
  for (int i = 0; i < 3; ++i) r.Neu(0)->SetValue(RadioButton::ValueProperty, Wert(static_cast<std::int32_t>(10 + i)));
  auto eigen = r.Neu(0, u"eigen");  // own name: never part of the container's group
  eigen->SetValue(RadioButton::ValueProperty, Wert(static_cast<std::int32_t>(11)));
  r.Zeige();
  EXPECT_EQ(RadioButtonGroup::Behaelter(*r.knoepfe[0]), r.wurzel.get());
  r.knoepfe[2]->OnClick();
  EXPECT_EQ(r.wurzel->GetValue(RadioButtonGroup::SelectedValueProperty), Wert(static_cast<std::int32_t>(12)));
  r.wurzel->SetValue(RadioButtonGroup::SelectedValueProperty, Wert(static_cast<std::int32_t>(11)));
  EXPECT_EQ(r.Haken(), "0100");
  r.wurzel->SetValue(RadioButtonGroup::SelectedValueProperty, Wert(u"keiner"));
  EXPECT_EQ(r.Haken(), "0000");
  r.wurzel->SetValue(RadioButtonGroup::SelectedValueProperty, Wert(static_cast<std::int32_t>(10)));
  EXPECT_EQ(r.Haken(), "1000");
  std::vector<RadioButton*> gesammelt;
  RadioButtonGroup::Sammle(*r.wurzel, u"wahl", gesammelt);
  EXPECT_EQ(gesammelt.size(), 3u);
  EXPECT_FALSE(RadioButtonGroup::get_Schreibt());
}

}  // namespace
}  // namespace ostrel::ui
