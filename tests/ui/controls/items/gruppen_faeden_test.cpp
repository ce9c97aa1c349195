// The cards' events and a menu flyout's menu events subscribed and removed from four
// threads while the UI thread raises them (the close and action parts clicked, the
// flyout opened and closed at its button).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/benachrichtigung.h"
#include "ui/controls/button.h"
#include "ui/controls/control_template.h"
#include "ui/controls/items/menu_flyout.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

using namespace test;

// The part is registered under its name through the context so that GetTemplateChild can find it
// later. The name is captured by value because the template is built long after this function has
// returned.
ControlTemplatePtr MitTeil(std::u16string teil) {
  return ControlTemplate::Fuer<Control>([teil](Control&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
    auto stapel = std::make_shared<StackPanel>();
    auto knopf = k.Teil(teil, std::make_shared<Button>());
    stapel->get_Children().Add(knopf.get());
    return stapel;
  });
}

TEST(GruppenFaeden, KartenUndFlyoutAbonniertWaehrendAusgeloest) {
  auto wurzel = NeuesFeld("w");
  auto knopf = std::make_shared<Button>();
  wurzel->lagen = {Rect{50, 50, 80, 30}};
  wurzel->AddVisualChild(knopf.get());
  auto flyout = std::make_shared<MenuFlyout>();
  knopf->SetValue(Button::FlyoutProperty, FlyoutBasePtr(flyout));
  Fensterbank w(wurzel, 400, 300);
  auto karte = std::make_shared<NotificationCard>();
  karte->SetValue(Control::TemplateProperty, MitTeil(u"PART_Schliessen"));
  karte->Measure(200, 100);
  auto bar = std::make_shared<Snackbar>();
  bar->SetValue(Control::TemplateProperty, MitTeil(u"PART_Aktion"));
  bar->Measure(200, 100);
  auto zu = karte->GetTemplateChild<Button>(u"PART_Schliessen");
  auto aktion = bar->GetTemplateChild<Button>(u"PART_Aktion");
  // This check must come before the threads start: a failed ASSERT returns from the test, and
  // destroying a joinable std::thread ends the process.
  ASSERT_TRUE(zu && aktion);
  // Fetched once here, so the workers subscribe on the menu directly and never ask the flyout for
  // it.
  const auto menue = flyout->get_Menue();
  std::atomic<bool> fertig{false};
  std::atomic<long> gehoert{0};
  std::vector<std::thread> faeden;
  for (int t = 0; t < 4; ++t)
    faeden.emplace_back([&] {
      // The first subscription ends through an explicit Dispose while the other three are dropped
      // at the end of the pass, so both ways of leaving run against the raising thread.
      while (!fertig.load()) {
        Abo a = karte->add_SchliessenGeklickt([&](NotificationCard&) { ++gehoert; });
        Abo b = bar->add_AktionGeklickt([&](Snackbar&) { ++gehoert; });
        Abo c = menue->add_Opened([&](ContextMenu&) { ++gehoert; });
        Abo d = menue->add_Closed([&](ContextMenu&) { ++gehoert; });
        a.Dispose();
      }
    });
  for (int i = 0; i < 2000; ++i) {
    zu->OnClick();
    aktion->OnClick();
    knopf->OnClick();
    // Hiding in every round lets the next click open the flyout again, and the last round leaves
    // it closed for the final check.
    flyout->Verberge();
  }
  // The workers loop until this is set, so it has to precede the joins. How many calls they heard
  // depends on timing and is not checked.
  fertig = true;
  for (auto& f : faeden) f.join();
  EXPECT_FALSE(flyout->GetValue(FlyoutBase::IsOpenProperty));
}

}  // namespace
}  // namespace ostrel::ui
