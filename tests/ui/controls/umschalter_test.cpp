// Toggle buttons, check boxes, radio buttons and radio button groups: the toggle cycle,
// events and automation state, the groups by sibling and by name across panels, tab
// stops, arrow keys (wrap, skipped members, modifiers, right to left), name changes,
// removals, the first exception of a group update, and the container's selected value.
#include <gtest/gtest.h>

#include <functional>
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

// The tab stops the group rule gives, worked out from the tree alone: a group is the
// buttons of one effective name in the window, or the unnamed buttons of one parent; a
// group with a checked member has it as its only tab stop, one without has them all.
std::string NachRegel(const std::vector<std::shared_ptr<RadioButton>>& alle) {
  std::string s;
  for (const auto& k : alle) {
    const std::u16string name = k->get_WirksamerName();
    bool einer = false;
    for (const auto& m : alle) {
      const bool gleich = name.empty()
                              ? m->get_WirksamerName().empty() && m->get_VisualParent() == k->get_VisualParent()
                              : m->get_WirksamerName() == name;
      if (gleich && m->get_IsChecked() == true) einer = true;
    }
    s += !einer || k->get_IsChecked() == true ? "T" : "-";
  }
  return s;
}

// The first layout of many buttons settles each group once; whatever the members, the
// tab stops afterwards are those of the rule, also for a button added or renamed after
// it, and for one that was out of sight while its container's name changed.
TEST(RadioButton, TabHalteNachDemErstenLayout) {
  ostrel::ui::test::InstalliereTextthema();
  struct Fall {
    const char* name;
    std::function<void(Radios&)> baue;    // before the first layout
    std::function<void(Radios&)> danach;  // between it and a second one
    const char* erst;
    const char* zuletzt;
  };
  // A container with an inherited group name, holding a panel of `n` unnamed buttons.
  const auto behaelter = [](Radios& r, std::u16string name, int n) {
    auto b = std::make_shared<StackPanel>();
    b->SetValue(RadioButtonGroup::GroupNameProperty, std::move(name));
    auto innen = std::make_shared<StackPanel>();
    b->get_Children().Add(innen.get());
    for (int i = 0; i < n; ++i) {
      auto k = std::make_shared<RadioButton>();
      k->SetValue(FrameworkElement::HeightProperty, 20.0);
      innen->get_Children().Add(k.get());
      r.knoepfe.push_back(k);
    }
    r.wurzel->get_Children().Add(b.get());
    r.panels.push_back(b);
    r.panels.push_back(innen);
    return b;
  };
  const std::vector<Fall> faelle = {
      {"unbenannt, keiner", [](Radios& r) { for (int i = 0; i < 4; ++i) r.Neu(0); }, nullptr, "TTTT", "TTTT"},
      {"unbenannt, einer",
       [](Radios& r) {
         for (int i = 0; i < 4; ++i) r.Neu(0);
         r.knoepfe[2]->set_IsChecked(true);
       },
       nullptr, "--T-", "--T-"},
      // The second arrives in a group with a checked member and gives its check up.
      {"zwei vor dem Einhaengen angekreuzt",
       [](Radios& r) {
         for (int i = 0; i < 4; ++i) {
           auto k = std::make_shared<RadioButton>();
           k->set_IsChecked(i == 0 || i == 3);
           r.wurzel->get_Children().Add(k.get());
           r.knoepfe.push_back(k);
         }
       },
       nullptr, "T---", "T---"},
      {"benannt ueber Panels, unbenannte daneben",
       [](Radios& r) {
         r.Neu(0, u"g");
         r.Neu(1, u"g")->set_IsChecked(true);
         r.Neu(0);
         r.Neu(1);
         r.Neu(1)->set_IsChecked(true);
       },
       nullptr, "-TT-T", "-TT-T"},
      {"verschachtelter Behaelter mit Namen",
       [&](Radios& r) {
         r.Neu(0, u"h");
         behaelter(r, u"h", 2);
         r.knoepfe[2]->set_IsChecked(true);
         r.Neu(0);
       },
       nullptr, "--TT", "--TT"},
      {"spaeter einer angekreuzt dazu",
       [](Radios& r) { for (int i = 0; i < 3; ++i) r.Neu(0); },
       [](Radios& r) {
         auto k = std::make_shared<RadioButton>();
         k->set_IsChecked(true);
         r.panels[0]->get_Children().Add(k.get());
         r.knoepfe.push_back(k);
       },
       "TTT", "---T"},
      {"spaeter umbenannt",
       [](Radios& r) {
         r.Neu(0, u"a");
         r.Neu(0, u"a");
         r.Neu(1, u"b")->set_IsChecked(true);
       },
       [](Radios& r) { r.knoepfe[0]->SetValue(RadioButton::GroupNameProperty, std::u16string(u"b")); }, "TTT", "-TT"},
      {"eingeklappt, dann der Name des Behaelters geaendert",
       [&](Radios& r) {
         r.Neu(0, u"a");
         r.Neu(0, u"b")->set_IsChecked(true);
         behaelter(r, u"a", 1)->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
       },
       [](Radios& r) {
         r.panels[1]->SetValue(RadioButtonGroup::GroupNameProperty, std::u16string(u"b"));
         r.panels[1]->SetValue(Visual::VisibilityProperty, Visibility::Visible);
       },
       "TTT", "TT-"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Radios r;
    f.baue(r);
    r.Zeige();
    EXPECT_EQ(r.Halte(), f.erst);
    EXPECT_EQ(r.Halte(), NachRegel(r.knoepfe));
    if (!f.danach) continue;
    f.danach(r);
    r.w->Layout();
    EXPECT_EQ(r.Halte(), f.zuletzt);
    EXPECT_EQ(r.Halte(), NachRegel(r.knoepfe));
  }
}

// A checked button that arrives in a group with a checked member gives its check up
// (the group keeps the choice it shows); arriving in a group without one it keeps it. By
// sibling, by name across panels, by its own renaming, through a container's inherited name (its selected
// value unchanged), and for the button that left checked and came back after another
// member was checked meanwhile.
TEST(RadioButton, EinAngekreuzterKommtInEineGruppeMitHaken) {
  ostrel::ui::test::InstalliereTextthema();
  struct Fall {
    const char* name;
    std::function<void(Radios&)> baue;    // shown, then `kommt`
    std::function<void(Radios&)> kommt;
    const char* haken;
    const char* ereignisse;  // of `kommt`
  };
  // A checked button made outside the tree, tagged with its place in the list.
  const auto draussen = [](Radios& r, std::u16string gruppe = u"") {
    auto k = std::make_shared<RadioButton>();
    k->SetValue(FrameworkElement::HeightProperty, 20.0);
    if (!gruppe.empty()) k->SetValue(RadioButton::GroupNameProperty, gruppe);
    k->set_IsChecked(true);
    r.e.Hoere(*k, std::to_string(r.knoepfe.size()));
    r.knoepfe.push_back(k);
    return k;
  };
  const std::vector<Fall> faelle = {
      {"Geschwister",
       [](Radios& r) {
         for (int i = 0; i < 3; ++i) r.Neu(0);
         r.knoepfe[1]->set_IsChecked(true);
       },
       [&](Radios& r) { r.panels[0]->get_Children().Add(draussen(r).get()); }, "0100", "3U"},
      {"Geschwister ohne Haken",
       [](Radios& r) { for (int i = 0; i < 3; ++i) r.Neu(0); },
       [&](Radios& r) { r.panels[0]->get_Children().Add(draussen(r).get()); }, "0001", ""},
      {"benannt, in einem Panel mit anderem Namen",
       [](Radios& r) {
         r.Neu(0, u"g")->set_IsChecked(true);
         r.Neu(1, u"h");
       },
       [&](Radios& r) {
         auto panel = std::make_shared<StackPanel>();
         panel->get_Children().Add(draussen(r, u"g").get());
         r.panels.push_back(panel);
         r.panels[1]->get_Children().Add(panel.get());
       },
       "100", "2U"},
      {"zurueck, nachdem ein anderer angekreuzt wurde",
       [](Radios& r) {
         for (int i = 0; i < 3; ++i) r.Neu(0);
         r.knoepfe[0]->set_IsChecked(true);
         r.panels[0]->get_Children().Remove(r.knoepfe[0].get());
         r.knoepfe[2]->set_IsChecked(true);
         r.e.Text();
       },
       [](Radios& r) { r.panels[0]->get_Children().Insert(0, r.knoepfe[0].get()); }, "001", "0U"},
      // Two unnamed buttons of two panels join one group through the container's name.
      {"ein Teilbaum unter einen Behaelter mit Haken",
       [](Radios& r) {
         r.wurzel->SetValue(RadioButtonGroup::GroupNameProperty, std::u16string(u"wahl"));
         r.Neu(0)->SetValue(RadioButton::ValueProperty, Wert(std::int32_t{1}));
         r.knoepfe[0]->OnClick();
         r.e.Text();
       },
       [&](Radios& r) {
         auto teil = std::make_shared<StackPanel>();
         for (int i = 0; i < 2; ++i) {
           auto innen = std::make_shared<StackPanel>();
           innen->get_Children().Add(draussen(r).get());
           teil->get_Children().Add(innen.get());
           r.panels.push_back(innen);
         }
         r.panels.push_back(teil);
         r.wurzel->get_Children().Add(teil.get());
       },
       "100", "1U 2U"},
      // Renamed into a group that shows a check, or into one that shows none.
      {"umbenannt in eine Gruppe mit Haken",
       [](Radios& r) {
         r.Neu(0, u"g")->set_IsChecked(true);
         r.Neu(1, u"h")->set_IsChecked(true);
       },
       [](Radios& r) { r.knoepfe[1]->SetValue(RadioButton::GroupNameProperty, std::u16string(u"g")); }, "10", "1U"},
      {"umbenannt in eine Gruppe ohne Haken",
       [](Radios& r) {
         r.Neu(0, u"g");
         r.Neu(1, u"h")->set_IsChecked(true);
       },
       [](Radios& r) { r.knoepfe[1]->SetValue(RadioButton::GroupNameProperty, std::u16string(u"g")); }, "01", ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Radios r;
    f.baue(r);
    r.Zeige();
    r.e.Text();
    f.kommt(r);
    EXPECT_EQ(r.Haken(), f.haken);
    EXPECT_EQ(r.e.Text(), f.ereignisse);
    r.w->Layout();
    EXPECT_EQ(r.Halte(), NachRegel(r.knoepfe));
  }
  // The container's selected value still names the member that kept its check.
  Radios r;
  r.wurzel->SetValue(RadioButtonGroup::GroupNameProperty, std::u16string(u"wahl"));
  r.Neu(0)->SetValue(RadioButton::ValueProperty, Wert(std::int32_t{1}));
  r.Zeige();
  r.knoepfe[0]->OnClick();
  auto k = draussen(r);
  k->SetValue(RadioButton::ValueProperty, Wert(std::int32_t{2}));
  r.panels[0]->get_Children().Add(k.get());
  EXPECT_EQ(r.Haken(), "10");
  EXPECT_EQ(r.wurzel->GetValue(RadioButtonGroup::SelectedValueProperty), Wert(std::int32_t{1}));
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
