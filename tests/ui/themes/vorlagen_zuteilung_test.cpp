// Warm frames of a Fluent button, check box, radio button, text field and switch, and a
// warm hover round on each (pointer in, out, until settled), allocate nothing (counted by
// the replaced operator new of bench/zuteilungen.cpp).
#include <gtest/gtest.h>

#include "bench/zuteilungen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/button.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/toggle_switch.h"
#include "ui/controls/toggle_button.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_eingabe.h"
#include "ui/themes/fluent_vorlagen.h"

namespace ostrel::ui {
namespace {

// Returns the allocations of 10 rounds, counted after 3 uncounted ones have warmed up whatever is
// built on first use. Each half of a round runs 6 frames of 20, so 120 pass after each pointer
// change. Without wechsle the same frames run with no change.
long Runde(test::Fensterbank& bank, Control& c, std::int64_t& zeit, bool wechsle = true) {
  const auto einmal = [&] {
    if (wechsle) c.SetValue(UIElement::IsPointerOverPropertyKey, true);
    for (int i = 0; i < 6; ++i) bank.Rahmen(zeit += 20);
    if (wechsle) c.SetValue(UIElement::IsPointerOverPropertyKey, false);
    for (int i = 0; i < 6; ++i) bank.Rahmen(zeit += 20);
  };
  for (int i = 0; i < 3; ++i) einmal();
  // The counter is read as a difference, so building the controls and warming up do not count.
  const long vorher = zuteilungen.load();
  for (int i = 0; i < 10; ++i) einmal();
  return zuteilungen.load() - vorher;
}

// The styles come straight from the tables, so each control has the template under test.
TEST(FluentVorlagenZuteilungen, WarmFramesAllocateNothing) {
  Fluent::Installiere();
  const FluentTabelle& t = FluentVorlagen::Tabelle();
  struct Fall {
    const char* was;
    std::shared_ptr<Control> c;
    StylePtr stil;
  } faelle[] = {{"Knopf", std::make_shared<RepeatButton>(), t.ButtonBaseStil},
                {"Akzent", std::make_shared<Button>(), t.ButtonStil},
                {"Kaestchen", std::make_shared<CheckBox>(), t.CheckBoxStil},
                {"Kreis", std::make_shared<RadioButton>(), t.RadioButtonStil},
                {"Feld", std::make_shared<TextBox>(), FluentEingabe::Tabelle().FeldStil},
                {"Schalter", std::make_shared<ToggleSwitch>(), FluentEingabe::Tabelle().KippschalterStil}};
  for (auto& f : faelle) {
    f.c->SetValue(FrameworkElement::StyleProperty, f.stil);
    test::Fensterbank bank(f.c, 120, 40);
    std::int64_t zeit = 1000;
    bank.Rahmen(zeit);
    // The quiet run goes first. zeit is passed by reference and moves on by 13 times 240, so the
    // hover run continues on the same clock, from 4120.
    EXPECT_EQ(Runde(bank, *f.c, zeit, false), 0) << f.was << " ohne Wechsel";
    EXPECT_EQ(Runde(bank, *f.c, zeit), 0) << f.was << " in 10 rounds";
  }
}

}  // namespace
}  // namespace ostrel::ui
