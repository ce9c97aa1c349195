// Visual states: which name a control tries first (shown by templates that offer only
// some of the names), disabled before pressed before pointer-over, the focus states, a
// state entered twice, controls without groups, and transitions that move each changed
// property from its old value to its new one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/controls/toggle_button.h"
#include "ui/controls/visual_state_manager.h"
#include "tests/ui/themes/textthema.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Gives controls templates with chosen state names, drives them through a Fensterbank and reads
// back which state became current. Baue turns the lists in Gruppen into a collection, Vorlage
// hangs that collection on the root Border of a template, and Aktuell finds the same root again
// through VisualStateManager::Wurzel. The tests set the template before the window is made and act
// on the control only afterwards. Where setters are used, the root's Opacity shows which state's
// values are in effect.
struct Gruppen {
  std::vector<std::u16string> allgemein;
  // An empty list still gives a FocusStates group, just one without states, so index 1 exists in
  // every collection.
  std::vector<std::u16string> fokus;
  // These go to the common group only; the focus group gets no transitions.
  std::vector<VisualTransition> uebergaenge;
  // Each common state sets the root's Opacity to its own value (0.1 × its position).
  bool mitSettern = false;
};

// Makes new groups and states on each call, so two roots never share a current state. The states
// keep the order of the names in g.
VisualStateGroupCollectionPtr Baue(const Gruppen& g) {
  auto c = std::make_shared<VisualStateGroupCollection>();
  auto a = std::make_shared<VisualStateGroup>();
  a->Name = u"CommonStates";
  // Advances for every name, also for one without a setter, so the value depends on the position
  // alone: {Normal, B, Ohne} gives 0.1, 0.2 and nothing for the third.
  double o = 0.1;
  for (const auto& n : g.allgemein) {
    auto z = std::make_shared<VisualState>();
    z->Name = n;
    // The name "Ohne" is special: that state stays without a setter even when mitSettern is set.
    // It lets a test switch to a state that does not touch the property the old state had set.
    if (g.mitSettern && n != u"Ohne")
      z->Setter.push_back(std::make_shared<ZustandsSetter<double>>(u"", Visual::OpacityProperty, o,
                                                                    Interpolationen::Zahl()));
    o += 0.1;
    a->Zustaende.push_back(z);
  }
  a->Uebergaenge = g.uebergaenge;
  auto f = std::make_shared<VisualStateGroup>();
  f->Name = u"FocusStates";
  for (const auto& n : g.fokus) f->Zustaende.push_back(std::make_shared<VisualState>(VisualState{n, {}, nullptr}));
  // The order matters, because Aktuell picks a group by index: 0 for the common states, 1 for the
  // focus states.
  c->Gruppen = {a, f};
  return c;
}

// The lambda keeps its own copy of g, so the template may outlive the caller's argument, and it
// runs Baue each time the template is built.
ControlTemplatePtr Vorlage(Gruppen g) {
  return ControlTemplate::Fuer<Control>([g](Control&, VorlagenKontext&) -> std::shared_ptr<FrameworkElement> {
    auto rand = std::make_shared<Border>();
    rand->SetValue(Border::BackgroundProperty, Border::Trefferpinsel());
    rand->SetValue(VisualStateManager::VisualStateGroupsProperty, Baue(g));
    return rand;
  });
}

// Answers "-" when the control has no state root and an empty string when the group has no current
// state, so a failed comparison tells the two apart. With a root, the collection and the group
// index must exist; neither is checked.
std::u16string Aktuell(Control& c, std::size_t gruppe = 0) {
  auto* w = VisualStateManager::Wurzel(c);
  if (!w) return u"-";
  auto* z = w->GetValue(VisualStateManager::VisualStateGroupsProperty)->Gruppen[gruppe]->get_Aktuell();
  return z ? z->Name : u"";
}

