// Properties over random inputs: a chip group under random clicks, arrow keys and
// selections (check marks equal the selection, Single keeps at most one, a required
// selection never empties by a click, the focused chip is the one tab stop), the tool
// bar panel's overflow against a model of the rule, and the menu flyout's placement
// (inside the layer, on the named side when it fits).
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/button.h"
#include "ui/controls/items/auswahlgruppen.h"
#include "ui/controls/items/leisten.h"
#include "ui/controls/items/menu_flyout.h"
#include "ui/controls/border.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Each run draws one to six chips, a selection mode and the required flag, then plays up to 39
// random steps and checks the rules after every one, so a broken rule shows at the step that
// caused it. The upper bounds of inRange are exclusive.
RC_GTEST_PROP(GruppenEigenschaften, ChipGruppeHaeltIhreRegeln, ()) {
  const std::int32_t n = *rc::gen::inRange(1, 7);
  const bool mehrere = *rc::gen::arbitrary<bool>();
  const bool noetig = *rc::gen::arbitrary<bool>();
  auto wurzel = NeuesFeld("w");
  auto gruppe = std::make_shared<ChipGroup>();
  gruppe->SetValue(ChipGroup::SelectionModeProperty, mehrere ? SelectionMode::Multiple : SelectionMode::Single);
  gruppe->SetValue(ChipGroup::IsSelectionRequiredProperty, noetig);
  wurzel->lagen = {Rect{0, 0, 600, 80}};
  wurzel->AddVisualChild(gruppe.get());
  std::vector<std::shared_ptr<Chip>> chips;
  for (std::int32_t i = 0; i < n; ++i) {
    chips.push_back(std::make_shared<Chip>());
    chips.back()->set_Content(Wert(u"C"));
    gruppe->get_Items().Add(Wert(chips.back()));
  }
  Fensterbank w(wurzel, 800, 200);
  const auto schritte = *rc::gen::inRange(1, 40);
  for (int s = 0; s < schritte; ++s) {
    const auto art = *rc::gen::inRange(0, 4);
    const auto i = static_cast<std::size_t>(*rc::gen::inRange(0, n));
    // Taken before the step because a required group may start out empty. With nothing selected, a
    // step that only moves the focus leaves 0 and passes; once one chip is selected, a second
    // click on it must still leave at least one.
    const std::int32_t vorher = gruppe->get_Auswahl().get_GewaehlteAnzahl();
    if (art == 0) {
      chips[i]->OnClick();
    } else if (art == 1) {
      chips[i]->Focus();
    } else if (art == 2) {
      w.Taste(*rc::gen::element(Key::Left, Key::Right, Key::Up, Key::Down));
    } else {
      gruppe->set_SelectedIndex(static_cast<std::int32_t>(i));
    }
    // The checks read the state after a layout, so whatever a step leaves to the layout pass is
    // settled first.
    w.Layout();
    std::int32_t gewaehlt = 0;
    for (auto& c : chips) {
      // Compared as an optional, so a chip whose check state is empty fails as well, not only one
      // that holds the wrong value.
      RC_ASSERT(c->get_IsChecked() == std::optional<bool>(Selector::GetIsSelected(c.get())));
      gewaehlt += Selector::GetIsSelected(c.get()) ? 1 : 0;
    }
    RC_ASSERT(mehrere || gewaehlt <= 1);
    RC_ASSERT(!noetig || vorher == 0 || gewaehlt > 0);
    // Until a step has put the focus on a chip there is no tab stop to compare, so these checks
    // are skipped. After that the focused chip alone is a stop and the group itself is none.
    if (auto* f = dynamic_cast<Chip*>(w.eingabe.get_Fokus())) {
      for (auto& c : chips) RC_ASSERT(c->GetValue(UIElement::IsTabStopProperty) == (c.get() == f));
      RC_ASSERT(!gruppe->GetValue(UIElement::IsTabStopProperty));
    }
  }
}

