// Template bindings follow the resources the control sees, not only the theme: a change
// of the control's own dictionary, of an ancestor's, of one merged there, a replaced
// dictionary and a move below other ancestors re-run the value functions. Checked on
// the bound properties themselves: after each change every bound part holds what its
// value function gives now, and the part that reads the changed key shows the new brush.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/button.h"
#include "ui/controls/slider.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/toggle_button.h"
#include "ui/controls/toggle_switch.h"
#include "ui/core/resource_dictionary.h"
#include "ui/layout/stack_panel.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_eingabe.h"
#include "ui/themes/fluent_vorlagen.h"

namespace ostrel::ui {
namespace {

const FluentFarben& F() { return Fluent::Farben::Alle(); }

// The brush a bound part shows, when the property holds one.
graphics::BrushPtr PinselVon(const Visual& ziel, const OstrelProperty<>* eigenschaft) {
  const auto* p = dynamic_cast<const OstrelProperty<graphics::BrushPtr>*>(eigenschaft);
  return p ? ziel.GetValue(p) : nullptr;
}

struct Steuer {
  const char* name;
  std::function<std::shared_ptr<Control>()> neu;
  const PinselSchluessel* schluessel;  // a key one of its bindings reads in this state
};

// A control of type T under the style, checked when it has a check state.
template <class T>
std::shared_ptr<Control> Neu(const StylePtr& stil, bool an = false) {
  auto c = std::make_shared<T>();
  if constexpr (requires { c->set_IsChecked(true); })
    if (an) c->set_IsChecked(true);
  c->SetValue(FrameworkElement::StyleProperty, stil);
  return c;
}

std::vector<Steuer> Steuerelemente() {
  return {
      {"Button", [] { return Neu<Button>(FluentVorlagen::Tabelle().ButtonBaseStil); }, &F().Rand},
      {"CheckBox", [] { return Neu<CheckBox>(FluentVorlagen::Tabelle().CheckBoxStil, true); }, &F().Akzent},
      {"ToggleSwitch", [] { return Neu<ToggleSwitch>(FluentEingabe::Tabelle().KippschalterStil, true); }, &F().Akzent},
      {"TextBox", [] { return Neu<TextBox>(FluentEingabe::Tabelle().FeldStil); }, &F().Akzent},
      {"Slider", [] { return Neu<Slider>(FluentEingabe::Tabelle().ReglerStil); }, &F().TextSekundaer},
  };
}

// oben (own dictionary) → mitte (own dictionary merging one) → control (own dictionary).
struct Szene {
  std::shared_ptr<StackPanel> oben = std::make_shared<StackPanel>();
  std::shared_ptr<StackPanel> mitte = std::make_shared<StackPanel>();
  std::shared_ptr<ResourceDictionary> obenRes = ResourceDictionary::Neu();
  std::shared_ptr<ResourceDictionary> mitteRes = ResourceDictionary::Neu();
  std::shared_ptr<ResourceDictionary> eingebunden = ResourceDictionary::Neu();
  std::shared_ptr<ResourceDictionary> eigen = ResourceDictionary::Neu();
  std::shared_ptr<Control> control;