TEST(VisualStateManager, NamensfolgenAlsTabelle) {
  ostrel::ui::test::InstalliereTextthema();
  struct Fall {
    const char* name;
    std::function<std::shared_ptr<Control>()> mache;
    std::function<void(Fensterbank&, Control&)> tue;
    std::vector<std::u16string> zustaende;
    std::u16string erwartet;
  };
  // Returns a factory rather than a control, so each table row makes its control only when its
  // turn comes. An empty optional stands for the indeterminate value.
  auto umschalter = [](std::optional<bool> wert) {
    return [wert] {
      auto t = std::make_shared<ToggleButton>();
      t->set_IsChecked(wert);
      return std::shared_ptr<Control>(t);
    };
  };
  auto knopf = [] { return std::shared_ptr<Control>(std::make_shared<ToggleButton>()); };
  auto schlicht = [] { return std::make_shared<ButtonBase>(); };
  auto ueber = [](Fensterbank& w, Control&) { w.Bewege(20, 10); };
  auto nichts = [](Fensterbank&, Control&) {};
  // The order of the names inside a row does not decide: {MouseOver, PointerOver} expects
  // PointerOver although it is listed second. A row with a single name shows that this name is
  // reached as a fallback.
  const std::vector<Fall> faelle = {
      {"angekreuzt darueber: MouseOver zuletzt", umschalter(true), ueber, {u"MouseOver"}, u"MouseOver"},
      {"angekreuzt darueber: PointerOver vor MouseOver", umschalter(true), ueber, {u"MouseOver", u"PointerOver"},
       u"PointerOver"},
      {"angekreuzt darueber: zusammengesetzt zuerst", umschalter(true), ueber,
       {u"PointerOver", u"CheckedPointerOver"}, u"CheckedPointerOver"},
      {"nicht angekreuzt: gleich Normal", umschalter(false), nichts, {u"Checked", u"Normal"}, u"Normal"},
      {"angekreuzt: Checked zuerst", umschalter(true), nichts, {u"Normal", u"Checked"}, u"Checked"},
      {"unbestimmt", umschalter(std::nullopt), nichts, {u"Normal", u"Indeterminate"}, u"Indeterminate"},
      {"schlicht darueber: Indeterminate davor", schlicht, ueber, {u"PointerOver", u"IndeterminatePointerOver"},
       u"IndeterminatePointerOver"},
      {"schlicht darueber", schlicht, ueber, {u"PointerOver"}, u"PointerOver"},
      {"gesperrt und gedrueckt",
       knopf,
       [](Fensterbank& w, Control& c) {
         // Pressing comes first, so the control is already pressed when it gets disabled. All
         // three names are on offer, and Disabled must still win.
         w.Druecke(20, 10);
         c.SetValue(UIElement::IsEnabledProperty, false);
       },
       {u"Pressed", u"Disabled", u"PointerOver"},
       u"Disabled"},
      {"gedrueckt vor darueber", schlicht, [](Fensterbank& w, Control&) { w.Druecke(20, 10); },
       {u"PointerOver", u"Pressed"}, u"Pressed"},
  };
  for (const auto& f : faelle) {
    auto c = f.mache();
    // Set before the window is made, so the control comes up with these groups and not with those
    // of the theme.
    c->SetValue(Control::TemplateProperty, Vorlage({f.zustaende, {}, {}, false}));
    Fensterbank w(c, 100, 40);
    f.tue(w, *c);
    EXPECT_EQ(Utf16ZuUtf8(Aktuell(*c)), Utf16ZuUtf8(f.erwartet)) << f.name;
  }
}

TEST(VisualStateManager, FokusZustaende) {
  ostrel::ui::test::InstalliereTextthema();
  for (bool zeigerFokus : {true, false}) {
    auto c = std::make_shared<ButtonBase>();
    c->SetValue(Control::TemplateProperty, Vorlage({{u"Normal"}, {u"Unfocused", u"Focused", u"PointerFocused"}, {}, false}));
    Fensterbank w(c, 100, 40);
    // Read before any input: the group already has a current state, although nothing has moved the
    // focus yet.
    EXPECT_EQ(Utf16ZuUtf8(Aktuell(*c, 1)), "Unfocused");
    if (zeigerFokus) {
      w.Druecke(20, 10);  // focus from a pointer hides the focus visual
      w.Lasse(20, 10);
      // Asking for focus in code after the click must not turn the pointer focus into a visible
      // one; the expected state stays PointerFocused.
      ASSERT_TRUE(c->Focus());
    } else {
      ASSERT_TRUE(w.eingabe.BewegeFokus(false, true));
    }
    ASSERT_TRUE(c->GetValue(UIElement::IsFocusedPropertyKey->get_Property()));
    EXPECT_EQ(Utf16ZuUtf8(Aktuell(*c, 1)), zeigerFokus ? "PointerFocused" : "Focused") << zeigerFokus;
  }
}

