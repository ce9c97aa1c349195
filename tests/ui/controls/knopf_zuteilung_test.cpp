// Warm paths of the buttons allocate nothing (counted by the replaced operator new of
// bench/zuteilungen.cpp): a click, and the radio group walks that clear a group, update
// its tab stops and follow an arrow key. And the lifetimes that AddressSanitizer
// watches in the sanitizer build: a Click handler that removes and drops its own
// button, an Unchecked handler that removes members while the group is cleared, a
// repeat button removed while it ticks, a command that outlives its buttons.
#include <gtest/gtest.h>

#include "bench/zuteilungen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle_button.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

using namespace test;

const ControlTemplatePtr& Flaeche() {
  static const ControlTemplatePtr v =
      ControlTemplate::Fuer<ButtonBase>([](ButtonBase&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto rand = std::make_shared<Border>();
        rand->SetValue(Border::BackgroundProperty, Border::Trefferpinsel());
        rand->set_Child(ContentControl::Darsteller(&k));
        return rand;
      });
  return v;
}

TEST(KnopfZuteilungen, WarmerKlick) {
  auto b = std::make_shared<Button>();
  int klicks = 0;
  b->AddHandler(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) { ++klicks; });
  for (int i = 0; i < 3; ++i) b->OnClick();
  const long vorher = zuteilungen.load();
  for (int i = 0; i < 100; ++i) b->OnClick();
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  EXPECT_EQ(klicks, 103);
}

TEST(KnopfZuteilungen, WarmeGruppengaenge) {
  auto panel = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<RadioButton>> r;
  for (int i = 0; i < 6; ++i) {
    r.push_back(std::make_shared<RadioButton>());
    // Names longer than a string keeps in place.
    if (i < 3) r.back()->SetValue(RadioButton::GroupNameProperty, std::u16string(u"Zahlungsarten"));
    panel->get_Children().Add(r.back().get());
  }
  Fensterbank w(panel, 200, 200);
  r[0]->set_IsChecked(true);
  r[3]->set_IsChecked(true);
  KeyEventArgs taste(UIElement::KeyDownEvent);
  taste.Key = Key::Down;
  taste.set_Source(r[0].get());
  const auto gaenge = [&] {
    for (auto* k : {r[0].get(), r[3].get()}) {
      k->LeereGruppe();
      k->AktualisiereTabHalte();
      taste.set_Handled(false);
      taste.set_Source(k);
      k->Pfeil(taste);  // moves the check on: the next one is the start of the next round
    }
  };
  for (int i = 0; i < 3; ++i) gaenge();
  const long vorher = zuteilungen.load();
  for (int i = 0; i < 20; ++i) gaenge();
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
}

TEST(KnopfLeben, ClickHandlerEntferntUndVerwirftSeinenKnopf) {
  auto panel = std::make_shared<StackPanel>();
  auto b = std::make_shared<Button>();
  b->SetValue(Control::TemplateProperty, Flaeche());
  b->SetValue(FrameworkElement::HeightProperty, 30.0);
  panel->get_Children().Add(b.get());
  Fensterbank w(panel, 100, 100);
  std::weak_ptr<Button> schwach = b;
  b->AddHandler(ButtonBase::ClickEvent, [&](UIElement& k, RoutedEventArgs&) {
    panel->get_Children().Remove(&k);
    b.reset();
  });
  w.Druecke(20, 10);
  w.Lasse(20, 10);
  w.Layout();
  EXPECT_TRUE(schwach.expired());
}

TEST(KnopfLeben, UncheckedHandlerEntferntMitgliederBeimLeeren) {
  auto panel = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<RadioButton>> r;
  for (int i = 0; i < 5; ++i) {
    r.push_back(std::make_shared<RadioButton>());
    r.back()->SetValue(RadioButton::GroupNameProperty, std::u16string(u"g"));
    panel->get_Children().Add(r.back().get());
  }
  Fensterbank w(panel, 100, 200);
  r[1]->set_IsChecked(true);
  r[1]->AddHandler(ToggleButton::UncheckedEvent, [&](UIElement&, RoutedEventArgs&) {
    // Members after the checked one wait on the walk's stack: drop them.
    for (int i : {2, 3}) {
      panel->get_Children().Remove(r[static_cast<std::size_t>(i)].get());
      r[static_cast<std::size_t>(i)].reset();
    }
  });
  r[4]->set_IsChecked(true);
  EXPECT_EQ(r[1]->get_IsChecked(), std::optional<bool>(false));
  EXPECT_EQ(r[4]->get_IsChecked(), std::optional<bool>(true));
  EXPECT_FALSE(r[0]->GetValue(UIElement::IsTabStopProperty));
  EXPECT_TRUE(r[4]->GetValue(UIElement::IsTabStopProperty));
}

TEST(KnopfLeben, WiederholknopfWaehrendDesTickensEntfernt) {
  auto panel = std::make_shared<StackPanel>();
  auto r = std::make_shared<RepeatButton>();
  r->SetValue(Control::TemplateProperty, Flaeche());
  r->SetValue(FrameworkElement::HeightProperty, 30.0);
  r->SetValue(RepeatButton::DelayProperty, 0);
  panel->get_Children().Add(r.get());
  Fensterbank w(panel, 100, 100);
  int klicks = 0;
  r->AddHandler(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) {
    if (++klicks == 3) {
      panel->get_Children().Remove(r.get());
      r.reset();
    }
  });
  w.Druecke(20, 10);
  for (std::int64_t t = 0; t < 500; t += 20) w.Rahmen(t);
  EXPECT_EQ(klicks, 3);
  EXPECT_EQ(w.eingabe.get_TaktTeilnehmerZahl(), 0u);
}

class Befehl : public ICommand {
 public:
  Ereignis<> geaendert;
  bool CanExecute(const Wert&) override { return true; }
  void Execute(const Wert&) override {}
  Abo add_CanExecuteChanged(std::function<void()> h) override { return geaendert.Abonniere(std::move(h)); }
};

TEST(KnopfLeben, BefehlUeberlebtSeineKnoepfe) {
  auto befehl = std::make_shared<Befehl>();
  {
    std::vector<std::shared_ptr<Button>> knoepfe(10);
    for (auto& k : knoepfe) {
      k = std::make_shared<Button>();
      k->SetValue(ButtonBase::CommandProperty, befehl);
    }
    EXPECT_TRUE(befehl->geaendert.HatHandler());
    befehl->geaendert.Ausloesen();
  }
  befehl->geaendert.Ausloesen();
  EXPECT_FALSE(befehl->geaendert.HatHandler());
}

}  // namespace
}  // namespace ostrel::ui