  explicit Szene(const Steuer& s) : control(s.neu()) {
    oben->set_Resources(obenRes);
    mitteRes->get_Eingebunden().Add(eingebunden);
    mitte->set_Resources(mitteRes);
    control->set_Resources(eigen);
    oben->get_Children().Add(mitte.get());
    mitte->get_Children().Add(control.get());
    control->ApplyTemplate();
  }
};

// Every bound part holds what its value function computes now (no transition runs in a
// tree without an input manager, so a re-run binding writes at once).
void PruefeAlleGebunden(Control& c, const std::string& fall) {
  const auto& kontext = c.get_Vorlagenkontext();
  ASSERT_TRUE(kontext) << fall;
  for (const auto& r : kontext->get_Rechner()) {
    const std::any soll = (*r.Wert)(c);
    const auto* pinsel = std::any_cast<graphics::BrushPtr>(&soll);
    if (!pinsel) continue;
    EXPECT_EQ(PinselVon(*r.Ziel, r.Eigenschaft), *pinsel) << fall << ": " << r.ToString();
  }
}

bool ZeigtPinsel(Control& c, const graphics::BrushPtr& p) {
  for (const auto& r : c.get_Vorlagenkontext()->get_Rechner())
    if (PinselVon(*r.Ziel, r.Eigenschaft) == p) return true;
  return false;
}

TEST(FluentRessourcen, BindingsFollowEveryDictionaryTheControlSees) {
  Fluent::Installiere();
  struct Fall {
    const char* name;
    // Makes the change with the given brush; the key's value the control then sees.
    std::function<void(Szene&, const PinselSchluessel&, const graphics::BrushPtr&)> aendere;
  };
  const Fall faelle[] = {
      {"own dictionary", [](Szene& s, const PinselSchluessel& k, const graphics::BrushPtr& p) { s.eigen->Setze(k, p); }},
      {"ancestor's dictionary",
       [](Szene& s, const PinselSchluessel& k, const graphics::BrushPtr& p) { s.obenRes->Setze(k, p); }},
      {"merged dictionary",
       [](Szene& s, const PinselSchluessel& k, const graphics::BrushPtr& p) { s.eingebunden->Setze(k, p); }},
      {"parent's dictionary replaced",
       [](Szene& s, const PinselSchluessel& k, const graphics::BrushPtr& p) {
         auto neu = ResourceDictionary::Neu();
         neu->Setze(k, p);
         s.mitte->set_Resources(neu);
       }},
      {"own dictionary replaced",
       [](Szene& s, const PinselSchluessel& k, const graphics::BrushPtr& p) {
         auto neu = ResourceDictionary::Neu();
         neu->Setze(k, p);
         s.control->set_Resources(neu);
       }},
      {"moved below another ancestor",
       [](Szene& s, const PinselSchluessel& k, const graphics::BrushPtr& p) {
         auto anders = std::make_shared<StackPanel>();
         auto res = ResourceDictionary::Neu();
         res->Setze(k, p);
         anders->set_Resources(res);
         s.mitte->get_Children().Remove(s.control.get());
         anders->get_Children().Add(s.control.get());
         s.oben->get_Children().Add(anders.get());
         s.mitte = anders;  // kept alive with the scene
       }},
  };
  for (const Steuer& st : Steuerelemente()) {
    for (const Fall& f : faelle) {
      const std::string fall = std::string(st.name) + ", " + f.name;
      Szene s(st);
      PruefeAlleGebunden(*s.control, fall + ", before");
      const auto neu = Fluent::Pinsel(0xFF123456);
      ASSERT_FALSE(ZeigtPinsel(*s.control, neu)) << fall;
      f.aendere(s, *st.schluessel, neu);
      PruefeAlleGebunden(*s.control, fall);
      EXPECT_TRUE(ZeigtPinsel(*s.control, neu)) << fall;
    }
  }
}

// The value a key is found no more with falls back to the next dictionary up, and
// finally to the theme's brush.
TEST(FluentRessourcen, AKeyStoredNoMoreFallsBackUpTheChain) {
  Fluent::Installiere();
  for (const Steuer& st : Steuerelemente()) {
    Szene s(st);
    const auto oben = Fluent::Pinsel(0xFF102030), eigen = Fluent::Pinsel(0xFF405060);
    s.obenRes->Setze(*st.schluessel, oben);
    s.control->get_Resources()->Setze(*st.schluessel, eigen);
    EXPECT_TRUE(ZeigtPinsel(*s.control, eigen)) << st.name;
    s.control->set_Resources(nullptr);
    PruefeAlleGebunden(*s.control, std::string(st.name) + ", own dropped");
    EXPECT_TRUE(ZeigtPinsel(*s.control, oben)) << st.name;
    EXPECT_FALSE(ZeigtPinsel(*s.control, eigen)) << st.name;
    s.oben->set_Resources(nullptr);
    PruefeAlleGebunden(*s.control, std::string(st.name) + ", ancestor's dropped");
    EXPECT_FALSE(ZeigtPinsel(*s.control, oben)) << st.name;
  }
}

}  // namespace
}  // namespace ostrel::ui