TEST(VisualStateManager, OhneGruppenUndZweimal) {
  ostrel::ui::test::InstalliereTextthema();
  // The count is static and shared by all controls, so the checks compare with this starting value
  // and not with zero.
  const std::size_t vorher = VisualStateManager::get_Beobachtete();
  auto ohne = std::make_shared<ButtonBase>();
  Fensterbank w(ohne, 100, 40);
  // A control without groups is an ordinary case and answers false; only a null control throws.
  EXPECT_FALSE(VisualStateManager::GoToState(ohne.get(), u"Normal", true));
  EXPECT_EQ(VisualStateManager::Wurzel(*ohne), nullptr);
  EXPECT_EQ(VisualStateManager::get_Beobachtete(), vorher);
  EXPECT_THROW(VisualStateManager::GoToState(nullptr, u"Normal", true), NullArgumentFehler);

  auto c = std::make_shared<ButtonBase>();
  c->SetValue(Control::TemplateProperty, Vorlage({{u"Normal", u"PointerOver"}, {}, {}, true}));
  // Held by pointer so that the test can destroy the window before the control and then check the
  // count.
  auto w2 = std::make_unique<Fensterbank>(c, 100, 40);
  EXPECT_EQ(VisualStateManager::get_Beobachtete(), vorher + 1);
  auto* wurzel = VisualStateManager::Wurzel(*c);
  int wechsel = 0;
  // Subscribed after the window has already brought the control into Normal, so that first entry
  // is not counted.
  Abo abo = wurzel->GetValue(VisualStateManager::VisualStateGroupsProperty)->Gruppen[0]->add_Gewechselt(
      [&](VisualState*, VisualState*, Control&) { ++wechsel; });
  EXPECT_DOUBLE_EQ(wurzel->GetValue(Visual::OpacityProperty), 0.1);
  wurzel->SetValue(Visual::OpacityProperty, 0.9, Vorrang::Style);
  // Takes away the 0.1 the state's setter had written and lets the 0.9 at Style show. If Normal
  // were applied a second time, 0.1 would cover it again.
  wurzel->ClearValue(Visual::OpacityProperty, Vorrang::Trigger);
  EXPECT_TRUE(VisualStateManager::GoToState(c.get(), u"Normal", true));  // current already: nothing applied
  EXPECT_DOUBLE_EQ(wurzel->GetValue(Visual::OpacityProperty), 0.9);
  EXPECT_EQ(wechsel, 0);
  EXPECT_FALSE(VisualStateManager::GoToState(c.get(), u"Gibtsnicht", true));
  EXPECT_FALSE(VisualStateManager::GoToState(c.get(), u"", true));
  // Removing a state's setter gives the template's value back.
  EXPECT_TRUE(VisualStateManager::GoToState(c.get(), u"PointerOver", false));
  EXPECT_DOUBLE_EQ(wurzel->GetValue(Visual::OpacityProperty), 0.2);
  // One change in total: neither the repeated Normal nor the two refused names raised the event.
  EXPECT_EQ(wechsel, 1);
  // From here on wurzel must not be used, since the control that holds the template's root goes
  // away next.
  w2.reset();
  c.reset();
  EXPECT_EQ(VisualStateManager::get_Beobachtete(), vorher);
}

TEST(VisualStateManager, UebergangVomAltenZumNeuenWert) {
  ostrel::ui::test::InstalliereTextthema();
  // With both names empty this one transition serves both switches below, from Normal to B and
  // from B to Ohne.
  const VisualTransition u{u"", u"", Zeitspanne::AusMillisekunden(100), Beschleunigungen::Linear(), nullptr};
  {
    auto c = std::make_shared<ButtonBase>();
    c->SetValue(Control::TemplateProperty, Vorlage({{u"Normal", u"B", u"Ohne"}, {}, {u}, true}));
    Fensterbank w(c, 100, 40);
    auto* wurzel = VisualStateManager::Wurzel(*c);
    EXPECT_DOUBLE_EQ(wurzel->GetValue(Visual::OpacityProperty), 0.1);
    // Set by both states: from the old state's 0.1 towards the new one's 0.2.
    ASSERT_TRUE(VisualStateManager::GoToState(c.get(), u"B", true));
    w.Rahmen(0);
    // Halfway through the 100 ms, so the value lies near 0.15. The checks only ask that it is
    // strictly between both ends.
    w.Rahmen(50);
    const double mitte = wurzel->GetValue(Visual::OpacityProperty);
    EXPECT_GT(mitte, 0.1);
    EXPECT_LT(mitte, 0.2);
    w.Rahmen(200);
    EXPECT_DOUBLE_EQ(wurzel->GetValue(Visual::OpacityProperty), 0.2);
    // Set only by the old state: towards the value the switch left, the element's own 1.
    ASSERT_TRUE(VisualStateManager::GoToState(c.get(), u"Ohne", true));
    // The animation counts from its own first frame. Counted from the earlier frame at 200, the
    // 100 ms would be over by now and the value at 350 would already be 1.
    w.Rahmen(300);
    w.Rahmen(350);
    const double weg = wurzel->GetValue(Visual::OpacityProperty);
    EXPECT_GT(weg, 0.2);
    EXPECT_LT(weg, 1.0);
    w.Rahmen(500);
    EXPECT_DOUBLE_EQ(wurzel->GetValue(Visual::OpacityProperty), 1.0);
  }
}

}  // namespace
}  // namespace ostrel::ui
