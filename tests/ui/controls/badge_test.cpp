// Badges: the entry in the window's overlay layer centred on the target's top-right
// corner, hidden under a collapsed ancestor and shown again, opened on the first
// arrange in a window, removed when cleared; and cleared during a layout pass.
#include <gtest/gtest.h>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/badge.h"

namespace ostrel::ui {
namespace {

using namespace test;

struct Badgebank {
  std::shared_ptr<Feld> wurzel = NeuesFeld("w");
  std::shared_ptr<Feld> panel = NeuesFeld("p");
  std::shared_ptr<Feld> ziel = NeuesFeld("z", 40, 20);
  std::shared_ptr<Feld> badge = NeuesFeld("b", 10, 10);
  Badgebank() {
    wurzel->lagen = {Rect{100, 50, 200, 100}};
    panel->lagen = {Rect{20, 10, 40, 20}};
    wurzel->AddVisualChild(panel.get());
    panel->AddVisualChild(ziel.get());
  }
};

TEST(Badge, AmEckeVersteckenZeigenEntfernen) {
  Badgebank t;
  t.ziel->SetValue(Badge::InhaltProperty, std::shared_ptr<UIElement>(t.badge));  // before the window
  auto eintrag = t.ziel->GetValue(Badge::BadgeEintragProperty);
  ASSERT_NE(eintrag, nullptr);
  EXPECT_EQ(eintrag->get_Ebene(), nullptr);
  Fensterbank w(t.wurzel, 400, 300);
  w.Layout();
  ASSERT_NE(eintrag->get_Ebene(), nullptr);  // opened by the arrange in the window
  // The target lies at (120, 60) with width 40: its corner (160, 60), the badge 10 × 10.
  EXPECT_EQ(t.badge->get_LokalZuWurzel().Transform(0, 0), (graphics::Point{155, 55}));
  EXPECT_EQ(eintrag->GetValue(Visual::VisibilityProperty), Visibility::Visible);

  t.panel->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  w.Layout();
  EXPECT_EQ(eintrag->GetValue(Visual::VisibilityProperty), Visibility::Hidden);
  t.panel->SetValue(Visual::VisibilityProperty, Visibility::Visible);
  w.Layout();
  EXPECT_EQ(eintrag->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  EXPECT_EQ(t.badge->get_LokalZuWurzel().Transform(0, 0), (graphics::Point{155, 55}));

  t.ziel->ClearValue(Badge::InhaltProperty);
  EXPECT_EQ(eintrag->get_Ebene(), nullptr);
  EXPECT_EQ(eintrag->get_Child(), nullptr);
  EXPECT_EQ(t.ziel->GetValue(Badge::BadgeEintragProperty), nullptr);
  w.Layout();
}

// Clears the badge of another element from inside its own measure.
class Raeumer : public Feld {
 public:
  using Feld::Feld;
  UIElement* ziel = nullptr;
  graphics::Size MeasureOverride(double w, double h) override {
    if (ziel) ziel->ClearValue(Badge::InhaltProperty);
    return Feld::MeasureOverride(w, h);
  }
};

TEST(Badge, WaehrendDesLayoutsGeschlossen) {
  Badgebank t;
  auto raeumer = std::make_shared<Raeumer>("r", 5, 5);
  t.wurzel->AddVisualChild(raeumer.get());
  Fensterbank w(t.wurzel, 400, 300);
  t.ziel->SetValue(Badge::InhaltProperty, std::shared_ptr<UIElement>(t.badge));
  w.Layout();
  auto eintrag = t.ziel->GetValue(Badge::BadgeEintragProperty);
  ASSERT_NE(eintrag, nullptr);
  ASSERT_NE(eintrag->get_Ebene(), nullptr);
  raeumer->ziel = t.ziel.get();
  raeumer->InvalidateMeasure();
  t.ziel->InvalidateArrange();
  w.Layout();
  EXPECT_EQ(eintrag->get_Ebene(), nullptr);
  EXPECT_EQ(t.badge->get_VisualParent(), nullptr);
  w.Layout();
}

}  // namespace
}  // namespace ostrel::ui