// The expected result is worked out here from widths and modes alone and compared with the panel.
// All sizes are whole numbers, so the sums are exact in double and can be compared with ==.
RC_GTEST_PROP(GruppenEigenschaften, LeistenueberlaufNachDerRegel, ()) {
  const std::int32_t n = *rc::gen::inRange(1, 9);
  const double breite = *rc::gen::inRange(0, 400);
  ToolBarPanel p;
  std::vector<std::shared_ptr<FrameworkElement>> kinder;
  std::vector<double> breiten;
  std::vector<OverflowMode> modi;
  std::vector<bool> knopf;
  for (std::int32_t i = 0; i < n; ++i) {
    const bool k = *rc::gen::inRange(0, 4) != 0;
    std::shared_ptr<FrameworkElement> e;
    if (k)
      e = std::make_shared<Button>();
    else
      e = std::make_shared<Border>();
    const double b = *rc::gen::inRange(10, 90);
    const auto m = static_cast<OverflowMode>(*rc::gen::inRange(0, 3));
    e->SetValue(FrameworkElement::WidthProperty, b);
    e->SetValue(FrameworkElement::HeightProperty, 20.0);
    e->SetValue(ToolBar::OverflowModeProperty, m);
    p.get_Children().Add(e.get());
    kinder.push_back(e);
    breiten.push_back(b);
    // Three in four children are buttons. A Border gets the drawn mode set on it too, but the
    // model expects it to stay in the bar whatever that mode says.
    modi.push_back(k ? m : OverflowMode::Never);
    knopf.push_back(k);
  }
  // Twice: the second measure starts from what the first moved.
  for (int runde = 0; runde < 2; ++runde) {
    p.Measure(breite, 30);
    double summe = 0;
    bool immer = false;
    for (std::int32_t i = 0; i < n; ++i) {
      if (modi[i] == OverflowMode::Always)
        immer = true;
      else
        summe += breiten[i];
    }
    const double grenze = immer || summe > breite ? breite : 1e300;
    double laufend = summe;
    // Items leave from the right end. With widths 50, 60 and 40, all AsNeeded, and room for 100,
    // the sum is 150: 40 goes and leaves 110, 60 goes and leaves 50, and the first stays. The
    // comparison is strict, so a row that fits exactly loses nothing.
    for (std::int32_t i = n - 1; i >= 0; --i) {
      bool hinein = modi[i] == OverflowMode::Always;
      if (modi[i] == OverflowMode::AsNeeded && laufend > grenze) {
        hinein = true;
        laufend -= breiten[i];
      }
      RC_ASSERT(ToolBar::GetIsOverflowItem(kinder[i].get()) == hinein);
      RC_ASSERT((kinder[i]->GetValue(Visual::VisibilityProperty) == Visibility::Hidden) == hinein);
    }
    double sichtbar = 0;
    for (std::int32_t i = 0; i < n; ++i) sichtbar += ToolBar::GetIsOverflowItem(kinder[i].get()) ? 0 : breiten[i];
    // Items that never move can need more than the room: two of 80 in a width of 100 add up to
    // 160, and the desired width is then 100.
    RC_ASSERT(p.get_Wunschgroesse().Width == std::min(sichtbar, breite));  // the layout clamps to the room
  }
}

RC_GTEST_PROP(GruppenEigenschaften, FlyoutLageImRaumUndAufDerSeite, ()) {
  const double breite = *rc::gen::inRange(50, 800), hoehe = *rc::gen::inRange(50, 600);
  const double w = *rc::gen::inRange(1, 300), h = *rc::gen::inRange(1, 300);
  // The target starts inside the layer but may reach past its right or bottom edge, and the menu
  // may be larger than the layer.
  const Rect r{static_cast<double>(*rc::gen::inRange(0, static_cast<int>(breite))),
               static_cast<double>(*rc::gen::inRange(0, static_cast<int>(hoehe))),
               static_cast<double>(*rc::gen::inRange(0, 120)), static_cast<double>(*rc::gen::inRange(0, 60))};
  const auto m = static_cast<FlyoutPlacementMode>(*rc::gen::inRange(0, 6));
  const bool rtl = *rc::gen::arbitrary<bool>();
  const graphics::Point l = MenuFlyout::LageAmZiel(m, r, rtl, breite, hoehe, w, h);
  // A menu wider or higher than the layer has no position inside it, so that axis is exempt from
  // the check.
  RC_ASSERT(w > breite || (l.X >= 0 && l.X + w <= breite));
  RC_ASSERT(h > hoehe || (l.Y >= 0 && l.Y + h <= hoehe));
  const double rechts = r.X + r.Width, unten = r.Y + r.Height;
  // The named side when it fits, else the opposite one when that fits.
  const auto seite = [](bool genannt, bool gegen, double ist, double dort, double drueben) {
    // With a layer height of 200, a target at Y 150 of height 20 and a menu of height 60, Bottom
    // would end at 230, so the menu must sit above at 90. If neither side fits, only the layer
    // bounds checked before apply.
    if (genannt) {
      RC_ASSERT(ist == dort);
    } else if (gegen) {
      RC_ASSERT(ist == drueben);
    }
  };
  // Only the axis of the named side is compared; the other is held by the bounds alone. The
  // direction is drawn at random but does not enter the expectation: Left means left in
  // right-to-left layouts too.
  switch (m) {
    case FlyoutPlacementMode::Auto:
    case FlyoutPlacementMode::Bottom: seite(unten + h <= hoehe, r.Y - h >= 0, l.Y, unten, r.Y - h); break;
    case FlyoutPlacementMode::Top: seite(r.Y - h >= 0, unten + h <= hoehe, l.Y, r.Y - h, unten); break;
    case FlyoutPlacementMode::Left: seite(r.X - w >= 0, rechts + w <= breite, l.X, r.X - w, rechts); break;
    case FlyoutPlacementMode::Right: seite(rechts + w <= breite, r.X - w >= 0, l.X, rechts, r.X - w); break;
    case FlyoutPlacementMode::Full: break;
  }
}

}  // namespace
}  // namespace ostrel::ui
